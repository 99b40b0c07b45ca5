// The session analysis's arithmetic: local east-north-up offsets on WGS-84 against baselines
// worked out from the ellipsoid's radii of curvature, the accuracy figures on hand-computed
// errors, and the reference the user types.
#include "analysis/Geodesy.h"
#include "analysis/PositionFigures.h"
#include "analysis/Reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Geodesy, EcefOfPointsOnTheAxes) {
    struct Case {
        Geodetic point;
        Ecef expected;
    } const cases[] = {
        {{0, 0, 0}, {6378137, 0, 0}},
        {{90, 0, 0}, {0, 0, 6356752.314245}}, // the semi-minor axis
        {{0, 90, 1000}, {0, 6379137, 0}},
        {{-90, 0, 0}, {0, 0, -6356752.314245}},
    };
    for (const Case& c : cases) {
        const Ecef ecef = ToEcef(c.point);
        EXPECT_NEAR(ecef.x, c.expected.x, 1e-6) << c.point.latitude << "," << c.point.longitude;
        EXPECT_NEAR(ecef.y, c.expected.y, 1e-6) << c.point.latitude << "," << c.point.longitude;
        EXPECT_NEAR(ecef.z, c.expected.z, 1e-6) << c.point.latitude << "," << c.point.longitude;
    }
}

// Short baselines: 0.0001 degree is the meridian radius (north) or the prime vertical radius
// times cos(latitude) (east) times 0.0001 degree in radians.
TEST(Geodesy, EnuAgainstKnownBaselines) {
    struct Case {
        Geodetic point;
        Geodetic reference;
        Enu expected;
        double tolerance;
    } const cases[] = {
        {{0.0001, 0, 0}, {0, 0, 0}, {0, 11.057428, 0}, 1e-5},
        {{0, 0.0001, 0}, {0, 0, 0}, {11.131949, 0, 0}, 1e-5},
        {{45.0001, 7, 0}, {45, 7, 0}, {0, 11.113178, 0}, 1e-5},
        {{45, 7.0001, 0}, {45, 7, 0}, {7.884684, 0, 0}, 1e-5},
        {{-33.9, 151.1999, 0}, {-33.9, 151.2, 0}, {-9.249290, 0, 0}, 1e-5},
        {{51.5, -0.12, 132.5}, {51.5, -0.12, 100}, {0, 0, 32.5}, 1e-6},
        // A quarter of the equator away: straight through the earth, below the horizon.
        {{0, 90, 0}, {0, 0, 0}, {6378137, 0, -6378137}, 1e-6},
    };
    for (const Case& c : cases) {
        const Enu enu = ToEnu(c.point, c.reference);
        const std::string where =
            std::to_string(c.point.latitude) + "," + std::to_string(c.point.longitude) + " from " +
            std::to_string(c.reference.latitude) + "," + std::to_string(c.reference.longitude);
        EXPECT_NEAR(enu.east, c.expected.east, c.tolerance) << where;
        EXPECT_NEAR(enu.north, c.expected.north, c.tolerance) << where;
        EXPECT_NEAR(enu.up, c.expected.up, c.tolerance + 1e-4) << where;
    }
}

