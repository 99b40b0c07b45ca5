// The fix as numbers, beside the texts the pane shows: what the fix sentences of the epoch under
// way said, for the program and the batch decoder alike. Each epoch starts with none but the
// date, which holds until midnight; a value that no sentence of the epoch gave stays empty.
#pragma once

#include "nmea/FieldTable.h"

#include <cstdint>
#include <optional>

// GGA's quality indicator, GNS's and RMC's mode letters.
enum class FixQuality : uint8_t {
    NoFix,
    Autonomous,
    Differential,
    Precise,
    RtkFixed,
    RtkFloat,
    DeadReckoning,
    Manual,
    Simulated,
};

// The name the batch decoder writes: "no-fix", "rtk-fixed" ...
const char* QualityName(FixQuality quality);

// GST: the receiver's own estimate of its error, in metres (orientation in degrees from true
// north).
struct ErrorEstimate {
    std::optional<double> rangeRms;
    std::optional<double> semiMajor;
    std::optional<double> semiMinor;
    std::optional<double> orientation;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;
};

struct FixValues {
    std::optional<int32_t> timeOfDay; // UTC, milliseconds since midnight
    std::optional<CalendarDate> date; // UTC, from RMC or ZDA, kept through the day
    std::optional<FixQuality> quality;
    // Degrees, negative to the south and west; only from a sentence that reports a fix.
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;        // metres above mean sea level
    std::optional<double> geoidSeparation; // metres of the geoid above the ellipsoid
    std::optional<int32_t> satellitesUsed;
    std::optional<double> hdop;
    std::optional<double> correctionAge; // seconds since the last differential correction
    std::optional<double> speed;         // metres per second over ground
    std::optional<double> course;        // degrees from true north
    ErrorEstimate errors;
};
