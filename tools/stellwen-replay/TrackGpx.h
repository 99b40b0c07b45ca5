// A GPX 1.1 track of the epochs with a fix, for mapping programs: a point for every one of them,
// however many share a position; an epoch without its own date is timed on the last date given.
#pragma once

#include "StateWriter.h"
#include "analysis/EpochClock.h"

#include <cstdio>

class TrackGpx : public StateWriter {
public:
    explicit TrackGpx(std::FILE* file);
    void Epoch(long long line, const EpochRecord& record, const SkyData& sky,
               const ReplayHost& host) override;
    bool End(long long line, const SkyData& sky, const ReplayHost& host) override;

private:
    std::FILE* file;
    EpochClock clock;
};
