// How the analysis writes a moment and a length of time, the same in every figure and report.
#pragma once

#include <ctime>
#include <string>

// The calendar fields of seconds since 1970 UTC.
std::tm UtcCalendar(long long seconds);
// "2026-12-13 04:33:08 UTC"
std::string UtcText(double seconds);
// "1 h 02 min 05 s"
std::string DurationText(double seconds);
