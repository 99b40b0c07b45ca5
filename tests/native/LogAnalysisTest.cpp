// Reading a whole log into the analysis: lines and epochs as the batch decoder counts them,
// progress up to the file's size, a cancel between chunks and a file that cannot be read.
#include "analysis/LogAnalysis.h"
#include "analysis/SessionFigures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
    // As stellwen-replay --format summary reports for this log.
    EXPECT_EQ(result.lines, 49);
    EXPECT_EQ(history.EpochsAdded(), 3);
    EXPECT_EQ(ComputeSessionFigures(history, Reference{}).position.fixes, 2);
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
