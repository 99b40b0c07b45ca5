// The recommended-minimum sentence and the time-to-first-fix title.
#include "nmea/SentenceIntake.h"

#include "nmea/TextBuilder.h"

namespace {

constexpr uint32_t kFirstFixSettleMs = 3000;
constexpr int kHighSpeedKmh = 100;
constexpr double kKmhPerKnot = 1.852;

enum RmcField {
    kTime = 1,
    kStatus = 2,
    kLatitude = 3,
    kNorthSouth = 4,
    kLongitude = 5,
    kEastWest = 6,
    kSpeed = 7,
    kCourse = 8,
    kDate = 9,
};

// The calendar time of RMC's date and time fields, read by the typed readers; false for
// anything that is not a real calendar time (month 13, hour 25, 30 February, unreadable digits,
// a leap second, which the conversion to local time has no place for), so the shown date and
// time stay as they were instead of showing a converted garbage value.
bool ReadUtc(const FieldView& dateField, const FieldView& timeField, CalendarTime& utc) {
    CalendarDate date;
    int32_t milliseconds = 0;
    // The shape is checked: the tens of a second of 60 stand at unit 4.
    if (!ReadDate(dateField, date) || !ReadTimeOfDay(timeField, milliseconds) ||
        timeField.text[4] == u'6') {
        return false;
    }
    const int32_t seconds = milliseconds / 1000;
    utc = CalendarTime{static_cast<uint16_t>(date.year),
                       static_cast<uint16_t>(date.month),
                       1,
                       static_cast<uint16_t>(date.day),
                       static_cast<uint16_t>(seconds / 3600),
                       static_cast<uint16_t>(seconds / 60 % 60),
                       static_cast<uint16_t>(seconds % 60),
                       0};
    return true;
}

// The usual shape, degrees and minutes in digits, a point and at least one digit, shows the very
// digits the receiver sent, a zero leading the fraction too: "2307.01256" only needs "`" and "'"
// put in, and anything after the fraction's digits is left out. Other shapes return false
// untouched.
bool RearrangeAngle(char16_t* field, size_t fieldSize, int degreeDigits) {
    const int point = degreeDigits + 2;
    for (int i = 0; i < point; ++i) {
        if (!IsDigit(field[i])) {
            return false;
        }
    }
    if (field[point] != u'.' || !IsDigit(field[point + 1])) {
        return false;
    }
    // Room for the "`" and "'" that go in, and the terminator.
    int end = point + 1;
    while (IsDigit(field[end]) && static_cast<size_t>(end) + 3 < fieldSize) {
        ++end;
    }
    // Everything from the minutes on moves one place right, to make room for the "`".
    field[end + 2] = u'\0';
    field[end + 1] = u'\'';
    for (int i = end - 1; i >= degreeDigits; --i) {
        field[i + 1] = field[i];
    }
    field[degreeDigits] = u'`';
    return true;
}

// ddmm.mmmm (or dddmm.mmmm with degreeDigits 3) into "23`07.1256'" in place of the field.
// An unreadable field leaves the field and returns false.
bool FormatAngle(char16_t* field, size_t fieldSize, int degreeDigits) {
    if (RearrangeAngle(field, fieldSize, degreeDigits)) {
        return true;
    }
    int32_t whole = 0, minutes = 0, fraction = 0;
    if (!ReadNumberAt(field, 0, whole) || !ReadNumberAt(field, degreeDigits, minutes) ||
        !ReadNumberAt(field, degreeDigits + 3, fraction)) {
        return false;
    }
    TextBuilder(field, fieldSize)
        .AppendNumber((int64_t{whole} - minutes) / 100, degreeDigits)
        .Append(u"`")
        .AppendNumber(minutes, 2)
        .Append(u".")
        .AppendNumber(fraction, 4)
        .Append(u"'");
    return true;
}

// Exactly count digits of value, which has no more.
void PutDigits(char16_t* at, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
}

// "%.Nd/%.2d/%.2d" with N digits first and any separator: the shape of the date and time texts.
// Values that fit their digits, as every real date and time does, are put in place directly.
template <size_t Size>
void FormatTriple(char16_t (&text)[Size], int first, int firstDigits, char16_t separator,
                  int second, int third) {
    int firstLimit = 1;
    for (int i = 0; i < firstDigits; ++i) {
        firstLimit *= 10;
    }
    const bool fits = first >= 0 && first < firstLimit && second >= 0 && second < 100 &&
                      third >= 0 && third < 100 && static_cast<size_t>(firstDigits) + 7 <= Size;
    if (!fits) {
        const char16_t separatorText[] = {separator, u'\0'};
        TextBuilder(text)
            .AppendNumber(first, firstDigits)
            .Append(separatorText)
            .AppendNumber(second, 2)
            .Append(separatorText)
            .AppendNumber(third, 2);
        return;
    }
    PutDigits(text, first, firstDigits);
    text[firstDigits] = separator;
    PutDigits(text + firstDigits + 1, second, 2);
    text[firstDigits + 3] = separator;
    PutDigits(text + firstDigits + 4, third, 2);
    text[firstDigits + 6] = u'\0';
}

} // namespace

