// How the analysis writes a moment and a length of time, the same in every figure and report.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// The calendar fields of seconds since 1970 UTC.
std::tm UtcCalendar(long long seconds);
// "2026-12-13 04:33:08 UTC"
std::string UtcText(double seconds);
// xsd:dateTime to the millisecond: "2026-12-13T04:33:08.100Z", or with offsetMinutes (local time
// minus UTC) added and written: "2026-12-13T06:33:08.100+02:00".
std::string IsoTime(double seconds, std::optional<int> offsetMinutes = std::nullopt);
// "1 h 02 min 05 s"
std::string DurationText(double seconds);
