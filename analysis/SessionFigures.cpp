/*
 * Computes the session's figures from a SessionHistory once: start, length, position errors and
 * per-system C/N0 and satellite counts. It also turns them into label and value lines. Time
 * helpers format UTC seconds as a calendar date, an ISO 8601 timestamp with an optional offset, or
 * a duration.
 */
#include "SessionFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>

namespace {

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// The epoch count is every epoch added, while start and length come from the first and last epoch
// the history still holds. With none held, both stay 0.
SessionFigures ComputeSessionFigures(const SessionHistory& history, const Reference& reference) {
    SessionFigures figures;
    const std::vector<HistoryEpoch>& epochs = history.Epochs();
    figures.epochs = history.EpochsAdded();
    if (!epochs.empty()) {
        figures.start = epochs.front().time;
        figures.length = epochs.back().time - epochs.front().time;
    }
    figures.position = ComputePositionFigures(epochs, reference);
    for (size_t s = 0; s < figures.systems.size(); ++s) {
        const SystemTotals& totals = history.Systems()[s];
        SystemFigures& system = figures.systems[s];
        system.meanCn0 = MeanCn0(totals.cn0);
        // The count of distinct satellites is the number of bits set in the system's seen set.
        system.satellites = static_cast<int>(totals.seen.count());
        for (int band = 0; band < kSignalIds; ++band) {
            system.bandCn0[band] = MeanCn0(totals.bands[band]);
        }
    }
    return figures;
}

std::vector<FigureLine> PositionLines(const SessionFigures& figures) {
    const PositionFigures& position = figures.position;
    std::vector<FigureLine> lines = {{"Fixes", std::to_string(position.fixes)}};
    // With no fix, the error figures are not shown; two lines say so instead.
    if (position.fixes == 0) {
        lines.push_back({"Position", "no fix in this session"});
        return lines;
    }
    const ErrorFigures& errors = position.figures;
    lines.push_back({"CEP50", Format("%.2f m", errors.cep50)});
    lines.push_back({"CEP95", Format("%.2f m", errors.cep95)});
    lines.push_back({"2DRMS", Format("%.2f m", errors.drms2)});
    lines.push_back({"Mean latitude", Format("%.8f", position.mean.latitude)});
    lines.push_back({"Mean longitude", Format("%.8f", position.mean.longitude)});
    lines.push_back({"Mean altitude", position.hasAltitude ? Format("%.2f m", position.mean.height)
                                                           : std::string("none received")});
    lines.push_back({"\xcf\x83 east", Format("%.2f m", errors.sigmaEast)});
    lines.push_back({"\xcf\x83 north", Format("%.2f m", errors.sigmaNorth)});
    lines.push_back({"\xcf\x83 up", errors.sigmaUp ? Format("%.2f m", *errors.sigmaUp)
                                                   : std::string("none received")});
    return lines;
}

// Uses the reentrant gmtime variant of each platform; if the conversion fails, the zero-filled tm
// is returned.
std::tm UtcCalendar(long long seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm broken{};
#ifdef _WIN32
    gmtime_s(&broken, &time);
#else
    gmtime_r(&time, &broken);
#endif
    return broken;
}

// Seconds are floored, so 59.9 is shown as second 59 and never rounded into the next minute.
std::string UtcText(double seconds) {
    const std::tm broken = UtcCalendar(static_cast<long long>(std::floor(seconds)));
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &broken);
    return text;
}

// The time is rounded to milliseconds before the offset is added. Floor division keeps the
// fraction positive: −1.5 s gives −1500 ms, whole −2 and fraction 500. Without an offset the text
// ends in "Z"; an offset of −90 gives "−01:30".
std::string IsoTime(double seconds, std::optional<int> offsetMinutes) {
    const long long milliseconds =
        std::llround(seconds * 1000) + offsetMinutes.value_or(0) * 60000LL;
    const long long whole = milliseconds / 1000 - (milliseconds % 1000 < 0);
    const std::tm broken = UtcCalendar(whole);
    char text[48];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &broken);
    const int fraction = static_cast<int>(milliseconds - whole * 1000);
    if (!offsetMinutes) {
        std::snprintf(text + length, sizeof text - length, ".%03dZ", fraction);
        return text;
    }
    const int magnitude = std::abs(*offsetMinutes);
    std::snprintf(text + length, sizeof text - length, ".%03d%c%02d:%02d", fraction,
                  *offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

// Negative durations become 0, and the rest are rounded to whole seconds: 3725.4 gives "1 h 02 min
// 05 s".
std::string DurationText(double seconds) {
    const long long whole = std::llround(std::max(0.0, seconds));
    char text[48];
    std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}
