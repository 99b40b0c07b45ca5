// Which satellite system a number in a GSA or GSV line belongs to, and where it is kept.
// Receivers number satellites in overlapping ways: the talker, the NMEA 4.10 system ID and
// the number's range together decide, following the ranges gpsd documents.
#pragma once

#include <cstdint>

enum class GnssSystem : uint8_t { Gps, Sbas, Glonass, Galileo, Beidou, Qzss, Navic };
constexpr int kGnssSystemCount = 7;

// The talker of a satellite sentence; BD and GB are both BeiDou, GQ and QZ both QZSS.
enum class Talker : uint8_t { Gp, Gl, Ga, Bd, Qz, Gi, Gn };
constexpr int kTalkerCount = 7;

struct SatelliteId {
    GnssSystem system;
    int32_t number; // the index into the system's table, the number the program shows
};

// The talker whose rules an NMEA 4.10 system ID (1 GPS ... 6 NavIC) stands for; others give
// false.
bool TalkerOfSystemId(int32_t systemId, Talker& talker);

// Returns false for a number that no system of this talker uses.
bool IdentifySatellite(Talker talker, int32_t number, SatelliteId& id);

// The talker that sends a system's own satellite sentences (GP for GPS and SBAS).
Talker OwnTalker(GnssSystem system);

// The signal of a GSV set whose signal-ID field is there but not a hexadecimal digit.
constexpr int32_t kUnnamedSignal = 15;

// Whether a signal ID (0: not given) of a GSV set is the system's main band, whose ratio the
// bar shows: L1 for all systems but NavIC, whose main band is L5.
bool IsMainBand(GnssSystem system, int32_t signalId);

const char* SystemName(GnssSystem system);

// The numbers a system's satellites are shown with: the only records of its table in use.
// GPS 1-32, SBAS 33-64 and GLONASS 65-96 share one table.
struct NumberRange {
    int32_t first;
    int32_t last;
};
NumberRange NumbersOf(GnssSystem system);
