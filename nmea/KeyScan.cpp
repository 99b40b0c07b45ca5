#include "nmea/KeyScan.h"

#include "nmea/LowestBit.h"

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

} // namespace

const char16_t* KeyScan::SkipToStop(const char16_t* p) const {
    for (;; p += 4) {
        if (stopsAt[p[0] % kAscii]) {
            return p;
        }
        if (stopsAt[p[1] % kAscii]) {
            return p + 1;
        }
        if (stopsAt[p[2] % kAscii]) {
            return p + 2;
        }
        if (stopsAt[p[3] % kAscii]) {
            return p + 3;
        }
    }
}

KeyScan::Result KeyScan::Find(const char16_t* text, size_t limit) const {
    uint32_t found = 0;
    const char16_t* const end = text + limit;
    const char16_t* p = text;
    for (;; ++p) {
        p = SkipToStop(p);
        if (p >= end) {
            p = end;
            break;
        }
        const char16_t c = *p;
        // A non-ASCII character that shares the low seven bits of a stop is turned away here.
        if (c >= kAscii) {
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
