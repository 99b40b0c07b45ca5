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

bool ReadNumber(const char16_t* shown, double& value) {
    const std::string text = NarrowText(shown);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str();
}

} // namespace

FixValues ReadFixValues(const FixTexts& texts, bool utc, int offsetMinutes) {
    FixValues fix;
    const std::string status = NarrowText(texts.status);
    fix.valid = (status == "2D" || status == "3D") &&
                ReadTime(texts, utc, offsetMinutes, fix.time) &&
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