// $GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*55
// The fix texts show as their sentence arrives, not an epoch late at the next GGA.
void SentenceIntake::DecodeRmc(const FixViews& fields) {
    repaintPending = 1;
    CopyFields(fields, rmcFields);
    FixTexts& texts = sky.fixTexts;
    const auto& field = rmcFields;

    if (field[kStatus][0] == u'A') {
        CopyText(texts.status, u"3D");
        RecordFirstFix();
    } else {
        CopyText(texts.status, u"No Fix");
    }

    CalendarTime utc{};
    if (fields.count > kDate && ReadUtc(fields[kDate], fields[kTime], utc)) {
        gpsTime = clock.UtcToLocal(utc);
        FormatTriple(texts.date, gpsTime.year, 4, u'/', gpsTime.month, gpsTime.day);
        FormatTriple(texts.time, gpsTime.hour, 2, u':', gpsTime.minute, gpsTime.second);
    }

    CopyText(texts.course, IsEmpty(field[kCourse]) ? u"0" : field[kCourse]);

    // Whole knots only; an unreadable speed counts as 0. No pause at high speed: it would stall
    // the reader and lose lines, so the green line is the only sign.
    int32_t knots = 0;
    ReadNumber(field[kSpeed], knots);
    const int64_t kmh = static_cast<int64_t>(knots * kKmhPerKnot);
    TextBuilder(texts.speed).AppendNumber(kmh).Append(u" Km/hr");
    if (kmh > kHighSpeedKmh) {
        view.SetConsoleColor(kConsoleGreen);
    }

    if (IsEmpty(field[kLatitude]) || IsEmpty(field[kNorthSouth]) || IsEmpty(field[kLongitude]) ||
        IsEmpty(field[kEastWest])) {
        return;
    }
    char16_t* latitude = rmcFields.slots[kLatitude];
    char16_t* longitude = rmcFields.slots[kLongitude];
    if (!FormatAngle(latitude, RmcTable::kWidth, 2) ||
        !FormatAngle(longitude, RmcTable::kWidth, 3)) {
        return;
    }
    CopyText(texts.northSouth, field[kNorthSouth]);
    CopyText(texts.eastWest, field[kEastWest]);
    CopyText(texts.latitude, latitude);
    CopyText(texts.longitude, longitude);
}

void SentenceIntake::RecordFirstFix() {
    if (fixReached != 0 || clock.TickCount() - ttffStart <= kFirstFixSettleMs) {
        return;
    }
    fixReached = 1;
    fixTick = clock.TickCount();
    const uint32_t seconds = (fixTick - ttffStart) / 1000;
    TextBuilder(titleText).Append(u"Stellwen for MTK ").AppendNumber(seconds).Append(u" Sec");
    if (shell != nullptr) {
        shell->SetTitle(titleText);
    }
    ttffStart = 0;
}