TEST(Percentile, LinearBetweenRanks) {
    const std::vector<double> five = {1, 2, 3, 5, 10};
    const std::vector<double> four = {1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(Percentile(five, 0.5), 3);
    EXPECT_DOUBLE_EQ(Percentile(five, 0.95), 9); // rank 3.8: 5 + 0.8 * (10 - 5)
    EXPECT_DOUBLE_EQ(Percentile(four, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Percentile(five, 1), 10);
    EXPECT_DOUBLE_EQ(Percentile({7}, 0.95), 7);
    EXPECT_DOUBLE_EQ(Percentile({}, 0.5), 0);
}

TEST(ErrorFigures, HandComputedCases) {
    struct Case {
        const char* name;
        std::vector<Enu> errors;
        ErrorFigures expected;
    } const cases[] = {
        // Distances 5, 1, 2, 3, 10; squares sum to 139; east 3,0,-2,0,6 and north 4,1,0,-3,8
        // have variances 9.8 - 1.4^2 and 18 - 2^2; up +-1 about 0, the fifth without altitude.
        {"five fixes",
         {{3, 4, 1}, {0, 1, -1}, {-2, 0, 1}, {0, -3, -1}, {6, 8, kNan}},
         {3, 9, 2 * std::sqrt(139.0 / 5), 2.8, std::sqrt(14.0), 1}},
        {"one fix on the reference", {{0, 0, 0}}, {0, 0, 0, 0, 0, 0}},
        {"no altitude", {{1, 0, kNan}, {-1, 0, kNan}}, {1, 1, 2, 1, 0, std::nullopt}},
        {"no fix", {}, {0, 0, 0, 0, 0, std::nullopt}},
    };
    for (const Case& c : cases) {
        const ErrorFigures figures = SummariseErrors(c.errors);
        EXPECT_NEAR(figures.cep50, c.expected.cep50, 1e-12) << c.name;
        EXPECT_NEAR(figures.cep95, c.expected.cep95, 1e-12) << c.name;
        EXPECT_NEAR(figures.drms2, c.expected.drms2, 1e-12) << c.name;
        EXPECT_NEAR(figures.sigmaEast, c.expected.sigmaEast, 1e-12) << c.name;
        EXPECT_NEAR(figures.sigmaNorth, c.expected.sigmaNorth, 1e-12) << c.name;
        ASSERT_EQ(figures.sigmaUp.has_value(), c.expected.sigmaUp.has_value()) << c.name;
        if (c.expected.sigmaUp) {
            EXPECT_NEAR(*figures.sigmaUp, *c.expected.sigmaUp, 1e-12) << c.name;
        }
    }
}

HistoryEpoch Record(bool fix, double latitude, double longitude, float altitude) {
    HistoryEpoch epoch{};
    epoch.latitude = latitude;
    epoch.longitude = longitude;
    epoch.altitude = altitude;
    epoch.fix = fix;
    return epoch;
}

TEST(PositionFigures, MeanReferenceSkipsEpochsWithoutFix) {
    const std::vector<HistoryEpoch> epochs = {
        Record(true, 10, 20, 100),
        Record(false, 0, 0, kNan),
        Record(true, 10.0001, 20, 102),
        Record(true, 9.9999, 20, 98),
    };
    const PositionFigures position = ComputePositionFigures(epochs, Reference{});
    EXPECT_EQ(position.fixes, 3);
    EXPECT_EQ(position.fixEpochs, (std::vector<size_t>{0, 2, 3}));
    EXPECT_NEAR(position.mean.latitude, 10, 1e-12);
    EXPECT_NEAR(position.mean.longitude, 20, 1e-12);
    EXPECT_NEAR(position.mean.height, 100, 1e-6);
    ASSERT_EQ(position.errors.size(), 3u);
    // 0.0001 degree of latitude at 10 degrees north is 11.0608 m.
    EXPECT_NEAR(position.errors[1].north, 11.0608, 1e-3);
    EXPECT_NEAR(position.errors[1].up, 2, 1e-3);
    EXPECT_NEAR(position.figures.cep50, 11.0608, 1e-3);
    ASSERT_TRUE(position.figures.sigmaUp);
    EXPECT_NEAR(*position.figures.sigmaUp, std::sqrt(8.0 / 3), 1e-3);
}

TEST(PositionFigures, TypedReferenceWithoutAltitudeTakesTheMeanAltitude) {
    const std::vector<HistoryEpoch> epochs = {Record(true, 10, 20, 90), Record(true, 10, 20, 110)};
    Reference typed;
    typed.mean = false;
    typed.latitude = 10.0001;
    typed.longitude = 20;
    const PositionFigures position = ComputePositionFigures(epochs, typed);
    EXPECT_NEAR(position.reference.height, 100, 1e-9);
    EXPECT_NEAR(position.figures.cep50, 11.0608, 1e-3);
    EXPECT_NEAR(position.errors[0].up, -10, 1e-3);
    typed.altitude = 50;
    EXPECT_NEAR(ComputePositionFigures(epochs, typed).errors[0].up, 40, 1e-3);
}

TEST(PositionFigures, MeanLongitudeAcrossTheDateLine) {
    const std::vector<HistoryEpoch> epochs = {Record(true, 0, 179.9999, kNan),
                                              Record(true, 0, -179.9999, kNan)};
    const PositionFigures position = ComputePositionFigures(epochs, Reference{});
    EXPECT_NEAR(std::fabs(position.mean.longitude), 180, 1e-9);
    EXPECT_FALSE(position.hasAltitude);
    EXPECT_NEAR(position.figures.cep50, 11.131949, 1e-4);
    EXPECT_FALSE(position.figures.sigmaUp);
}

TEST(PositionFigures, NoFixGivesEmptyFigures) {
    const PositionFigures position = ComputePositionFigures({Record(false, 1, 2, 3)}, Reference{});
    EXPECT_EQ(position.fixes, 0);
    EXPECT_TRUE(position.errors.empty());
}

TEST(ParseReference, AcceptedAndRefusedTexts) {
    struct Case {
        const char* text;
        bool mean;
        double latitude;
        double longitude;
        std::optional<double> altitude;
        const char* error; // nullptr: accepted
    } const cases[] = {
        {"Mean", true, 0, 0, std::nullopt, nullptr},
        {"  mean ", true, 0, 0, std::nullopt, nullptr},
        {"51.5, -0.12", false, 51.5, -0.12, std::nullopt, nullptr},
        {"-33.85,151.2,45.5", false, -33.85, 151.2, 45.5, nullptr},
        {" 90 , -180 , -12 ", false, 90, -180, -12, nullptr},
        {"", false, 0, 0, std::nullopt, "type Mean, or lat, lon"},
        {"Median", false, 0, 0, std::nullopt, "type Mean, or lat, lon"},
        {"1, 2, 3, 4", false, 0, 0, std::nullopt, "type Mean, or lat, lon"},
        {"91, 0", false, 0, 0, std::nullopt, "latitude must lie between -90 and 90"},
        {"0, -180.5", false, 0, 0, std::nullopt, "longitude must lie between -180 and 180"},
        {"x, 0", false, 0, 0, std::nullopt, "the latitude is not a number"},
        {"0, 1.5e", false, 0, 0, std::nullopt, "the longitude is not a number"},
        {"0, 0, nan", false, 0, 0, std::nullopt, "the altitude is not a number"},
        {"0, 0, ", false, 0, 0, std::nullopt, "the altitude is not a number"},
        {"0 0", false, 0, 0, std::nullopt, "type Mean, or lat, lon"},
    };
    for (const Case& c : cases) {
        const ReferenceInput input = ParseReference(c.text);
        if (c.error != nullptr) {
            EXPECT_FALSE(input.reference) << c.text;
            EXPECT_NE(input.error.find(c.error), std::string::npos)
                << c.text << ": " << input.error;
            continue;
        }
        ASSERT_TRUE(input.reference) << c.text << ": " << input.error;
        EXPECT_EQ(input.reference->mean, c.mean) << c.text;
        EXPECT_DOUBLE_EQ(input.reference->latitude, c.latitude) << c.text;
        EXPECT_DOUBLE_EQ(input.reference->longitude, c.longitude) << c.text;
        EXPECT_EQ(input.reference->altitude, c.altitude) << c.text;
    }
}

} // namespace
