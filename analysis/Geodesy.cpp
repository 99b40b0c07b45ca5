#include "Geodesy.h"

#include <cmath>

namespace {

constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

} // namespace

Ecef ToEcef(const Geodetic& point) {
    const double latitude = point.latitude * kRadiansPerDegree;
    const double longitude = point.longitude * kRadiansPerDegree;
    const double sinLatitude = std::sin(latitude);
    const double cosLatitude = std::cos(latitude);
    const double primeVertical =
        kSemiMajorAxis / std::sqrt(1 - kEccentricitySquared * sinLatitude * sinLatitude);
    return {(primeVertical + point.height) * cosLatitude * std::cos(longitude),
            (primeVertical + point.height) * cosLatitude * std::sin(longitude),
            (primeVertical * (1 - kEccentricitySquared) + point.height) * sinLatitude};
}

Enu ToEnu(const Geodetic& point, const Geodetic& reference) {
    const Ecef a = ToEcef(point);
    const Ecef b = ToEcef(reference);
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    const double latitude = reference.latitude * kRadiansPerDegree;
    const double longitude = reference.longitude * kRadiansPerDegree;
    const double sinLatitude = std::sin(latitude);
    const double cosLatitude = std::cos(latitude);
    const double sinLongitude = std::sin(longitude);
    const double cosLongitude = std::cos(longitude);
    return {-sinLongitude * dx + cosLongitude * dy,
            -sinLatitude * cosLongitude * dx - sinLatitude * sinLongitude * dy + cosLatitude * dz,
            cosLatitude * cosLongitude * dx + cosLatitude * sinLongitude * dy + sinLatitude * dz};
}
