// The time of a point of a track for the writers that hand it to other programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// xsd:dateTime of an epoch to the millisecond from its seconds since 1970 UTC. utc: with "Z";
// otherwise moved by offsetMinutes (local time minus UTC) and written with that offset. hostMs:
// the host time (UNIX milliseconds) a recording gave the epoch, or -1; it stands in, as UTC, for
// a date the sentences did not give. None without either.
std::optional<std::string> PointTime(std::optional<double> seconds, bool utc, int offsetMinutes,
                                     int64_t hostMs = -1);

// The program's texts hold ASCII; anything else becomes '?'.
std::string NarrowText(const char16_t* text);
