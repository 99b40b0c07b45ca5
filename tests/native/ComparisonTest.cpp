// Two sources side by side on hand-made epochs: which epochs pair (rates, gaps, midnight, a
// clock that steps, times that are near but not equal), the per-satellite and per-system C/N0
// differences with two bands of one satellite kept apart, the difference against elevation, the
// fix figures and the word for two sources that never overlap.
#include "analysis/Geodesy.h"
#include "compare/ComparisonCharts.h"
#include "compare/ComparisonFigures.h"
#include "compare/ComparisonOutput.h"
#include "compare/MergedReading.h"
#include "compare/RecordedEpochs.h"
#include "compare/SignalBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSecond = 1000;
constexpr int32_t kHour = 3600 * kSecond;
constexpr CalendarDate kDay{2026, 12, 13};
constexpr CalendarDate kNextDay{2026, 12, 14};

EpochRecord Timed(std::optional<CalendarDate> date, int32_t timeOfDay) {
    EpochRecord record;
    record.date = date;
    record.timeOfDay = timeOfDay;
    return record;
}

SatelliteInView Heard(GnssSystem system, int32_t number, int32_t signal, int32_t cn0,
                      std::optional<int32_t> elevation = std::nullopt, bool used = false) {
    SatelliteInView satellite;
    satellite.system = system;
    satellite.number = number;
    satellite.signal = signal;
    satellite.cn0 = cn0;
    satellite.elevation = elevation;
    satellite.used = used;
    return satellite;
}

struct Arrival {
    Side side;
    std::optional<CalendarDate> date;
    int32_t timeOfDay;
};

TEST(ComparisonPairing, PairsOnEqualReceiverTimesOnly) {
    const auto every = [](Side side, int32_t from, int32_t step, int count) {
        std::vector<Arrival> arrivals;
        for (int i = 0; i < count; ++i) {
            arrivals.push_back({side, kDay, 10 * kHour + from + i * step});
        }
        return arrivals;
    };
    // Two lists arrive in turns, one element of each at a time.
    const auto interleave = [](std::vector<Arrival> a, const std::vector<Arrival>& b) {
        std::vector<Arrival> merged;
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i < a.size()) {
                merged.push_back(a[i]);
            }
            if (i < b.size()) {
                merged.push_back(b[i]);
            }
        }
        return merged;
    };
    const auto joined = [](std::vector<Arrival> a, const std::vector<Arrival>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // B at 1 Hz arrives after A's tenth epoch of each second, as on a bench.
    std::vector<Arrival> tenAgainstOne;
    for (int second = 0; second < 3; ++second) {
        const auto tenths = every(Side::A, second * kSecond, 100, 10);
        tenAgainstOne.insert(tenAgainstOne.end(), tenths.begin(), tenths.end());
        tenAgainstOne.push_back({Side::B, kDay, 10 * kHour + second * kSecond});
    }
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        long long pairs;
        long long unpairedA;
        long long unpairedB;
    } const cases[] = {
        {"10 Hz against 1 Hz", tenAgainstOne, 3, 27, 0},
        {"1 Hz against 10 Hz, B first",
         interleave(every(Side::B, 0, kSecond, 3), every(Side::A, 0, 100, 30)), 3, 27, 0},
        {"a gap in B",
         interleave(every(Side::A, 0, kSecond, 5),
                    joined(every(Side::B, 0, kSecond, 2), every(Side::B, 3 * kSecond, kSecond, 2))),
         4, 1, 0},
        {"half a second apart, B first",
         interleave(every(Side::B, 500, kSecond, 3), every(Side::A, 0, kSecond, 3)), 0, 3, 3},
        {"B's clock steps 2 s ahead",
         interleave(every(Side::A, 0, kSecond, 6),
                    joined(every(Side::B, 0, kSecond, 2), every(Side::B, 4 * kSecond, kSecond, 4))),
         4, 2, 2},
        {"B's clock steps 3 s back and recovers",
         interleave(
             every(Side::A, 0, kSecond, 6),
             joined(joined(every(Side::B, 0, kSecond, 2), every(Side::B, -kSecond, kSecond, 2)),
                    every(Side::B, 4 * kSecond, kSecond, 2))),
         4, 2, 2},
        {"midnight, B sends the date once",
         {{Side::A, kDay, 24 * kHour - kSecond},
          {Side::B, kDay, 24 * kHour - kSecond},
          {Side::A, kNextDay, 0},
          {Side::B, std::nullopt, 0},
          {Side::A, kNextDay, kSecond},
          {Side::B, std::nullopt, kSecond}},
         3,
         0,
         0},
        {"a day apart", {{Side::A, kDay, 10 * kHour}, {Side::B, kNextDay, 10 * kHour}}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Comparison comparison;
        for (const Arrival& arrival : c.arrivals) {
            comparison.Add(arrival.side, Timed(arrival.date, arrival.timeOfDay));
        }
        comparison.Finish();
        EXPECT_EQ(comparison.Pairs(), c.pairs) << c.name;
        EXPECT_EQ(comparison.Source(Side::A).unpaired, c.unpairedA) << c.name;
        EXPECT_EQ(comparison.Source(Side::B).unpaired, c.unpairedB) << c.name;
        for (const Side side : {Side::A, Side::B}) {
            const SourceSums& source = comparison.Source(side);
            EXPECT_EQ(source.paired + source.unpaired + source.untimed, source.epochs) << c.name;
        }
    }
}

