// Recorded logs through the intake: a satellite leaves the sky data only when a set ends, so it
// never holds half a list; what arrives is shown at once; every change asks for a repaint,
// whatever order the receiver sends in.
#include "LineFile.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>

namespace {

using ShownSatellites = std::set<std::pair<int, int>>; // (system, number)

ShownSatellites InView(const SkyData& sky) {
    ShownSatellites shown;
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const GnssSystem system = static_cast<GnssSystem>(s);
        const SatelliteTable& table = TableOf(sky, system);
        for (int n = 0; n < kSatelliteNumbers; ++n) {
            if (table[n].inView && BelongsTo(system, n)) {
                shown.insert({s, n});
            }
        }
    }
    return shown;
}

// Whether a line is the last message of a satellites-in-view set: "$xxGSV,total,message,...".
bool EndsASet(const std::u16string& line) {
    const size_t gsv = line.find(u"GSV,");
    if (gsv == std::u16string::npos) {
        return false;
    }
    const size_t totalAt = gsv + 4;
    const size_t comma = line.find(u',', totalAt);
    const size_t messageEnd = line.find(u',', comma + 1);
    if (comma == std::u16string::npos || messageEnd == std::u16string::npos) {
        return false;
    }
    return line.substr(totalAt, comma - totalAt) == line.substr(comma + 1, messageEnd - comma - 1);
}

class EpochOnLog : public ::testing::TestWithParam<const char*> {};

TEST_P(EpochOnLog, SatellitesLeaveOnlyWhenASetEndsAndEveryChangeAsksForARepaint) {
    const std::vector<std::u16string> lines =
        ReadLines(std::string(STELLWEN_GOLDEN_DIR) + "/" + GetParam() + ".nmea");
    ASSERT_FALSE(lines.empty());
    IntakeFixture f;
    ShownSatellites before = InView(f.sky);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int repaintsBefore = f.host.repaints;
        f.intake.ParseSentence(lines[i].c_str());
        const ShownSatellites after = InView(f.sky);
        if (after != before) {
            EXPECT_GT(f.host.repaints, repaintsBefore) << "line " << i + 1;
        }
        const bool removes =
            !std::includes(after.begin(), after.end(), before.begin(), before.end());
        if (removes) {
            EXPECT_TRUE(EndsASet(lines[i])) << "line " << i + 1 << " dropped satellites mid-set";
        }
        before = after;
    }
    EXPECT_FALSE(before.empty()) << "the log fills the list";
}

// GGA first (MediaTek-like, SiRF), RMC first with one set per signal (u-blox), and a receiver
// that puts its L5 satellites into the last message of the L1 set (LC79D).
INSTANTIATE_TEST_SUITE_P(Receivers, EpochOnLog,
                         ::testing::Values("mtk-3329", "bu353-glonass", "beidou-bd",
                                           "ublox-neo-m9n", "ublox-zed-f9p", "quectel-lc79d"));

} // namespace
