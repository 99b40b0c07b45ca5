// Rounding to the nearest whole number, halves away from zero, for the JSON writer's numbers.
#pragma once

#include <cmath>

// What std::llround gives, without its call: the part cut off by truncation is exact in a double,
// so comparing it with one half rounds the same way. Values out of a long long's reach are left
// to the library.
inline long long RoundHalfAway(double value) {
    constexpr double kExactReach = 4611686018427387904.0; // 2^62
    if (!(std::fabs(value) < kExactReach)) {
        return std::llround(value);
    }
    long long whole = static_cast<long long>(value);
    const double cut = value - static_cast<double>(whole);
    if (cut >= 0.5) {
        ++whole;
    } else if (cut <= -0.5) {
        --whole;
    }
    return whole;
}