TEST(ComparisonPairing, EpochsWithoutTimeAreCountedApart) {
    Comparison comparison;
    comparison.Add(Side::A, Timed(std::nullopt, 10 * kHour)); // no date seen yet
    EpochRecord noTime;
    noTime.date = kDay;
    comparison.Add(Side::A, noTime);
    comparison.Add(Side::A, Timed(kDay, 10 * kHour));
    comparison.Add(Side::B, Timed(kDay, 10 * kHour));
    comparison.Finish();
    EXPECT_EQ(comparison.Source(Side::A).untimed, 2);
    EXPECT_EQ(comparison.Pairs(), 1);
}

// A partner that stops: the other side's waiting epochs are given up past the limit, not held.
TEST(ComparisonPairing, WaitingIsBounded) {
    struct Counter final : PairListener {
        void Paired(const TimedEpoch&, const TimedEpoch&) override { ++pairs; }
        void Unpaired(Side) override { ++unpaired; }
        int pairs = 0;
        int unpaired = 0;
    } counter;
    EpochPairing pairing(counter, 5);
    for (int i = 0; i < 12; ++i) {
        pairing.Add(Side::A, {i * 100, EpochRecord{}});
    }
    EXPECT_EQ(pairing.Waiting(Side::A), 5u);
    EXPECT_EQ(counter.unpaired, 7);
    pairing.Add(Side::B, {1100, EpochRecord{}});
    EXPECT_EQ(counter.pairs, 1);
}

// Two recordings read whole: a day-long 10 Hz file against a 1 Hz one pairs on every second
// only if the reading takes turns by time; read one after the other, the waiting epochs would
// overflow and most seconds go unpaired.
TEST(ComparisonPairing, RecordedSourcesTakeTurnsByTime) {
    struct Recorded final : EpochStream {
        Recorded(int32_t step, int count) : step(step), count(count) {}
        std::optional<EpochRecord> Next() override {
            if (given == count) {
                return std::nullopt;
            }
            return Timed(kDay, 10 * kHour + step * given++);
        }
        int32_t step;
        int count;
        int given = 0;
    };
    Recorded tenHertz(100, 20000);
    Recorded oneHertz(kSecond, 2000);
    Comparison comparison;
    CompareStreams(tenHertz, oneHertz, comparison);
    EXPECT_EQ(comparison.Pairs(), 2000);
    EXPECT_EQ(comparison.Source(Side::A).unpaired, 18000);
    EXPECT_EQ(comparison.Source(Side::B).unpaired, 0);
}

