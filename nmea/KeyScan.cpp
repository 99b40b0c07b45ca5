#include "nmea/KeyScan.h"

namespace {

// key[0] is known to match; the text has room units left from its start.
bool StartsWith(const char16_t* text, const char16_t* key, size_t room) {
    for (size_t i = 1; key[i] != u'\0'; ++i) {
        if (i >= room || text[i] != key[i]) {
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

KeyScan::Result KeyScan::Find(const char16_t* text, size_t limit) const {
    uint32_t found = 0;
    const char16_t* const end = text + limit;
    const char16_t* p = text;
    for (; p < end; ++p) {
        const char16_t c = *p;
        // Most characters take this one look-up; a non-ASCII one that shares the low seven bits
        // of a stop is turned away just after.
        if (!stopsAt[c % kAscii] || c >= kAscii) {
            continue;
        }
        if (c == u'\0') {
            break;
        }
        if (p + 1 >= end || p[1] >= kAscii) {
            continue;
        }
        for (uint32_t candidates = keysStartingWith[c] & keysWithSecond[p[1]] & ~found;
             candidates != 0; candidates &= candidates - 1) {
            const int i = LowestBit(candidates);
            if (StartsWith(p, keys[i], static_cast<size_t>(end - p))) {
                found |= uint32_t{1} << i;
            }
        }
    }
    return {found, static_cast<size_t>(p - text)};
}
