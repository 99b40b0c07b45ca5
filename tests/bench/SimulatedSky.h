// What the day-long memory benchmarks share: the simulated sky of 64 satellites and the heap the
// process holds.
#pragma once

#include "nmea/SatelliteSystems.h"

#include <malloc.h>

#include <cstddef>

// 24 GPS, 16 GLONASS, 12 Galileo and 12 BeiDou satellites.
struct SatelliteGroup {
    GnssSystem system;
    int first;
    int count;
};
constexpr SatelliteGroup kSimulatedSky[] = {{GnssSystem::Gps, 1, 24},
                                            {GnssSystem::Glonass, 65, 16},
                                            {GnssSystem::Galileo, 1, 12},
                                            {GnssSystem::Beidou, 1, 12}};

inline size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
