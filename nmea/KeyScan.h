// Finds which of a fixed set of short keys occur anywhere in a line, in one pass over the line.
#pragma once

#include <cstddef>
#include <cstdint>

class KeyScan {
public:
    static constexpr int kMaxKeys = 32;

    // keys: count (at most kMaxKeys) ASCII texts of at least two characters that outlive
    // the scan.
    constexpr KeyScan(const char16_t* const* keys, int count) : keys(keys) {
        for (int i = 0; i < count && i < kMaxKeys; ++i) {
            const char16_t first = keys[i][0];
            const char16_t second = keys[i][1];
            if (first < kAscii && second < kAscii) {
                keysStartingWith[first] |= uint32_t{1} << i;
                keysWithSecond[second] |= uint32_t{1} << i;
                stopsAt[first] = true;
            }
        }
        stopsAt[0] = true;
    }

    struct Result {
        uint32_t found; // bit i: key i occurs in the text
        size_t length;  // code units scanned: up to the terminator, at most the limit
    };

    // text: zero-terminated. Finds keys in at most limit code units of it, so a key that
    // crosses the limit is not found; reading may run on to the terminator.
    Result Find(const char16_t* text, size_t limit) const;

private:
    static constexpr int kAscii = 128;
    static constexpr int kLowBytes = 256;

    // The first character at or after p that may start a key: the terminator at the latest.
    // Most characters of a line are digits and separators, four of which cost four look-ups
    // and one loop step.
    const char16_t* SkipToStop(const char16_t* p) const;

    const char16_t* const* keys;
    // Keys by their first and second characters, so most characters of a line cost one or two
    // look-ups and only a key that matches both is compared in full.
    uint32_t keysStartingWith[kAscii]{};
    uint32_t keysWithSecond[kAscii]{};
    // The first characters of keys and the terminator, by a character's low byte, which one
    // load reads; other characters sharing it are turned away after.
    bool stopsAt[kLowBytes]{};
};
