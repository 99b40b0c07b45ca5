// The fix sentences as numbers: whole recorded epochs and the numbers they leave.
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

void ExpectNear(const char* name, const std::optional<double>& actual,
                const std::optional<double>& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << name;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-9) << name;
    }
}

// Every number, so that a value a sentence should not give shows as well.
void ExpectSameFix(const FixValues& actual, const FixValues& expected) {
    EXPECT_EQ(actual.timeOfDay, expected.timeOfDay);
    ASSERT_EQ(actual.date.has_value(), expected.date.has_value());
    if (expected.date) {
        EXPECT_EQ(actual.date->year, expected.date->year);
        EXPECT_EQ(actual.date->month, expected.date->month);
        EXPECT_EQ(actual.date->day, expected.date->day);
    }
    EXPECT_EQ(actual.quality, expected.quality);
    ExpectNear("latitude", actual.latitude, expected.latitude);
    ExpectNear("longitude", actual.longitude, expected.longitude);
    ExpectNear("altitude", actual.altitude, expected.altitude);
    ExpectNear("geoid separation", actual.geoidSeparation, expected.geoidSeparation);
    EXPECT_EQ(actual.satellitesUsed, expected.satellitesUsed);
    ExpectNear("hdop", actual.hdop, expected.hdop);
    ExpectNear("correction age", actual.correctionAge, expected.correctionAge);
    ExpectNear("speed", actual.speed, expected.speed);
    ExpectNear("course", actual.course, expected.course);
    const ErrorEstimate& a = actual.errors;
    const ErrorEstimate& e = expected.errors;
    ExpectNear("range rms", a.rangeRms, e.rangeRms);
    ExpectNear("semi-major", a.semiMajor, e.semiMajor);
    ExpectNear("semi-minor", a.semiMinor, e.semiMinor);
    ExpectNear("orientation", a.orientation, e.orientation);
    ExpectNear("latitude error", a.latitude, e.latitude);
    ExpectNear("longitude error", a.longitude, e.longitude);
    ExpectNear("altitude error", a.altitude, e.altitude);
}

constexpr double kKnot = 1852.0 / 3600.0;

int32_t Ms(int hours, int minutes, double seconds) {
    return (hours * 60 + minutes) * 60000 + static_cast<int32_t>(seconds * 1000 + 0.5);
}

struct Case {
    const char* receiver;
    std::vector<std::u16string> lines;
    FixValues expected;
};

FixValues L70() {
    FixValues fix;
    fix.timeOfDay = Ms(15, 1, 34);
    fix.date = CalendarDate{2022, 3, 9};
    fix.quality = FixQuality::Differential;
    fix.latitude = 51 + 4.0858 / 60;
    fix.longitude = -(114 + 5.7385 / 60);
    fix.altitude = 1102.3;
    fix.geoidSeparation = -17.5;
    fix.satellitesUsed = 8;
    fix.hdop = 0.94;
    fix.speed = 0.19 * kKnot;
    fix.course = 194.17;
    fix.errors = {4.5, 8.1, 4.6, 128.0, 6.1, 7.0, 14.0};
    return fix;
}

FixValues NeoM9n() {
    FixValues fix;
    fix.timeOfDay = Ms(22, 37, 45);
    fix.date = CalendarDate{2020, 7, 11};
    fix.quality = FixQuality::Differential;
    fix.latitude = 38 + 6.62964 / 60;
    fix.longitude = -(122 + 37.61382 / 60);
    fix.altitude = 83.1;
    fix.geoidSeparation = -29.5;
    fix.satellitesUsed = 12;
    fix.hdop = 0.54;
    fix.speed = 0.04 * kKnot;
    fix.errors = {228650, 2.5, 2.4, 126, 0.98, 1.0, 3.1};
    return fix;
}

// GNS and RMC with no GGA: GPS and Galileo have a fix, GLONASS and BeiDou none.
FixValues TriG() {
    FixValues fix;
    fix.timeOfDay = Ms(7, 41, 55.799);
    fix.date = CalendarDate{2015, 2, 25};
    fix.quality = FixQuality::Autonomous;
    fix.latitude = 31 + 14.8770 / 60;
    fix.longitude = 121 + 35.2463 / 60;
    fix.altitude = 156.9;
    fix.geoidSeparation = 8.3;
    fix.satellitesUsed = 5;
    fix.hdop = 1.3;
    fix.speed = 0.30 * kKnot;
    fix.course = 4.94;
    return fix;
}

