// Reading a whole log into the analysis: lines and epochs as the batch decoder counts them,
// progress up to the file's size, a cancel between chunks and a file that cannot be read.
#include "analysis/LogAnalysis.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SessionFigures.h"
#include "nmea/TagBlock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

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
