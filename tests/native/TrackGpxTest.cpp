// The GPX track from the epoch records: every fix a point with its own time to the millisecond,
// however many share a position, with the receiver's height, satellites, DOPs and fix type.
#include "TrackGpx.h"
#include "TrackPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

EpochRecord Fix(int32_t timeOfDayMs) {
    EpochRecord record;
    record.timeOfDay = timeOfDayMs;
    record.date = CalendarDate{2006, 4, 26};
    record.fix = true;
    record.latitude = 42 + 15.07755 / 60;
    record.longitude = -(120 + 16.4438 / 60);
    return record;
}

constexpr int32_t kMorning = ((6 * 60 + 49) * 60 + 51) * 1000;

// The time moves with the local offset, across midnight and the date with it, and keeps its
// milliseconds; a recording's host time stands in for a missing date.
TEST(PointTime, UtcOrWithTheLocalOffsetToTheMillisecond) {
    const struct {
        bool utc;
        int offsetMinutes;
        int32_t timeOfDayMs;
        const char* time;
    } cases[] = {
        {true, 480, kMorning + 500, "2006-04-26T06:49:51.500Z"},
        {false, 480, kMorning + 500, "2006-04-26T14:49:51.500+08:00"},
        {false, -210, kMorning, "2006-04-26T03:19:51.000-03:30"},
        {false, -420, kMorning + 100, "2006-04-25T23:49:51.100-07:00"},
        {true, 0, 86399999, "2006-04-26T23:59:59.999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointTime(UtcSeconds(Fix(c.timeOfDayMs)), c.utc, c.offsetMinutes), c.time);
    }
    EXPECT_FALSE(PointTime(std::nullopt, true, 0));
    EXPECT_EQ(PointTime(std::nullopt, true, 0, 1765526400250), "2025-12-12T08:00:00.250Z");
}

std::vector<std::string> Points(const std::vector<EpochRecord>& records, bool localTime = false) {
    static const SkyData sky{};
    std::FILE* file = std::tmpfile();
    ReplayHost host;
    host.localTime = localTime;
    {
        TrackGpx gpx(file);
        for (const EpochRecord& record : records) {
            gpx.Epoch(0, record, sky, host);
        }
        EXPECT_TRUE(gpx.End(0, sky, host));
    }
    std::rewind(file);
    std::vector<std::string> points;
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::string(line).rfind("<trkpt", 0) == 0) {
            points.emplace_back(line);
        }
    }
    std::fclose(file);
    return points;
}

EpochRecord Undated(int32_t timeOfDayMs) {
    EpochRecord record = Fix(timeOfDayMs);
    record.date.reset();
    return record;
}

// Ten epochs at 10 Hz standing still: ten points, ten times. An epoch whose sentences gave no
// date (a GGA alone) is timed on the last date given, past midnight on the next; before any
// date it is a point without a time.
TEST(TrackGpx, EveryFixAPointWithItsOwnTime) {
    std::vector<EpochRecord> records = {Undated(kMorning - 1000)};
    for (int i = 0; i < 10; ++i) {
        records.push_back(Fix(kMorning + 100 * i));
    }
    records.push_back(Undated(kMorning + 1000));
    records.push_back(Fix(86399900));
    records.push_back(Undated(100));
    const std::vector<std::string> points = Points(records);
    ASSERT_EQ(points.size(), records.size());
    EXPECT_EQ(points[0].find("<time>"), std::string::npos) << points[0];
    std::vector<std::string> times = {"2006-04-26T06:49:52.000Z", "2006-04-26T23:59:59.900Z",
                                      "2006-04-27T00:00:00.100Z"};
    for (int i = 9; i >= 0; --i) {
        times.insert(times.begin(), "2006-04-26T06:49:51." + std::to_string(i) + "00Z");
    }
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NE(points[i].find("<time>" + times[i - 1] + "</time>"), std::string::npos)
            << points[i];
    }
}

TEST(TrackGpx, PointsCarryTheReceiversNumbers) {
    EpochRecord full = Fix(kMorning);
    full.altitude = 12.5;
    full.geoidSeparation = -30.25;
    full.kind = FixKind::ThreeD;
    full.quality = FixQuality::Autonomous;
    full.usedBySystem[0] = 7;
    full.usedBySystem[2] = 2;
    full.satellitesUsed = 7;
    full.hdop = 0.9;
    full.vdop = 1.2;
    full.pdop = 1.5;
    full.speed = 0.25;
    EpochRecord corrected = Fix(kMorning + 1000);
    corrected.quality = FixQuality::Differential;
    corrected.kind = FixKind::TwoD;
    EpochRecord twoD = Fix(kMorning + 2000);
    twoD.kind = FixKind::TwoD;
    EpochRecord noFix = Fix(kMorning + 3000);
    noFix.fix = false;
    EpochRecord noPosition = Fix(kMorning + 4000);
    noPosition.longitude.reset();

    const std::vector<std::string> points =
        Points({full, corrected, twoD, Fix(kMorning + 5000), noFix, noPosition});
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], "<trkpt lat=\"42.25129250\" lon=\"-120.27406333\"><ele>12.500</ele>"
                         "<time>2006-04-26T06:49:51.000Z</time><geoidheight>-30.250</geoidheight>"
                         "<fix>3d</fix><sat>9</sat><hdop>0.90</hdop><vdop>1.20</vdop>"
                         "<pdop>1.50</pdop><extensions><stw:speed>0.250</stw:speed></extensions>"
                         "</trkpt>\n");
    EXPECT_NE(points[1].find("<fix>dgps</fix>"), std::string::npos) << points[1];
    EXPECT_NE(points[2].find("<fix>2d</fix>"), std::string::npos) << points[2];
    EXPECT_EQ(points[3].find("<fix>"), std::string::npos) << points[3]; // no GSA, no quality
}

} // namespace
