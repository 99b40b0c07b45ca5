// The time-to-first-fix test's sequence, its statistics, its CSV rows and its input fields.
#include "control/rules/LineReading.h"
#include "control/rules/TtffReport.h"
#include "control/rules/TtffTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char16_t* kNoFixRmc = u"$GPRMC,120000.000,V,,,,,,,121226,,,N*4A\r\n";
constexpr const char16_t* kFixRmc =
    u"$GPRMC,120004.000,A,4807.038,N,01131.000,E,0.0,0.0,121226,,,A*6F\r\n";
constexpr const char16_t* kGsa3D = u"$GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1*3F\r\n";
constexpr const char16_t* kGsa2D = u"$GNGSA,A,2,04,05,09,,,,,,,,,,2.5,1.3,2.1*23\r\n";
constexpr const char16_t* kGsaNoFix = u"$GPGSA,A,1,,,,,,,,,,,,,,,*1E\r\n";
constexpr const char16_t* kGga = u"$GPGGA,120004.000,4807.038,N,01131.000,E,1,04,1.3,5,M,,M,,*5A";

TEST(ReportedFix, ReadsRmcStatusAndGsaModeOfAnyTalker) {
    struct Case {
        const char16_t* line;
        FixReport fix;
    };
    const Case cases[] = {
        {kFixRmc, FixReport::Fix},
        {kNoFixRmc, FixReport::NoFix},
        {kGsa3D, FixReport::Fix3D},
        {kGsa2D, FixReport::Fix2D},
        {kGsaNoFix, FixReport::NoFix},
        {u"$BDGSA,A,3,,,,,,,,,,,,,,,*0D", FixReport::Fix3D},
        {kGga, FixReport::Silent},
        {u"$PMTK001,220,3*30", FixReport::Silent},
        {u"$GPRMCX,1,A*00", FixReport::Silent},
        {u"", FixReport::Silent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLine(c.line).fix, c.fix)
            << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    }
}

// Feeds one epoch a second from first to last (inclusive) with the given lines.
void FeedEpochs(TtffTest& test, uint32_t first, uint32_t last, std::vector<const char16_t*> lines,
                std::vector<TtffTest::Step>& steps) {
    for (uint32_t ms = first; ms <= last; ms += 1000) {
        for (const char16_t* line : lines) {
            steps.push_back(test.OnFix(ReadLine(line).fix, ms));
        }
        steps.push_back(test.OnTick(ms));
    }
}

int Count(const std::vector<TtffTest::Step>& steps, TtffTest::Step wanted) {
    int n = 0;
    for (const TtffTest::Step step : steps) {
        n += step == wanted;
    }
    return n;
}

TEST(TtffTest, TimesEachRunFromItsRestartAndWaitsForTheFixToHold) {
    TtffTest test;
    EXPECT_EQ(test.Start(2, 60000), TtffTest::Step::Restart);
    // Lines before the restart is written start nothing.
    EXPECT_EQ(test.OnFix(ReadLine(kFixRmc).fix, 500), TtffTest::Step::Wait);
    test.RestartWritten(1000);
    EXPECT_TRUE(test.Measuring());
    EXPECT_EQ(test.RunNumber(), 1);

    std::vector<TtffTest::Step> steps;
    FeedEpochs(test, 1500, 4500, {kGsaNoFix, kNoFixRmc}, steps);
    EXPECT_EQ(Count(steps, TtffTest::Step::Wait), static_cast<int>(steps.size()));
    EXPECT_EQ(test.ElapsedMs(4500), 3500u);

    // The RMC comes first and the epoch's GSA tells the kind.
    EXPECT_EQ(test.OnFix(ReadLine(kFixRmc).fix, 5500), TtffTest::Step::RunDone);
    EXPECT_EQ(test.OnFix(ReadLine(kGsa3D).fix, 5500), TtffTest::Step::Wait);
    ASSERT_EQ(test.Runs().size(), 1u);
    EXPECT_EQ(test.Runs()[0].ms, 4500u);
    EXPECT_EQ(test.Runs()[0].fix, FixReport::Fix3D);

    // A lost fix starts the hold again: no restart until three unbroken seconds of fix.
    steps.clear();
    FeedEpochs(test, 6500, 7500, {kGsa3D, kFixRmc}, steps);
    FeedEpochs(test, 8500, 8500, {kGsaNoFix, kNoFixRmc}, steps);
    FeedEpochs(test, 9500, 11500, {kGsa3D, kFixRmc}, steps);
    EXPECT_EQ(Count(steps, TtffTest::Step::Restart), 0);
    EXPECT_EQ(test.OnTick(12500), TtffTest::Step::Restart);

    test.RestartWritten(13000);
    EXPECT_EQ(test.RunNumber(), 2);
    // The rest of the epoch sent before the restart took effect still reports the old fix.
    EXPECT_EQ(test.OnFix(ReadLine(kFixRmc).fix, 13300), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnFix(ReadLine(kGsaNoFix).fix, 14000), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnFix(ReadLine(kGsa2D).fix, 19000), TtffTest::Step::RunDone);
    EXPECT_EQ(test.OnTick(21000), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnFix(ReadLine(kGsa2D).fix, 22000), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnTick(22000), TtffTest::Step::Finished);
    EXPECT_FALSE(test.Running());
    ASSERT_EQ(test.Runs().size(), 2u);
    EXPECT_EQ(test.Runs()[1].ms, 6000u);
    EXPECT_EQ(test.Runs()[1].fix, FixReport::Fix2D);
}

