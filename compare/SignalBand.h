// The frequency band a satellite's signal is on, so that a comparison keeps L1 and L5 of one
// satellite apart but does not split L1 C/A from an unnamed main-band signal.
#pragma once

#include "nmea/SatelliteSystems.h"

#include <cstdint>

// An index into the band names; 0 is the system's main band (also a GSV set that named no signal).
uint8_t BandOf(GnssSystem system, int32_t signalId);

// "L1", "L5", "E5a", "B2a"...
const char* BandName(GnssSystem system, uint8_t band);
