#include "nmea/FieldTable.h"

#include <climits>
#include <cstring>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

const char16_t* CopyField(const char16_t* p, char16_t* slot, int slotWidth) {
    int used = 0;
    for (; !EndsField(*p); ++p) {
        if (used < slotWidth - 1) {
            slot[used++] = *p;
        }
    }
    slot[used] = u'\0';
    return p;
}

// $GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*55
void SplitFields(const char16_t* line, char16_t* slots, int slotCount, int slotWidth) {
    const char16_t* p = line;
    for (int slot = 0; slot < slotCount; ++slot) {
        p = CopyField(p, slots + static_cast<ptrdiff_t>(slot) * slotWidth, slotWidth);
        if (IsLineEnd(*p)) {
            return;
        }
        ++p;
        if (IsLineEnd(*p) || *p == u'*') {
            return;
        }
    }
}

bool ReadNumber(const char16_t* text, int32_t& target) {
    const char16_t* p = text;
    while (IsBlank(*p)) {
        ++p;
    }
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') {
        ++p;
    }
    if (*p < u'0' || *p > u'9') {
        return false;
    }
    int64_t value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        if (value <= INT32_MAX) {
            value = value * 10 + (*p - u'0');
        }
    }
    if (negative) {
        value = -value;
    }
    target = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN
                                                    : (value > INT32_MAX ? INT32_MAX : value));
    return true;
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
    size_t n = 0;
    while (n + 1 < capacity && text[n] != u'\0') {
        ++n;
    }
    std::memcpy(target, text, n * sizeof(char16_t));
    target[n] = u'\0';
    return n;
}
