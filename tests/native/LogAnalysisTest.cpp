// Reading a whole log into the analysis: lines and epochs as the batch decoder counts them,
// progress up to the file's size, a cancel between chunks and a file that cannot be read.
#include "analysis/LogAnalysis.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SessionFigures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iterator>
#include <memory>

namespace {

const std::string kLog = std::string(STELLWEN_GOLDEN_DIR) + "/ublox-neo-m9n.nmea";

TEST(AnalyseLog, ReadsEveryLineAndEpoch) {
    std::FILE* file = std::fopen(kLog.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    struct stat info {};
    ASSERT_EQ(stat(kLog.c_str(), &info), 0);
    SessionHistory history;
    const std::atomic<bool> cancel{false};
    long long lastProgress = 0;
    const LogAnalysisResult result =
        AnalyseLog(file, history, cancel, [&](long long bytes) { lastProgress = bytes; });
    std::fclose(file);
    EXPECT_EQ(result.outcome, LogAnalysisResult::Outcome::Done);
    // As stellwen-replay --format summary reports for this log: three epochs, each a DGPS fix.
    EXPECT_EQ(result.lines, 49);
    EXPECT_EQ(history.EpochsAdded(), 3);
    EXPECT_EQ(ComputeSessionFigures(history, Reference{}).position.fixes, 3);
    EXPECT_EQ(lastProgress, static_cast<long long>(info.st_size));
}

TEST(AnalyseLog, CancelAndUnreadableFile) {
    SessionHistory history;
    std::FILE* file = std::fopen(kLog.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(AnalyseLog(file, history, cancelled, [](long long) {}).outcome,
              LogAnalysisResult::Outcome::Cancelled);
    std::fclose(file);
    EXPECT_EQ(history.EpochsAdded(), 0);

    // A folder opens but cannot be read, as a file whose disk went away mid-read.
    std::FILE* folder = std::fopen(STELLWEN_GOLDEN_DIR, "rb");
    ASSERT_NE(folder, nullptr);
    const std::atomic<bool> go{false};
    EXPECT_EQ(AnalyseLog(folder, history, go, [](long long) {}).outcome,
              LogAnalysisResult::Outcome::ReadError);
    std::fclose(folder);
}

} // namespace

namespace {

// An epoch of a dual-band receiver at 10 Hz, as the core hands it over.
EpochRecord DualBandRecord() {
    EpochRecord record;
    record.date = CalendarDate{2006, 4, 26};
    record.timeOfDay = ((6 * 60 + 49) * 60 + 51) * 1000 + 300;
    record.fix = true;
    record.kind = FixKind::ThreeD;
    record.quality = FixQuality::RtkFixed;
    // 4215.07755,N: the fraction of the minutes starts with a zero.
    record.latitude = 42 + 15.07755 / 60;
    record.longitude = -(120 + 16.4438 / 60);
    record.altitude = 12.5;
    record.hdop = 0.6;
    record.usedBySystem[static_cast<size_t>(GnssSystem::Gps)] = 1;
    record.usedBySystem[static_cast<size_t>(GnssSystem::Galileo)] = 0;
    record.satellitesUsed = 12; // a GGA that counts another way
    record.satellites = {{GnssSystem::Gps, 5, 1, 45, 270, 41, true},
                         {GnssSystem::Gps, 5, 7, 45, 270, 38, true},
                         {GnssSystem::Galileo, 12, 7, std::nullopt, 90, 30, false},
                         {GnssSystem::Glonass, 70, 1, 95, 400, std::nullopt, false}};
    return record;
}

// The sample holds the record's own numbers: the position as the sentence's digits gave it, the
// time with its fraction, each signal of a satellite apart.
TEST(SampleFromRecord, TakesTheRecordsOwnNumbers) {
    const EpochSample sample = SampleFromRecord(DualBandRecord());
    ASSERT_TRUE(sample.utcSeconds);
    EXPECT_DOUBLE_EQ(*sample.utcSeconds, 1146034191.3);
    EXPECT_TRUE(sample.fix);
    EXPECT_DOUBLE_EQ(sample.latitude, 42 + 15.07755 / 60);
    EXPECT_DOUBLE_EQ(sample.longitude, -(120 + 16.4438 / 60));
    EXPECT_EQ(sample.kind, FixKind::ThreeD);
    EXPECT_EQ(sample.quality, FixQuality::RtkFixed);
    EXPECT_EQ(sample.altitude, 12.5);
    EXPECT_EQ(sample.hdop, 0.6);
    EXPECT_FALSE(sample.pdop);
    EXPECT_EQ(sample.satellitesUsed, 1); // the GSAs' lists over GGA's count

    struct Expected {
        GnssSystem system;
        uint8_t number;
        uint8_t signal;
        uint8_t cn0;
        bool used;
        bool hasDirection;
    };
    const Expected expected[] = {
        {GnssSystem::Gps, 5, 1, 41, true, true},
        {GnssSystem::Gps, 5, 7, 38, true, true},
        {GnssSystem::Galileo, 12, 7, 30, false, false}, // no elevation
        {GnssSystem::Glonass, 70, 1, 0, false, false},  // angles out of range, no C/N0
    };
    ASSERT_EQ(sample.satellites.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SatelliteSample& got = sample.satellites[i];
        EXPECT_EQ(got.system, expected[i].system) << i;
        EXPECT_EQ(got.number, expected[i].number) << i;
        EXPECT_EQ(got.signal, expected[i].signal) << i;
        EXPECT_EQ(got.cn0, expected[i].cn0) << i;
        EXPECT_EQ(got.used, expected[i].used) << i;
        EXPECT_EQ(got.hasDirection, expected[i].hasDirection) << i;
    }
}

// A fix is what the receiver called one, with a position of its own epoch; a receiver that
// never sends a date (GGA or GNS alone) still has fixes.
TEST(SampleFromRecord, FixNeedsTimeAndPosition) {
    const struct {
        const char* name;
        void (*change)(EpochRecord&);
        bool fix;
    } cases[] = {
        {"whole", [](EpochRecord&) {}, true},
        {"receiver says no fix", [](EpochRecord& r) { r.fix = false; }, false},
        {"no date", [](EpochRecord& r) { r.date.reset(); }, true},
        {"no time", [](EpochRecord& r) { r.timeOfDay.reset(); }, true},
        {"no latitude", [](EpochRecord& r) { r.latitude.reset(); }, false},
        {"no longitude", [](EpochRecord& r) { r.longitude.reset(); }, false},
    };
    for (const auto& c : cases) {
        EpochRecord record = DualBandRecord();
        c.change(record);
        EXPECT_EQ(SampleFromRecord(record).fix, c.fix) << c.name;
    }
    EpochRecord noGsa = DualBandRecord();
    noGsa.usedBySystem = {};
    EXPECT_EQ(SampleFromRecord(noGsa).satellitesUsed, 12);
}

} // namespace
