#include "SignalBand.h"

namespace {

// NMEA 4.11 signal IDs, indexed by ID, grouped into bands; an ID not listed is its own band.
struct BandTable {
    const char* names[6]; // names[0] is the main band
    uint8_t bandOfSignal[16];
};

constexpr BandTable kGpsBands = {{"L1", "L2", "L5"}, {0, 0, 0, 0, 1, 1, 1, 2, 2}};
constexpr BandTable kGlonassBands = {{"G1", "G2"}, {0, 0, 0, 1, 1}};
constexpr BandTable kGalileoBands = {{"E1", "E5a", "E5b", "E5", "E6"}, {0, 1, 2, 3, 4, 4, 0, 0}};
constexpr BandTable kBeidouBands = {{"B1", "B2a", "B2b", "B2", "B3", "B2I"},
                                    {0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 5, 5}};
constexpr BandTable kQzssBands = {{"L1", "L2", "L5", "L6"}, {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3}};
constexpr BandTable kNavicBands = {{"L5", "S"}, {0, 0, 1}};

const BandTable& TableOf(GnssSystem system) {
    switch (system) {
    case GnssSystem::Gps:
    case GnssSystem::Sbas: return kGpsBands;
    case GnssSystem::Glonass: return kGlonassBands;
    case GnssSystem::Galileo: return kGalileoBands;
    case GnssSystem::Beidou: return kBeidouBands;
    case GnssSystem::Qzss: return kQzssBands;
    case GnssSystem::Navic: return kNavicBands;
    }
    return kGpsBands;
}

constexpr uint8_t kUnknownBand = 100; // past it: the signal ID itself
const char* const kSignalNames[16] = {"sig 0", "sig 1", "sig 2", "sig 3", "sig 4", "sig 5",
                                      "sig 6", "sig 7", "sig 8", "sig 9", "sig A", "sig B",
                                      "sig C", "sig D", "sig E", "sig F"};

} // namespace

uint8_t BandOf(GnssSystem system, int32_t signalId) {
    if (signalId == 0 || signalId == kUnnamedSignal) {
        return 0;
    }
    const BandTable& table = TableOf(system);
    const uint8_t band = signalId > 0 && signalId < 16 ? table.bandOfSignal[signalId] : 0;
    // Zero past the table's listed IDs: a signal the table does not know.
    const bool listed = band != 0 || IsMainBand(system, signalId);
    return listed ? band : static_cast<uint8_t>(kUnknownBand + (signalId & 15));
}

const char* BandName(GnssSystem system, uint8_t band) {
    if (band >= kUnknownBand) {
        return kSignalNames[(band - kUnknownBand) & 15];
    }
    const BandTable& table = TableOf(system);
    return band < 6 && table.names[band] != nullptr ? table.names[band] : "?";
}
