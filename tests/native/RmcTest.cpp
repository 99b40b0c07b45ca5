// The recommended-minimum sentence as it reaches the fix texts.
#include "RecordingHost.h"

#include <gtest/gtest.h>

namespace {

std::u16string Text(const char16_t* text) {
    return text;
}

const std::u16string kExample =
    u"$GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A";

TEST(Rmc, DecodesTheExampleOnAClockEightHoursEast) {
    IntakeFixture f;
    f.host.utcOffsetHours = 8;
    f.Feed({kExample});
    const FixTexts& t = f.sky.fixTexts;
    EXPECT_EQ(Text(t.status), u"3D");
    EXPECT_EQ(Text(t.date), u"2006/04/26");
    EXPECT_EQ(Text(t.time), u"14:49:51");
    EXPECT_EQ(Text(t.course), u"165.48");
    EXPECT_EQ(Text(t.speed), u"0 Km/hr");
    EXPECT_EQ(Text(t.latitude), u"23`07.1256'");
    EXPECT_EQ(Text(t.northSouth), u"N");
    EXPECT_EQ(Text(t.longitude), u"120`16.4438'");
    EXPECT_EQ(Text(t.eastWest), u"E");
    const CalendarTime& g = f.intake.gpsTime;
    EXPECT_EQ(g.year, 2006);
    EXPECT_EQ(g.month, 4);
    EXPECT_EQ(g.day, 26);
    EXPECT_EQ(g.dayOfWeek, 3);
    EXPECT_EQ(g.hour, 14);
    EXPECT_EQ(g.minute, 49);
    EXPECT_EQ(g.second, 51);
    EXPECT_EQ(g.milliseconds, 0);
}

TEST(Rmc, SpeedInWholeKnotsAndGreenAboveOneHundred) {
    struct Case {
        std::u16string knots;
        std::u16string speed;
        uint32_t color;
    };
    const Case cases[] = {
        {u"54.9", u"100 Km/hr", kConsoleBlack}, {u"55.0", u"101 Km/hr", kConsoleGreen},
        {u"0.03", u"0 Km/hr", kConsoleBlack},   {u"", u"0 Km/hr", kConsoleBlack},
        {u"fast", u"0 Km/hr", kConsoleBlack},   {u"-60", u"-111 Km/hr", kConsoleBlack},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        f.Feed({u"$GPRMC,064951.000,A,2307.1256,N,12016.4438,E," + c.knots + u",,260406,,,A"});
        EXPECT_EQ(Text(f.sky.fixTexts.speed), c.speed);
        EXPECT_EQ(f.host.console.back().color, c.color) << c.speed.size();
        EXPECT_EQ(Text(f.sky.fixTexts.course), u"0");
    }
}

TEST(Rmc, NoFixKeepsTheTextsThatItsEmptyFieldsWouldSet) {
    IntakeFixture f;
    f.Feed({kExample, u"$GPRMC,,V,,,,,,,,,,N"});
    const FixTexts& t = f.sky.fixTexts;
    EXPECT_EQ(Text(t.status), u"No Fix");
    EXPECT_EQ(Text(t.date), u"2006/04/26");
    EXPECT_EQ(Text(t.time), u"06:49:51");
    EXPECT_EQ(Text(t.latitude), u"23`07.1256'");
    EXPECT_EQ(Text(t.longitude), u"120`16.4438'");
    EXPECT_EQ(Text(t.course), u"0");
    EXPECT_EQ(Text(t.speed), u"0 Km/hr");
}

TEST(Rmc, ImpossibleDatesAndTimesLeaveTheShownOnes) {
    const std::u16string badTimes[][2] = {
        {u"064951.000", u"261306"}, // month 13
        {u"254951.000", u"260406"}, // hour 25
        {u"066151.000", u"260406"}, // minute 61
        {u"064960.000", u"260406"}, // second 60
        {u"064951.000", u"300206"}, // 30 February
        {u"064951.000", u"000406"}, // day 0
        {u"0649511", u"260406"},    // seven digits: second 9511
        {u"06x951", u"260406"},      {u"064951.000", u"26"},
        {u"064951.000", u"2604061"}, {u"064951.000", u"26046"},
    };
    for (const auto& bad : badTimes) {
        IntakeFixture f;
        f.Feed({kExample, u"$GPRMC," + bad[0] + u",A,,,,,,," + bad[1] + u",,,A"});
        SCOPED_TRACE(std::string(bad[0].begin(), bad[0].end()) + " " +
                     std::string(bad[1].begin(), bad[1].end()));
        EXPECT_EQ(Text(f.sky.fixTexts.date), u"2006/04/26");
        EXPECT_EQ(Text(f.sky.fixTexts.time), u"06:49:51");
        EXPECT_EQ(f.intake.gpsTime.hour, 6);
    }
}

TEST(Rmc, LeapDayIsAValidDate) {
    IntakeFixture f;
    f.Feed({u"$GPRMC,235959,A,,,,,,,290224,,,A"});
    EXPECT_EQ(Text(f.sky.fixTexts.date), u"2024/02/29");
    EXPECT_EQ(Text(f.sky.fixTexts.time), u"23:59:59");
}

TEST(Rmc, LongFieldsAreCutToTheirTexts) {
    IntakeFixture f;
    f.Feed({u"$GPRMC,064951.000,A,1234567890123.4567890,NORTHWARDS,99999999999.999999,"
            u"EASTERLY,1,123456789012,260406,,,A"});
    const FixTexts& t = f.sky.fixTexts;
    EXPECT_EQ(Text(t.course), u"123456789");
    EXPECT_EQ(Text(t.northSouth), u"NORTHWARD");
    EXPECT_EQ(Text(t.eastWest), u"EASTERLY");
    // Oversized numbers saturate; the formatted texts are cut to their capacity.
    EXPECT_EQ(Text(t.latitude), u"00`2147483647.");
    EXPECT_EQ(Text(t.longitude), u"20474836`999999");
}

// A position in the usual shape shows the receiver's own digits, however many it sent.
TEST(Rmc, PositionsShowTheDigitsTheReceiverSent) {
    const std::u16string cases[][4] = {
        // latitude field, longitude field, latitude text, longitude text
        {u"2307.1256", u"12016.4438", u"23`07.1256'", u"120`16.4438'"},
        {u"0007.0000", u"00016.4438", u"00`07.0000'", u"000`16.4438'"},
        {u"2307.12567", u"12016.443812", u"23`07.12567'", u"120`16.443812'"},
        // A zero leading the fraction stays, a short fraction is not padded.
        {u"4215.07755", u"00833.04000", u"42`15.07755'", u"008`33.04000'"},
        {u"2307.01256", u"12016.4", u"23`07.01256'", u"120`16.4'"},
        // Ten fraction digits: both texts are cut to their capacity.
        {u"2307.9999999999", u"12016.123456789", u"23`07.99999999", u"120`16.12345678"},
        {u"2307.1256 ", u"12016.4438X", u"23`07.1256'", u"120`16.4438'"},
    };
    for (const auto& c : cases) {
        IntakeFixture f;
        f.Feed({u"$GPRMC,064951.000,A," + c[0] + u",N," + c[1] + u",E,,,260406,,,A"});
        SCOPED_TRACE(std::string(c[0].begin(), c[0].end()));
        EXPECT_EQ(Text(f.sky.fixTexts.latitude), c[2]);
        EXPECT_EQ(Text(f.sky.fixTexts.longitude), c[3]);
    }
}

TEST(Rmc, UnreadablePositionLeavesTheShownOne) {
    IntakeFixture f;
    f.Feed({kExample, u"$GPRMC,064951.000,A,ab07.1256,S,12016.4438,W,,,260406,,,A"});
    EXPECT_EQ(Text(f.sky.fixTexts.latitude), u"23`07.1256'");
    EXPECT_EQ(Text(f.sky.fixTexts.northSouth), u"N");
    EXPECT_EQ(Text(f.sky.fixTexts.eastWest), u"E");
}

} // namespace
