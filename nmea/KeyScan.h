// Finds which of a fixed set of short keys occur anywhere in a line, in one pass over the line.
#pragma once

#include "nmea/UnitBlocks.h"

#include <cstddef>
#include <cstdint>

class KeyScan {
public:
    static constexpr int kMaxKeys = 32;

    // keys: count (at most kMaxKeys) ASCII texts of at least two characters that outlive
    // the scan, starting with at most seven different characters, each "$" or from "@" up.
    // Finds tells whether a key was taken.
    constexpr KeyScan(const char16_t* const* keys, int count) : keys(keys) {
        for (int i = 0; i < count && i < kMaxKeys; ++i) {
            const char16_t first = keys[i][0];
            const char16_t second = keys[i][1];
            if (first != u'\0' && first < kAscii && second < kAscii && firstUnits.Add(first)) {
                keysStartingWith[first] |= uint32_t{1} << i;
                keysWithSecond[second] |= uint32_t{1} << i;
            }
        }
    }

    constexpr bool Finds(int key) const {
        for (const uint32_t keysOfFirst : keysStartingWith) {
            if ((keysOfFirst >> key) & 1) {
                return true;
            }
        }
        return false;
    }

    struct Result {
        uint32_t found; // bit i: key i occurs in the text
        size_t length;  // code units scanned: up to the terminator, at most the limit
    };

    // text: zero-terminated. Finds keys in at most limit code units of it, so a key that
    // crosses the limit is not found; reading may run on to the end of the terminator's block.
    Result Find(const char16_t* text, size_t limit) const;

private:
    static constexpr int kAscii = 128;

    const char16_t* const* keys;
    // The scan stops at the keys' first characters and the terminator alone.
    StopUnits firstUnits;
    // Keys by their first and second characters, so only a key that matches both is compared in
    // full.
    uint32_t keysStartingWith[kAscii]{};
    uint32_t keysWithSecond[kAscii]{};
};
