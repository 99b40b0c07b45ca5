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

} // namespace

KeyScan::Result KeyScan::Find(const char16_t* text, size_t limit) const {
    uint32_t found = 0;
    const char16_t* const end = text + limit;
    UnitScan stops(text, [this](const char16_t* block) { return firstUnits.Mask(block); });
    const char16_t* p = text;
    for (;;) {
        p = stops.Next();
        if (p >= end) {
            p = end;
            break;
        }
        const char16_t c = *p;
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
