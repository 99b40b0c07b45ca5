// A GPX 1.1 track of the epochs with a valid fix, for mapping programs.
#pragma once

#include "StateWriter.h"

#include <cstdio>
#include <string>

class TrackGpx : public StateWriter {
public:
    explicit TrackGpx(std::FILE* file);
    void Epoch(long long line, const SkyData& sky, const FixValues& fix,
               const ReplayHost& host) override;
    bool End(long long line, const SkyData& sky, const FixValues& fix,
             const ReplayHost& host) override;

private:
    std::FILE* file;
    std::string lastPoint; // an epoch that repeats the last fix adds no point
};
