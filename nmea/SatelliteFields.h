// The split of a satellites-in-view line, which views every field in the line and counts
// satellites.
#pragma once

#include "nmea/FieldTable.h"

// Returns the number of satellites whose four fields (number, elevation, azimuth, SNR) all
// stand before the "*", or before the end of a line without one. A trailing signal-ID field
// (NMEA 4.10) therefore never makes a satellite of its own. At most the table's 21 slots are
// viewed, so at most 4 satellites are counted. The views last as long as the line.
int SplitSatelliteFields(const char16_t* line, GsvTable& fields);
// The same, and the signal ID (NMEA 4.10) when one hexadecimal digit follows the last whole
// satellite; kUnnamedSignal when another field does; 0, the main signal, when none does.
int SplitSatelliteFields(const char16_t* line, GsvTable& fields, int32_t& signalId);
