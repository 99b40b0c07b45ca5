#include "nmea/SatelliteSystems.h"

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
