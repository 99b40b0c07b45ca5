#include "nmea/SkyPosition.h"

#include <cmath>

namespace {

constexpr double kCentre = 77.0;
constexpr double kPixelsPerDegree = 0.7;
constexpr double kRadiansPerDegree = 0.01745327777777778; // 3.14159 / 180, as the plot was drawn
constexpr int kFullCircle = 360;

// cos and sin of (A - 90) degrees for the azimuths receivers send, computed exactly as for
// any other azimuth, so a look-up gives the same bits as the call.
struct AzimuthTable {
    double cosine[kFullCircle];
    double sine[kFullCircle];
    AzimuthTable() {
        for (int a = 0; a < kFullCircle; ++a) {
            const double angle = (a - 90.0) * kRadiansPerDegree;
            cosine[a] = std::cos(angle);
            sine[a] = std::sin(angle);
        }
    }
};

// Made before main, so a look-up pays for no first-use check.
const AzimuthTable kAzimuths;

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
    double cosine = 0.0;
    double sine = 0.0;
    if (azimuth >= 0 && azimuth < kFullCircle) {
        cosine = kAzimuths.cosine[azimuth];
        sine = kAzimuths.sine[azimuth];
    } else {
        const double angle = (azimuth - 90.0) * kRadiansPerDegree;
        cosine = std::cos(angle);
        sine = std::sin(angle);
    }
    return {Truncate(r * cosine + kCentre), Truncate(r * sine + kCentre)};
}
