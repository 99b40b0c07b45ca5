// A known spread of fixes around a standing receiver: a fixed cycle of offsets in metres, so the
// figures of the spread (median and 95th percentile of the horizontal distances, root mean
// square, standard deviations) are known by hand.
#pragma once

#include <cstddef>

struct Offset {
    double east, north, up; // metres
};

// Ten points a metre out, eight two metres out and two four metres out (east and west), each
// ring evenly spaced from north; up alternates between +0.5 and -0.5 m. A whole cycle of the
// pattern has its mean at the centre, CEP50 1.5 m, CEP95 4 m, 2DRMS 2 sqrt(3.7) = 3.85 m,
// sigma east sqrt(2.65) = 1.63 m, north sqrt(1.05) = 1.02 m and up 0.5 m.
constexpr size_t kScatterCycle = 20;
Offset ScatterOffset(long long index);

// The point offset metres from latitude/longitude (degrees) on the WGS-84 ellipsoid, close
// enough for offsets of metres.
void MoveBy(const Offset& offset, double& latitude, double& longitude);
