#include "nmea/KeyScan.h"

namespace {

bool StartsWith(const char16_t* text, const char16_t* key) {
    for (; *key != u'\0'; ++key, ++text) {
        if (*text != *key) {
            return false;
        }
    }
    return true;
}

// Index of the lowest set bit of a non-zero mask (de Bruijn multiplication: portable, branchless).
int LowestBit(uint32_t mask) {
    static constexpr int kPositions[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20,
                                           15, 25, 17, 4,  8,  31, 27, 13, 23, 21, 19,
                                           16, 7,  26, 12, 18, 6,  11, 5,  10, 9};
    return kPositions[((mask & (0u - mask)) * 0x077CB531u) >> 27];
}

} // namespace

uint32_t KeyScan::Find(const char16_t* text) const {
    uint32_t found = 0;
    for (char16_t c = *text; c != u'\0'; c = *++text) {
        if (c >= kAscii || keysStartingWith[c] == 0 || text[1] >= kAscii) {
            continue;
        }
        for (uint32_t candidates = keysStartingWith[c] & keysWithSecond[text[1]] & ~found;
             candidates != 0; candidates &= candidates - 1) {
            const int i = LowestBit(candidates);
            if (StartsWith(text + 2, keys[i] + 2)) {
                found |= uint32_t{1} << i;
            }
        }
    }
    return found;
}
