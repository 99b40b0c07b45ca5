// How the analysis names and colours each satellite system, the same in the window, the report
// and the summary.
#pragma once

#include "nmea/SatelliteSystems.h"

#include <cstdint>
#include <string>

struct SystemStyle {
    const char* key;   // lower case: CSV columns and summary keys
    const char* label; // the charts' key
    uint32_t colour;   // 0x00RRGGBB
};

const SystemStyle& StyleOf(GnssSystem system);

// "GPS 5": a satellite as the charts and tables name it.
std::string SatelliteLabel(GnssSystem system, int number);
