// Finds which of a few short keys occur anywhere in a line, in one pass over the line.
#pragma once

#include <cstdint>

// Bit i of the result is set when keys[i] occurs in text; count is at most 32.
uint32_t FindKeys(const char16_t* text, const char16_t* const* keys, int count);

template <int N> uint32_t FindKeys(const char16_t* text, const char16_t* const (&keys)[N]) {
    static_assert(N <= 32, "one bit per key");
    return FindKeys(text, keys, N);
}
