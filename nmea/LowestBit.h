// The index of the lowest set bit, portably: C++17 has no countr_zero.
#pragma once

#include <cstdint>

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

} // namespace lowest_bit

// mask must not be zero.
inline int LowestBit(uint64_t mask) {
    return lowest_bit::kPositions.index[((mask & (0 - mask)) * lowest_bit::kSequence) >> 58];
}
