#include "Scatter.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;

struct Ring {
    double radius; // metres
    int points;    // evenly spaced, the first due north
};

// Index 0 to 9 on the first ring, 10 to 17 on the second, 18 and 19 on the last.
constexpr Ring kRings[] = {{1, 10}, {2, 8}, {4, 2}};

} // namespace

Offset ScatterOffset(long long index) {
    int within = static_cast<int>(index % static_cast<long long>(kScatterCycle));
    const double up = within % 2 == 0 ? 0.5 : -0.5;
    for (const Ring& ring : kRings) {
        if (within < ring.points) {
            // The last ring's two points lie east and west.
            const double start = ring.points == 2 ? kPi / 2 : 0;
            const double bearing = start + 2 * kPi * within / ring.points;
            return {ring.radius * std::sin(bearing), ring.radius * std::cos(bearing), up};
        }
        within -= ring.points;
    }
    return {0, 0, up};
}

void MoveBy(const Offset& offset, double& latitude, double& longitude) {
    const double squaredEccentricity = kFlattening * (2 - kFlattening);
    const double sine = std::sin(latitude * kPi / 180);
    const double curve = 1 - squaredEccentricity * sine * sine;
    const double meridian = kSemiMajorAxis * (1 - squaredEccentricity) / std::pow(curve, 1.5);
    const double primeVertical = kSemiMajorAxis / std::sqrt(curve);
    longitude += offset.east / (primeVertical * std::cos(latitude * kPi / 180)) * 180 / kPi;
    latitude += offset.north / meridian * 180 / kPi;
}
