// The numbers behind the decoded fix texts, for the writers that hand a track to other programs:
// what the program shows is what the track holds.
#pragma once

#include "skyview/SkyData.h"

#include <cstdint>
#include <string>
#include <vector>

struct FixValues {
    bool valid = false; // a fix ("2D" or "3D") with a time and a position
    std::string time;   // xsd:dateTime, "2006-04-26T06:49:51Z" or with the local offset
    double latitude = 0;
    double longitude = 0;
    bool hasSpeed = false;
    double speedMetresPerSecond = 0;
    bool hasCourse = false;
    double courseDegrees = 0;
};

// The program's texts hold ASCII; anything else becomes '?'.
std::string NarrowText(const char16_t* text);

// offsetMinutes: local time minus UTC of the shown time; utc: write "Z" rather than an offset.
// hostMs: the host time (UNIX milliseconds) a recording gave the epoch's line, or -1; it stands
// in, as UTC, for a date and time that the sentences did not give.
FixValues ReadFixValues(const FixTexts& texts, bool utc, int offsetMinutes, int64_t hostMs = -1);

struct SystemCount {
    const char* name;
    int inView = 0;
    int used = 0;
};

// Satellites in view and used per system, always the same systems in the same order, each over
// the numbers its table uses.
std::vector<SystemCount> CountBySystem(const SkyData& sky);
