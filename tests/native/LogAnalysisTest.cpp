// Reading a whole log into the analysis: lines and epochs as the batch decoder counts them,
// progress up to the file's size, a cancel between chunks and a file that cannot be read.
#include "analysis/LogAnalysis.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SessionFigures.h"
#include "nmea/TagBlock.h"
#include "tools/gpssim/Checksum.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

namespace {

const std::string kLog = std::string(STELLWEN_GOLDEN_DIR) + "/ublox-neo-m9n.nmea";

// Three epochs of a fix as a session recording: each heard line after its TAG block, the
// program's own command and a port note between them.
std::string Recording() {
    const char* const heard[] = {
        "$GPGGA,080000.25,4717.11437,N,00833.91522,E,1,08,0.9,400.0,M,48.0,M,,*6A\r\n",
        "$GPRMC,080000.25,A,4717.11437,N,00833.91522,E,0.5,90.0,131226,,,A*68\r\n",
        "$GPGGA,080001.25,4717.11500,N,00833.91522,E,1,08,0.9,400.0,M,48.0,M,,*6E\r\n",
        "$GPRMC,080001.25,A,4717.11500,N,00833.91522,E,0.5,90.0,131226,,,A*6C\r\n",
        "$GPGGA,080002.25,4717.11600,N,00833.91522,E,1,08,0.9,400.0,M,48.0,M,,*6E\r\n",
        "$GPRMC,080002.25,A,4717.11600,N,00833.91522,E,0.5,90.0,131226,,,A*6C\r\n"};
    std::string recording;
    int64_t unixMs = 1797062400250;
    for (const char* line : heard) {
        AppendTagBlock(recording, unixMs += 500, "", "");
        recording += line;
    }
    AppendTagBlock(recording, unixMs, kHostSource, "");
    recording += "$PMTK605*31\r\n";
    AppendTagBlock(recording, unixMs, kHostSource, "port lost");
    recording += "\r\n";
    return recording;
}

// A whole file analysed (and closed), with the last progress it reported.
struct Analysed {
    SessionHistory history;
    LogAnalysisResult result;
    long long lastProgress = 0;
};

Analysed AnalyseWhole(std::FILE* file) {
    Analysed analysed;
    const std::atomic<bool> cancel{false};
    analysed.result = AnalyseLog(file, analysed.history, cancel,
                                 [&](long long bytes) { analysed.lastProgress = bytes; });
    std::fclose(file);
    return analysed;
}

// A plain log and a session recording alike: every heard line and epoch, progress to the end.
TEST(AnalyseLog, ReadsEveryLineAndEpoch) {
    std::FILE* recording = std::tmpfile();
    ASSERT_NE(recording, nullptr);
    const std::string bytes = Recording();
    std::fwrite(bytes.data(), 1, bytes.size(), recording);
    std::rewind(recording);
    struct Case {
        const char* name;
        std::FILE* file;
        long long size;
        long long lines;
        long long epochs;
        int fixes;
    };
    struct stat info {};
    ASSERT_EQ(stat(kLog.c_str(), &info), 0);
    // As stellwen-replay --format summary reports for the plain log: three epochs, each a DGPS fix.
    const Case cases[] = {
        {"a plain log", std::fopen(kLog.c_str(), "rb"), static_cast<long long>(info.st_size), 49, 3,
         3},
        {"a session recording", recording, static_cast<long long>(bytes.size()), 6, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.file, nullptr);
        SessionHistory history;
        const std::atomic<bool> cancel{false};
        long long lastProgress = 0;
        const LogAnalysisResult result =
            AnalyseLog(c.file, history, cancel, [&](long long read) { lastProgress = read; });
        std::fclose(c.file);
        EXPECT_EQ(result.outcome, LogAnalysisResult::Outcome::Done);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(history.EpochsAdded(), c.epochs);
        EXPECT_EQ(ComputeSessionFigures(history, Reference{}).position.fixes, c.fixes);
        EXPECT_EQ(lastProgress, c.size);
    }
}

// A log far longer than one read chunk and than 65,536 lines: an epoch a second of four lines,
// each epoch a fix, read to its last byte.
TEST(AnalyseLog, ReadsALongLogToItsEnd) {
    constexpr int kEpochs = 25000;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < kEpochs; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d.00", i / 3600, i / 60 % 60, i % 60);
        const std::string t(time);
        const std::string epoch =
            WithChecksum("GPRMC," + t + ",A,4717.11437,N,00833.91522,E,0.0,0.0,131226,,,A") +
            WithChecksum("GPGGA," + t + ",4717.11437,N,00833.91522,E,1,08,0.9,400.0,M,48.0,M,,") +
            WithChecksum("GPGSA,A,3,05,,,,,,,,,,,,1.6,0.9,1.3") +
            WithChecksum("GPGSV,1,1,01,05,45,090,41");
        ASSERT_EQ(std::fwrite(epoch.data(), 1, epoch.size(), file), epoch.size());
    }
    const long size = std::ftell(file);
    std::rewind(file);

    const Analysed analysed = AnalyseWhole(file);
    EXPECT_EQ(analysed.result.outcome, LogAnalysisResult::Outcome::Done);
    EXPECT_EQ(analysed.result.lines, 4 * kEpochs);
    EXPECT_EQ(analysed.history.EpochsAdded(), kEpochs);
    EXPECT_EQ(ComputeSessionFigures(analysed.history, Reference{}).position.fixes, kEpochs);
    EXPECT_EQ(analysed.lastProgress, size);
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
