#include "nmea/LineAssembler.h"

LineAssembler::Step LineAssembler::Add(char16_t unit) {
    // A character after the 511th stored one is refused even when it is the line feed.
    if (count > kMaxCharacters) {
        count = 0;
        return Step::Dropped;
    }
    buffer[count] = unit;
    if (unit == u'\n') {
        buffer[count + 1] = 0;
        count = 0;
        return Step::LineComplete;
    }
    ++count;
    return Step::Stored;
}
