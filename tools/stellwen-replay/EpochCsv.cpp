#include "EpochCsv.h"

#include "FixValues.h"

void EpochCsv::Epoch(long long line, const SkyData& sky, const ReplayHost& host) {
    const std::vector<SystemCount> counts = CountBySystem(sky);
    if (!headerWritten) {
        headerWritten = true;
        std::fputs("line,date,time,fix,latitude,longitude", file);
        for (const SystemCount& count : counts) {
            std::fprintf(file, ",%s_in_view,%s_used", count.name, count.name);
        }
        std::fputc('\n', file);
    }
    // The program's own texts ("3D", "No Fix", digits and separators): nothing to quote.
    const FixTexts& texts = sky.fixTexts;
    std::fprintf(file, "%lld,%s,%s,%s,", line, NarrowText(texts.date).c_str(),
                 NarrowText(texts.time).c_str(), NarrowText(texts.status).c_str());
    const FixValues fix =
        ReadFixValues(texts, !host.localTime, host.localOffsetMinutes, host.hostMs);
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

bool EpochCsv::End(long long, const SkyData&, const ReplayHost&) {
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
