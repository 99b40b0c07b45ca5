/*
 * Builds aiding sentences as ASCII bodies, then widens them and adds the checksum through
 * WithChecksum. The PMTK dialect sends the time alone as PMTK740, or the position with the time as
 * one PMTK741. The PAIR dialect sends the time as PAIR590, then the position with a fixed accuracy
 * as PAIR600. ReadAidPosition and AidPositionText convert between typed text and AidPosition, and
 * MovedBy offsets a position along a great circle.
 */
#include "control/rules/AidingCommands.h"

#include "control/rules/CommandText.h"
#include "control/rules/UtcText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6371000.0; // metres, mean
// Airoha's reference position also takes its accuracy: a rough one, as a host knows it.
constexpr const char* kPairAccuracy = "50.0,50.0,0.0,100.0";

std::u16string Widened(const char* text) {
    std::u16string wide;
    for (; *text != 0; ++text) {
        // Each byte becomes one UTF-16 unit, so the text must be ASCII.
        wide += static_cast<char16_t>(*text);
    }
    return wide;
}

std::string TimeFields(int64_t utc) {
    // Six zero-padded, comma-separated fields, from the year to the second.
    return UtcText(utc, "%04lld,%02lld,%02lld,%02lld,%02lld,%02lld");
}

std::string PositionFields(const AidPosition& p) {
    char text[80];
    // Six decimals of a degree is about 0.1 m, and the altitude is given to 0.1 m.
    std::snprintf(text, sizeof text, "%.6f,%.6f,%.1f", p.latitude, p.longitude, p.altitude);
    return text;
}

std::u16string Sentence(const std::string& body) {
    return WithChecksum(Widened(body.c_str()));
}

} // namespace

bool ReadAidPosition(std::u16string_view typed, AidPosition& position) {
    std::string narrow;
    for (const char16_t c : typed) {
        // Anything outside ASCII is refused before narrowing, so no character is cut to a
        // different byte.
        if (c > 0x7F) {
            return false;
        }
        // Commas become blanks so "52.5, 13.4, 48" and "52.5 13.4 48" scan alike.
        narrow += c == u',' ? ' ' : static_cast<char>(c);
    }
    double values[3];
    char extra = 0;
    // A successful fourth conversion means trailing text, so only exactly three numbers give 3.
    if (std::sscanf(narrow.c_str(), "%lf %lf %lf %c", &values[0], &values[1], &values[2], &extra) !=
            3 ||
        std::fabs(values[0]) > 90 || std::fabs(values[1]) > 180 || !std::isfinite(values[2])) {
        return false;
    }
    position = {values[0], values[1], values[2]};
    return true;
}

std::u16string AidPositionText(const AidPosition& position) {
    char text[80];
    std::snprintf(text, sizeof text, "%.6f, %.6f, %.1f", position.latitude, position.longitude,
                  position.altitude);
    return Widened(text);
}

std::u16string TimeAidSentence(int64_t utc, bool pair) {
    return Sentence((pair ? "PAIR590," : "PMTK740,") + TimeFields(utc));
}

std::vector<std::u16string> PositionAidSentences(const AidPosition& position, int64_t utc,
                                                 bool pair) {
    if (pair) {
        // The time goes first in its own sentence, then the position.
        return {TimeAidSentence(utc, true),
                Sentence("PAIR600," + PositionFields(position) + "," + kPairAccuracy)};
    }
    return {Sentence("PMTK741," + PositionFields(position) + "," + TimeFields(utc))};
}

AidPosition MovedBy(const AidPosition& position, double metres, double bearingDegrees) {
    // Distance as an angle in radians: 6371 m gives 0.001 rad.
    const double angle = metres / kEarthRadius;
    const double bearing = bearingDegrees * kPi / 180;
    const double lat = position.latitude * kPi / 180;
    const double lon = position.longitude * kPi / 180;
    // The spherical destination formula on the mean Earth radius.
    const double movedLat = std::asin(std::sin(lat) * std::cos(angle) +
                                      std::cos(lat) * std::sin(angle) * std::cos(bearing));
    const double movedLon = lon + std::atan2(std::sin(bearing) * std::sin(angle) * std::cos(lat),
                                             std::cos(angle) - std::sin(lat) * std::sin(movedLat));
    double longitude = movedLon * 180 / kPi;
    // Wraps the longitude into -180..180: 190 becomes -170.
    longitude = std::remainder(longitude, 360.0);
    return {movedLat * 180 / kPi, longitude, position.altitude};
}
