#include "nmea/EpochRecord.h"

#include "nmea/CivilDays.h"

std::optional<double> UtcSeconds(const EpochRecord& record) {
    if (!record.date || !record.timeOfDay) {
        return std::nullopt;
    }
    const CalendarDate& date = *record.date;
    return static_cast<double>(DaysFromCivil(date.year, date.month, date.day)) * 86400 +
           *record.timeOfDay / 1000.0;
}
