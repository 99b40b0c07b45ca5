#include "SessionOutput.h"

#include "TrackPoint.h"
#include "analysis/Report.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SystemStyle.h"

#include <cmath>

namespace {

void Number(std::FILE* file, const char* name, double value) {
    std::fprintf(file, "\"%s\":%.6g", name, value);
}

void Metres(std::FILE* file, const char* name, const std::optional<double>& value) {
    if (value) {
        std::fprintf(file, "\"%s\":%.3f", name, *value);
    } else {
        std::fprintf(file, "\"%s\":null", name);
    }
}

void WriteSummary(std::FILE* file, const SessionFigures& figures, long long lines) {
    const PositionFigures& position = figures.position;
    std::fprintf(file, "{\"lines\":%lld,\"epochs\":%lld,\"fixes\":%lld,", lines, figures.epochs,
                 position.fixes);
    const bool fixed = position.fixes > 0;
    const ErrorFigures& errors = position.figures;
    const auto figure = [&](double value) { return fixed ? std::optional(value) : std::nullopt; };
    Metres(file, "cep50_m", figure(errors.cep50));
    std::fputc(',', file);
    Metres(file, "cep95_m", figure(errors.cep95));
    std::fputc(',', file);
    Metres(file, "drms2_m", figure(errors.drms2));
    if (fixed) {
        std::fprintf(file, ",\"mean\":{\"latitude\":%.8f,\"longitude\":%.8f,",
                     position.mean.latitude, position.mean.longitude);
        Metres(file, "altitude",
               position.hasAltitude ? std::optional(position.mean.height) : std::nullopt);
        std::fputs("},\"sigma_m\":{", file);
        Metres(file, "east", errors.sigmaEast);
        std::fputc(',', file);
        Metres(file, "north", errors.sigmaNorth);
        std::fputc(',', file);
        Metres(file, "up", errors.sigmaUp);
        std::fputc('}', file);
    } else {
        std::fputs(",\"mean\":null,\"sigma_m\":null", file);
    }
    std::fputs(",\"systems\":{", file);
    const char* separator = "";
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const SystemFigures& system = figures.systems[s];
        if (system.satellites == 0) {
            continue;
        }
        std::fprintf(file, "%s\"%s\":{", separator, StyleOf(static_cast<GnssSystem>(s)).key);
        Number(file, "mean_cn0", std::round(system.meanCn0 * 10) / 10);
        std::fprintf(file, ",\"satellites\":%d}", system.satellites);
        separator = ",";
    }
    std::fputs("}}\n", file);
}

} // namespace

void SessionOutput::Epoch(long long, const SkyData& sky, const FixValues& fix,
                          const ReplayHost& host) {
    history.Add(SampleFromSkyData(sky, fix, host.localTime ? host.localOffsetMinutes : 0));
}

bool SessionOutput::End(long long line, const SkyData&, const FixValues&, const ReplayHost& host) {
    const SessionFigures figures = ComputeSessionFigures(history, reference);
    if (figures.epochs == 0) {
        std::fprintf(stderr, "stellwen-replay: no NMEA epoch in %s\n", source.c_str());
    } else if (figures.position.fixes == 0) {
        std::fprintf(stderr, "stellwen-replay: no fix in %s\n", source.c_str());
    }
    switch (form) {
    case Form::Summary: WriteSummary(file, figures, line); break;
    case Form::Html:
        if (!WriteReportHtml(
                file,
                {JoinVersions(NarrowText(host.coreVersion), NarrowText(host.firmwareVersion)),
                 source,
                 {},
                 std::nullopt},
                history, figures)) {
            return false;
        }
        break;
    }
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
