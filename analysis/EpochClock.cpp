#include "EpochClock.h"

#include <cmath>

std::optional<double> EpochClock::Place(std::optional<double> utcSeconds,
                                        std::optional<double> timeOfDay) {
    std::optional<double> time = utcSeconds;
    if (!time && timeOfDay) {
        // The last epoch's day, or the next one when the clock went past midnight.
        time = std::floor(last / kDaySeconds) * kDaySeconds + *timeOfDay;
        if (known && *time < last - kDaySeconds / 2) {
            *time += kDaySeconds;
        }
    }
    if (time) {
        last = *time;
        known = true;
        dated = dated || utcSeconds.has_value();
    }
    return time;
}
