#include "Report.h"

#include "analysis/SystemStyle.h"

#include <cmath>

namespace {

// "2026-12-13T04:33:08.100Z"
void WriteTime(std::FILE* file, double seconds) {
    const long long milliseconds = std::llround(seconds * 1000);
    const long long whole = milliseconds / 1000 - (milliseconds % 1000 < 0);
    const std::tm broken = UtcCalendar(whole);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &broken);
    std::fprintf(file, "%s.%03lldZ", text, milliseconds - whole * 1000);
}

void WriteOptional(std::FILE* file, const char* format, double value) {
    std::fputc(',', file);
    if (!std::isnan(value)) {
        std::fprintf(file, format, value);
    }
}

// Rounded to the millimetre, without the minus sign of a rounded-away negative.
double Millimetres(double metres) {
    return std::round(metres * 1000) / 1000 + 0.0;
}

} // namespace

bool WriteReportCsv(std::FILE* file, const SessionHistory& history, const SessionFigures& figures) {
    std::fputs("time,fix,latitude,longitude,altitude,east_m,north_m,up_m,hdop,used", file);
    for (int s = 0; s < kGnssSystemCount; ++s) {
        std::fprintf(file, ",%s_mean_cn0", StyleOf(static_cast<GnssSystem>(s)).key);
    }
    std::fputs("\r\n", file);
    const PositionFigures& position = figures.position;
    size_t nextFix = 0;
    const std::vector<HistoryEpoch>& epochs = history.Epochs();
    for (size_t i = 0; i < epochs.size(); ++i) {
        const HistoryEpoch& epoch = epochs[i];
        WriteTime(file, epoch.time);
        const bool listed = nextFix < position.fixEpochs.size() && position.fixEpochs[nextFix] == i;
        if (listed) {
            const Enu& error = position.errors[nextFix++];
            std::fprintf(file, ",1,%.8f,%.8f", epoch.latitude, epoch.longitude);
            WriteOptional(file, "%.2f", epoch.altitude);
            std::fprintf(file, ",%.3f,%.3f", Millimetres(error.east), Millimetres(error.north));
            WriteOptional(file, "%.3f", Millimetres(error.up));
        } else {
            std::fputs(",0,,,,,,", file);
        }
        WriteOptional(file, "%.2f", epoch.hdop);
        std::fprintf(file, ",%d", epoch.used);
        for (const uint16_t tenths : epoch.meanCn0Tenths) {
            std::fputc(',', file);
            if (tenths > 0) {
                std::fprintf(file, "%.1f", tenths / 10.0);
            }
        }
        std::fputs("\r\n", file);
    }
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
