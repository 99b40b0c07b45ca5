// Every figure of a session, computed once for the window, the report and the summary, and the
// text lines that show them.
#pragma once

#include "analysis/PositionFigures.h"
#include "analysis/Reference.h"
#include "analysis/SessionHistory.h"
#include "analysis/TimeTexts.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct SystemFigures {
    double meanCn0 = 0;   // dB-Hz over every sample with a C/N0, whatever its signal
    bool cn0Sent = false; // some satellite of the system came with a C/N0
    int satellites = 0;   // distinct satellites seen
    // By NMEA 4.10 signal ID (0: a set that named none); 0 where that signal brought no C/N0.
    std::array<double, kSignalIds> bandCn0{};
};

struct SessionFigures {
    long long epochs = 0;
    double start = 0;  // seconds since 1970 UTC of the first epoch
    double length = 0; // seconds from the first epoch to the last
    PositionFigures position;
    Reference reference; // what position is measured from
    std::array<SystemFigures, kGnssSystemCount> systems;
};

SessionFigures ComputeSessionFigures(const SessionHistory& history, const Reference& reference);

struct FigureLine {
    std::string label; // "CEP50"
    std::string value; // "1.23 m"
};

// "Fixes", "Reference" (what the rest is measured from), "CEP50", "CEP95", "2DRMS", the mean
// position and the sigmas; with no fix, one line that says so.
std::vector<FigureLine> PositionLines(const SessionFigures& figures);

