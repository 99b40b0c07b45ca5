// What a time-to-first-fix test shows and writes: the "Runs:" and timeout fields read strictly,
// the statistics over the runs with a fix, and the rows of its CSV file.
#pragma once

#include "control/rules/TtffTest.h"

#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxRuns = 1000;
constexpr int kMaxTimeoutSeconds = 3600;

// A whole positive decimal number up to limit, blanks around it allowed; 0 for anything else
// (empty, zero, negative, not a number, digits followed by other text, too large).
int ReadCount(std::u16string_view text, int limit);

struct TtffSummary {
    double minimum = 0;
    double median = 0;
    double mean = 0;
    double maximum = 0;
};

// A finished campaign as the Analysis window and the report show it.
struct TtffResults {
    int runs = 0;
    int fixes = 0; // runs that reached a fix
    TtffSummary summary;
};

// Over the runs that reached a fix, in seconds; false when none did.
bool Summarise(const std::vector<TtffRun>& runs, TtffSummary& summary);

// Seconds with one decimal, rounded to the nearest tenth: 4049 ms gives "4.0", 4050 "4.1".
std::string Seconds(uint32_t ms);

constexpr const char* kCsvHeader = "run,restart,ttff_s,fix\r\n";
// "2,cold,6.0,3D\r\n": restart is the restart's name in lower case. A fix of unknown dimension
// (only RMC lines reported it) is written as 2D, the least it can be.
std::string CsvRow(int run, std::string_view restart, const TtffRun& result);
