// Scans that read a line eight units a load: the vector masks against the one-unit rules, and
// the same answers wherever in its first block a line starts.
#include "nmea/FieldTable.h"
#include "nmea/KeyScan.h"
#include "nmea/LowestBit.h"
#include "nmea/SatelliteFields.h"
#include "nmea/UnitBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Units a mask must tell apart: the stops, their neighbours, and units beyond ASCII whose low
// byte or signed value could pass for one.
constexpr char16_t kAlphabet[] = {u'\0', u'\r', u'\n',  u',',   u'*',   u'$',   u'#',  u'%',
                                  u'?',  u'@',  u'A',   u'G',   u'R',   u'U',   u'V',  u'W',
                                  u'X',  u'0',  u'9',   u'.',   u'-',   u' ',   0x7F,  0x80,
                                  0x147, 0x12C, 0x7FFF, 0x8000, 0x8047, 0xFF2C, 0xFFFF};

constexpr char16_t kStops[] = {u'$', u'G', u'R', u'B', u'Q', u'W', u'V'};

StopUnits TestStops() {
    StopUnits stops;
    for (const char16_t c : kStops) {
        stops.Add(c);
    }
    return stops;
}

// Two neighbouring stops alone, as the intake's keys begin: the vector rule passes over every unit
// below the lowest stop or above the highest.
StopUnits NeighbourStops() {
    StopUnits stops;
    stops.Add(u'W');
    stops.Add(u'V');
    return stops;
}

TEST(UnitBlocks, VectorMasksAgreeWithTheOneUnitRules) {
    const StopUnits stopSets[] = {TestStops(), NeighbourStops(), StopUnits{}};
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 1);
    for (int round = 0; round < 20000; ++round) {
        alignas(16) char16_t block[kUnitsPerBlock];
        for (char16_t& unit : block) {
            unit = kAlphabet[pick(random)];
        }
        ASSERT_EQ(FieldEndMask(block), MaskByUnits(block, EndsFieldUnit)) << round;
        for (const StopUnits& stops : stopSets) {
            ASSERT_EQ(stops.Mask(block),
                      MaskByUnits(block, [&stops](char16_t c) { return stops.Has(c); }))
                << round;
        }
    }
}

TEST(UnitBlocks, StopUnitsTakeSevenAsciiUnitsFromAtSignUpOrDollar) {
    StopUnits stops;
    for (const char16_t refused :
         {u',', u'0', u'?', char16_t{0x80}, char16_t{0x147}, char16_t{0x8047}}) {
        EXPECT_FALSE(stops.Add(refused)) << int{refused};
    }
    for (const char16_t c : kStops) {
        EXPECT_TRUE(stops.Add(c));
    }
    EXPECT_TRUE(stops.Add(u'G')); // already there
    EXPECT_FALSE(stops.Add(u'Z'));
    EXPECT_TRUE(stops.Has(u'\0'));
    EXPECT_FALSE(stops.Has(u'Z'));
}

TEST(LowestBit, AgreesWithTheMultiplicationRule) {
    for (int i = 0; i < 64; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        EXPECT_EQ(LowestBit(bit), i);
        EXPECT_EQ(lowest_bit::ByMultiplication(bit), i);
        EXPECT_EQ(LowestBit(~uint64_t{0} << i), i);
        EXPECT_EQ(lowest_bit::ByMultiplication(~uint64_t{0} << i), i);
    }
}

std::vector<std::u16string> Views(const GsvTable& fields) {
    std::vector<std::u16string> views;
    for (int k = 0; k < fields.count; ++k) {
        views.emplace_back(fields[k].text, fields[k].length);
    }
    return views;
}

// A line copied to each of the eight places a block can start it, among key stops and field ends
// before it and after its terminator: a scan must neither take those nor miss the first units.
class EveryStart {
public:
    explicit EveryStart(const std::u16string& line) : line(line) {}

