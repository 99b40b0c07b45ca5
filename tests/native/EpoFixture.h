// Hand-made EPO files: sets of 32 records, each starting with the set's GPS hour (3 bytes, LE)
// and filled with bytes that tell the satellite and the set apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// 2026-12-13 00:00:00 GPS time, GPS week 2449 at time of week 0.
constexpr uint32_t kFixtureHour = 411432;
constexpr int64_t kFixtureHourUtc = 1797120000 - 18;

// missing: bit n-1 makes PRN n an empty slot of zeros in every set.
inline std::string EpoFixture(size_t recordBytes, size_t sets, uint32_t missing = 0,
                              uint32_t firstHour = kFixtureHour) {
    std::string file;
    for (size_t set = 0; set < sets; ++set) {
        const uint32_t hour = firstHour + static_cast<uint32_t>(6 * set);
        for (size_t prn = 1; prn <= 32; ++prn) {
            std::string record(recordBytes, '\0');
            if ((missing >> (prn - 1) & 1) == 0) {
                record[0] = static_cast<char>(hour & 0xFF);
                record[1] = static_cast<char>(hour >> 8 & 0xFF);
                record[2] = static_cast<char>(hour >> 16 & 0xFF);
                for (size_t i = 3; i < recordBytes; ++i) {
                    record[i] = static_cast<char>(prn + set * 32 + i);
                }
            }
            file += record;
        }
    }
    return file;
}
