#include "EpochCsv.h"

#include "TrackPoint.h"

void EpochCsv::Epoch(long long line, const SkyData& sky, const FixValues& values,
                     const ReplayHost& host) {
    const std::vector<SystemCount> counts = CountBySystem(sky);
    if (!headerWritten) {
        headerWritten = true;
        std::fputs("line,date,time,fix,latitude,longitude", file);
        for (const SystemCount& count : counts) {
            std::fprintf(file, ",%s_in_view,%s_used", count.name, count.name);
        }
        std::fputc('\n', file);
    }
    // The date and time of the point; the fix as the program shows it ("3D", "No Fix"): nothing
    // to quote.
    const TrackPoint fix = ReadTrackPoint(values, !host.localTime, host.localOffsetMinutes);
    std::fprintf(file, "%lld,%s,%s,%s,", line, fix.date.c_str(), fix.clock.c_str(),
                 NarrowText(sky.fixTexts.status).c_str());
    if (fix.valid) {
        std::fprintf(file, "%.7f,%.7f", fix.latitude, fix.longitude);
    } else {
        std::fputc(',', file);
    }
    for (const SystemCount& count : counts) {
        std::fprintf(file, ",%d,%d", count.inView, count.used);
    }
    std::fputc('\n', file);
}

bool EpochCsv::End(long long, const SkyData&, const FixValues&, const ReplayHost&) {
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
