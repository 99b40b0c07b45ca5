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

uint8_t LowByte(char16_t c) {
    return static_cast<uint8_t>(c);
}

} // namespace

const char16_t* KeyScan::SkipToStop(const char16_t* p) const {
    for (;; p += 4) {
        if (stopsAt[LowByte(p[0])]) {
            return p;
        }
        if (stopsAt[LowByte(p[1])]) {
            return p + 1;
        }
        if (stopsAt[LowByte(p[2])]) {
            return p + 2;
        }
        if (stopsAt[LowByte(p[3])]) {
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
        // A character beyond ASCII that shares the low byte of a stop is turned away here.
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