TEST(TtffTest, TheFirstGsaOfTheFixNamesItsKindAndLaterOnesDoNotChangeIt) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> lines; // from the first fix on, while it holds
        FixReport fix;
    };
    const Case cases[] = {
        {"RMC first, then 3D", {kFixRmc, kGsa3D}, FixReport::Fix3D},
        {"RMC first, then 2D", {kFixRmc, kGsa2D}, FixReport::Fix2D},
        {"RMC only", {kFixRmc, kFixRmc}, FixReport::Fix},
        {"3D, then a 2D epoch", {kGsa3D, kFixRmc, kGsa2D, kFixRmc}, FixReport::Fix3D},
        {"RMC, 3D, then a 2D epoch", {kFixRmc, kGsa3D, kFixRmc, kGsa2D}, FixReport::Fix3D},
        {"2D, then a 3D epoch", {kGsa2D, kGsa3D}, FixReport::Fix2D},
    };
    for (const Case& c : cases) {
        TtffTest test;
        test.Start(1, 60000);
        test.RestartWritten(0);
        test.OnFix(ReadLine(kGsaNoFix).fix, 500);
        uint32_t ms = 2000;
        for (const char16_t* line : c.lines) {
            test.OnFix(ReadLine(line).fix, ms);
            ms += 500;
        }
        ASSERT_EQ(test.Runs().size(), 1u) << c.name;
        EXPECT_EQ(test.Runs()[0].ms, 2000u) << c.name;
        EXPECT_EQ(test.Runs()[0].fix, c.fix) << c.name;
    }
}

TEST(TtffTest, ARunWithoutFixTimesOutAndTheNextStartsAtOnce) {
    TtffTest test;
    test.Start(2, 10000);
    test.RestartWritten(0);
    EXPECT_EQ(test.OnTick(9999), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnTick(10000), TtffTest::Step::RunDone);
    ASSERT_EQ(test.Runs().size(), 1u);
    EXPECT_EQ(test.Runs().back().fix, FixReport::NoFix);
    EXPECT_EQ(test.Runs().back().ms, 10000u);
    EXPECT_EQ(test.OnTick(10100), TtffTest::Step::Restart);
    // Until the next restart is written nothing is timed.
    EXPECT_EQ(test.OnTick(30000), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnFix(ReadLine(kFixRmc).fix, 30000), TtffTest::Step::Wait);
}

TEST(TtffTest, StopEndsTheTestAndKeepsTheRunsDone) {
    TtffTest test;
    test.Start(3, 10000);
    test.RestartWritten(0);
    test.OnFix(ReadLine(kNoFixRmc).fix, 1000);
    test.OnFix(ReadLine(kGsa3D).fix, 4000);
    test.Stop();
    EXPECT_FALSE(test.Running());
    EXPECT_EQ(test.OnTick(20000), TtffTest::Step::Wait);
    EXPECT_EQ(test.OnFix(ReadLine(kGsa3D).fix, 20000), TtffTest::Step::Wait);
    ASSERT_EQ(test.Runs().size(), 1u);
    // A new start forgets the old runs.
    test.Start(1, 10000);
    EXPECT_TRUE(test.Runs().empty());
}

TEST(ReadCount, TakesOnlyAWholePositiveNumberWithinTheLimit) {
    struct Case {
        const char16_t* text;
        int count;
    };
    const Case cases[] = {
        {u"3", 3},       {u" 12 ", 12},
        {u"1000", 1000}, {u"1001", 0},
        {u"", 0},        {u"  ", 0},
        {u"0", 0},       {u"-2", 0},
        {u"+2", 0},      {u"x", 0},
        {u"3x", 0},      {u"3 4", 0},
        {u"2.5", 0},     {u"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadCount(c.text, kMaxRuns), c.count)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST(Summarise, LeavesOutTimeoutsAndTakesTheMiddleOfAnEvenCount) {
    TtffSummary summary;
    EXPECT_FALSE(Summarise({}, summary));
    EXPECT_FALSE(Summarise({{60000, FixReport::NoFix}}, summary));

    ASSERT_TRUE(Summarise({{4000, FixReport::Fix3D},
                           {60000, FixReport::NoFix},
                           {6000, FixReport::Fix3D},
                           {5000, FixReport::Fix2D}},
                          summary));
    EXPECT_DOUBLE_EQ(summary.minimum, 4.0);
    EXPECT_DOUBLE_EQ(summary.median, 5.0);
    EXPECT_DOUBLE_EQ(summary.mean, 5.0);
    EXPECT_DOUBLE_EQ(summary.maximum, 6.0);

    ASSERT_TRUE(Summarise({{9000, FixReport::Fix3D},
                           {1000, FixReport::Fix},
                           {2000, FixReport::Fix3D},
                           {4000, FixReport::Fix3D}},
                          summary));
    EXPECT_DOUBLE_EQ(summary.median, 3.0);
    EXPECT_DOUBLE_EQ(summary.mean, 4.0);
}

TEST(CsvRow, WritesSecondsWithOneDecimalAndTheFixKind) {
    EXPECT_EQ(CsvRow(1, "cold", {4049, FixReport::Fix3D}), "1,cold,4.0,3D\r\n");
    EXPECT_EQ(CsvRow(2, "cold", {4050, FixReport::Fix2D}), "2,cold,4.1,2D\r\n");
    EXPECT_EQ(CsvRow(3, "full cold", {950, FixReport::Fix}), "3,full cold,1.0,2D\r\n");
    EXPECT_EQ(CsvRow(12, "hot", {120000, FixReport::NoFix}), "12,hot,120.0,timeout\r\n");
    EXPECT_EQ(Seconds(0), "0.0");
    EXPECT_EQ(Seconds(99949), "99.9");
}

} // namespace
