// The JSON writer's rounding against the library's, at the values where a cheaper rule slips.
#include "RoundHalfAway.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(RoundHalfAway, AgreesWithTheLibraryAtHalvesAndTheirNeighbours) {
    const double cases[] = {
        0.0,
        -0.0,
        0.5,
        -0.5,
        1.5,
        -2.5,
        0.49999999999999994, // adding one half to it would give 1
        -0.49999999999999994,
        std::nextafter(0.5, 1.0),
        std::nextafter(-0.5, -1.0),
        2345678901.5,          // a longitude in hundred-millionths of a degree
        -12027406333.499999,   // just below a half, negative
        4503599627370495.5,    // the last half a double holds: 2^52 - 0.5
        9007199254740993.0,    // past 2^53 every double is whole
        -4611686018427387904.0 // at the edge of the quick path
    };
    for (const double value : cases) {
        EXPECT_EQ(RoundHalfAway(value), std::llround(value)) << std::fixed << value;
    }
}
