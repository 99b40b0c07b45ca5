#include "nmea/Checksum.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// Deliberately loose: anything below '0' counts as its own value, ':' to '@' as 10 to 16.
int DigitValue(char16_t c) {
    const int low = c & 0xFF;
    if (low >= 97) {
        return low - 87;
    }
    if (low >= 65) {
        return low - 55;
    }
    if (low >= 48) {
        return low - 48;
    }
    return low;
}

#if defined(__SSE2__) || defined(_M_X64)

// 16 bytes of zeros then 16 of ones: the 16 read from byte 2n on keep the last n units of a load.
constexpr uint8_t kLastUnits[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__m128i LoadUnits(const char16_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Exclusive-or of the low bytes of units [begin, end), eight units a load: the exclusive-or of
// whole units keeps each low byte in its own lane, and folding the lanes combines them. The
// units left after the last whole load come from a load of the eight that end at end, with
// those taken already masked off, so no line costs a loop a unit at a time.
uint8_t LowByteXor(const char16_t* line, size_t begin, size_t end) {
    constexpr size_t kUnitsPerLoad = 8;
    if (end - begin < kUnitsPerLoad) {
        uint8_t running = 0;
        for (size_t i = begin; i < end; ++i) {
            running ^= static_cast<uint8_t>(line[i] & 0xFF);
        }
        return running;
    }
    __m128i lanes = _mm_setzero_si128();
    size_t i = begin;
    for (; i + kUnitsPerLoad <= end; i += kUnitsPerLoad) {
        lanes = _mm_xor_si128(lanes, LoadUnits(line + i));
    }
    const size_t left = end - i;
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLastUnits + 2 * left));
    lanes = _mm_xor_si128(lanes, _mm_and_si128(LoadUnits(line + end - kUnitsPerLoad), keep));
    lanes = _mm_xor_si128(lanes, _mm_srli_si128(lanes, 8));
    lanes = _mm_xor_si128(lanes, _mm_srli_si128(lanes, 4));
    lanes = _mm_xor_si128(lanes, _mm_srli_si128(lanes, 2));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(lanes) & 0xFF);
}

#else

// Exclusive-or of the low bytes of units [begin, end), four units at a time: the exclusive-or of
// whole units keeps each low byte in its own lane, and folding the lanes combines them.
uint8_t LowByteXor(const char16_t* line, size_t begin, size_t end) {
    uint64_t lanes = 0;
    size_t i = begin;
    for (; i + 4 <= end; i += 4) {
        uint64_t block = 0;
        std::memcpy(&block, line + i, sizeof block);
        lanes ^= block;
    }
    lanes ^= lanes >> 32;
    lanes ^= lanes >> 16;
    uint8_t running = static_cast<uint8_t>(lanes & 0xFF);
    for (; i < end; ++i) {
        running ^= static_cast<uint8_t>(line[i] & 0xFF);
    }
    return running;
}

#endif

} // namespace

bool ChecksumPasses(const char16_t* line, size_t len) {
    // Logs saved on Linux or macOS end their lines in LF alone, and some receivers (PLS83-W) send
    // CR CR LF: behind the digits stand the LF and any CRs before it. A line without an LF keeps
    // the rule's two units.
    size_t behindDigits = 2;
    if (len >= 1 && line[len - 1] == u'\n') {
        behindDigits = 1;
        while (behindDigits < len && line[len - 1 - behindDigits] == u'\r') {
            ++behindDigits;
        }
    }
    if (len < 3 + behindDigits) {
        return false;
    }
    const size_t star = len - 3 - behindDigits;
    if (line[star] != u'*') {
        return false;
    }
    const int sum = 16 * DigitValue(line[star + 1]) + DigitValue(line[star + 2]);
    return static_cast<uint8_t>(sum & 0xFF) == LowByteXor(line, 1, star);
}
