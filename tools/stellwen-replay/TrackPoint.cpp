#include "TrackPoint.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

std::string NarrowText(const char16_t* text) {
    std::string narrow;
    for (; *text != u'\0'; ++text) {
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return narrow;
}

namespace {

// UNIX milliseconds as "2026-12-12T08:00:00.123Z" (the civil calendar from a day count).
std::string HostTime(int64_t unixMs) {
    const int64_t seconds = unixMs / 1000;
    const int64_t days = seconds / 86400 + 719468;
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const int64_t ofDay = seconds % 86400;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(ofDay / 3600),
                  static_cast<long long>(ofDay / 60 % 60), static_cast<long long>(ofDay % 60),
                  static_cast<long long>(unixMs % 1000));
    return text;
}

} // namespace

TrackPoint ReadTrackPoint(const FixValues& fix, bool utc, int offsetMinutes, int64_t hostMs) {
    TrackPoint point;
    const bool dated = fix.date && fix.timeOfDay;
    if (!dated && hostMs < 0) {
        return point;
    }
    point.valid = fix.latitude && fix.longitude;
    point.latitude = fix.latitude.value_or(0);
    point.longitude = fix.longitude.value_or(0);
    point.hasSpeed = fix.speed.has_value();
    point.speedMetresPerSecond = fix.speed.value_or(0);
    point.hasCourse = fix.course.has_value();
    point.courseDegrees = fix.course.value_or(0);
    if (!dated) {
        point.time = HostTime(hostMs);
        return point;
    }

    std::tm broken{};
    broken.tm_year = fix.date->year - 1900;
    broken.tm_mon = fix.date->month - 1;
    broken.tm_mday = fix.date->day;
    broken.tm_sec = *fix.timeOfDay / 1000;
    const int shift = utc ? 0 : offsetMinutes;
    const std::time_t seconds = timegm(&broken) + std::time_t{shift} * 60;
    std::tm shown{};
    gmtime_r(&seconds, &shown);
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", shown.tm_year + 1900, shown.tm_mon + 1,
                  shown.tm_mday);
    point.date = text;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", shown.tm_hour, shown.tm_min, shown.tm_sec);
    point.clock = text;
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%s", shown.tm_year + 1900, shown.tm_mon + 1,
                  shown.tm_mday, point.clock.c_str());
    point.time = text;
    if (utc) {
        point.time += 'Z';
        return point;
    }
    const int magnitude = std::abs(shift);
    std::snprintf(text, sizeof text, "%c%02d:%02d", shift < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    point.time += text;
    return point;
}

std::vector<SystemCount> CountBySystem(const SkyData& sky) {
    // Column names: the system's name in lower case.
    static const char* const kNames[kGnssSystemCount] = {"gps",    "sbas", "glonass", "galileo",
                                                         "beidou", "qzss", "navic"};
    std::vector<SystemCount> counts;
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const GnssSystem system = static_cast<GnssSystem>(s);
        const SatelliteTable& table = TableOf(sky, system);
        const NumberRange numbers = NumbersOf(system);
        SystemCount count{kNames[s]};
        for (int n = numbers.first; n <= numbers.last; ++n) {
            count.inView += table[n].inView != 0;
            count.used += table[n].used != 0;
        }
        counts.push_back(count);
    }
    return counts;
}
