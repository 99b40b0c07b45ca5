#include "nmea/FieldTable.h"

// $GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*55
int ViewFields(const char16_t* line, FieldView* views, int slotCount, int slotWidth) {
    UnitScan ends(line, FieldEnds{});
    const char16_t* start = line;
    for (int slot = 0; slot < slotCount; ++slot) {
        const char16_t* end = ends.Next();
        views[slot] = ViewOf(start, end, slotWidth);
        if (IsLineEnd(*end)) {
            return slot + 1;
        }
        start = end + 1;
        if (IsLineEnd(*start) || *start == u'*') {
            return slot + 1;
        }
    }
    return slotCount;
}

bool ReadNumberAt(const char16_t* field, int k, int32_t& target) {
    for (int i = 0; i < k; ++i) {
        if (field[i] == u'\0') {
            return false;
        }
    }
    return ReadNumber(field + k, target);
}

size_t CopyText(char16_t* target, size_t capacity, const char16_t* text) {
    // One pass: the texts are a few characters, shorter than a call to a block copy.
    size_t n = 0;
    for (; n + 1 < capacity && text[n] != u'\0'; ++n) {
        target[n] = text[n];
    }
    target[n] = u'\0';
    return n;
}
