/*
 * Writes a comparison's figures as one JSON object, streaming it to the file field by field. Json
 * keeps only a fresh flag that decides where commas go, so each Open needs its Close, every value
 * inside an object gets a name and every array element or the root passes nullptr. The free
 * functions below each write one part, in order: the sources, the systems, the satellites, then
 * the elevation bins and the distance summary. Absent and non-finite numbers come out as null.
 */
#include "ComparisonOutput.h"

#include "analysis/SystemStyle.h"

#include <cmath>
#include <string>

namespace {

class Json {
public:
    explicit Json(std::FILE* file) : file(file) {}

    void Null(const char* name) {
        Key(name);
        std::fputs("null", file);
        fresh = false;
    }
    // Names are written without escaping, so each must hold no quote or backslash; every caller
    // here passes a literal.
    void Key(const char* name) {
        Separate();
        std::fprintf(file, "\"%s\":", name);
        fresh = true;
    }
    // Empty containers come out as [] or {}, since Close writes no comma of its own.
    void Open(const char* name, char bracket) {
        if (name != nullptr) {
            Key(name);
        } else {
            Separate();
        }
        std::fputc(bracket, file);
        fresh = true;
    }
    void Close(char bracket) {
        std::fputc(bracket, file);
        fresh = false;
    }
    void String(const char* name, const std::string& text) {
        Key(name);
        std::fputc('"', file);
        for (const char c : text) {
            switch (c) {
            case '"': std::fputs("\\\"", file); break;
            case '\\': std::fputs("\\\\", file); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    std::fprintf(file, "\\u%04x", c);
                } else {
                    std::fputc(c, file);
                }
                break;
            }
        }
        std::fputc('"', file);
        fresh = false;
    }
    void Integer(const char* name, long long value) {
        Key(name);
        std::fprintf(file, "%lld", value);
        fresh = false;
    }
    // Rounded to the given decimals; null when absent.
    void Number(const char* name, std::optional<double> value, int decimals) {
        Key(name);
        // JSON has no NaN or infinity, so those are written as null like an absent value; 0.87346
        // with 4 decimals writes 0.8735.
        if (value && std::isfinite(*value)) {
            std::fprintf(file, "%.*f", decimals, *value);
        } else {
            std::fputs("null", file);
        }
        fresh = false;
    }
    bool Finish() {
        std::fputc('\n', file);
        // False when flushing fails or the stream has seen any write error, including one from an
        // earlier fputc.
        return std::fflush(file) == 0 && std::ferror(file) == 0;
    }

private:
    void Separate() {
        if (!fresh) {
            std::fputc(',', file);
        }
        fresh = false;
    }

    std::FILE* file;
    // True right after an opening bracket or a key, when the next item needs no comma; each value
    // and each Close set it false so the item after gets one. At the start, { leaves it true,
    // "pairs":3 follows without a comma and "note" is preceded by one.
    bool fresh = true;
};

// A missing spread is null rather than a left-out key, so both source objects have the same keys;
// coordinates keep 8 decimals and the metre figures 3, millimetres.
void Spread(Json& json, const char* name, const std::optional<SpreadFigures>& spread) {
    if (!spread) {
        json.Null(name);
        return;
    }
    json.Open(name, '{');
    json.Number("latitude", spread->reference.latitude, 8);
    json.Number("longitude", spread->reference.longitude, 8);
    json.Number("cep50_m", spread->figures.cep50, 3);
    json.Number("cep95_m", spread->figures.cep95, 3);
    json.Number("drms2_m", spread->figures.drms2, 3);
    json.Close('}');
}

// Times carry the date and, unlike the page, no UTC suffix.
void Time(Json& json, const char* name, const std::optional<int64_t>& milliseconds) {
    if (milliseconds) {
        json.String(name, ReceiverTimeText(*milliseconds, true));
    } else {
        json.Null(name);
    }
}

// Side 0 and 1 follow the order of names; in the systems and satellites the same sides appear as
// the a_ and b_ keys.
void Sources(Json& json, const ComparisonFigures& figures, const SourceNames& names) {
    json.Open("sources", '[');
    for (int side = 0; side < kSideCount; ++side) {
        const SourceFigures& source = figures.sources[side];
        json.Open(nullptr, '{');
        json.String("name", names[side]);
        json.Integer("epochs", source.epochs);
        json.Integer("paired", source.paired);
        json.Integer("unpaired", source.unpaired);
        json.Integer("untimed", source.untimed);
        Time(json, "first", source.first);
        Time(json, "last", source.last);
        json.Integer("fixes", source.fixes);
        json.Number("fix_rate", source.fixRate, 4);
        Spread(json, "about_mean", source.aboutMean);
        Spread(json, "about_reference", source.aboutReference);
        json.Close('}');
    }
    json.Close(']');
}

void Systems(Json& json, const ComparisonFigures& figures) {
    json.Open("systems", '[');
    for (const SystemRow& row : figures.systems) {
        json.Open(nullptr, '{');
        json.String("system", StyleOf(row.system).key);
        json.Integer("compared", row.compared);
        json.Integer("samples", row.samples);
        json.Number("mean_difference_dbhz", row.meanDifference, 2);
        json.Integer("a_only", row.alone[0]);
        json.Integer("b_only", row.alone[1]);
        json.Number("a_used_share", row.usedShare[0], 4);
        json.Number("b_used_share", row.usedShare[1], 4);
        json.Close('}');
    }
    json.Close(']');
}

void Satellites(Json& json, const ComparisonFigures& figures) {
    json.Open("satellites", '[');
    for (const SatelliteDifference& row : figures.satellites) {
        json.Open(nullptr, '{');
        json.String("system", StyleOf(row.system).key);
        json.Integer("number", row.number);
        json.String("band", row.band);
        json.Number("a_mean_cn0_dbhz", row.meanCn0[0], 2);
        json.Number("b_mean_cn0_dbhz", row.meanCn0[1], 2);
        json.Number("difference_dbhz", row.difference, 2);
        json.Integer("samples", row.samples);
        json.Number("mean_elevation_deg", row.elevation, 1);
        json.Close('}');
    }
    json.Close(']');
}

} // namespace

bool WriteComparisonJson(std::FILE* file, const ComparisonFigures& figures,
                         const SourceNames& names) {
    Json json(file);
    json.Open(nullptr, '{');
    json.Integer("pairs", figures.pairs);
    json.String("note", NoPairsNote(figures, names));
    Sources(json, figures, names);
    Systems(json, figures);
    Satellites(json, figures);
    json.Open("elevation", '[');
    // Only bins with a mean are written, each with its degree bounds, so the array can skip bins
    // or be empty.
    for (int bin = 0; bin < kElevationBins; ++bin) {
        if (figures.elevationMeans[bin]) {
            json.Open(nullptr, '{');
            json.Integer("from_deg", bin * kElevationBinDegrees);
            json.Integer("to_deg", (bin + 1) * kElevationBinDegrees);
            json.Number("mean_difference_dbhz", figures.elevationMeans[bin], 2);
            json.Close('}');
        }
    }
    json.Close(']');
    json.Open("distance_m", '{');
    json.Integer("pairs_with_both_fixes", static_cast<long long>(figures.distances.size()));
    json.Number("mean", figures.meanDistance, 3);
    json.Number("median", figures.medianDistance, 3);
    json.Number("max", figures.maxDistance, 3);
    json.Close('}');
    json.Close('}');
    return json.Finish();
}
