// A recorded file, a plain log or a session recording, as a stream of epoch records: the lines
// heard from the receiver go through the same line reading and intake as a replay's, and the
// last epoch ends with the file.
#pragma once

#include "analysis/QuietHost.h"
#include "compare/MergedReading.h"
#include "nmea/EpochRecord.h"
#include "nmea/SentenceIntake.h"
#include "nmea/TaggedLines.h"

#include <cstdio>
#include <deque>

// Large (the decoded state holds five satellite tables): keep it on the heap.
class RecordedEpochs final : public EpochStream, private EpochListener {
public:
    explicit RecordedEpochs(std::FILE* file);

    std::optional<EpochRecord> Next() override;
    bool ReadError() const { return readError; }

private:
    void EpochEnded(const EpochRecord& record) override { ready.push_back(record); }

    std::FILE* file;
    SkyData sky{};
    QuietHost host;
    SentenceIntake intake{sky, host, host, &host};
    TaggedLines lines;
    std::deque<EpochRecord> ready;
    bool ended = false;
    bool readError = false;
};
