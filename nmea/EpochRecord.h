// One epoch as the receiver's own sentences gave it: the value every consumer (panes, the
// Analysis window, the log analysis, the batch decoder) takes when the epoch ends. A number the
// epoch's sentences did not send is absent, never carried over from an earlier epoch.
#pragma once

#include "nmea/FixValues.h"
#include "nmea/SatelliteSystems.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// GSA's navigation mode.
enum class FixKind : uint8_t { NoFix, TwoD, ThreeD };

struct SatelliteInView {
    GnssSystem system = GnssSystem::Gps;
    int32_t number = 0; // as the program shows it (the index into the system's numbering)
    // The NMEA 4.10 signal ID of its GSV set; 0 when the set named none (the main band), 15
    // when its signal-ID field was there but empty (some other band).
    int32_t signal = 0;
    std::optional<int32_t> elevation; // degrees
    std::optional<int32_t> azimuth;   // degrees from true north
    std::optional<int32_t> cn0;       // dB-Hz
    bool used = false;                // listed by a GSA of the epoch
};

struct EpochRecord {
    std::optional<CalendarDate> date; // UTC, from this epoch's RMC or ZDA
    std::optional<int32_t> timeOfDay; // UTC, milliseconds since midnight, fraction kept
    // A valid RMC, a GGA quality of 1 or more, or a GNS mode other than N.
    bool fix = false;
    std::optional<FixKind> kind;       // from the epoch's GSA
    std::optional<FixQuality> quality; // GGA's indicator, GNS's or RMC's mode
    std::optional<double> latitude;    // degrees, negative to the south and west
    std::optional<double> longitude;
    std::optional<double> altitude;        // metres above mean sea level
    std::optional<double> geoidSeparation; // metres of the geoid above the ellipsoid
    std::optional<double> speed;           // metres per second over ground
    std::optional<double> course;          // degrees from true north
    std::optional<double> hdop;
    std::optional<double> pdop;
    std::optional<double> vdop;
    ErrorEstimate errors;                  // GST
    std::optional<int32_t> satellitesUsed; // the count GGA or GNS gave
    // Satellites the epoch's GSAs listed, per system; absent for a system no GSA spoke for.
    std::array<std::optional<int32_t>, kGnssSystemCount> usedBySystem{};
    // One entry per satellite and signal that a satellites-in-view sentence of the epoch named.
    std::vector<SatelliteInView> satellites;
};

// Seconds since 1970-01-01 00:00 UTC with the fraction; absent without both date and time.
std::optional<double> UtcSeconds(const EpochRecord& record);

// Told of every epoch as it ends: when the next one starts, when the receiver's cycle is over,
// or when the stream goes quiet.
class EpochListener {
public:
    virtual void EpochEnded(const EpochRecord& record) = 0;

protected:
    ~EpochListener() = default;
};
