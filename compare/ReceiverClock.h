// An epoch's time as its receiver gave it, in milliseconds since 1970 UTC, so that two sources
// pair on equal numbers. An epoch whose sentences sent a time but no date (GGA-only epochs
// between RMCs) takes the source's last date, moved on a day when the time of day wraps.
#pragma once

#include "nmea/EpochRecord.h"

#include <cstdint>
#include <optional>

class ReceiverClock {
public:
    // None for an epoch without a time, or without a date before any dated epoch.
    std::optional<int64_t> TimeOf(const EpochRecord& record);

private:
    std::optional<int64_t> day; // days since 1970 of the last timed epoch
    int32_t lastTimeOfDay = 0;
};