TEST(SignalBand, BandsOfSignalIds) {
    struct Case {
        GnssSystem system;
        int32_t signal;
        const char* band;
    } const cases[] = {
        {GnssSystem::Gps, 0, "L1"},      {GnssSystem::Gps, 1, "L1"},
        {GnssSystem::Gps, 15, "L1"}, // a signal field that was not a digit
        {GnssSystem::Gps, 6, "L2"},      {GnssSystem::Gps, 8, "L5"},
        {GnssSystem::Galileo, 7, "E1"},  {GnssSystem::Galileo, 1, "E5a"},
        {GnssSystem::Galileo, 2, "E5b"}, {GnssSystem::Beidou, 1, "B1"},
        {GnssSystem::Beidou, 5, "B2a"},  {GnssSystem::Glonass, 3, "G2"},
        {GnssSystem::Navic, 1, "L5"},    {GnssSystem::Gps, 9, "sig 9"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(BandName(c.system, BandOf(c.system, c.signal)), c.band)
            << static_cast<int>(c.system) << " signal " << c.signal;
    }
}

// Three paired seconds of two dual-band receivers: GPS 5 on L1 and L5, GPS 7 heard by A only,
// Galileo 4 by B only, GPS 9 by both but once without C/N0 from B.
struct TwoReceivers {
    TwoReceivers() {
        for (int second = 0; second < 3; ++second) {
            EpochRecord a = Timed(kDay, 10 * kHour + second * kSecond);
            EpochRecord b = a;
            a.satellites = {Heard(GnssSystem::Gps, 5, 1, 40 + second, 12, true),
                            Heard(GnssSystem::Gps, 5, 7, 30, 12),
                            Heard(GnssSystem::Gps, 7, 1, 35, 60),
                            Heard(GnssSystem::Gps, 9, 1, 44, 47, true)};
            a.usedBySystem[static_cast<int>(GnssSystem::Gps)] = 2;
            b.satellites = {Heard(GnssSystem::Gps, 5, 0, 37, 12), // older NMEA: no signal ID
                            Heard(GnssSystem::Gps, 5, 8, 34, 12),
                            Heard(GnssSystem::Galileo, 4, 7, 33, 30, true),
                            Heard(GnssSystem::Gps, 9, 1, second == 1 ? 0 : 41, 47)};
            b.usedBySystem[static_cast<int>(GnssSystem::Galileo)] = second == 0 ? 1 : 0;
            comparison.Add(Side::A, a);
            comparison.Add(Side::B, b);
        }
        comparison.Finish();
    }
    Comparison comparison;
};

TEST(ComparisonFigures, PerSatelliteDifferencesKeepBandsApart) {
    const TwoReceivers receivers;
    const ComparisonFigures figures = ComputeComparison(receivers.comparison, Reference{});
    ASSERT_EQ(figures.pairs, 3);
    struct Row {
        int32_t number;
        const char* band;
        double meanA, meanB, difference;
        long long samples;
    } const expected[] = {
        // Largest difference first.
        {5, "L1", 41, 37, 4, 3},
        {9, "L1", 44, 41, 3, 2},
        {5, "L5", 30, 34, -4, 3},
    };
    ASSERT_EQ(figures.satellites.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SatelliteDifference& row = figures.satellites[i];
        EXPECT_EQ(row.system, GnssSystem::Gps) << i;
        EXPECT_EQ(row.number, expected[i].number) << i;
        EXPECT_STREQ(row.band, expected[i].band) << i;
        EXPECT_DOUBLE_EQ(row.meanCn0[0], expected[i].meanA) << i;
        EXPECT_DOUBLE_EQ(row.meanCn0[1], expected[i].meanB) << i;
        EXPECT_DOUBLE_EQ(row.difference, expected[i].difference) << i;
        EXPECT_EQ(row.samples, expected[i].samples) << i;
    }

    std::vector<SatelliteDifference> rows = figures.satellites;
    SortSatellites(rows, DifferenceColumn::Difference, false);
    EXPECT_DOUBLE_EQ(rows.front().difference, -4);
    SortSatellites(rows, DifferenceColumn::MeanA, true);
    EXPECT_EQ(rows.front().number, 9);
}

TEST(ComparisonFigures, PerSystemDifferenceOnlyAndUse) {
    const TwoReceivers receivers;
    const ComparisonFigures figures = ComputeComparison(receivers.comparison, Reference{});
    ASSERT_EQ(figures.systems.size(), 2u);
    const SystemRow& gps = figures.systems[0];
    EXPECT_EQ(gps.system, GnssSystem::Gps);
    EXPECT_EQ(gps.compared, 3);
    EXPECT_EQ(gps.samples, 8);
    // Every sample of both: (3 * 4 + 2 * 3 + 3 * -4) / 8.
    EXPECT_DOUBLE_EQ(*gps.meanDifference, 6.0 / 8);
    EXPECT_EQ(gps.alone[0], 1); // GPS 7
    EXPECT_EQ(gps.alone[1], 0);
    EXPECT_DOUBLE_EQ(gps.usedShare[0], 1);
    EXPECT_DOUBLE_EQ(gps.usedShare[1], 0);
    const SystemRow& galileo = figures.systems[1];
    EXPECT_EQ(galileo.system, GnssSystem::Galileo);
    EXPECT_EQ(galileo.compared, 0);
    EXPECT_FALSE(galileo.meanDifference);
    EXPECT_EQ(galileo.alone[1], 1);
    EXPECT_DOUBLE_EQ(galileo.usedShare[1], 1.0 / 3);
}

TEST(ComparisonFigures, DifferenceAgainstElevation) {
    const TwoReceivers receivers;
    const ComparisonFigures figures = ComputeComparison(receivers.comparison, Reference{});
    // 10-15 degrees: GPS 5 on L1 (+4 three times) and L5 (-4 three times); 45-50: GPS 9.
    ASSERT_TRUE(figures.elevationMeans[2]);
    EXPECT_DOUBLE_EQ(*figures.elevationMeans[2], 0);
    ASSERT_TRUE(figures.elevationMeans[9]);
    EXPECT_DOUBLE_EQ(*figures.elevationMeans[9], 3);
    const int binsWithMeans = static_cast<int>(
        std::count_if(figures.elevationMeans.begin(), figures.elevationMeans.end(),
                      [](const std::optional<double>& mean) { return mean.has_value(); }));
    EXPECT_EQ(binsWithMeans, 2);
    EXPECT_EQ(receivers.comparison.ElevationPoints().size(), 8u);
    // What a chart draws of them: every one, or every third of eight for at most three.
    EXPECT_EQ(ElevationSample(receivers.comparison, 100).size(), 8u);
    EXPECT_EQ(ElevationSample(receivers.comparison, 3).size(), 3u);

    // Past the limit the points thin out; the means still count every sample.
    Comparison thinned(3);
    for (int second = 0; second < 10; ++second) {
        EpochRecord epoch = Timed(kDay, 10 * kHour + second * kSecond);
        epoch.satellites = {Heard(GnssSystem::Gps, 1, 1, 40, 87)};
        thinned.Add(Side::A, epoch);
        epoch.satellites[0].cn0 = 40 - second;
        thinned.Add(Side::B, epoch);
    }
    EXPECT_LE(thinned.ElevationPoints().size(), 3u);
    EXPECT_GE(thinned.ElevationPoints().size(), 2u);
    const ComparisonFigures thinnedFigures = ComputeComparison(thinned, Reference{});
    EXPECT_DOUBLE_EQ(*thinnedFigures.elevationMeans[kElevationBins - 1], 4.5);
}

TEST(ComparisonFigures, FixesOfEachAndTheDistanceBetween) {
    // A sits on the reference point; B 10 m north of it, with one epoch of no fix.
    const Geodetic origin{52.5, 13.4, 0};
    const double tenMetresNorth = 10 / 111267.0; // degrees of latitude near 52.5
    Comparison comparison;
    for (int second = 0; second < 4; ++second) {
        EpochRecord a = Timed(kDay, 10 * kHour + second * kSecond);
        a.fix = true;
        a.latitude = origin.latitude;
        a.longitude = origin.longitude;
        a.altitude = 30;
        EpochRecord b = a;
        b.latitude = origin.latitude + tenMetresNorth;
        b.fix = second != 3;
        comparison.Add(Side::A, a);
        comparison.Add(Side::B, b);
    }
    comparison.Finish();
    Reference typed;
    typed.mean = false;
    typed.latitude = origin.latitude;
    typed.longitude = origin.longitude;
    const ComparisonFigures figures = ComputeComparison(comparison, typed);
    const SourceFigures& a = figures.sources[0];
    const SourceFigures& b = figures.sources[1];
    EXPECT_DOUBLE_EQ(a.fixRate, 1);
    EXPECT_DOUBLE_EQ(b.fixRate, 0.75);
    ASSERT_TRUE(a.aboutMean && b.aboutMean && a.aboutReference && b.aboutReference);
    EXPECT_NEAR(a.aboutMean->figures.cep50, 0, 1e-6);
    EXPECT_NEAR(b.aboutMean->figures.cep50, 0, 1e-6);
    EXPECT_NEAR(a.aboutReference->figures.cep95, 0, 1e-6);
    EXPECT_NEAR(b.aboutReference->figures.cep50, 10, 0.01);
    EXPECT_NEAR(b.aboutReference->figures.drms2, 20, 0.02);
    ASSERT_EQ(figures.distances.size(), 3u);
    for (const DistancePoint& point : figures.distances) {
        EXPECT_NEAR(point.metres, 10, 0.01);
    }
    EXPECT_NEAR(*figures.maxDistance, 10, 0.01);

    // No typed reference: only the spread about each one's own mean.
    EXPECT_FALSE(ComputeComparison(comparison, Reference{}).sources[1].aboutReference);
}

TEST(ComparisonFigures, SourcesThatNeverOverlapSaySo) {
    const SourceNames names = {"LC76G", "patch <antenna>"};
    struct Case {
        std::vector<Arrival> arrivals;
        const char* note;
    } const cases[] = {
        {{{Side::A, kDay, 10 * kHour + 2 * 60000 + 11 * kSecond},
          {Side::B, kDay, 11 * kHour + 40 * 60000}},
         "no common time: LC76G ends 10:02:11, patch <antenna> starts 11:40:00"},
        {{{Side::A, kDay, 12 * kHour}, {Side::B, kDay, 9 * kHour + 500}},
         "no common time: patch <antenna> ends 09:00:00.5, LC76G starts 12:00:00"},
        {{{Side::A, kNextDay, 1 * kHour}, {Side::B, kDay, 23 * kHour}},
         "no common time: patch <antenna> ends 2026-12-13 23:00:00, LC76G starts 2026-12-14 "
         "01:00:00"},
        {{{Side::A, kDay, 10 * kHour}}, "no common time: patch <antenna> sent no epoch"},
        {{{Side::A, kDay, 10 * kHour},
          {Side::B, kDay, 10 * kHour + 500},
          {Side::A, kDay, 11 * kHour}},
         "no common time: LC76G and patch <antenna> overlap, but no epoch of one has the other's "
         "time to the millisecond"},
    };
    for (const Case& c : cases) {
        Comparison comparison;
        for (const Arrival& arrival : c.arrivals) {
            comparison.Add(arrival.side, Timed(arrival.date, arrival.timeOfDay));
        }
        comparison.Finish();
        EXPECT_EQ(NoPairsNote(ComputeComparison(comparison, Reference{}), names), c.note);
    }
    Comparison paired;
    paired.Add(Side::A, Timed(kDay, 10 * kHour));
    paired.Add(Side::B, Timed(kDay, 10 * kHour));
    EXPECT_EQ(NoPairsNote(ComputeComparison(paired, Reference{}), names), "");
}

} // namespace

