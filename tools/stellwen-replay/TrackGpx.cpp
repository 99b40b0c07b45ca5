#include "TrackGpx.h"

#include "TrackPoint.h"

namespace {

// Speed (m/s) and course (degrees) have no element of their own in GPX 1.1; they travel in an
// extension of the track point, in a namespace of this program's own.
constexpr char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"stellwen-replay\" xmlns=\"http://www.topografix.com/GPX/1/1\""
    " xmlns:stw=\"urn:stellwen:gpx-fix:1\">\n"
    "<trk><trkseg>\n";
constexpr char kFooter[] = "</trkseg></trk>\n</gpx>\n";

} // namespace

TrackGpx::TrackGpx(std::FILE* file) : file(file) {
    std::fputs(kHeader, file);
}

void TrackGpx::Epoch(long long, const SkyData&, const FixValues& values, const ReplayHost& host) {
    const TrackPoint fix = ReadTrackPoint(values, !host.localTime, host.localOffsetMinutes);
    if (!fix.valid) {
        return;
    }
    char point[160];
    std::snprintf(point, sizeof point, "<trkpt lat=\"%.7f\" lon=\"%.7f\"><time>%s</time>",
                  fix.latitude, fix.longitude, fix.time.c_str());
    if (point == lastPoint) {
        return;
    }
    lastPoint = point;
    std::fputs(point, file);
    if (fix.hasSpeed || fix.hasCourse) {
        std::fputs("<extensions>", file);
        if (fix.hasSpeed) {
            std::fprintf(file, "<stw:speed>%.2f</stw:speed>", fix.speedMetresPerSecond);
        }
        if (fix.hasCourse) {
            std::fprintf(file, "<stw:course>%.2f</stw:course>", fix.courseDegrees);
        }
        std::fputs("</extensions>", file);
    }
    std::fputs("</trkpt>\n", file);
}

bool TrackGpx::End(long long, const SkyData&, const FixValues&, const ReplayHost&) {
    std::fputs(kFooter, file);
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}
