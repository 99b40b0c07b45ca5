#include "SessionOutput.h"

#include "TrackPoint.h"
#include "analysis/Report.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SystemStyle.h"

#include <cmath>

namespace {

// dB-Hz to a tenth.
void Tenths(std::FILE* file, const char* name, double value) {
    std::fprintf(file, "\"%s\":%.1f", name, value);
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
        Tenths(file, "mean_cn0", system.meanCn0);
        std::fprintf(file, ",\"satellites\":%d,\"bands\":{", system.satellites);
        // Keyed by the NMEA 4.10 signal ID, "0" for sets that named none.
        const char* bandSeparator = "";
        for (int band = 0; band < kSignalIds; ++band) {
            if (system.bandCn0[band] > 0) {
                std::fprintf(file, "%s\"%d\":{", bandSeparator, band);
                Tenths(file, "mean_cn0", system.bandCn0[band]);
                std::fputc('}', file);
                bandSeparator = ",";
            }
        }
        std::fputc('}', file);
        std::fputc('}', file);
        separator = ",";
    }
    std::fputs("}}\n", file);
}

} // namespace

void SessionOutput::Epoch(long long, const EpochRecord& record, const SkyData&, const ReplayHost&) {
    history.Add(SampleFromRecord(record));
}

bool SessionOutput::End(long long line, const SkyData&, const ReplayHost& host) {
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
    case Form::Csv:
        if (!WriteReportCsv(file, history, figures)) {
            return false;
        }
        break;
    }
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
