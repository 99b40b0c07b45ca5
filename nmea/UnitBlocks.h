// A line looked at eight code units a load. A mask has bit 2i set for unit i of a block, as the
// vector compare leaves it; a scan walks the set bits in order. On machines without the vector
// unit the masks come from the same rules, a unit at a time.
#pragma once

#include "nmea/LowestBit.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

constexpr int kUnitsPerBlock = 8;

// The block of eight units that holds p, starting on a 16-byte boundary. Reading a block whole
// never crosses into another page, so a scan may read on past a line's terminator within the
// terminator's block, and before the line's start within its first block.
inline const char16_t* BlockOf(const char16_t* p) {
    constexpr uintptr_t kBlockBytes = kUnitsPerBlock * sizeof(char16_t);
    return reinterpret_cast<const char16_t*>(reinterpret_cast<uintptr_t>(p) & ~(kBlockBytes - 1));
}

// The mask of a block by a rule for one unit. It reads the whole block, as the vector load does;
// the address sanitizer would call that an overflow of the line's string.
template <typename Rule>
[[gnu::no_sanitize_address]] uint32_t MaskByUnits(const char16_t* block, Rule rule) {
    uint32_t mask = 0;
    for (int i = 0; i < kUnitsPerBlock; ++i) {
        mask |= rule(block[i]) ? uint32_t{1} << (2 * i) : 0;
    }
    return mask;
}

// The terminator, the line ends, "," and "*": where a field ends.
constexpr bool EndsFieldUnit(char16_t c) {
    return c == u'\0' || c == u'\r' || c == u'\n' || c == u',' || c == u'*';
}

// Up to seven units a scan stops at, each repeated across a block's lanes, and the terminator, at
// which every scan stops, in the places left over: at least the last.
class StopUnits {
public:
    static constexpr int kMost = 7;

    constexpr bool Has(char16_t c) const {
        for (const auto& unit : lanes) {
            if (unit[0] == c) {
                return true;
            }
        }
        return false;
    }

    // False when all places are taken. Only "$" and the ASCII units from "@" up are taken: the
    // scan passes over all other units without comparing them one by one.
    constexpr bool Add(char16_t c) {
        if (Has(c)) {
            return true;
        }
        constexpr char16_t kBeyondAscii = 0x80;
        if ((c < u'@' && c != u'$') || c >= kBeyondAscii) {
            return false;
        }
        for (int place = 0; place < kMost; ++place) {
            if (lanes[place][0] == u'\0') {
                const bool firstStop = place == 0;
                for (int i = 0; i < kUnitsPerBlock; ++i) {
                    lanes[place][i] = c;
                    if (firstStop || c <= below[i]) {
                        below[i] = static_cast<char16_t>(c - 1);
                    }
                    if (firstStop || c >= above[i]) {
                        above[i] = static_cast<char16_t>(c + 1);
                    }
                }
                return true;
            }
        }
        return false;
    }

    uint32_t Mask(const char16_t* block) const;

private:
    alignas(16) char16_t lanes[kMost + 1][kUnitsPerBlock]{};
    // Just below the lowest stop and just above the highest, across the lanes: a unit outside
    // is none of them. Both zero while there is no stop, which leaves no unit between.
    alignas(16) char16_t below[kUnitsPerBlock]{};
    alignas(16) char16_t above[kUnitsPerBlock]{};
};

#if defined(__SSE2__) || defined(_M_X64)

[[gnu::no_sanitize_address]] inline __m128i LoadBlock(const char16_t* block) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(block));
}

inline uint32_t UnitMask(__m128i matches) {
    constexpr uint32_t kOneBitPerUnit = 0x5555;
    return static_cast<uint32_t>(_mm_movemask_epi8(matches)) & kOneBitPerUnit;
}

inline uint32_t FieldEndMask(const char16_t* block) {
    const __m128i units = LoadBlock(block);
    const __m128i separators = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(u',')),
                                            _mm_cmpeq_epi16(units, _mm_set1_epi16(u'*')));
    const __m128i lineEnds =
        _mm_or_si128(_mm_cmpeq_epi16(units, _mm_setzero_si128()),
                     _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(u'\r')),
                                  _mm_cmpeq_epi16(units, _mm_set1_epi16(u'\n'))));
    return UnitMask(_mm_or_si128(separators, lineEnds));
}

inline uint32_t StopUnits::Mask(const char16_t* block) const {
    const __m128i units = LoadBlock(block);
    // Most blocks hold no unit from the lowest stop to the highest and no terminator: three
    // compares turn them away. They are signed, so units from 0x8000 up count as below the lowest
    // stop; no stop is among them.
    const __m128i between = _mm_and_si128(_mm_cmpgt_epi16(units, LoadBlock(below)),
                                          _mm_cmpgt_epi16(LoadBlock(above), units));
    const __m128i maybe = _mm_or_si128(between, _mm_cmpeq_epi16(units, _mm_setzero_si128()));
    if (UnitMask(maybe) == 0) {
        return 0;
    }
    __m128i stops = _mm_setzero_si128();
    for (const auto& unit : lanes) {
        stops = _mm_or_si128(stops, _mm_cmpeq_epi16(units, LoadBlock(unit)));
    }
    return UnitMask(stops);
}

#else

inline uint32_t FieldEndMask(const char16_t* block) {
    return MaskByUnits(block, EndsFieldUnit);
}

inline uint32_t StopUnits::Mask(const char16_t* block) const {
    return MaskByUnits(block, [this](char16_t c) { return Has(c); });
}

#endif

// Where fields end, as a scan takes it.
struct FieldEnds {
    uint32_t operator()(const char16_t* block) const { return FieldEndMask(block); }
};

// The units a mask picks, from a start on, in order. Next must not be called again once it has
// returned the terminator or a unit after it.
template <typename MaskOf> class UnitScan {
public:
    UnitScan(const char16_t* from, MaskOf maskOf)
        : block(BlockOf(from)), maskOf(maskOf),
          bits(maskOf(block) & ~((uint32_t{1} << (2 * (from - block))) - 1)) {}

    const char16_t* Next() {
        while (bits == 0) {
            block += kUnitsPerBlock;
            bits = maskOf(block);
        }
        // Bit 2i stands for unit i, whose byte offset is 2i as well.
        const char16_t* unit = reinterpret_cast<const char16_t*>(
            reinterpret_cast<const unsigned char*>(block) + LowestBit(bits));
        bits &= bits - 1;
        return unit;
    }

private:
    const char16_t* block;
    MaskOf maskOf;
    uint32_t bits;
};
