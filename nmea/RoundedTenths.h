// The one rounding of a time to first fix to tenths of a second, for the title and the campaign
// alike: 4049 ms gives 40, 4050 ms 41.
#pragma once

#include <cstdint>

constexpr uint32_t RoundedTenths(uint32_t ms) {
    return (ms + 50) / 100;
}
