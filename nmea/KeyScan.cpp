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

} // namespace

uint32_t FindKeys(const char16_t* text, const char16_t* const* keys, int count) {
    // Most characters of a sentence begin no key; a 128-bit set of first letters skips them.
    uint64_t firstLetters[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const char16_t c = keys[i][0];
        firstLetters[c >> 6] |= uint64_t{1} << (c & 63);
    }
    uint32_t found = 0;
    for (; *text != u'\0'; ++text) {
        const char16_t c = *text;
        if (c >= 128 || ((firstLetters[c >> 6] >> (c & 63)) & 1) == 0) {
            continue;
        }
        for (int i = 0; i < count; ++i) {
            if ((found & (uint32_t{1} << i)) == 0 && StartsWith(text, keys[i])) {
                found |= uint32_t{1} << i;
            }
        }
    }
    return found;
}
