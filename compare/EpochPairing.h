// Pairs the epochs of two sources that carry the same receiver time, to the millisecond, as
// they come in whatever order the two streams interleave. An epoch is given up, counted and
// never matched to a near time, once the other source has passed its time, when too many wait,
// or when the comparison ends. A source at 10 Hz against one at 1 Hz so pairs on the seconds.
#pragma once

#include "nmea/EpochRecord.h"

#include <cstddef>
#include <cstdint>
#include <deque>

enum class Side : uint8_t { A, B };
constexpr int kSideCount = 2;

struct TimedEpoch {
    int64_t time; // milliseconds since 1970, as ReceiverClock gives it
    EpochRecord record;
};

class PairListener {
public:
    virtual void Paired(const TimedEpoch& a, const TimedEpoch& b) = 0;
    virtual void Unpaired(Side side) = 0;

protected:
    ~PairListener() = default;
};

class EpochPairing {
public:
    // waitingLimit: epochs a source may have waiting; a minute at 10 Hz covers a live source
    // whose partner is unplugged without holding a day of them.
    explicit EpochPairing(PairListener& listener, size_t waitingLimit = 600);

    void Add(Side side, TimedEpoch epoch);
    // Gives up every waiting epoch.
    void Finish();
    size_t Waiting(Side side) const { return waiting[static_cast<int>(side)].size(); }

private:
    PairListener& listener;
    size_t waitingLimit;
    std::deque<TimedEpoch> waiting[kSideCount];
};
