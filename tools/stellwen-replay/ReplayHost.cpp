#include "ReplayHost.h"

#include "nmea/FieldTable.h"

#include <ctime>

void ReplayHost::AppendToConsole(const char16_t*) {
    ++shownLines;
    switch (color) {
    case kConsoleRed: ++red; break;
    case kConsoleGreen: ++green; break;
    default: ++black; break;
    }
}

// As the program: the machine's time zone with its daylight-saving rule at that time.
CalendarTime ReplayHost::UtcToLocal(const CalendarTime& utc) {
    if (!localTime) {
        return utc;
    }
    std::tm broken{};
    broken.tm_year = utc.year - 1900;
    broken.tm_mon = utc.month - 1;
    broken.tm_mday = utc.day;
    broken.tm_hour = utc.hour;
    broken.tm_min = utc.minute;
    broken.tm_sec = utc.second;
    const std::time_t seconds = timegm(&broken);
    std::tm local{};
    if (seconds == -1 || localtime_r(&seconds, &local) == nullptr) {
        return utc;
    }
    localOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return CalendarTime{
        static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
        static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
        static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
        static_cast<uint16_t>(local.tm_sec),         utc.milliseconds};
}

void ReplayHost::SetVersionText(VersionField field, const char16_t* text) {
    switch (field) {
    case VersionField::Core: CopyText(coreVersion, text); break;
    case VersionField::Firmware: CopyText(firmwareVersion, text); break;
    }
}
