// Recorded logs through the intake: a satellite leaves the sky data only when a set ends, so it
// never holds half a list; what arrives is shown at once; every change asks for a repaint,
// whatever order the receiver sends in.
#include "LineFile.h"
#include "RecordingHost.h"
#include "nmea/EpochRecord.h"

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

// Epochs are the receiver's seconds, whichever of its sentences carry the time.
TEST(Epoch, ANewTimeOfDayStartsAnEpoch) {
    struct Case {
        const char* receiver;
        std::vector<std::u16string> lines;
        long long epochs;
    };
    const Case cases[] = {
        // GPGGA and GLGGA of the same second are one epoch.
        {"SiRFstarV",
         {u"$GPGGA,020935.000,4404.1351,N,12118.8556,W,1,08,0.9,1123.9,M,-19.6,M,,0000*5E\n",
          u"$GLGGA,020935.000,4404.1351,N,12118.8556,W,1,02,0.9,1123.9,M,-19.6,M,,0000*48\n",
          u"$GNRMC,020935.000,A,4404.1351,N,12118.8556,W,0.04,359.11,050219,,,A*6C\n",
          u"$GPGGA,020936.000,4404.1351,N,12118.8557,W,1,08,0.9,1123.9,M,-19.6,M,,0000*5C\n",
          u"$GLGGA,020936.000,4404.1351,N,12118.8557,W,1,02,0.9,1123.9,M,-19.6,M,,0000*4A\n",
          u"$GNRMC,020936.000,A,4404.1351,N,12118.8557,W,0.11,359.11,050219,,,A*6A\n"},
         2},
        // GNS and RMC, no GGA.
        {"SiRF-TriG",
         {u"$GNGNS,074150.799,,,,,NNNN,00,,,0.0,,0000*63\r\n",
          u"$GNRMC,074150.799,V,,,,,,,250215,,,N*52\r\n",
          u"$GNGNS,074151.799,,,,,NNNN,00,,,0.0,,0000*62\r\n",
          u"$GNRMC,074151.799,V,,,,,,,250215,,,N*53\r\n"},
         2},
        // An RMC with no GGA in its second.
        {"MT3329",
         {u"$GPRMC,102127.000,A,5129.0623,N,00632.2911,E,0.33,30.68,210211,,,A*51\r\n",
          u"$GPGGA,102128.000,5129.0623,N,00632.2910,E,1,4,1.31,29.7,M,47.4,M,,*6D\r\n",
          u"$GPRMC,102128.000,A,5129.0623,N,00632.2910,E,0.23,30.68,210211,,,A*5E\r\n"},
         2},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        for (const std::u16string& line : c.lines) {
            f.intake.ParseSentence(line.c_str());
        }
        EXPECT_EQ(f.intake.epochs, c.epochs) << c.receiver;
        EXPECT_GT(f.host.repaints, 0) << c.receiver;
    }
}

// The listener is handed the epoch that ends as the next epoch's first line comes.
TEST(Epoch, TheListenerIsToldAsTheNextEpochStarts) {
    struct TimeListener : EpochListener {
        void EpochEnded(const EpochRecord& record) override {
            shown.push_back(record.timeOfDay.value_or(-1));
        }
        std::vector<int32_t> shown;
    };
    IntakeFixture f;
    TimeListener listener;
    f.intake.epochListener = &listener;
    f.Feed({u"$GPRMC,102127.000,A,5129.0623,N,00632.2911,E,0.33,30.68,210211,,,A*51\r\n",
            u"$GPGGA,102128.000,5129.0623,N,00632.2910,E,1,4,1.31,29.7,M,47.4,M,,*6D\r\n",
            u"$GPRMC,102128.000,A,5129.0623,N,00632.2910,E,0.23,30.68,210211,,,A*5E\r\n",
            u"$GPGSA,A,2,20,17,23,14,,,,,,,,,1.62,1.31,0.95*09\r\n"});
    EXPECT_EQ(listener.shown, std::vector<int32_t>{((10 * 60 + 21) * 60 + 27) * 1000});
}

} // namespace
