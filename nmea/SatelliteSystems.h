// Which satellite system a number in a GSA or GSV line belongs to, and where it is kept.
// Receivers number satellites in overlapping ways: the talker, the NMEA 4.10 system ID and
// the number's range together decide, following the ranges that NMEA 4.x receivers use.
#pragma once

#include <cstddef>
#include <cstdint>

enum class GnssSystem : uint8_t { Gps, Sbas, Glonass, Galileo, Beidou, Qzss, Navic };
constexpr int kGnssSystemCount = 7;

// The talker of a satellite sentence; BD and GB are both BeiDou, GQ and QZ both QZSS. Pq stands
// for the proprietary $PQGSV and $PQGSA lines, which carry BeiDou.
enum class Talker : uint8_t { Gp, Gl, Ga, Bd, Qz, Gi, Gn, Pq };
constexpr int kTalkerCount = 8;

struct SatelliteId {
    GnssSystem system;
    int32_t number; // the index into the system's table, the number the program shows
};

// The talker whose rules an NMEA 4.10 system ID (1 GPS ... 6 NavIC) stands for; others give
// false.
bool TalkerOfSystemId(int32_t systemId, Talker& talker);

// A run of numbers a talker gives one system's satellites.
struct NumberingRange {
    int32_t first;
    int32_t last;
    GnssSystem system;
    int32_t shift; // added to a number in the range to give the shown number
};

// The GPS talker, and a GN talker without a system ID, see all systems by range.
// 201-235 are BeiDou only past QZSS's 193-200, as the GN logs that mix BeiDou 201 show.
inline constexpr NumberingRange kWideRanges[] = {
    {1, 32, GnssSystem::Gps, 0},           {33, 64, GnssSystem::Sbas, 0},
    {65, 96, GnssSystem::Glonass, 0},      {101, 136, GnssSystem::Galileo, -100},
    {193, 200, GnssSystem::Qzss, 0},       {201, 263, GnssSystem::Beidou, -200},
    {301, 336, GnssSystem::Galileo, -300}, {401, 463, GnssSystem::Beidou, -400},
};
inline constexpr NumberingRange kGlonassRanges[] = {
    {1, 32, GnssSystem::Glonass, 64},
    {65, 96, GnssSystem::Glonass, 0},
};
inline constexpr NumberingRange kGalileoRanges[] = {
    {1, 36, GnssSystem::Galileo, 0},
    {101, 136, GnssSystem::Galileo, -100},
    {301, 336, GnssSystem::Galileo, -300},
};
inline constexpr NumberingRange kBeidouRanges[] = {
    {1, 63, GnssSystem::Beidou, 0},
    {201, 263, GnssSystem::Beidou, -200},
    {401, 463, GnssSystem::Beidou, -400},
};
// QZSS shows the 193-202 numbering of GPS sentences, which receivers print.
inline constexpr NumberingRange kQzssRanges[] = {
    {1, 10, GnssSystem::Qzss, 192},
    {193, 202, GnssSystem::Qzss, 0},
};
inline constexpr NumberingRange kNavicRanges[] = {
    {1, 14, GnssSystem::Navic, 0},
};

template <size_t N>
bool FindInRanges(const NumberingRange (&ranges)[N], int32_t number, SatelliteId& id) {
    for (const NumberingRange& range : ranges) {
        if (number >= range.first && number <= range.last) {
            id = {range.system, number + range.shift};
            return true;
        }
    }
    return false;
}

// Returns false for a number that no system of this talker uses. Inline, as the next ones, so
// the identity stays in registers: the decoders ask it for every satellite of every line.
inline bool IdentifySatellite(Talker talker, int32_t number, SatelliteId& id) {
    switch (talker) {
    case Talker::Gp:
    case Talker::Gn: return FindInRanges(kWideRanges, number, id);
    case Talker::Gl: return FindInRanges(kGlonassRanges, number, id);
    case Talker::Ga: return FindInRanges(kGalileoRanges, number, id);
    case Talker::Bd:
    case Talker::Pq: return FindInRanges(kBeidouRanges, number, id);
    case Talker::Qz: return FindInRanges(kQzssRanges, number, id);
    case Talker::Gi: return FindInRanges(kNavicRanges, number, id);
    }
    return false;
}

// The talker that sends a system's own satellite sentences (GP for GPS and SBAS).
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