namespace {

std::string Written(const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(write(file));
    std::rewind(file);
    std::string text;
    char chunk[4096];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, count);
    }
    std::fclose(file);
    return text;
}

// Two hand-made recordings of one bench: A at 10:00:00-03, B at 10:00:01-04 and 10 m north,
// GPS 5 three dB-Hz and GPS 12 one dB-Hz stronger at A, GPS 20 heard by A only, GPS 5's L5 by B
// only.
struct RecordedBench : ::testing::Test {
    void SetUp() override {
        const std::string dir = STELLWEN_COMPARE_DIR;
        std::FILE* a = std::fopen((dir + "/module-a.nmea").c_str(), "rb");
        std::FILE* b = std::fopen((dir + "/module-b.nmea").c_str(), "rb");
        ASSERT_TRUE(a != nullptr && b != nullptr);
        const auto epochsA = std::make_unique<RecordedEpochs>(a);
        const auto epochsB = std::make_unique<RecordedEpochs>(b);
        CompareStreams(*epochsA, *epochsB, comparison);
        std::fclose(a);
        std::fclose(b);
        figures = ComputeComparison(comparison, Reference{});
    }
    Comparison comparison;
    ComparisonFigures figures;
};

TEST_F(RecordedBench, FiguresOfTwoLogs) {
    EXPECT_EQ(figures.pairs, 3);
    EXPECT_EQ(figures.sources[0].unpaired, 1);
    EXPECT_EQ(figures.sources[1].unpaired, 1);
    ASSERT_EQ(figures.satellites.size(), 2u);
    EXPECT_EQ(figures.satellites[0].number, 5);
    EXPECT_DOUBLE_EQ(figures.satellites[0].difference, 3);
    EXPECT_EQ(figures.satellites[1].number, 12);
    EXPECT_DOUBLE_EQ(figures.satellites[1].difference, 1);
    ASSERT_EQ(figures.systems.size(), 1u);
    EXPECT_DOUBLE_EQ(*figures.systems[0].meanDifference, 2);
    EXPECT_EQ(figures.systems[0].alone[0], 1);
    EXPECT_EQ(figures.systems[0].alone[1], 1);
    EXPECT_NEAR(*figures.meanDistance, 10, 0.05);
}

