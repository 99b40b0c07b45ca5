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

// UNIX milliseconds as "2026-12-12T08:00:00.123Z", through the same calendar as the dated points.
std::string HostTime(int64_t unixMs) {
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm shown{};
    gmtime_r(&seconds, &shown);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", shown.tm_year + 1900,
                  shown.tm_mon + 1, shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec,
                  static_cast<int>(unixMs % 1000));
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
