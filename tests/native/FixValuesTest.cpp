// The numbers that the GPX and CSV writers read back from the fix texts, and the counts of
// satellites per system.
#include "FixValues.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <size_t Size> void Set(char16_t (&field)[Size], const char16_t* text) {
    std::char_traits<char16_t>::copy(field, text, std::char_traits<char16_t>::length(text) + 1);
}

FixTexts ShownFix(const char16_t* status, const char16_t* northSouth, const char16_t* eastWest) {
    FixTexts texts{};
    Set(texts.status, status);
    Set(texts.date, u"2006/04/26");
    Set(texts.time, u"06:49:51");
    Set(texts.latitude, u"23`07.1256'");
    Set(texts.northSouth, northSouth);
    Set(texts.longitude, u"120`16.4438'");
    Set(texts.eastWest, eastWest);
    Set(texts.speed, u"36 Km/hr");
    Set(texts.course, u"165.48");
    return texts;
}

TEST(FixValues, PositionSignsFollowTheHemispheres) {
    const double latitude = 23 + 7.1256 / 60;
    const double longitude = 120 + 16.4438 / 60;
    const struct {
        const char16_t* northSouth;
        const char16_t* eastWest;
        double latitude;
        double longitude;
    } cases[] = {{u"N", u"E", latitude, longitude},
                 {u"S", u"E", -latitude, longitude},
                 {u"N", u"W", latitude, -longitude},
                 {u"S", u"W", -latitude, -longitude}};
    for (const auto& c : cases) {
        const FixValues fix = ReadFixValues(ShownFix(u"3D", c.northSouth, c.eastWest), true, 0);
        ASSERT_TRUE(fix.valid);
        EXPECT_DOUBLE_EQ(fix.latitude, c.latitude);
        EXPECT_DOUBLE_EQ(fix.longitude, c.longitude);
        EXPECT_DOUBLE_EQ(fix.speedMetresPerSecond, 10);
        EXPECT_DOUBLE_EQ(fix.courseDegrees, 165.48);
    }
}

TEST(FixValues, OnlyATwoOrThreeDimensionalFixWithTimeAndPositionIsValid) {
    EXPECT_TRUE(ReadFixValues(ShownFix(u"2D", u"N", u"E"), true, 0).valid);
    EXPECT_FALSE(ReadFixValues(ShownFix(u"No Fix", u"N", u"E"), true, 0).valid);
    FixTexts noPosition = ShownFix(u"3D", u"N", u"E");
    Set(noPosition.latitude, u"");
    EXPECT_FALSE(ReadFixValues(noPosition, true, 0).valid);
    FixTexts noTime = ShownFix(u"3D", u"N", u"E");
    Set(noTime.time, u"");
    EXPECT_FALSE(ReadFixValues(noTime, true, 0).valid);
}

TEST(FixValues, TimeIsUtcOrCarriesTheLocalOffset) {
    const FixTexts texts = ShownFix(u"3D", u"N", u"E");
    EXPECT_EQ(ReadFixValues(texts, true, 0).time, "2006-04-26T06:49:51Z");
    EXPECT_EQ(ReadFixValues(texts, false, 480).time, "2006-04-26T06:49:51+08:00");
    EXPECT_EQ(ReadFixValues(texts, false, -210).time, "2006-04-26T06:49:51-03:30");
    EXPECT_EQ(ReadFixValues(texts, false, 0).time, "2006-04-26T06:49:51+00:00");
}

TEST(CountBySystem, SatelliteNumbersAtTheEdgesOfEachSystem) {
    const struct {
        GnssSystem table;
        int number;
        const char* system; // nullptr: counted nowhere
    } cases[] = {
        {GnssSystem::Gps, 0, nullptr},        {GnssSystem::Gps, 1, "gps"},
        {GnssSystem::Gps, 32, "gps"},         {GnssSystem::Gps, 33, "sbas"},
        {GnssSystem::Gps, 64, "sbas"},        {GnssSystem::Gps, 65, "glonass"},
        {GnssSystem::Gps, 96, "glonass"},     {GnssSystem::Gps, 97, nullptr},
        {GnssSystem::Gps, 255, nullptr},      {GnssSystem::Galileo, 1, "galileo"},
        {GnssSystem::Galileo, 36, "galileo"}, {GnssSystem::Galileo, 37, nullptr},
        {GnssSystem::Beidou, 63, "beidou"},   {GnssSystem::Beidou, 64, nullptr},
        {GnssSystem::Qzss, 193, "qzss"},      {GnssSystem::Qzss, 202, "qzss"},
        {GnssSystem::Qzss, 1, nullptr},       {GnssSystem::Navic, 14, "navic"},
        {GnssSystem::Navic, 15, nullptr},
    };
    for (const auto& c : cases) {
        SkyData sky{};
        ClearSkyData(sky);
        TableOf(sky, c.table)[c.number].inView = 1;
        TableOf(sky, c.table)[c.number].used = 1;
        for (const SystemCount& count : CountBySystem(sky)) {
            const int expected = c.system != nullptr && std::strcmp(count.name, c.system) == 0;
            EXPECT_EQ(count.inView, expected) << c.number << " " << count.name;
            EXPECT_EQ(count.used, expected) << c.number << " " << count.name;
        }
    }
}

TEST(CountBySystem, UsedCountsApartFromInView) {
    SkyData sky{};
    ClearSkyData(sky);
    sky.beidouSatellites[5].inView = 1;
    sky.beidouSatellites[7].inView = 1;
    sky.beidouSatellites[7].used = 1;
    for (const SystemCount& count : CountBySystem(sky)) {
        const bool beidou = std::strcmp(count.name, "beidou") == 0;
        EXPECT_EQ(count.inView, beidou ? 2 : 0) << count.name;
        EXPECT_EQ(count.used, beidou ? 1 : 0) << count.name;
    }
}

} // namespace
