// One row per satellite seen in a session: where it stands now and how its signal went, for the
// Satellites view, sortable by any column and copied as text.
#pragma once

#include "analysis/SessionHistory.h"

#include <string>
#include <vector>

struct SatelliteRow {
    GnssSystem system = GnssSystem::Gps;
    uint8_t number = 0;
    bool inViewNow = false;    // in the last epoch
    bool hasDirection = false; // the last direction received
    int elevation = 0;
    int azimuth = 0;
    int cn0Now = 0; // 0: not tracked in the last epoch
    bool cn0Sent = false;
    double cn0Mean = 0;
    int cn0Min = 0;
    int cn0Max = 0;
    double trackedShare = 0; // of the session's epochs, 0 to 1
    double usedShare = 0;

    bool Is(const SatelliteId& id) const { return system == id.system && number == id.number; }
};

enum class SatelliteColumn {
    System,
    Number,
    Elevation,
    Azimuth,
    Cn0Now,
    Cn0Mean,
    Cn0Min,
    Cn0Max,
    Tracked,
    Used,
};
constexpr int kSatelliteColumnCount = 10;

// In the order of system and number.
std::vector<SatelliteRow> SatelliteRows(const SessionHistory& history);

// By column, ties by system and number; a row without the value comes first going up.
void SortRows(std::vector<SatelliteRow>& rows, SatelliteColumn column, bool ascending);

const char* ColumnTitle(SatelliteColumn column);
// "GPS", "5", "45", "41", "38.2", "97 %", "-" ...
std::string CellText(const SatelliteRow& row, SatelliteColumn column);
// The titles and the rows, tab-separated, a line each, as a spreadsheet takes them.
std::string TableText(const std::vector<SatelliteRow>& rows);
