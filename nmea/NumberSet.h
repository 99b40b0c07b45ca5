// A set of satellites, a bit per number of each system's range: a pass over a system's table
// then visits the records in the set rather than the whole range.
#pragma once

#include "nmea/LowestBit.h"
#include "nmea/SatelliteSystems.h"

#include <cstdint>

constexpr bool EveryRangeFitsSixtyFourBits() {
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const NumberRange numbers = NumbersOf(static_cast<GnssSystem>(s));
        if (numbers.last - numbers.first >= 64) {
            return false;
        }
    }
    return true;
}
static_assert(EveryRangeFitsSixtyFourBits(), "a bit per number");

class NumberSet {
public:
    // id: as IdentifySatellite gives it, so inside its system's numbers.
    void Add(SatelliteId id) {
        bits[Index(id.system)] |= uint64_t{1} << (id.number - NumbersOf(id.system).first);
    }
    void Clear(GnssSystem system) { bits[Index(system)] = 0; }
    bool Contains(SatelliteId id) const {
        return (bits[Index(id.system)] >> (id.number - NumbersOf(id.system).first)) & 1;
    }
    int Count(GnssSystem system) const { return PopCount(bits[Index(system)]); }

    // Calls action(number) for each number of the system in the set, lowest first.
    template <typename Action> void ForEach(GnssSystem system, Action action) const {
        const int32_t first = NumbersOf(system).first;
        for (uint64_t left = bits[Index(system)]; left != 0; left &= left - 1) {
            action(first + LowestBit(left));
        }
    }

private:
    static int PopCount(uint64_t left) {
        int count = 0;
        for (; left != 0; left &= left - 1) {
            ++count;
        }
        return count;
    }
    static int Index(GnssSystem system) { return static_cast<int>(system); }

    uint64_t bits[kGnssSystemCount]{};
};
