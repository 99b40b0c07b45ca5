#include "nmea/Checksum.h"

#include <cstdint>

namespace {

// Deliberately loose: anything below '0' counts as its own value, ':' to '@' as 10 to 16.
int DigitValue(char16_t c) {
    const int low = c & 0xFF;
    if (low >= 97) {
        return low - 87;
    }
    if (low >= 65) {
        return low - 55;
    }
    if (low >= 48) {
        return low - 48;
    }
    return low;
}

} // namespace

bool ChecksumPasses(const char16_t* line, size_t len) {
    if (len < 5 || line[len - 5] != u'*') {
        return false;
    }
    uint8_t running = 0;
    for (size_t i = 1; i + 5 < len; ++i) {
        running ^= static_cast<uint8_t>(line[i] & 0xFF);
    }
    const int sum = 16 * DigitValue(line[len - 4]) + DigitValue(line[len - 3]);
    return static_cast<uint8_t>(sum & 0xFF) == running;
}
