// The time of each epoch in turn, also for receivers that send no date with every epoch (GGA or
// GNS alone between RMCs, or never an RMC): the date is a fact of the day, not a measurement, so
// an epoch's time of day is placed on the day of the last dated epoch.
#pragma once

#include <optional>

class EpochClock {
public:
    // utcSeconds: the epoch's own date and time; timeOfDay: seconds since midnight UTC. Returns
    // seconds since 1970 UTC with the fraction; before any date, counted from 1970-01-01. None
    // for an epoch with no time at all.
    std::optional<double> Place(std::optional<double> utcSeconds, std::optional<double> timeOfDay);
    // Whether some epoch so far gave its date.
    bool Dated() const { return dated; }
    void Reset() { *this = EpochClock(); }

private:
    static constexpr double kDaySeconds = 86400;

    double last = 0;
    bool known = false;
    bool dated = false;
};
