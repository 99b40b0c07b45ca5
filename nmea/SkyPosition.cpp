#include "nmea/SkyPosition.h"

#include <cmath>

namespace {

constexpr double kCentre = 77.0;
constexpr double kPixelsPerDegree = 0.7;
constexpr double kRadiansPerDegree = 0.01745327777777778; // 3.14159 / 180, as the plot was drawn

// Out-of-range angles from a garbled line must not make the conversion undefined.
int32_t Truncate(double value) {
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

} // namespace

SkyPoint SkyPosition(int32_t elevation, int32_t azimuth) {
    const double r = (90.0 - elevation) * kPixelsPerDegree;
    const double a = (azimuth - 90.0) * kRadiansPerDegree;
    return {Truncate(r * std::cos(a) + kCentre), Truncate(r * std::sin(a) + kCentre)};
}
