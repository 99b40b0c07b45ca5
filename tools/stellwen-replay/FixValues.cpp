#include "FixValues.h"

#include <cstdio>
#include <cstdlib>

std::string NarrowText(const char16_t* text) {
    std::string narrow;
    for (; *text != u'\0'; ++text) {
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return narrow;
}

namespace {

// "23`07.1256'" with "N" or "S" (or "E", "W"): degrees and decimal minutes as the sky view
// shows them.
bool ReadAngle(const char16_t* shown, const char16_t* hemisphere, double& degrees) {
    const std::string text = NarrowText(shown);
    const size_t mark = text.find('`');
    if (mark == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const double whole = std::strtod(text.c_str(), &end);
    const double minutes = std::strtod(text.c_str() + mark + 1, &end);
    degrees = whole + minutes / 60;
    if (hemisphere[0] == u'S' || hemisphere[0] == u'W') {
        degrees = -degrees;
    }
    return true;
}

// "2006/04/26" and "06:49:51" into xsd:dateTime.
bool ReadTime(const FixTexts& texts, bool utc, int offsetMinutes, std::string& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(NarrowText(texts.date).c_str(), "%d/%d/%d", &year, &month, &day) != 3 ||
        std::sscanf(NarrowText(texts.time).c_str(), "%d:%d:%d", &hour, &minute, &second) != 3) {
        return false;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    time = text;
    if (utc) {
        time += 'Z';
        return true;
    }
    const int magnitude = std::abs(offsetMinutes);
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    time += text;
    return true;
}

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

bool ReadNumber(const char16_t* shown, double& value) {
    const std::string text = NarrowText(shown);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str();
}

} // namespace

FixValues ReadFixValues(const FixTexts& texts, bool utc, int offsetMinutes, int64_t hostMs) {
    FixValues fix;
    const std::string status = NarrowText(texts.status);
    bool timed = ReadTime(texts, utc, offsetMinutes, fix.time);
    if (!timed && hostMs >= 0) {
        fix.time = HostTime(hostMs);
        timed = true;
    }
    fix.valid = (status == "2D" || status == "3D") && timed &&
                ReadAngle(texts.latitude, texts.northSouth, fix.latitude) &&
                ReadAngle(texts.longitude, texts.eastWest, fix.longitude);
    double kmh = 0;
    fix.hasSpeed = ReadNumber(texts.speed, kmh); // "12 Km/hr"
    fix.speedMetresPerSecond = kmh / 3.6;
    fix.hasCourse = ReadNumber(texts.course, fix.courseDegrees);
    return fix;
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