TEST_F(RecordedBench, WrittenWithTheNamesEscaped) {
    const SourceNames names = {"LC76G <b>&", "patch, \"new\""};
    const std::string html = Written(
        [&](std::FILE* file) { return WriteComparisonHtml(file, comparison, figures, names); });
    EXPECT_NE(html.find("LC76G &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_NE(html.find("patch, &quot;new&quot;"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    for (const char* loads : {"src=", "href=", "url(", "@import", "<script", "<link"}) {
        EXPECT_EQ(html.find(loads), std::string::npos) << loads;
    }
    EXPECT_NE(html.find("<svg"), std::string::npos);

    const std::string pairs =
        Written([&](std::FILE* file) { return WritePairedEpochsCsv(file, comparison, names); });
    EXPECT_EQ(pairs.rfind("time_utc,LC76G <b>& fix,", 0), 0u) << pairs;
    EXPECT_NE(pairs.find(",\"patch, \"\"new\"\" fix\","), std::string::npos);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 4);
    EXPECT_NE(pairs.find("\n2026-12-13T10:00:01Z,1,52.50000000,13.40000000,34.00,3,"),
              std::string::npos);

    const std::string satellites =
        Written([&](std::FILE* file) { return WriteSatellitesCsv(file, figures, names); });
    EXPECT_NE(satellites.find("\ngps,GPS 5,L1,40.00,37.00,3.00,3,12.0\n"), std::string::npos)
        << satellites;

    const std::string json =
        Written([&](std::FILE* file) { return WriteComparisonJson(file, figures, names); });
    EXPECT_NE(json.find("\"name\":\"patch, \\\"new\\\"\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"pairs\":3,"), std::string::npos);
}

} // namespace
