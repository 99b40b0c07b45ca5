#include "TrackPoint.h"

#include "analysis/SessionFigures.h"

std::string NarrowText(const char16_t* text) {
    std::string narrow;
    for (; *text != u'\0'; ++text) {
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return narrow;
}

std::optional<std::string> PointTime(std::optional<double> seconds, bool utc, int offsetMinutes,
                                     int64_t hostMs) {
    if (seconds) {
        return IsoTime(*seconds, utc ? std::nullopt : std::optional<int>(offsetMinutes));
    }
    if (hostMs >= 0) {
        return IsoTime(static_cast<double>(hostMs) / 1000);
    }
    return std::nullopt;
}
