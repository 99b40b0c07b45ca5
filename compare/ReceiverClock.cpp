#include "ReceiverClock.h"

#include "nmea/CivilDays.h"

std::optional<int64_t> ReceiverClock::TimeOf(const EpochRecord& record) {
    if (!record.timeOfDay) {
        return std::nullopt;
    }
    const int32_t timeOfDay = *record.timeOfDay;
    if (record.date) {
        day = DaysFromCivil(record.date->year, record.date->month, record.date->day);
    } else if (!day) {
        return std::nullopt;
    } else if (timeOfDay < lastTimeOfDay - kMillisecondsPerDay / 2) {
        // Midnight passed since the last dated epoch.
        ++*day;
    }
    lastTimeOfDay = timeOfDay;
    return *day * int64_t{kMillisecondsPerDay} + timeOfDay;
}
