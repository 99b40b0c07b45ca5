// The decoded receiver state that the sky view paints and the sentence decoders write.
// Portable: no Win32 here, so the decoders and their tests build natively.
#pragma once

#include "nmea/SatelliteSystems.h"

#include <array>
#include <cstdint>

struct SatelliteRecord {
    uint8_t inView; // listed by a satellites-in-view sentence of the current epoch
    uint8_t used;   // listed as used in the fix
    int32_t snr;    // dB-Hz as received; 0 when the sentence left it empty
    int32_t x;      // mark position in the sky view's client area
    int32_t y;
    int32_t secondSnr = 0; // dB-Hz on a second band (L5, E5a, B2a ...); 0 when none was received
    // Degrees as received when x and y were last placed: a mark that has not moved is not
    // placed again. placed: 0 until the first time.
    int32_t elevation = 0;
    int32_t azimuth = 0;
    uint8_t placed = 0;
};

constexpr int kSatelliteNumbers = 256;

// Indexed by the satellite number as the sentences give it.
using SatelliteTable = std::array<SatelliteRecord, kSatelliteNumbers>;

// Capacities count UTF-16 code units including the terminator.
struct FixTexts {
    char16_t date[15];
    char16_t time[10];
    char16_t course[10];
    char16_t speed[16];
    char16_t status[10];
    char16_t hdop[10];
    char16_t pdop[10];
    char16_t northSouth[10];
    char16_t latitude[15];
    char16_t eastWest[10];
    char16_t longitude[16];
};

struct SkyData {
    FixTexts fixTexts;
    SatelliteTable satellites;        // GPS 1-32, SBAS 33-64, GLONASS 65-96
    SatelliteTable beidouSatellites;  // BeiDou, by BeiDou satellite number
    SatelliteTable galileoSatellites; // Galileo, by Galileo satellite number
    SatelliteTable qzssSatellites;    // QZSS, 193-202
    SatelliteTable navicSatellites;   // NavIC, by NavIC satellite number
};

// Inline: the decoders look a table up for every satellite.
inline const SatelliteTable& TableOf(const SkyData& data, GnssSystem system) {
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

inline SatelliteTable& TableOf(SkyData& data, GnssSystem system) {
    return const_cast<SatelliteTable&>(TableOf(static_cast<const SkyData&>(data), system));
}

// Whether a record of a system's table belongs to that system: GPS, SBAS and GLONASS share one.
bool BelongsTo(GnssSystem system, int number);

// All texts empty, no satellite in view or used.
void ClearSkyData(SkyData& data);
