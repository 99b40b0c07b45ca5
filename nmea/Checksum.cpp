#include "nmea/Checksum.h"

#include <cstdint>
#include <cstring>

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

// Exclusive-or of the low bytes of units [begin, end), four units at a time: the exclusive-or
// of whole units keeps each low byte in its own lane, and folding the lanes combines them.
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
