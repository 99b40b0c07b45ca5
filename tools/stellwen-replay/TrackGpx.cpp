#include "TrackGpx.h"

#include "TrackPoint.h"
#include "analysis/SampleAdapter.h"

namespace {

// Speed (m/s) and course (degrees) have no element of their own in GPX 1.1; they travel in an
// extension of the track point, in a namespace of this program's own.
constexpr char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"stellwen-replay\" xmlns=\"http://www.topografix.com/GPX/1/1\""
    " xmlns:stw=\"urn:stellwen:gpx-fix:1\">\n"
    "<trk><trkseg>\n";
constexpr char kFooter[] = "</trkseg></trk>\n</gpx>\n";

// GPX's fixType: a corrected solution (DGPS, SBAS, RTK) is "dgps", a precise one "pps", else the
// GSA's mode; none when the epoch said too little to tell.
const char* FixType(const EpochSample& sample) {
    if (sample.quality) {
        switch (*sample.quality) {
        case FixQuality::Differential:
        case FixQuality::RtkFixed:
        case FixQuality::RtkFloat: return "dgps";
        case FixQuality::Precise: return "pps";
        default: break;
        }
    }
    if (!sample.kind) {
        return nullptr;
    }
    switch (*sample.kind) {
    case FixKind::TwoD: return "2d";
    case FixKind::ThreeD: return "3d";
    case FixKind::NoFix: return nullptr;
    }
    return nullptr;
}

void Element(std::FILE* file, const char* name, const char* format,
             const std::optional<double>& value) {
    if (value) {
        std::fprintf(file, "<%s>", name);
        std::fprintf(file, format, *value);
        std::fprintf(file, "</%s>", name);
    }
}

} // namespace

TrackGpx::TrackGpx(std::FILE* file) : file(file) {
    std::fputs(kHeader, file);
}

void TrackGpx::Epoch(long long, const EpochRecord& record, const SkyData&, const ReplayHost& host) {
    const EpochSample sample = SampleFromRecord(record);
    const std::optional<double> placed = clock.Place(sample.utcSeconds, sample.timeOfDay);
    if (!record.fix || !record.latitude || !record.longitude) {
        return;
    }
    // A time counted from 1970 for want of a date is no time of the track.
    const std::optional<std::string> time =
        PointTime(clock.Dated() ? placed : std::nullopt, !host.localTime, host.localOffsetMinutes,
                  host.hostMs);
    std::fprintf(file, "<trkpt lat=\"%.8f\" lon=\"%.8f\">", *record.latitude, *record.longitude);
    // In the order GPX 1.1 gives its elements.
    Element(file, "ele", "%.3f", sample.altitude);
    if (time) {
        std::fprintf(file, "<time>%s</time>", time->c_str());
    }
    Element(file, "geoidheight", "%.3f", sample.geoidSeparation);
    if (const char* type = FixType(sample)) {
        std::fprintf(file, "<fix>%s</fix>", type);
    }
    if (sample.satellitesUsed) {
        std::fprintf(file, "<sat>%d</sat>", *sample.satellitesUsed);
    }
    Element(file, "hdop", "%.2f", sample.hdop);
    Element(file, "vdop", "%.2f", sample.vdop);
    Element(file, "pdop", "%.2f", sample.pdop);
    if (sample.speed || sample.course) {
        std::fputs("<extensions>", file);
        Element(file, "stw:speed", "%.3f", sample.speed);
        Element(file, "stw:course", "%.2f", sample.course);
        std::fputs("</extensions>", file);
    }
    std::fputs("</trkpt>\n", file);
}

bool TrackGpx::End(long long, const SkyData&, const ReplayHost&) {
    std::fputs(kFooter, file);
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