    template <typename Check> void ForEach(Check check) {
        for (int offset = 0; offset < kUnitsPerBlock; ++offset) {
            std::vector<char16_t> storage(line.size() + 3 * kUnitsPerBlock);
            for (size_t i = 0; i < storage.size(); ++i) {
                storage[i] = i % 2 == 0 ? u'G' : u',';
            }
            char16_t* aligned = const_cast<char16_t*>(BlockOf(storage.data() + kUnitsPerBlock));
            char16_t* start = aligned + offset;
            std::copy(line.begin(), line.end(), start);
            start[line.size()] = u'\0';
            check(start, offset);
        }
    }

private:
    std::u16string line;
};

constexpr const char16_t* kKeys[] = {u"GGA",     u"RMC",      u"GPGSV", u"WAAS Enable", u"$PMTK705",
                                     u"Version", u"Version2", u"BDGSA", u"QZGSV"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
constexpr KeyScan kTestScan(kKeys, kKeyCount);

uint32_t KeysByFind(const std::u16string& line, size_t limit) {
    const std::u16string seen = line.substr(0, limit);
    uint32_t found = 0;
    for (int i = 0; i < kKeyCount; ++i) {
        if (seen.find(kKeys[i]) != std::u16string::npos) {
            found |= uint32_t{1} << i;
        }
    }
    return found;
}

TEST(KeyScan, FindsWhatASearchFindsWhereverTheLineStarts) {
    const std::u16string lines[] = {
        u"$GPGGA,064951.000,2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,*65\r\n",
        u"$GNRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*55\r\n",
        u"GGA",
        u"G",
        u"",
        u"$PSRF151,WAAS Enable*3F\r\n",
        u"$PMTK705,AXN_3.8_3333,0012,20261212,1.0*68\r\n",
        u"Version2: 1.2 Version",
        u"xxxxxxxGGAxxxxxxRMCyyyyyyQZGSV",
        u"\u0147GA\u8047GA,R\u014DC",
        u"WAAS Enabl",
    };
    for (const std::u16string& line : lines) {
        for (const size_t limit : {size_t{255}, size_t{9}, size_t{3}, size_t{0}}) {
            EveryStart(line).ForEach([&](const char16_t* start, int offset) {
                const KeyScan::Result result = kTestScan.Find(start, limit);
                EXPECT_EQ(result.found, KeysByFind(line, limit))
                    << "offset " << offset << " limit " << limit << " line "
                    << std::string(line.begin(), line.end());
                EXPECT_EQ(result.length, std::min(line.size(), limit));
            });
        }
    }
}

TEST(KeyScan, TakesEveryKeyItCanStopAt) {
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_TRUE(kTestScan.Finds(i)) << i;
    }
    const char16_t* const lowKeys[] = {u"GGA", u"12", u"!x"};
    constexpr int kLowCount = 3;
    const KeyScan lowScan(lowKeys, kLowCount);
    EXPECT_TRUE(lowScan.Finds(0));
    EXPECT_FALSE(lowScan.Finds(1));
    EXPECT_FALSE(lowScan.Finds(2));
}

TEST(FieldSplits, AreTheSameWhereverTheLineStarts) {
    const std::u16string lines[] = {
        u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75\r\n",
        u"$GPGSV,3,3,09,32,,,*4A\r\n",
        u"$GPGSV,1,1,01,05,40,083,45",
        u",,,,,,,,,",
        u"*",
        u"",
    };
    for (const std::u16string& line : lines) {
        GsvTable reference;
        const int satellites = SplitSatelliteFields(line.c_str(), reference);
        const std::vector<std::u16string> expected = Views(reference);
        FieldTable<6, 8> referenceSlots;
        SplitFields(line.c_str(), referenceSlots);
        EveryStart(line).ForEach([&](const char16_t* start, int offset) {
            GsvTable fields;
            EXPECT_EQ(SplitSatelliteFields(start, fields), satellites) << offset;
            EXPECT_EQ(Views(fields), expected) << offset;
            FieldTable<6, 8> slots;
            SplitFields(start, slots);
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(std::u16string(slots[k]), std::u16string(referenceSlots[k])) << offset;
            }
        });
    }
}

} // namespace
