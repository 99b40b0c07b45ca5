#include "Report.h"

#include "analysis/SystemStyle.h"

#include <cmath>

namespace {

// Each column's name carries its unit.
constexpr char kColumns[] =
    "time_utc,fix,kind,quality,latitude_deg,longitude_deg,altitude_msl_m,geoid_separation_m,"
    "speed_m_s,course_deg,hdop,pdop,vdop,satellites_used,satellites_in_view,east_m,north_m,up_m";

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

const char* KindName(uint8_t kind) {
    switch (kind) {
    case 1 + static_cast<int>(FixKind::NoFix): return "none";
    case 1 + static_cast<int>(FixKind::TwoD): return "2D";
    case 1 + static_cast<int>(FixKind::ThreeD): return "3D";
    default: return "";
    }
}

} // namespace

bool WriteReportCsv(std::FILE* file, const SessionHistory& history, const SessionFigures& figures) {
    std::fputs(kColumns, file);
    for (int s = 0; s < kGnssSystemCount; ++s) {
        std::fprintf(file, ",%s_mean_cn0_dbhz", StyleOf(static_cast<GnssSystem>(s)).key);
    }
    std::fputs("\r\n", file);
    const PositionFigures& position = figures.position;
    size_t nextFix = 0;
    const std::vector<HistoryEpoch>& epochs = history.Epochs();
    for (size_t i = 0; i < epochs.size(); ++i) {
        const HistoryEpoch& epoch = epochs[i];
        const bool listed = nextFix < position.fixEpochs.size() && position.fixEpochs[nextFix] == i;
        std::fprintf(
            file, "%s,%d,%s,%s", IsoTime(epoch.time).c_str(), listed ? 1 : 0, KindName(epoch.kind),
            epoch.quality > 0 ? QualityName(static_cast<FixQuality>(epoch.quality - 1)) : "");
        if (listed) {
            std::fprintf(file, ",%.8f,%.8f", epoch.latitude, epoch.longitude);
            WriteOptional(file, "%.3f", epoch.altitude);
        } else {
            std::fputs(",,,", file);
        }
        WriteOptional(file, "%.3f", epoch.geoidSeparation);
        WriteOptional(file, "%.3f", epoch.speed);
        WriteOptional(file, "%.2f", epoch.course);
        WriteOptional(file, "%.2f", epoch.hdop);
        WriteOptional(file, "%.2f", epoch.pdop);
        WriteOptional(file, "%.2f", epoch.vdop);
        std::fputc(',', file);
        if (epoch.reportedUsed >= 0) {
            std::fprintf(file, "%d", epoch.reportedUsed);
        }
        std::fprintf(file, ",%d", epoch.inView);
        if (listed) {
            const Enu& error = position.errors[nextFix++];
            std::fprintf(file, ",%.3f,%.3f", Millimetres(error.east), Millimetres(error.north));
            WriteOptional(file, "%.3f", Millimetres(error.up));
        } else {
            std::fputs(",,,", file);
        }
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
