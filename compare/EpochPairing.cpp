#include "EpochPairing.h"

#include <algorithm>
#include <utility>

EpochPairing::EpochPairing(PairListener& listener, size_t waitingLimit)
    : listener(listener), waitingLimit(waitingLimit) {}

void EpochPairing::Add(Side side, TimedEpoch epoch) {
    const Side otherSide = side == Side::A ? Side::B : Side::A;
    std::deque<TimedEpoch>& own = waiting[static_cast<int>(side)];
    std::deque<TimedEpoch>& other = waiting[static_cast<int>(otherSide)];
    // This source has passed the other's earlier epochs: they cannot meet their time any more.
    // Whole-queue, since a source whose clock stepped back waits out of order.
    const auto passed = std::stable_partition(
        other.begin(), other.end(), [&](const TimedEpoch& e) { return e.time >= epoch.time; });
    for (auto it = passed; it != other.end(); ++it) {
        listener.Unpaired(otherSide);
    }
    other.erase(passed, other.end());

    const auto match = std::find_if(other.begin(), other.end(),
                                    [&](const TimedEpoch& e) { return e.time == epoch.time; });
    if (match != other.end()) {
        if (side == Side::A) {
            listener.Paired(epoch, *match);
        } else {
            listener.Paired(*match, epoch);
        }
        other.erase(match);
        return;
    }
    own.push_back(std::move(epoch));
    if (own.size() > waitingLimit) {
        own.pop_front();
        listener.Unpaired(side);
    }
}

void EpochPairing::Finish() {
    for (int s = 0; s < kSideCount; ++s) {
        for (size_t i = 0; i < waiting[s].size(); ++i) {
            listener.Unpaired(static_cast<Side>(s));
        }
        waiting[s].clear();
    }
}
