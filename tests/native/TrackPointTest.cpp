// Track points from the fix numbers, and the counts of satellites per system.
#include "TrackPoint.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

FixValues Fix(double latitude, double longitude) {
    FixValues fix;
    fix.timeOfDay = ((6 * 60 + 49) * 60 + 51) * 1000 + 500;
    fix.date = CalendarDate{2006, 4, 26};
    fix.latitude = latitude;
    fix.longitude = longitude;
    fix.speed = 10;
    return fix;
}

TEST(TrackPoint, NeedsADateATimeAndAPosition) {
    EXPECT_TRUE(ReadTrackPoint(Fix(23.1, -120.2), true, 0).valid);
    FixValues noDate = Fix(23.1, -120.2);
    noDate.date.reset();
    EXPECT_FALSE(ReadTrackPoint(noDate, true, 0).valid);
    FixValues noTime = Fix(23.1, -120.2);
    noTime.timeOfDay.reset();
    EXPECT_FALSE(ReadTrackPoint(noTime, true, 0).valid);
    FixValues noPosition = Fix(23.1, -120.2);
    noPosition.longitude.reset();
    EXPECT_FALSE(ReadTrackPoint(noPosition, true, 0).valid);

    const TrackPoint point = ReadTrackPoint(Fix(23.1, -120.2), true, 0);
    EXPECT_DOUBLE_EQ(point.latitude, 23.1);
    EXPECT_DOUBLE_EQ(point.longitude, -120.2);
    EXPECT_TRUE(point.hasSpeed);
    EXPECT_DOUBLE_EQ(point.speedMetresPerSecond, 10);
    EXPECT_FALSE(point.hasCourse);
}

// The local time moves the clock, across midnight and the date with it.
TEST(TrackPoint, TimeIsUtcOrCarriesTheLocalOffset) {
    struct Case {
        bool utc;
        int offsetMinutes;
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {true, 480, "2006-04-26T06:49:51Z", "2006/04/26"},
        {false, 480, "2006-04-26T14:49:51+08:00", "2006/04/26"},
        {false, -210, "2006-04-26T03:19:51-03:30", "2006/04/26"},
        {false, -420, "2006-04-25T23:49:51-07:00", "2006/04/25"},
        {false, 0, "2006-04-26T06:49:51+00:00", "2006/04/26"},
    };
    for (const Case& c : cases) {
        const TrackPoint point = ReadTrackPoint(Fix(1, 1), c.utc, c.offsetMinutes);
        EXPECT_EQ(point.time, c.time);
        EXPECT_EQ(point.date, c.date);
    }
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
