// Time and position aiding sentences in both dialects, typed positions, and a deliberate error.
#include "control/rules/AidingCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// 2026-12-13 21:45:07 UTC.
constexpr int64_t kNow = 1797120000 + 21 * 3600 + 45 * 60 + 7;

TEST(AidingSentences, CarryTheUtcTimeAndPositionInEachDialect) {
    EXPECT_EQ(Narrow(TimeAidSentence(kNow, false)), "$PMTK740,2026,12,13,21,45,07*33");
    EXPECT_EQ(Narrow(TimeAidSentence(kNow, true)), "$PAIR590,2026,12,13,21,45,07*34");
    // A leap day and a year's end.
    EXPECT_EQ(Narrow(TimeAidSentence(951782400, false)), "$PMTK740,2000,02,29,00,00,00*3A");
    EXPECT_EQ(Narrow(TimeAidSentence(1798761599, false)), "$PMTK740,2026,12,31,23,59,59*37");

    const AidPosition berlin{52.52, 13.405, 48.2};
    const auto pmtk = PositionAidSentences(berlin, kNow, false);
    ASSERT_EQ(pmtk.size(), 1u);
    EXPECT_EQ(Narrow(pmtk[0]), "$PMTK741,52.520000,13.405000,48.2,2026,12,13,21,45,07*0D");
    const AidPosition south{-33.8688, -151.2093, -3};
    const auto pair = PositionAidSentences(south, kNow, true);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(Narrow(pair[0]), "$PAIR590,2026,12,13,21,45,07*34");
    EXPECT_EQ(Narrow(pair[1]), "$PAIR600,-33.868800,-151.209300,-3.0,50.0,50.0,0.0,100.0*22");
}

TEST(ReadAidPosition, TakesThreeNumbersAndRefusesTheRest) {
    struct Case {
        const char16_t* typed;
        bool read;
        AidPosition position;
    };
    const Case cases[] = {
        {u"52.52, 13.405, 48.2", true, {52.52, 13.405, 48.2}},
        {u"-33.8688,-151.2093,-3", true, {-33.8688, -151.2093, -3}},
        {u"  47.3 8.5 400 ", true, {47.3, 8.5, 400}},
        {u"52.52, 13.405", false, {}},
        {u"52.52, 13.405, 48.2, 1", false, {}},
        {u"91, 13, 0", false, {}},
        {u"52, 181, 0", false, {}},
        {u"north, east, up", false, {}},
        {u"", false, {}},
    };
    for (const Case& c : cases) {
        AidPosition position;
        EXPECT_EQ(ReadAidPosition(c.typed, position), c.read) << Narrow(c.typed);
        if (c.read) {
            EXPECT_DOUBLE_EQ(position.latitude, c.position.latitude);
            EXPECT_DOUBLE_EQ(position.longitude, c.position.longitude);
            EXPECT_DOUBLE_EQ(position.altitude, c.position.altitude);
            AidPosition again;
            ASSERT_TRUE(ReadAidPosition(AidPositionText(position), again));
            EXPECT_NEAR(again.latitude, position.latitude, 1e-6);
        }
    }
}

TEST(MovedBy, GoesTheTypedDistanceOnTheBearing) {
    const AidPosition start{52.52, 13.405, 48.2};
    // One degree of latitude is about 111.2 km on the mean sphere.
    const AidPosition north = MovedBy(start, 111195, 0);
    EXPECT_NEAR(north.latitude, 53.52, 1e-3);
    EXPECT_NEAR(north.longitude, 13.405, 1e-9);
    const AidPosition east = MovedBy(start, 10000, 90);
    EXPECT_NEAR(east.latitude, 52.52, 1e-3);
    EXPECT_NEAR((east.longitude - 13.405) * std::cos(52.52 * 3.14159265358979 / 180) * 111195,
                10000, 5);
    // Across the date line.
    EXPECT_NEAR(MovedBy({0, 179.99, 0}, 2224, 90).longitude, -179.99, 1e-3);
    EXPECT_EQ(MovedBy(start, 0, 45).altitude, 48.2);
}

} // namespace
