// The index of the lowest set bit: one instruction where the compiler names it, since C++17 has
// no countr_zero; elsewhere a multiplication and a table.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace lowest_bit {

// De Bruijn multiplication: the isolated bit times the sequence puts a unique six-bit pattern
// in the top bits, which the table maps back to the bit's index.
constexpr uint64_t kSequence = 0x03F79D71B4CB0A89u;

struct Positions {
    int8_t index[64]{};
    constexpr Positions() {
        for (int i = 0; i < 64; ++i) {
            index[((uint64_t{1} << i) * kSequence) >> 58] = static_cast<int8_t>(i);
        }
    }
};
inline constexpr Positions kPositions; // one table for the whole program

// mask must not be zero.
inline int ByMultiplication(uint64_t mask) {
    return kPositions.index[((mask & (0 - mask)) * kSequence) >> 58];
}

} // namespace lowest_bit

// mask must not be zero.
inline int LowestBit(uint64_t mask) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(mask);
#elif defined(_MSC_VER)
    unsigned long index = 0;
    _BitScanForward64(&index, mask);
    return static_cast<int>(index);
#else
    return lowest_bit::ByMultiplication(mask);
#endif
}
