// A point of a track for the writers that hand it to other programs, from the fix numbers the
// decoders read, and the satellites counted per system.
#pragma once

#include "nmea/FixValues.h"
#include "nmea/SkyData.h"

#include <cstdint>
#include <string>
#include <vector>

struct TrackPoint {
    bool valid = false; // a position with a date and a time of day
    // Empty without a date and a time of day.
    std::string time;     // xsd:dateTime, "2006-04-26T06:49:51Z" or with the local offset
    std::string date;     // "2006/04/26" in the same zone
    std::string clock;    // "06:49:51" in the same zone
    double latitude = 0;  // degrees, negative to the south
    double longitude = 0; // degrees, negative to the west
    bool hasSpeed = false;
    double speedMetresPerSecond = 0;
    bool hasCourse = false;
    double courseDegrees = 0;
};

// utc: write "Z"; otherwise the time moved by offsetMinutes (local time minus UTC) with that
// offset. Fractions of a second are dropped. hostMs: the host time (UNIX milliseconds) a
// recording gave the epoch, or -1; it stands in, as UTC, for a date and time the sentences did
// not give.
TrackPoint ReadTrackPoint(const FixValues& fix, bool utc, int offsetMinutes, int64_t hostMs = -1);

// The program's texts hold ASCII; anything else becomes '?'.
std::string NarrowText(const char16_t* text);

struct SystemCount {
    const char* name;
    int inView = 0;
    int used = 0;
};

// Satellites in view and used per system, always the same systems in the same order, each over
// the numbers its table uses.
std::vector<SystemCount> CountBySystem(const SkyData& sky);
