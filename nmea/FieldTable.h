// Fixed slots of fixed-width text that a sentence's fields are split into, and the
// %d-style reading of numbers from them. Nothing here allocates or touches the host.
#pragma once

#include <cstddef>
#include <cstdint>

template <int SlotCount, int SlotWidth> struct FieldTable {
    static constexpr int kSlots = SlotCount;
    static constexpr int kWidth = SlotWidth;

    char16_t slots[SlotCount][SlotWidth]{};

    const char16_t* operator[](int n) const { return slots[n]; }
};

// Where a line's text ends: at its CR, or in a line without one at its LF or terminator, so an
// LF never becomes part of a field.
inline bool IsLineEnd(char16_t c) {
    return c == u'\0' || c == u'\r' || c == u'\n';
}

// The line ends and ",", "*" in one test: all of them are below 64.
inline bool EndsField(char16_t c) {
    constexpr uint64_t kEnds = uint64_t{1} << u'\0' | uint64_t{1} << u'\n' | uint64_t{1} << u'\r' |
                               uint64_t{1} << u',' | uint64_t{1} << u'*';
    return c < 64 && ((kEnds >> c) & 1) != 0;
}

// Copies one field into a slot, cut to fit; returns where the field ended. Inline: it runs for
// every field of every line.
inline const char16_t* CopyField(const char16_t* p, char16_t* slot, int slotWidth) {
    int used = 0;
    for (; !EndsField(*p); ++p) {
        if (used < slotWidth - 1) {
            slot[used++] = *p;
        }
    }
    slot[used] = u'\0';
    return p;
}

// Field n goes into slot n; field 0 keeps the leading "$". A slot that the line does not reach
// keeps its text; an empty field directly before "*" or the line end is not written.
void SplitFields(const char16_t* line, char16_t* slots, int slotCount, int slotWidth);

template <int S, int W> void SplitFields(const char16_t* line, FieldTable<S, W>& table) {
    SplitFields(line, &table.slots[0][0], S, W);
}

// Like %d: leading blanks, an optional sign, then digits. Values beyond 32 bits saturate.
// Returns false and leaves the target unchanged when no number can be read.
// Inline: a satellites-in-view line reads sixteen numbers.
inline bool ReadNumber(const char16_t* text, int32_t& target) {
    const char16_t* p = text;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) {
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

// The number at position k of a field; a field shorter than k gives no number.
bool ReadNumberAt(const char16_t* field, int k, int32_t& target);

inline bool IsEmpty(const char16_t* text) {
    return text[0] == u'\0';
}

// Copies as much of the text as fits, always terminated; returns the length copied.
size_t CopyText(char16_t* target, size_t capacity, const char16_t* text);

template <size_t N> size_t CopyText(char16_t (&target)[N], const char16_t* text) {
    return CopyText(target, N, text);
}

using RmcTable = FieldTable<13, 48>;
using GsaTable = FieldTable<19, 48>;
using GsvTable = FieldTable<21, 48>;
using Pmtk705Table = FieldTable<4, 128>;
