/*
 * Writes the comparison as two CSV files to open streams. One has a row per paired epoch with each
 * side's fix, altitude, used count and mean C/N0 per system. The other has a row per satellite
 * with both means and their difference. Each writer returns whether every write reached the
 * stream.
 */
#include "ComparisonOutput.h"

#include "analysis/SystemStyle.h"

#include <cmath>
#include <string>

namespace {

// A field as spreadsheets read it: quoted when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& text) {
    // A field is quoted only when needed, with inner quotes doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

bool Flushed(std::FILE* file) {
    // ferror also catches failures of the earlier fputs and fprintf calls, whose results are not
    // checked.
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

} // namespace

bool WritePairedEpochsCsv(std::FILE* file, const Comparison& comparison, const SourceNames& names) {
    std::fputs("time_utc", file);
    for (const std::string& name : names) {
        const std::string prefix = name + " ";
        // Source names go into the column titles, so they pass through CsvField.
        std::fprintf(file, ",%s,%s,%s,%s,%s", CsvField(prefix + "fix").c_str(),
                     CsvField(prefix + "latitude_deg").c_str(),
                     CsvField(prefix + "longitude_deg").c_str(),
                     CsvField(prefix + "altitude_m").c_str(), CsvField(prefix + "used").c_str());
        for (int s = 0; s < kGnssSystemCount; ++s) {
            std::fprintf(
                file, ",%s",
                CsvField(prefix + StyleOf(static_cast<GnssSystem>(s)).key + "_cn0_dbhz").c_str());
        }
    }
    std::fputc('\n', file);
    for (const PairedEpoch& pair : comparison.PairedEpochs()) {
        std::string time = ReceiverTimeText(pair.time, true);
        // Index 10 is the space between date and time in the dated form of ReceiverTimeText; a T
        // there and a Z after it give an ISO 8601 UTC time.
        time[10] = 'T';
        std::fprintf(file, "%sZ", time.c_str());
        for (const PairedSide& side : pair.sides) {
            if (side.fix) {
                std::fprintf(file, ",1,%.8f,%.8f", side.latitude, side.longitude);
            } else {
                // Without a fix, the latitude and longitude stay empty, still three fields, as in
                // the fix branch.
                std::fputs(",0,,", file);
            }
            if (side.fix && !std::isnan(side.altitude)) {
                std::fprintf(file, ",%.2f", side.altitude);
            } else {
                std::fputc(',', file);
            }
            std::fprintf(file, ",%d", side.used);
            for (const uint16_t tenths : side.meanCn0Tenths) {
                if (tenths > 0) {
                    // Tenths are printed as whole units and a tenth digit, so 413 becomes 41.3. A
                    // 0 means no satellite of that system sent a C/N0, and it leaves the field
                    // empty.
                    std::fprintf(file, ",%d.%d", tenths / 10, tenths % 10);
                } else {
                    std::fputc(',', file);
                }
            }
        }
        std::fputc('\n', file);
    }
    return Flushed(file);
}

bool WriteSatellitesCsv(std::FILE* file, const ComparisonFigures& figures,
                        const SourceNames& names) {
    std::fprintf(file, "system,satellite,band,%s,%s,difference_dbhz,pairs,mean_elevation_deg\n",
                 CsvField(names[0] + " mean_cn0_dbhz").c_str(),
                 CsvField(names[1] + " mean_cn0_dbhz").c_str());
    for (const SatelliteDifference& row : figures.satellites) {
        std::fprintf(file, "%s,%s,%s,%.2f,%.2f,%.2f,%lld,", StyleOf(row.system).key,
                     SatelliteLabel(row.system, row.number).c_str(), row.band, row.meanCn0[0],
                     row.meanCn0[1], row.difference, row.samples);
        // Without a mean elevation the last field stays empty.
        if (row.elevation) {
            std::fprintf(file, "%.1f", *row.elevation);
        }
        std::fputc('\n', file);
    }
    return Flushed(file);
}
