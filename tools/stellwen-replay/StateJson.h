// Writes the decoded state as one JSON object a line, buffered, to a file.
#pragma once

#include "ReplayHost.h"
#include "nmea/EpochRecord.h"
#include "nmea/SkyData.h"

#include <cstdio>

class StateJson {
public:
    // The file is made unbuffered, before anything is written to it: the states go out in large
    // blocks of their own, which its small buffer would split into two writes each.
    explicit StateJson(std::FILE* file) : file(file) { std::setvbuf(file, nullptr, _IONBF, 0); }

    // event is "epoch" or "end"; line counts the lines handed to the intake so far; record: the
    // epoch that ended with it, or at the end the last one.
    void Write(const char* event, long long line, const SkyData& sky, const EpochRecord& record,
               const ReplayHost& host);
    // Returns false when the file reports a write error.
    bool Flush();

private:
    // One state with every system's table full stays well below this.
    static constexpr size_t kBufferSize = 1 << 17;
    static constexpr size_t kLargestState = 1 << 15;

    std::FILE* file;
    char buffer[kBufferSize];
    size_t used = 0;
    bool failed = false;
};
