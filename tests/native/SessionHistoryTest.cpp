// The analysis history: per-epoch records, the folding of older satellite samples into buckets
// and the thinning that keeps a long session bounded.
#include "analysis/SessionHistory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SatelliteSample Satellite(GnssSystem system, uint8_t number, uint8_t cn0, bool used,
                          int8_t elevation = 0, uint16_t azimuth = 0) {
    return {system, number, cn0, used, elevation != 0, elevation, azimuth};
}

EpochSample Epoch(double time, std::vector<SatelliteSample> satellites = {}) {
    EpochSample sample;
    sample.utcSeconds = time;
    sample.satellites = std::move(satellites);
    return sample;
}

TEST(SessionHistory, RecordsCountsAndMeanCn0PerSystem) {
    SessionHistory history;
    EpochSample sample = Epoch(1000, {Satellite(GnssSystem::Gps, 5, 40, true),
                                      Satellite(GnssSystem::Gps, 7, 35, false),
                                      Satellite(GnssSystem::Gps, 9, 0, false),
                                      Satellite(GnssSystem::Beidou, 5, 33, true)});
    sample.fix = true;
    sample.hdop = 0.9;
    history.Add(sample);
    history.Add(Epoch(1001, {Satellite(GnssSystem::Gps, 5, 44, true)}));

    ASSERT_EQ(history.Epochs().size(), 2u);
    const HistoryEpoch& first = history.Epochs()[0];
    EXPECT_TRUE(first.fix);
    EXPECT_EQ(first.inView, 4);
    EXPECT_EQ(first.used, 2);
    EXPECT_FLOAT_EQ(first.hdop, 0.9f);
    EXPECT_TRUE(std::isnan(first.pdop));
    // The untracked satellite does not pull the mean down.
    EXPECT_EQ(first.meanCn0Tenths[static_cast<size_t>(GnssSystem::Gps)], 375);
    EXPECT_EQ(first.meanCn0Tenths[static_cast<size_t>(GnssSystem::Beidou)], 330);
    EXPECT_EQ(first.meanCn0Tenths[static_cast<size_t>(GnssSystem::Glonass)], 0);

    const SystemTotals& gps = history.Systems()[static_cast<size_t>(GnssSystem::Gps)];
    EXPECT_DOUBLE_EQ(MeanCn0(gps.cn0), (40 + 35 + 44) / 3.0);
    EXPECT_EQ(gps.seen.count(), 3u);
    EXPECT_EQ(MeanCn0(history.Systems()[static_cast<size_t>(GnssSystem::Galileo)].cn0), 0);
}

// A dual-band receiver names a satellite once per signal: it is one satellite in view, and its
// C/N0 counts for its system and for the band it came on, also where only the second band had
// one.
TEST(SessionHistory, SignalsCountPerBandAndOnceInView) {
    SessionHistory history;
    auto onBand = [](SatelliteSample satellite, uint8_t signal) {
        satellite.signal = signal;
        return satellite;
    };
    history.Add(Epoch(1000, {onBand(Satellite(GnssSystem::Gps, 5, 40, true), 1),
                             onBand(Satellite(GnssSystem::Gps, 5, 33, true), 7),
                             onBand(Satellite(GnssSystem::Gps, 9, 0, false), 1),
                             onBand(Satellite(GnssSystem::Gps, 9, 30, false), 7),
                             onBand(Satellite(GnssSystem::Galileo, 12, 0, false), 1),
                             onBand(Satellite(GnssSystem::Galileo, 12, 37, false), 7)}));
    const HistoryEpoch& epoch = history.Epochs()[0];
    EXPECT_EQ(epoch.inView, 3);
    EXPECT_EQ(epoch.used, 1);
    EXPECT_EQ(epoch.meanCn0Tenths[static_cast<size_t>(GnssSystem::Gps)], 343);
    EXPECT_EQ(epoch.meanCn0Tenths[static_cast<size_t>(GnssSystem::Galileo)], 370);

    const struct {
        GnssSystem system;
        double all;
        double band1;
        double band7;
    } cases[] = {
        {GnssSystem::Gps, (40 + 33 + 30) / 3.0, 40, (33 + 30) / 2.0},
        {GnssSystem::Galileo, 37, 0, 37},
    };
    for (const auto& c : cases) {
        const SystemTotals& totals = history.Systems()[static_cast<size_t>(c.system)];
        EXPECT_DOUBLE_EQ(MeanCn0(totals.cn0), c.all);
        EXPECT_DOUBLE_EQ(MeanCn0(totals.bands[1]), c.band1);
        EXPECT_DOUBLE_EQ(MeanCn0(totals.bands[7]), c.band7);
    }
}

