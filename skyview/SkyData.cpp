#include "skyview/SkyData.h"

void ClearSkyData(SkyData& data) {
    data = SkyData{};
}

const SatelliteTable& TableOf(const SkyData& data, GnssSystem system) {
    switch (system) {
    case GnssSystem::Gps:
    case GnssSystem::Sbas:
    case GnssSystem::Glonass: return data.satellites;
    case GnssSystem::Galileo: return data.galileoSatellites;
    case GnssSystem::Beidou: return data.beidouSatellites;
    case GnssSystem::Qzss: return data.qzssSatellites;
    case GnssSystem::Navic: return data.navicSatellites;
    }
    return data.satellites;
}

SatelliteTable& TableOf(SkyData& data, GnssSystem system) {
    return const_cast<SatelliteTable&>(TableOf(static_cast<const SkyData&>(data), system));
}

bool BelongsTo(GnssSystem system, int number) {
    const NumberRange numbers = NumbersOf(system);
    return number >= numbers.first && number <= numbers.last;
}
