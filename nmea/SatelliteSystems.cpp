#include "nmea/SatelliteSystems.h"

#include <cstddef>

namespace {

struct Range {
    int32_t first;
    int32_t last;
    GnssSystem system;
    int32_t shift; // added to a number in the range to give the shown number
};

// The GPS talker, and a GN talker without a system ID, see all systems by range.
// 201-235 are BeiDou only past QZSS's 193-200, as the GN logs that mix BeiDou 201 show.
constexpr Range kWideRanges[] = {
    {1, 32, GnssSystem::Gps, 0},           {33, 64, GnssSystem::Sbas, 0},
    {65, 96, GnssSystem::Glonass, 0},      {101, 136, GnssSystem::Galileo, -100},
    {193, 200, GnssSystem::Qzss, 0},       {201, 263, GnssSystem::Beidou, -200},
    {301, 336, GnssSystem::Galileo, -300}, {401, 463, GnssSystem::Beidou, -400},
};
constexpr Range kGlonassRanges[] = {
    {1, 32, GnssSystem::Glonass, 64},
    {65, 96, GnssSystem::Glonass, 0},
};
constexpr Range kGalileoRanges[] = {
    {1, 36, GnssSystem::Galileo, 0},
    {101, 136, GnssSystem::Galileo, -100},
    {301, 336, GnssSystem::Galileo, -300},
};
constexpr Range kBeidouRanges[] = {
    {1, 63, GnssSystem::Beidou, 0},
    {201, 263, GnssSystem::Beidou, -200},
    {401, 463, GnssSystem::Beidou, -400},
};
// QZSS shows the 193-202 numbering of GPS sentences, which receivers print.
constexpr Range kQzssRanges[] = {
    {1, 10, GnssSystem::Qzss, 192},
    {193, 202, GnssSystem::Qzss, 0},
};
constexpr Range kNavicRanges[] = {
    {1, 14, GnssSystem::Navic, 0},
};

template <size_t N> bool FindInRanges(const Range (&ranges)[N], int32_t number, SatelliteId& id) {
    for (const Range& range : ranges) {
        if (number >= range.first && number <= range.last) {
            id = {range.system, number + range.shift};
            return true;
        }
    }
    return false;
}

} // namespace

bool TalkerOfSystemId(int32_t systemId, Talker& talker) {
    switch (systemId) {
    case 1: talker = Talker::Gp; return true;
    case 2: talker = Talker::Gl; return true;
    case 3: talker = Talker::Ga; return true;
    case 4: talker = Talker::Bd; return true;
    case 5: talker = Talker::Qz; return true;
    case 6: talker = Talker::Gi; return true;
    default: return false;
    }
}

bool IdentifySatellite(Talker talker, int32_t number, SatelliteId& id) {
    switch (talker) {
    case Talker::Gp:
    case Talker::Gn: return FindInRanges(kWideRanges, number, id);
    case Talker::Gl: return FindInRanges(kGlonassRanges, number, id);
    case Talker::Ga: return FindInRanges(kGalileoRanges, number, id);
    case Talker::Bd: return FindInRanges(kBeidouRanges, number, id);
    case Talker::Qz: return FindInRanges(kQzssRanges, number, id);
    case Talker::Gi: return FindInRanges(kNavicRanges, number, id);
    }
    return false;
}

const char* SystemName(GnssSystem system) {
    switch (system) {
    case GnssSystem::Gps: return "GPS";
    case GnssSystem::Sbas: return "SBAS";
    case GnssSystem::Glonass: return "GLONASS";
    case GnssSystem::Galileo: return "Galileo";
    case GnssSystem::Beidou: return "BeiDou";
    case GnssSystem::Qzss: return "QZSS";
    case GnssSystem::Navic: return "NavIC";
    }
    return "";
}
