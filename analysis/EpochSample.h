// One epoch as the analysis sees it: the time, the fix and the satellites, read from whatever
// decoded state the program keeps (SampleAdapter), so the statistics do not depend on it.
#pragma once

#include "nmea/SatelliteSystems.h"

#include <cstdint>
#include <optional>
#include <vector>

struct SatelliteSample {
    GnssSystem system = GnssSystem::Gps;
    uint8_t number = 0; // the number the program shows
    uint8_t cn0 = 0;    // dB-Hz; 0 when the satellite is in view but not tracked
    bool used = false;
    bool hasDirection = false; // elevation and azimuth were received
    int8_t elevation = 0;      // degrees
    uint16_t azimuth = 0;      // degrees
};

struct EpochSample {
    std::optional<double> utcSeconds; // since 1970-01-01 00:00 UTC
    bool fix = false;
    double latitude = 0; // degrees, north and east positive
    double longitude = 0;
    std::optional<double> altitude; // metres above mean sea level
    std::optional<double> hdop;
    std::optional<double> pdop;
    std::vector<SatelliteSample> satellites;
};
