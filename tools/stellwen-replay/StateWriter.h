// One output format of stellwen-replay: told the decoded state and the fix numbers as every
// epoch ends and at the end.
#pragma once

#include "ReplayHost.h"
#include "nmea/FixValues.h"
#include "nmea/SkyData.h"

class StateWriter {
public:
    virtual ~StateWriter() = default;
    // line counts the lines handed to the intake so far.
    virtual void Epoch(long long line, const SkyData& sky, const FixValues& fix,
                       const ReplayHost& host) = 0;
    // Returns false when the output could not be written.
    virtual bool End(long long line, const SkyData& sky, const FixValues& fix,
                     const ReplayHost& host) = 0;
};
