// The pace of a replayed recording: epoch boundaries, recorded intervals, midnight and gaps.
#include "nmea/ReplayClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SentenceTimeOfDay, ReadsTheTimeOfTheTimedSentencesOnly) {
    struct Case {
        const char16_t* line;
        int32_t ms;
    };
    const Case cases[] = {
        {u"$GPRMC,083559.00,A,4717.11437,N*00\r\n", ((8 * 60 + 35) * 60 + 59) * 1000},
        {u"$GNGGA,235959.250,4717.1,N*00\r\n", 86399250},
        {u"$GPZDA,000000,12,12,2026,,*00\r\n", 0},
        {u"$GNRMC,120000.5,A*00\r\n", 43200500},
        {u"$GPGGA,123060,1*00\r\n", 45060000}, // a leap second
        {u"$GNGNS,074150.799,,,,,NNNN,00,,,0.0,,0000*63\r\n", 27710799},
        {u"$GPGLL,4916.45,N,12311.12,W,225444,A*00\r\n", 82484000},
        {u"$GPGLL,4916.45,N,12311.12,W*00\r\n", -1},
        {u"$$GNRMC,135806.000,A*00\n", 50286000},
        {u"$GPRMC,1200.5,A*00\r\n", -1},
        {u"$GPRMC,120000.x,A*00\r\n", -1},
        {u"$GPGGA,,,*00\r\n", -1},
        {u"$GPGGA,12345,1*00\r\n", -1},
        {u"$GPGGA,240000,1*00\r\n", -1},
        {u"$GPGGA,126000,1*00\r\n", -1},
        {u"$GPGSA,A,3,083559,*00\r\n", -1},
        {u"$PMTK001,083559,3*00\r\n", -1},
        {u"GPRMC,083559.00,A*00\r\n", -1},
        {u"$GPRMC", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SentenceTimeOfDayMs(c.line), c.ms)
            << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    }
}

struct Step {
    const char16_t* line;
    bool opensEpoch;
    uint32_t afterMs;
    uint32_t gapMs;
    int32_t secondsOfDay;
};

void Play(const char* name, const std::vector<Step>& steps) {
    ReplayClock clock;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const ReplayClock::Pace pace = clock.Next(step.line);
        EXPECT_EQ(pace.opensEpoch, step.opensEpoch) << name << ", line " << i;
        EXPECT_EQ(pace.afterMs, step.afterMs) << name << ", line " << i;
        EXPECT_EQ(pace.gapMs, step.gapMs) << name << ", line " << i;
        EXPECT_EQ(clock.SecondsOfDay(), step.secondsOfDay) << name << ", line " << i;
    }
}

TEST(ReplayClock, OpensAnEpochAtEachNewTime) {
    Play("GGA first, the epoch's other lines follow it",
         {
             {u"$GPGGA,080000.000,1*00\r\n", true, 0, 0, 28800},
             {u"$GPGSA,A,3*00\r\n", false, 0, 0, 28800},
             {u"$GPGSV,1,1,00*00\r\n", false, 0, 0, 28800},
             {u"$GPRMC,080000.000,A*00\r\n", false, 0, 0, 28800},
             {u"$GPGGA,080001.000,1*00\r\n", true, 1000, 0, 28801},
             {u"$PMTK001,220,3*00\r\n", false, 0, 0, 28801},
             {u"$GPRMC,080001.000,A*00\r\n", false, 0, 0, 28801},
         });
    Play("RMC first at 10 Hz", {
                                   {u"$GNRMC,101010.10,A*00\r\n", true, 0, 0, 36610},
                                   {u"$GNGGA,101010.10,1*00\r\n", false, 0, 0, 36610},
                                   {u"$GNRMC,101010.20,A*00\r\n", true, 100, 0, 36610},
                                   {u"$GNRMC,101011.00,A*00\r\n", true, 800, 0, 36611},
                               });
    Play("lines before the first time wait for nothing",
         {
             {u"$GPGSV,3,1,12*00\r\n", false, 0, 0, -1},
             {u"garbage\r\n", false, 0, 0, -1},
             {u"$GPRMC,120000,A*00\r\n", true, 0, 0, 43200},
         });
}

TEST(ReplayClock, CrossesMidnightAndShortensGaps) {
    Play("midnight", {
                         {u"$GPRMC,235959.5,A*00\r\n", true, 0, 0, 86399},
                         {u"$GPRMC,000000.5,A*00\r\n", true, 1000, 0, 0},
                     });
    Play("a minute is played as recorded, more is shortened to a second",
         {
             {u"$GPGGA,100000,1*00\r\n", true, 0, 0, 36000},
             {u"$GPGGA,100100,1*00\r\n", true, 60000, 0, 36060},
             {u"$GPGGA,100512,1*00\r\n", true, 1000, 252000, 36312},
             {u"$GPGGA,235959,1*00\r\n", true, 1000, 50087000, 86399},
         });
    Play("a recording that goes back in time is a gap too",
         {
             {u"$GPGGA,100010,1*00\r\n", true, 0, 0, 36010},
             {u"$GPGGA,100000,1*00\r\n", true, 1000, 86390000, 36000},
         });
}

TEST(ReplayClock, PlaysARecordingWithoutTimesAtOneEpochASecond) {
    Play("each repeat of the first sentence type opens an epoch; GSV sets never do",
         {
             {u"$GPGSV,2,1,08*00\r\n", false, 0, 0, -1},
             {u"$GPGSA,A,1*00\r\n", true, 0, 0, -1},
             {u"$GPGSV,2,1,08*00\r\n", false, 0, 0, -1},
             {u"$GPGSV,2,2,08*00\r\n", false, 0, 0, -1},
             {u"$GPGSAX,A,1*00\r\n", false, 0, 0, -1},
             {u"$GPGS,A,1*00\r\n", false, 0, 0, -1},
             {u"$GPGSA,A,1*00\r\n", true, 1000, 0, -1},
             {u"no sentence\r\n", false, 0, 0, -1},
             {u"$GPGSA,A,1*00\r\n", true, 1000, 0, -1},
         });
    Play("a time that appears later takes over",
         {
             {u"$GPGSA,A,1*00\r\n", true, 0, 0, -1},
             {u"$GPGGA,080000,1*00\r\n", true, 1000, 0, 28800},
             {u"$GPGSA,A,1*00\r\n", false, 0, 0, 28800},
             {u"$GPGGA,080002,1*00\r\n", true, 2000, 0, 28802},
         });
}

} // namespace
