// One output format of stellwen-replay: told each epoch's record with the decoded state as the
// epoch ends, and the decoded state at the end.
#pragma once

#include "ReplayHost.h"
#include "nmea/EpochRecord.h"
#include "nmea/SkyData.h"

class StateWriter {
public:
    virtual ~StateWriter() = default;
    // line counts the lines handed to the intake so far.
    virtual void Epoch(long long line, const EpochRecord& record, const SkyData& sky,
                       const ReplayHost& host) = 0;
    // Returns false when the output could not be written.
    virtual bool End(long long line, const SkyData& sky, const ReplayHost& host) = 0;
};
