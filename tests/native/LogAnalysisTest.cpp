// Reading a whole log into the analysis: lines and epochs as the batch decoder counts them,
// progress up to the file's size, a cancel between chunks and a file that cannot be read.
#include "analysis/LogAnalysis.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SessionFigures.h"
#include "tools/gpssim/Checksum.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const std::string kLog = std::string(STELLWEN_GOLDEN_DIR) + "/ublox-neo-m9n.nmea";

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

TEST(AnalyseLog, ReadsEveryLineAndEpoch) {
    std::FILE* file = std::fopen(kLog.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    struct stat info {};
    ASSERT_EQ(stat(kLog.c_str(), &info), 0);
    const Analysed analysed = AnalyseWhole(file);
    EXPECT_EQ(analysed.result.outcome, LogAnalysisResult::Outcome::Done);
    // As stellwen-replay --format summary reports for this log: three epochs, each a DGPS fix.
    EXPECT_EQ(analysed.result.lines, 49);
    EXPECT_EQ(analysed.history.EpochsAdded(), 3);
    EXPECT_EQ(ComputeSessionFigures(analysed.history, Reference{}).position.fixes, 3);
    EXPECT_EQ(analysed.lastProgress, static_cast<long long>(info.st_size));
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

void SetText(char16_t* target, const char16_t* text) {
    while ((*target++ = *text++) != u'\0') {
    }
}

// The decoded texts as the sky view shows them, read back into numbers.
TEST(SampleFromSkyData, ReadsTheShownTexts) {
    const auto sky = std::make_unique<SkyData>();
    ClearSkyData(*sky);
    FixTexts& texts = sky->fixTexts;
    SetText(texts.date, u"2006/04/26");
    SetText(texts.time, u"08:49:51");
    SetText(texts.status, u"3D");
    SetText(texts.latitude, u"23`07.1256'");
    SetText(texts.northSouth, u"S");
    SetText(texts.longitude, u"120`16.4438'");
    SetText(texts.eastWest, u"W");
    SetText(texts.hdop, u"0.9");
    sky->satellites[5] = {1, 1, 41, 0, 0, 0, 45, 270, 1};
    sky->beidouSatellites[3] = {1, 0, 0, 0, 0, 0, 0, 0, 0};

    // Shown at UTC+2: 06:49:51 UTC.
    EpochSample sample = SampleFromSkyData(*sky, FixValues{}, 120);
    ASSERT_TRUE(sample.utcSeconds);
    EXPECT_EQ(*sample.utcSeconds, 1146034191);
    EXPECT_TRUE(sample.fix);
    EXPECT_NEAR(sample.latitude, -(23 + 7.1256 / 60), 1e-12);
    EXPECT_NEAR(sample.longitude, -(120 + 16.4438 / 60), 1e-12);
    EXPECT_EQ(sample.hdop, 0.9);
    EXPECT_FALSE(sample.pdop);
    ASSERT_EQ(sample.satellites.size(), 2u);
    EXPECT_EQ(sample.satellites[0].number, 5);
    EXPECT_EQ(sample.satellites[0].cn0, 41);
    EXPECT_TRUE(sample.satellites[0].used);
    EXPECT_TRUE(sample.satellites[0].hasDirection);
    EXPECT_EQ(sample.satellites[0].azimuth, 270);
    EXPECT_EQ(sample.satellites[1].system, GnssSystem::Beidou);
    EXPECT_FALSE(sample.satellites[1].hasDirection);

    for (const char16_t* status : {u"No Fix", u"3", u"3DX"}) {
        SetText(texts.status, status);
        EXPECT_FALSE(SampleFromSkyData(*sky, FixValues{}, 0).fix);
    }
    SetText(texts.status, u"2D");
    SetText(texts.latitude, u"");
    EXPECT_FALSE(SampleFromSkyData(*sky, FixValues{}, 0).fix);
    SetText(texts.date, u"");
    EXPECT_FALSE(SampleFromSkyData(*sky, FixValues{}, 0).utcSeconds);
}

} // namespace
