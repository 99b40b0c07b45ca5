// Days since 1970-01-01 of a date in the proleptic Gregorian calendar: the one conversion every
// time stamp of the program goes through.
#pragma once

#include <cstdint>

constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}
static_assert(DaysFromCivil(1970, 1, 1) == 0 && DaysFromCivil(2000, 3, 1) == 11017);

// The inverse: the UTC date and time of UNIX seconds.
struct CivilTime {
    int64_t year, month, day, hour, minute, second;
};
constexpr CivilTime CivilOfUnix(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2),
            month,
            dayOfYear - (153 * shiftedMonth + 2) / 5 + 1,
            secondOfDay / 3600,
            secondOfDay / 60 % 60,
            secondOfDay % 60};
}
static_assert(CivilOfUnix(951782400).month == 2 && CivilOfUnix(951782400).day == 29);
