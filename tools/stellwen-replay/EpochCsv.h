// One CSV row per epoch: time, fix, position and the satellites in view and used per system.
#pragma once

#include "StateWriter.h"

#include <cstdio>

class EpochCsv : public StateWriter {
public:
    explicit EpochCsv(std::FILE* file) : file(file) {}
    void Epoch(long long line, const SkyData& sky, const FixValues& fix,
               const ReplayHost& host) override;
    bool End(long long line, const SkyData& sky, const FixValues& fix,
             const ReplayHost& host) override;

private:
    std::FILE* file;
    bool headerWritten = false;
};
