#include "nmea/FieldTable.h"

// $GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*55
int ViewFields(const char16_t* line, FieldView* views, int slotCount, int slotWidth) {
    UnitScan ends(line, FieldEnds{});
    const char16_t* start = line;
    for (int slot = 0; slot < slotCount; ++slot) {
        const char16_t* end = ends.Next();
        views[slot] = ViewOf(start, end, slotWidth);
        // Most fields end at a comma, and the next starts with a digit, a letter or a comma:
        // all above "*", so one compare each lets them pass.
        if (*end != u',' && IsLineEnd(*end)) {
            return slot + 1;
        }
        start = end + 1;
        if (*start <= u'*' && (IsLineEnd(*start) || *start == u'*')) {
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

namespace {

int32_t Pair(const char16_t* digits) {
    return 10 * (digits[0] - u'0') + (digits[1] - u'0');
}

bool AllDigits(const char16_t* text, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// Digits after a point as a fraction: "25" of "12.25" gives 0.25. Digits past the fifteenth are
// below a double's precision and not read.
bool ReadFraction(const char16_t* text, size_t length, double& fraction) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr size_t kMostDigits = 15;
    int64_t digits = 0;
    size_t counted = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
        if (counted < kMostDigits) {
            digits = digits * 10 + (text[i] - u'0');
            ++counted;
        }
    }
    fraction = static_cast<double>(digits) / kPowersOfTen[counted];
    return true;
}

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

// $GPGGA,064951.000,...: "064951.000" is 6:49:51 in the morning.
bool ReadTimeOfDay(const char16_t* field, size_t length, int32_t& milliseconds) {
    constexpr size_t kDigits = 6;
    if (length < kDigits || !AllDigits(field, kDigits) ||
        (length > kDigits && field[kDigits] != u'.')) {
        return false;
    }
    const int32_t hours = Pair(field);
    const int32_t minutes = Pair(field + 2);
    const int32_t seconds = Pair(field + 4);
    double fraction = 0;
    if (hours > 23 || minutes > 59 || seconds > 60 ||
        (length > kDigits && !ReadFraction(field + kDigits + 1, length - kDigits - 1, fraction))) {
        return false;
    }
    milliseconds =
        ((hours * 60 + minutes) * 60 + seconds) * 1000 + static_cast<int32_t>(fraction * 1000);
    return true;
}

bool ReadDate(const FieldView& field, CalendarDate& date) {
    static constexpr int32_t kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (field.length != 6 || !AllDigits(field.text, 6)) {
        return false;
    }
    const int32_t day = Pair(field.text);
    const int32_t month = Pair(field.text + 2);
    // Two digits: 80 to 99 are the years before 2000, as the GPS week count starts in 1980.
    constexpr int32_t kFirstCenturyYear = 80;
    const int32_t twoDigits = Pair(field.text + 4);
    const int32_t year = (twoDigits >= kFirstCenturyYear ? 1900 : 2000) + twoDigits;
    if (month < 1 || month > 12 || day < 1 ||
        day > kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0)) {
        return false;
    }
    date = {year, month, day};
    return true;
}

bool ReadAngle(const FieldView& field, int degreeDigits, const FieldView& hemisphere,
               double& degrees) {
    const size_t minutesStart = static_cast<size_t>(degreeDigits);
    if (field.length < minutesStart + 2 || !AllDigits(field.text, minutesStart + 2) ||
        hemisphere.length != 1) {
        return false;
    }
    const char16_t side = hemisphere.text[0];
    const bool negative = side == u'S' || side == u'W';
    if (!negative && side != u'N' && side != u'E') {
        return false;
    }
    double whole = 0;
    for (size_t i = 0; i < minutesStart; ++i) {
        whole = whole * 10 + (field.text[i] - u'0');
    }
    double minutes = Pair(field.text + minutesStart);
    const size_t pointAt = minutesStart + 2;
    if (field.length > pointAt) {
        double fraction = 0;
        if (field.text[pointAt] != u'.' ||
            !ReadFraction(field.text + pointAt + 1, field.length - pointAt - 1, fraction)) {
            return false;
        }
        minutes += fraction;
    }
    if (minutes >= 60) {
        return false;
    }
    degrees = (whole + minutes / 60) * (negative ? -1 : 1);
    return true;
}

bool ReadDecimal(const FieldView& field, double& value) {
    size_t i = 0;
    const bool negative = field.length > 0 && field.text[0] == u'-';
    if (field.length > 0 && (field.text[0] == u'-' || field.text[0] == u'+')) {
        ++i;
    }
    const size_t digitsStart = i;
    double whole = 0;
    for (; i < field.length && IsDigit(field.text[i]); ++i) {
        whole = whole * 10 + (field.text[i] - u'0');
    }
    double fraction = 0;
    const bool hasWhole = i > digitsStart;
    if (i < field.length) {
        if (field.text[i] != u'.' ||
            !ReadFraction(field.text + i + 1, field.length - i - 1, fraction) ||
            (!hasWhole && i + 1 == field.length)) {
            return false;
        }
    } else if (!hasWhole) {
        return false;
    }
    value = (whole + fraction) * (negative ? -1 : 1);
    return true;
}