// Each epoch keeps its own time: ten at 10 Hz are ten times, and a receiver that sends no date
// (GGA or GNS alone) is timed by its time of day, moved to the date once one comes.
TEST(SessionHistory, EpochsKeepTheirFractionAndTimeOfDay) {
    auto dayless = [](double timeOfDay) {
        EpochSample sample;
        sample.timeOfDay = timeOfDay;
        return sample;
    };
    auto dated = [](double day, double timeOfDay) {
        EpochSample sample;
        sample.timeOfDay = timeOfDay;
        sample.utcSeconds = day * 86400 + timeOfDay;
        return sample;
    };
    const struct {
        const char* name;
        std::vector<EpochSample> samples;
        std::vector<double> times;
    } cases[] = {
        {"10 Hz",
         {dated(20000, 10.0), dated(20000, 10.1), dated(20000, 10.2)},
         {20000 * 86400 + 10.0, 20000 * 86400 + 10.1, 20000 * 86400 + 10.2}},
        {"no date ever", {dayless(3600.5), dayless(3601)}, {3600.5, 3601}},
        {"past midnight without a date", {dayless(86399.5), dayless(0.5)}, {86399.5, 86400.5}},
        {"the date comes later",
         {dayless(50), EpochSample{}, dated(20000, 51)},
         {20000 * 86400 + 50.0, 20000 * 86400 + 50.0, 20000 * 86400 + 51.0}},
        {"the date comes after midnight",
         {dayless(86399), dated(20000, 1)},
         {19999 * 86400 + 86399.0, 20000 * 86400 + 1.0}},
    };
    for (const auto& c : cases) {
        SessionHistory history;
        for (const EpochSample& sample : c.samples) {
            history.Add(sample);
        }
        std::vector<double> times;
        for (const HistoryEpoch& epoch : history.Epochs()) {
            times.push_back(epoch.time);
        }
        EXPECT_EQ(times, c.times) << c.name;
    }
}

TEST(SessionHistory, EpochsWithoutTime) {
    SessionHistory history;
    history.Add(EpochSample{});
    history.Add(Epoch(500));
    history.Add(EpochSample{});
    history.Add(Epoch(501));
    std::vector<double> times;
    for (const HistoryEpoch& record : history.Epochs()) {
        times.push_back(record.time);
    }
    // Before the first time: that time; after it: the previous one.
    EXPECT_EQ(times, (std::vector<double>{500, 500, 500, 501}));
    EXPECT_EQ(history.Detail().front().time, 500);
}

// Epochs past the detail limit are folded into per-satellite buckets by time: mean, least and
// greatest C/N0, the samples used and the last direction.
TEST(SessionHistory, OlderSatellitesFoldIntoBuckets) {
    SessionHistory history({3, 10, 1000});
    const uint8_t cn0s[] = {30, 40, 0, 50, 20, 25, 26};
    for (int i = 0; i < 7; ++i) {
        const double time = 95 + 3 * i; // 95, 98 | 101 ... 107 | 110, 113
        history.Add(Epoch(time, {Satellite(GnssSystem::Galileo, 11, cn0s[i], i % 2 == 0,
                                           static_cast<int8_t>(10 + i), 200)}));
    }
    EXPECT_EQ(history.Detail().size(), 3u);
    EXPECT_EQ(history.Detail().front().time, 107);
    ASSERT_EQ(history.Tracks().size(), 1u);
    const SatelliteTrack& track = history.Tracks()[0];
    EXPECT_EQ(track.system, GnssSystem::Galileo);
    EXPECT_EQ(track.number, 11);
    ASSERT_EQ(track.buckets.size(), 2u);
    const TrackBucket& early = track.buckets[0];
    EXPECT_EQ(early.start, 90);
    EXPECT_EQ(early.samples, 2u);
    EXPECT_FLOAT_EQ(early.cn0Sum / early.cn0Samples, 35);
    EXPECT_EQ(early.minCn0, 30);
    EXPECT_EQ(early.maxCn0, 40);
    EXPECT_EQ(early.usedSamples, 1u);
    const TrackBucket& late = track.buckets[1];
    EXPECT_EQ(late.start, 100);
    EXPECT_EQ(late.samples, 2u);    // 101 and 104; 107 is still in detail
    EXPECT_EQ(late.cn0Samples, 1u); // the untracked sample has no C/N0
    EXPECT_EQ(late.minCn0, 50);
    EXPECT_EQ(late.usedSamples, 1u);
    EXPECT_TRUE(late.hasDirection);
    EXPECT_EQ(late.elevation, 13);
    // Totals cover folded and detailed samples alike.
    EXPECT_EQ(history.Systems()[static_cast<size_t>(GnssSystem::Galileo)].cn0.samples, 6);
}

TEST(SessionHistory, FullRecordsThinTheOlderHalf) {
    SessionHistory history({2, 60, 8});
    for (int i = 0; i < 12; ++i) {
        history.Add(Epoch(i));
    }
    std::vector<double> times;
    for (const HistoryEpoch& record : history.Epochs()) {
        times.push_back(record.time);
    }
    // At the ninth epoch 0..3 became 0, 2; at the eleventh 0, 2, 4, 5 became 0, 4.
    EXPECT_EQ(times, (std::vector<double>{0, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(history.EpochsAdded(), 12);
}

TEST(SessionHistory, ClearStartsAfresh) {
    SessionHistory history({1, 60, 100});
    history.Add(Epoch(1, {Satellite(GnssSystem::Gps, 3, 30, true)}));
    history.Add(Epoch(2, {Satellite(GnssSystem::Gps, 3, 30, true)}));
    history.Clear();
    EXPECT_TRUE(history.Epochs().empty());
    EXPECT_TRUE(history.Detail().empty());
    EXPECT_TRUE(history.Tracks().empty());
    EXPECT_EQ(history.EpochsAdded(), 0);
    EXPECT_EQ(history.Systems()[0].cn0.samples, 0);
    history.Add(Epoch(5, {Satellite(GnssSystem::Gps, 4, 30, true)}));
    history.Add(Epoch(6, {Satellite(GnssSystem::Gps, 4, 30, true)}));
    ASSERT_EQ(history.Tracks().size(), 1u);
    EXPECT_EQ(history.Tracks()[0].number, 4);
}

} // namespace
