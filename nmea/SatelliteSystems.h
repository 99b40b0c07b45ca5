// Which satellite system a number in a GSA or GSV line belongs to, and where it is kept.
// Receivers number satellites in overlapping ways: the talker, the NMEA 4.10 system ID and
// the number's range together decide, following the ranges that NMEA 4.x receivers use.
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

// The talker that sends a system's own satellite sentences (GP for GPS and SBAS). This and the
// next two are inline: the intake asks them for every system at every set's start and end.
inline Talker OwnTalker(GnssSystem system) {
    switch (system) {
    case GnssSystem::Gps:
    case GnssSystem::Sbas: return Talker::Gp;
    case GnssSystem::Glonass: return Talker::Gl;
    case GnssSystem::Galileo: return Talker::Ga;
    case GnssSystem::Beidou: return Talker::Bd;
    case GnssSystem::Qzss: return Talker::Qz;
    case GnssSystem::Navic: return Talker::Gi;
    }
    return Talker::Gn;
}

// The signal of a GSV set whose signal-ID field is there but not a hexadecimal digit.
constexpr int32_t kUnnamedSignal = 15;

// Whether a signal ID (0: not given) of a GSV set is the system's main band, whose ratio the
// bar shows: L1 for all systems but NavIC, whose main band is L5.
inline bool IsMainBand(GnssSystem system, int32_t signalId) {
    if (signalId == 0) {
        return true;
    }
    if (signalId == kUnnamedSignal) {
        return false;
    }
    switch (system) {
    case GnssSystem::Gps:
    case GnssSystem::Sbas: return signalId <= 3;                     // L1 C/A, L1 P(Y), L1 M
    case GnssSystem::Glonass: return signalId <= 2;                  // L1 C/A, L1 P
    case GnssSystem::Galileo: return signalId == 6 || signalId == 7; // E1 A, E1 B/C
    case GnssSystem::Beidou: return signalId <= 4;                   // B1I, B1Q, B1C, B1A
    case GnssSystem::Qzss: return signalId <= 4;                     // L1 C/A, L1C, L1S
    case GnssSystem::Navic: return signalId == 1;                    // L5 SPS
    }
    return true;
}

const char* SystemName(GnssSystem system);

// The numbers a system's satellites are shown with: the only records of its table in use.
// GPS 1-32, SBAS 33-64 and GLONASS 65-96 share one table.
struct NumberRange {
    int32_t first;
    int32_t last;
};
constexpr NumberRange NumbersOf(GnssSystem system) {
    switch (system) {
    case GnssSystem::Gps: return {1, 32};
    case GnssSystem::Sbas: return {33, 64};
    case GnssSystem::Glonass: return {65, 96};
    case GnssSystem::Galileo: return {1, 36};
    case GnssSystem::Beidou: return {1, 63};
    case GnssSystem::Qzss: return {193, 202};
    case GnssSystem::Navic: return {1, 14};
    }
    return {1, 0};
}
