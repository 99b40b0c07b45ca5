// The split of a satellites-in-view line, which views every field in the line and counts
// satellites, and what active-satellite lines leave for the lines after them.
#pragma once

#include "nmea/FieldTable.h"

// Returns the number of satellites whose four fields (number, elevation, azimuth, SNR) all
// stand before the "*", or before the end of a line without one. A trailing signal-ID field
// (NMEA 4.10) therefore never makes a satellite of its own. At most the table's 23 slots are
// viewed, so at most 4 satellites are counted. The views last as long as the line.
int SplitSatelliteFields(const char16_t* line, GsvTable& fields);
// The IDs after a line's last whole satellite. signal: the signal ID (NMEA 4.10) when one
// hexadecimal digit follows the satellite, kUnnamedSignal when another field does, 0 (the main
// signal) when none does. system: the system ID of a second such field (the modems' PQ lines),
// 0 when there is none.
struct GsvIds {
    int32_t signal = 0;
    int32_t system = 0;
};
// The same, and the IDs that follow the satellites.
int SplitSatelliteFields(const char16_t* line, GsvTable& fields, GsvIds& ids);

// What a talker's active-satellite lines left in the places the intake reads. A place a line
// does not reach keeps what an earlier line put there, as a slot of the slot rule would.
struct GsaPlaces {
    static constexpr int kUsedPlaces = 12;
    char16_t mode = u'\0';       // the first unit of the fix-mode field
    int32_t used[kUsedPlaces]{}; // the satellite numbers; 0, which names none, for no number
    char16_t pdop[GsaViews::kWidth]{};
    char16_t hdop[GsaViews::kWidth]{};

    void Take(const GsaViews& fields);
};
