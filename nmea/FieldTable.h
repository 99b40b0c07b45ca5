// Fixed slots of fixed-width text that a sentence's fields are split into, views of fields where
// they stand in the line, and the %d-style reading of numbers from them. Nothing here allocates
// or touches the host.
#pragma once

#include "nmea/UnitBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

inline bool IsDigit(char16_t c) {
    return static_cast<unsigned>(c) - u'0' <= 9;
}

// Like %d over at most limit code units: leading blanks, an optional sign, then digits. Values
// beyond 32 bits saturate. Returns false and leaves the target unchanged when no number can be
// read. Inline: a satellites-in-view line reads sixteen numbers.
inline bool ReadNumber(const char16_t* text, size_t limit, int32_t& target) {
    // Most fields are a few plain digits, which the shortcut reads to the same value: nothing to
    // skip before them and too few to saturate.
    constexpr size_t kShortcutDigits = 9;
    int32_t plain = 0;
    size_t digits = 0;
    for (; digits < limit && digits < kShortcutDigits && IsDigit(text[digits]); ++digits) {
        plain = plain * 10 + (text[digits] - u'0');
    }
    if (digits > 0 && (digits == limit || !IsDigit(text[digits]))) {
        target = plain;
        return true;
    }

    size_t i = 0;
    while (i < limit && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
        ++i;
    }
    const bool negative = i < limit && text[i] == u'-';
    if (i < limit && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    if (i >= limit || text[i] < u'0' || text[i] > u'9') {
        return false;
    }
    int64_t value = 0;
    for (; i < limit && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value <= INT32_MAX) {
            value = value * 10 + (text[i] - u'0');
        }
    }
    if (negative) {
        value = -value;
    }
    target = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN
                                                    : (value > INT32_MAX ? INT32_MAX : value));
    return true;
}

// The same over zero-terminated text, which the terminator ends.
inline bool ReadNumber(const char16_t* text, int32_t& target) {
    return ReadNumber(text, SIZE_MAX, target);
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

// A field where it stands in the line, as long as a slot of kWidth would keep it: reading it
// costs no copy. Valid while the line is.
struct FieldView {
    const char16_t* text = u"";
    size_t length = 0;

    operator std::u16string_view() const { return {text, length}; }
};

template <int SlotCount, int SlotWidth> struct FieldViews {
    static constexpr int kSlots = SlotCount;
    static constexpr int kWidth = SlotWidth;

    FieldView fields[SlotCount];
    int count = 0; // fields the line had, at most kSlots

    const FieldView& operator[](int n) const { return fields[n]; }
};

// Copies as much of the field as fits, always terminated.
inline void CopyText(char16_t* target, size_t capacity, const FieldView& field) {
    const size_t n = field.length < capacity - 1 ? field.length : capacity - 1;
    for (size_t i = 0; i < n; ++i) {
        target[i] = field.text[i];
    }
    target[n] = u'\0';
}

// Satellite fields are mostly empty or two or three plain digits, which read the same without
// the loops of the whole rule.
inline bool ReadNumber(const FieldView& field, int32_t& target) {
    const char16_t* const t = field.text;
    // Digit values as unsigned: anything but a digit comes out above 9, so the largest of them
    // tells, without a branch a digit.
    const auto value = [t](int i) { return static_cast<uint32_t>(t[i]) - u'0'; };
    switch (field.length) {
    case 0: return false;
    case 2:
        if (std::max(value(0), value(1)) <= 9) {
            target = static_cast<int32_t>(value(0) * 10 + value(1));
            return true;
        }
        break;
    case 3:
        if (std::max(std::max(value(0), value(1)), value(2)) <= 9) {
            target = static_cast<int32_t>(value(0) * 100 + value(1) * 10 + value(2));
            return true;
        }
        break;
    default: break;
    }
    return ReadNumber(t, field.length, target);
}

// The field from start to end as a slot of slotWidth would keep it.
inline FieldView ViewOf(const char16_t* start, const char16_t* end, int slotWidth) {
    const size_t length = static_cast<size_t>(end - start);
    const size_t kept = static_cast<size_t>(slotWidth - 1);
    return {start, length < kept ? length : kept};
}

// The typed readers every decoder calls. Each returns false and leaves its target unchanged for
// a field that is empty or not of its shape.

constexpr int32_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;

// "hhmmss" with any fraction of the second ("083559.00"): milliseconds since midnight. A second
// of 60 is a leap second.
bool ReadTimeOfDay(const char16_t* field, size_t length, int32_t& milliseconds);

inline bool ReadTimeOfDay(const FieldView& field, int32_t& milliseconds) {
    return ReadTimeOfDay(field.text, field.length, milliseconds);
}

struct CalendarDate {
    int32_t year = 0; // 0: none read
    int32_t month = 0;
    int32_t day = 0;
};

// "ddmmyy" as RMC gives it, yy 80-99 in the 1900s and the others from 2000 on; a day that the
// month does not have is refused.
bool ReadDate(const FieldView& field, CalendarDate& date);

// "ddmm.mmmm" (degreeDigits 2) or "dddmm.mmmm" (3) and its hemisphere letter: degrees, negative
// to the south and west.
bool ReadAngle(const FieldView& field, int degreeDigits, const FieldView& hemisphere,
               double& degrees);

// A decimal number with an optional sign and fraction ("39.9", "-0.5", "12").
bool ReadDecimal(const FieldView& field, double& value);

// The slot rule: field n goes into slot n, field 0 keeping the leading "$". A slot that the line
// does not reach keeps its text; an empty field directly before "*" or the line end is not
// written. ViewFields views the fields the rule writes and returns how many it would write.
int ViewFields(const char16_t* line, FieldView* views, int slotCount, int slotWidth);

template <int S, int W> void ViewFields(const char16_t* line, FieldViews<S, W>& views) {
    views.count = ViewFields(line, views.fields, S, W);
}

// Copies the viewed fields into the slots, as far as the table reaches.
template <int S, int V, int W>
void CopyFields(const FieldViews<V, W>& views, FieldTable<S, W>& table) {
    for (int k = 0; k < views.count && k < S; ++k) {
        CopyText(table.slots[k], W, views[k]);
    }
}

template <int S, int W> void SplitFields(const char16_t* line, FieldTable<S, W>& table) {
    FieldViews<S, W> views;
    ViewFields(line, views);
    CopyFields(views, table);
}

using RmcTable = FieldTable<13, 48>;
// The fix sentences, viewed where they stand: GGA has the most fields, 15 and the checksum.
using FixViews = FieldViews<16, 48>;
using GsaViews = FieldViews<19, 48>;
// Four satellites, a signal ID, a system ID (the modems' PQ lines) and the checksum.
using GsvTable = FieldViews<23, 48>;
using Pmtk705Table = FieldTable<4, 128>;