// GLL alone still places the epoch; VTG alone gives speed and course.
FixValues GllAndVtg() {
    FixValues fix;
    fix.timeOfDay = Ms(22, 37, 45);
    fix.latitude = 38 + 6.62964 / 60;
    fix.longitude = -(122 + 37.61382 / 60);
    fix.speed = 30.324 * kKnot;
    fix.course = 221.16;
    return fix;
}

TEST(Fix, EachEpochHoldsTheNumbersOfItsSentences) {
    const Case cases[] = {
        {"L70: ZDA, RMC, GGA and GST",
         {u"$GPZDA,150134.000,09,03,2022,,*5C\r\n",
          u"$GPRMC,150134.000,A,5104.0858,N,11405.7385,W,0.19,194.17,090322,,,D*7E\r\n",
          u"$GPGGA,150134.000,5104.0858,N,11405.7385,W,2,8,0.94,1102.3,M,-17.5,M,,*58\r\n",
          u"$GPGRS,150134.000,1,-1.90,-7.56,-4.54,-1.82,2.30,7.80,9.71,-1.59,,,,*5F\r\n",
          u"$GPGST,150134.000,004.5,008.1,004.6,128.0,006.1,007.0,00014*7F\r\n"},
         L70()},
        {"NEO-M9N: RMC, GGA, GLL, GST and ZDA",
         {u"$GNRMC,223745.00,A,3806.62964,N,12237.61382,W,0.040,,110720,,,D,V*0E\n",
          u"$GNGGA,223745.00,3806.62964,N,12237.61382,W,2,12,0.54,83.1,M,-29.5,M,,0000*44\n",
          u"$GNGLL,3806.62964,N,12237.61382,W,223745.00,A,D*6C\n",
          u"$GNGST,223745.00,228650,2.5,2.4,126,0.98,1.0,3.1*41\n",
          u"$GNZDA,223745.00,11,07,2020,00,00*7A\n"},
         NeoM9n()},
        {"SiRF-TriG: GNS and RMC",
         {u"$GNGNS,074155.799,3114.8770,N,12135.2463,E,ANNA,05,1.3,156.9,8.3,,0000*52\r\n",
          u"$GNRMC,074155.799,A,3114.8770,N,12135.2463,E,0.30,4.94,250215,,,A*76\r\n"},
         TriG()},
        {"GLL, then VTG",
         {u"$GNGLL,3806.62964,N,12237.61382,W,223745.00,A,D*6C\n",
          u"$GPVTG,221.16,T,,M,30.324,N,56.191,K,A*37\r\n"},
         GllAndVtg()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        IntakeFixture f;
        for (const std::u16string& line : c.lines) {
            f.intake.ParseSentence(line.c_str());
        }
        ExpectSameFix(f.intake.fixValues, c.expected);
    }
}

// The quality digit of a GGA from an RTK receiver and GNS's letters; a sentence without a fix
// gives no position. Lines from the NEO-M9N's epoch with the indicator changed.
TEST(Fix, QualityFromGgaDigitsAndGnsLetters) {
    struct Quality {
        std::u16string line;
        FixQuality quality;
        bool positioned;
    };
    const std::u16string gga = u"$GNGGA,223745.00,3806.62964,N,12237.61382,W,";
    const std::u16string ggaRest = u",12,0.54,83.1,M,-29.5,M,,0000";
    const std::u16string gns = u"$GNGNS,223745.00,3806.62964,N,12237.61382,W,";
    const std::u16string gnsRest = u",12,0.54,83.1,-29.5,,0000";
    const Quality cases[] = {
        {gga + u"0" + ggaRest, FixQuality::NoFix, false},
        {gga + u"1" + ggaRest, FixQuality::Autonomous, true},
        {gga + u"2" + ggaRest, FixQuality::Differential, true},
        {gga + u"4" + ggaRest, FixQuality::RtkFixed, true},
        {gga + u"5" + ggaRest, FixQuality::RtkFloat, true},
        {gga + u"6" + ggaRest, FixQuality::DeadReckoning, true},
        {gns + u"NRN" + gnsRest, FixQuality::RtkFixed, true},
        {gns + u"FFN" + gnsRest, FixQuality::RtkFloat, true},
        {gns + u"E" + gnsRest, FixQuality::DeadReckoning, true},
        {gns + u"NNNN" + gnsRest, FixQuality::NoFix, false},
    };
    for (const Quality& c : cases) {
        IntakeFixture f;
        f.Feed({c.line});
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        EXPECT_EQ(f.intake.fixValues.quality, c.quality);
        EXPECT_EQ(f.intake.fixValues.latitude.has_value(), c.positioned);
        EXPECT_EQ(f.intake.fixValues.satellitesUsed, 12);
    }
}

// A new epoch starts with no numbers: a sentence the receiver stopped sending leaves none. The
// date alone goes on, until midnight.
TEST(Fix, ANewEpochForgetsTheNumbersOfTheLast) {
    IntakeFixture f;
    f.Feed({u"$GPRMC,235959.000,A,5104.0858,N,11405.7385,W,0.19,194.17,090322,,,D",
            u"$GPGGA,235959.000,5104.0858,N,11405.7385,W,2,8,0.94,1102.3,M,-17.5,M,,",
            u"$GPGGA,235959.500,,,,,0,0,,,M,,M,,"});
    const FixValues& fix = f.intake.fixValues;
    EXPECT_EQ(fix.timeOfDay, Ms(23, 59, 59.5));
    EXPECT_FALSE(fix.altitude.has_value());
    EXPECT_FALSE(fix.latitude.has_value());
    EXPECT_EQ(fix.quality, FixQuality::NoFix);
    ASSERT_TRUE(fix.date.has_value());
    EXPECT_EQ(fix.date->day, 9);

    f.Feed({u"$GPGGA,000000.000,,,,,0,0,,,M,,M,,"});
    EXPECT_FALSE(f.intake.fixValues.date.has_value());
}

FieldView View(const char16_t* text) {
    return {text, std::char_traits<char16_t>::length(text)};
}

// The typed readers on the shapes receivers send and the ones they must refuse.
TEST(TypedReaders, ReadTheirShapesAndRefuseTheRest) {
    const struct {
        const char16_t* text;
        std::optional<double> value;
    } decimals[] = {
        {u"39.9", 39.9},
        {u"-19.6", -19.6},
        {u"+2", 2},
        {u"00014", 14},
        {u"1.", 1},
        {u".5", 0.5},
        {u"", {}},
        {u".", {}},
        {u"-", {}},
        {u"1.2.3", {}},
        {u"1e3", {}},
        {u" 1", {}},
        {u"0.000000000000000001", 1e-18},
    };
    for (const auto& c : decimals) {
        double value = -7;
        const bool read = ReadDecimal(View(c.text), value);
        ExpectNear(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)).c_str(),
                   read ? std::optional<double>(value) : std::nullopt, c.value);
    }

    const struct {
        const char16_t* angle;
        int degreeDigits;
        const char16_t* hemisphere;
        std::optional<double> degrees;
    } angles[] = {
        {u"2307.1256", 2, u"N", 23 + 7.1256 / 60},
        {u"12016.4438", 3, u"W", -(120 + 16.4438 / 60)},
        {u"4723.00484", 2, u"S", -(47 + 23.00484 / 60)},
        {u"4723", 2, u"N", 47 + 23.0 / 60},
        {u"4760.0", 2, u"N", {}},
        {u"4723.0", 2, u"X", {}},
        {u"4723.0", 2, u"", {}},
        {u"472", 2, u"N", {}},
        {u"47a3.0", 2, u"N", {}},
        {u"4723,0", 2, u"N", {}},
    };
    for (const auto& c : angles) {
        double degrees = 0;
        const bool read = ReadAngle(View(c.angle), c.degreeDigits, View(c.hemisphere), degrees);
        ExpectNear("angle", read ? std::optional<double>(degrees) : std::nullopt, c.degrees);
    }

    const struct {
        const char16_t* text;
        bool read;
        CalendarDate date;
    } dates[] = {
        {u"260406", true, {2006, 4, 26}}, {u"290224", true, {2024, 2, 29}}, {u"290223", false, {}},
        {u"311306", false, {}},           {u"000406", false, {}},           {u"26046", false, {}},
        {u"2604061", false, {}},
    };
    for (const auto& c : dates) {
        CalendarDate date;
        EXPECT_EQ(ReadDate(View(c.text), date), c.read);
        if (c.read) {
            EXPECT_EQ(date.year, c.date.year);
            EXPECT_EQ(date.month, c.date.month);
            EXPECT_EQ(date.day, c.date.day);
        }
    }
}

} // namespace
