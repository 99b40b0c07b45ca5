// One epoch as the analysis sees it: the time, the fix and the satellites, taken from the epoch
// record (SampleAdapter), so the statistics do not depend on how the core hands it over.
#pragma once

#include "nmea/EpochRecord.h"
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
    uint8_t signal = 0;        // the NMEA 4.10 signal ID of its set, 0 when none was named
};

struct EpochSample {
    std::optional<double> utcSeconds; // since 1970-01-01 00:00 UTC, with the fraction
    std::optional<double> timeOfDay;  // seconds since midnight UTC, also without a date
    bool fix = false;
    std::optional<FixKind> kind;
    std::optional<FixQuality> quality;
    double latitude = 0; // degrees, north and east positive
    double longitude = 0;
    std::optional<double> altitude;        // metres above mean sea level
    std::optional<double> geoidSeparation; // metres
    std::optional<double> speed;           // metres per second
    std::optional<double> course;          // degrees from true north
    std::optional<double> hdop;
    std::optional<double> pdop;
    std::optional<double> vdop;
    std::optional<int32_t> satellitesUsed; // as the GSAs listed them, else as GGA or GNS counted
    // One entry per satellite and signal; a satellite heard on two bands has two.
    std::vector<SatelliteSample> satellites;
};
