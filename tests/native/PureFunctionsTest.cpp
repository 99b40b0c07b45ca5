// The pure building blocks: field splitting, number reading, the checksum rule, sky positions,
// satellite systems.
#include "nmea/Checksum.h"
#include "nmea/FieldTable.h"
#include "nmea/SatelliteFields.h"
#include "nmea/SatelliteSystems.h"
#include "nmea/SkyPosition.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Every slot is filled with "old" first, so the results show which slots SplitFields wrote and
// which it left alone; five slots of eight units each, so a field keeps at most seven characters.
std::vector<std::u16string> Slots(const char16_t* line) {
    FieldTable<5, 8> table;
    for (auto& slot : table.slots) {
        CopyText(slot, u"old");
    }
    SplitFields(line, table);
    return {table[0], table[1], table[2], table[3], table[4]};
}

// CR LF, LF alone and no ending split the same way. A sixth field and beyond are dropped, an empty
// field right before "*" or the line ending is not written, and an empty line writes only an empty
// slot 0.
TEST(SplitFields, StoresFieldsAsTheRulesSay) {
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> slots;
    };
    const Case cases[] = {
        // The checksum digits after "*" are a field of their own.
        {u"$GPX,a,b*3F\r\n", {u"$GPX", u"a", u"b", u"3F", u"old"}},
        // The empty field between the last comma and "*" is not written.
        {u"$GPX,a,,*3F\r\n", {u"$GPX", u"a", u"", u"old", u"old"}},
        {u"$GPX,,b,\r\n", {u"$GPX", u"", u"b", u"old", u"old"}},
        {u"$GPX,a,b\r\n", {u"$GPX", u"a", u"b", u"old", u"old"}},
        {u"$GPX,a,b", {u"$GPX", u"a", u"b", u"old", u"old"}},
        {u"$GPX,a,b\n", {u"$GPX", u"a", u"b", u"old", u"old"}},
        {u"$GPX,a,b*3F\n", {u"$GPX", u"a", u"b", u"3F", u"old"}},
        {u"$GPX,1,2,3,4,5,6*00\r\n", {u"$GPX", u"1", u"2", u"3", u"4"}},
        {u"$GPX,abcdefghij,b\r\n", {u"$GPX", u"abcdefg", u"b", u"old", u"old"}},
        {u"", {u"", u"old", u"old", u"old", u"old"}},
        {u"\r\n", {u"", u"old", u"old", u"old", u"old"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Slots(c.line), c.slots)
            << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    }
}

// Leading spaces, tabs and a sign are skipped, digits run up to the first other character, and a
// value past the 32-bit range saturates. Failure leaves the value at 1234. k is the index to start
// at: 2 in "064951.000" reads 4951, 4 reads 51, and k at or beyond the end reads nothing.
TEST(ReadNumber, ReadsLikeADecimalScan) {
    struct Case {
        const char16_t* text;
        int k;
        bool read;
        int32_t value;
    };
    const Case cases[] = {
        {u"42", 0, true, 42},
        {u"  -7x", 0, true, -7},
        {u"\t+5", 0, true, 5},
        {u"0.03", 0, true, 0},
        {u"064951.000", 2, true, 4951},
        {u"064951.000", 4, true, 51},
        {u"99999999999", 0, true, INT32_MAX},
        {u"-99999999999", 0, true, INT32_MIN},
        {u"", 0, false, 1234},
        {u"-", 0, false, 1234},
        {u"N", 0, false, 1234},
        {u"12", 2, false, 1234},
        {u"12", 5, false, 1234},
    };
    for (const Case& c : cases) {
        int32_t value = 1234;
        EXPECT_EQ(ReadNumberAt(c.text, c.k, value), c.read) << c.k;
        EXPECT_EQ(value, c.value) << c.k;
        // A field viewed where it stands reads the same as its copy.
        const std::u16string text(c.text);
        // A view can only be built when k does not pass the end of the text, so "12" with k 5 is
        // checked by index alone.
        if (static_cast<size_t>(c.k) <= text.size()) {
            int32_t viewed = 1234;
            const FieldView view{c.text + c.k, text.size() - c.k};
            EXPECT_EQ(ReadNumber(view, viewed), c.read) << std::string(text.begin(), text.end());
            EXPECT_EQ(viewed, c.value) << std::string(text.begin(), text.end());
        }
    }
}

// The view's length ends the digits: 3 of "123456" gives 123. Ten nines (9999999999) exceed
// INT32_MAX and saturate, while a view holding only "-" or nothing fails.
TEST(ReadNumber, AViewEndsTheNumberAtItsLength) {
    // A view, whether a number is read from it, and the number (1234: left as it was).
    const std::tuple<FieldView, bool, int32_t> cases[] = {
        {{u"123456", 3}, true, 123},
        {{u"4x", 2}, true, 4},
        {{u" 7", 2}, true, 7},
        {{u"12", 1}, true, 1},
        {{u"999999999", 9}, true, 999999999},
        {{u"99999999999", 10}, true, INT32_MAX},
        {{u"-12", 1}, false, 1234},
        {{u"5", 0}, false, 1234},
    };
    for (const auto& [view, read, expected] : cases) {
        int32_t value = 1234;
        EXPECT_EQ(ReadNumber(view, value), read) << view.length;
        EXPECT_EQ(value, expected) << view.length;
    }
}

// The units after the first character and before "*" are combined by exclusive-or and compared
// with two hex digits in either case. CR before LF does not matter, and a line with no "*", or
// without the "$" so that its first payload letter is skipped, fails.
TEST(Checksum, FollowsTheLineRule) {
    struct Case {
        const char16_t* line;
        bool passes;
    };
    const Case cases[] = {
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7F\r\n", true},
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7f\r\n", true},
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,46*7F\r\n", false},
        // A line saved with LF alone is as valid as one with CR LF, and so is one a receiver ends
        // with CR CR LF.
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7F\n", true},
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,46*7F\n", false},
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7F\r\r\n", true},
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45\n", false},
        {u"$*00\n", true},
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45\r\n", false},
        // The first character never enters the exclusive-or, whatever it is.
        {u"!GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n", true},
        {u"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n", false},
        {u"$*00\r\n", true},
        {u"*00\r", false},
        {u"", false},
        // ':' counts as digit 10, so 3: is 58, the code of ':'.
        {u"$:*3:\r\n", true},
        // Only the low 8 bits of a sign-extended byte count.
        {u"$\xFFC1*C1\r\n", true},
        {u"$\xFFC1\xFF80\xFF80\xFF80\xFF80\xFF80\xFF80*C1\r\n", true},
        {u"$\xFFC1\xFF80\xFF80\xFF80\xFF80\xFF80*C1\r\n", false},
    };
    // The length is passed separately, and here it covers the whole line up to its terminator.
    for (const Case& c : cases) {
        const size_t len = std::char_traits<char16_t>::length(c.line);
        EXPECT_EQ(ChecksumPasses(c.line, len), c.passes) << std::string(c.line, c.line + len);
    }
}

// Every unit between the "$" and the "*" counts, whatever the line's length: the units are
// taken eight at a time and the few left over apart.
TEST(Checksum, CountsEveryUnitOfLinesOfEveryLength) {
    // Uppercase digits for the checksum written after "*".
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    // Payloads from 0 to 40 units, covering each remainder left after taking units eight at a
    // time, several times over; length 0 gives "$*00" followed by CR LF.
    for (size_t length = 0; length <= 40; ++length) {
        std::u16string line = u"$";
        uint8_t sum = 0;
        for (size_t i = 0; i < length; ++i) {
            // Letters stepping by 7 through the alphabet, so neighbouring units differ and no run
            // cancels out.
            const char16_t c = static_cast<char16_t>(u'A' + (i * 7) % 26);
            line += c;
            sum ^= static_cast<uint8_t>(c);
        }
        line += {u'*', kHex[sum >> 4], kHex[sum & 0xF], u'\r', u'\n'};
        EXPECT_TRUE(ChecksumPasses(line.c_str(), line.size())) << length;
        // Index 0 is the "$", which never counts, so only positions 1 to length are altered.
        for (size_t i = 1; i <= length; ++i) {
            std::u16string changed = line;
            // Flipping bit 0x20 changes a letter's case and the exclusive-or by 0x20, so a unit
            // that is skipped anywhere would let the line pass.
            changed[i] ^= 0x20;
            EXPECT_FALSE(ChecksumPasses(changed.c_str(), changed.size())) << length << " " << i;
        }
    }
}

TEST(SkyPosition, PlacesMarksOnThePlot) {
    struct Case {
        int32_t elevation, azimuth, x, y;
    };
    // The zenith is the centre 77,77 at any azimuth; the horizon lies 63 units out, with north at
    // the top (y 14), east to the right (x 140), south at y 139 and west at x 14.
    const Case cases[] = {
        {40, 83, 111, 72}, {45, 45, 99, 54}, {90, 0, 77, 77},   {90, 217, 77, 77},
        {0, 0, 77, 14},    {0, 90, 140, 77}, {0, 180, 77, 139}, {0, 270, 14, 77},
    };
    for (const Case& c : cases) {
        const SkyPoint p = SkyPosition(c.elevation, c.azimuth);
        EXPECT_EQ(p.x, c.x) << c.elevation << "/" << c.azimuth;
        EXPECT_EQ(p.y, c.y) << c.elevation << "/" << c.azimuth;
    }
}

// Four header fields come first, then each satellite takes four fields. A trailing single field (a
// signal ID), a group cut short by "*", or satellites beyond the fourth are not counted, and a
// satellite whose angle and C/N0 fields are empty still counts.
TEST(SplitSatelliteFields, CountsOnlyWholeSatellitesBeforeTheChecksum) {
    struct Case {
        const char16_t* line;
        int satellites;
    };
    const Case cases[] = {
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7F\r\n", 4},
        {u"$GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00*4D\r\n", 3},
        {u"$GPGSV,1,1,00*79\r\n", 0},
        {u"$GPGSV,1,1,01,05,40,083,45\r\n", 1},
        {u"$GPGSV,1,1,01,05,40,083,45", 1},
        {u"$GPGSV,3,3,09,32,,,*4A\r\n", 1},
        // A NMEA 4.10 signal ID after the last satellite is no satellite.
        {u"$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45,1*63\r\n", 4},
        {u"$GLGSV,1,1,01,65,40,083,46,7*54\r\n", 1},
        // A satellite cut short by the checksum is not counted.
        {u"$GPGSV,1,1,02,05,40,083*5E\r\n", 0},
        {u"$GPGSV,1,1,05,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22*00\r\n", 4},
        {u"", 0},
    };
    for (const Case& c : cases) {
        GsvTable fields;
        EXPECT_EQ(SplitSatelliteFields(c.line, fields), c.satellites)
            << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    }
}

TEST(SplitSatelliteFields, KeepsEveryFieldIncludingTheChecksumCutToASlotsWidth) {
    GsvTable fields;
    // Nine fields in all: the address, three header fields, one satellite's four, and the checksum
    // digits as the last.
    SplitSatelliteFields(u"$GPGSV,3,3,09,32,,,*4A\r\n", fields);
    EXPECT_EQ(fields.count, 9);
    EXPECT_EQ(std::u16string(fields[4]), u"32");
    EXPECT_EQ(std::u16string(fields[7]), u"");
    EXPECT_EQ(std::u16string(fields[8]), u"4A");

    const std::u16string longField(60, u'7');
    const std::u16string line = u"$GPGSV," + longField + u",1*00";
    SplitSatelliteFields(line.c_str(), fields); // the views point into the line
    // A field wider than a slot keeps its first kWidth - 1 units.
    EXPECT_EQ(std::u16string(fields[1]), longField.substr(0, GsvTable::kWidth - 1));
}

// The number ranges of gpsd's NMEA notes, by talker.
TEST(SatelliteSystems, TalkerAndNumberIdentifyOneSatellite) {
    struct Case {
        Talker talker;
        int32_t number;
        bool known;
        GnssSystem system;
        int32_t shown;
    };
    // GP: 1-32 GPS, 33-64 SBAS, 65-96 GLONASS. GN: Galileo 101-136 and 301-336 shown minus 100 or
    // 300, QZSS 193-200 as is, BeiDou 201-263 and 401-463 minus 200 or 400. GL 1-32 is shown plus
    // 64 and QZ 2 plus 192; anything outside a talker's ranges is unknown.
    const Case cases[] = {
        {Talker::Gp, 1, true, GnssSystem::Gps, 1},
        {Talker::Gp, 32, true, GnssSystem::Gps, 32},
        {Talker::Gp, 33, true, GnssSystem::Sbas, 33},
        {Talker::Gp, 64, true, GnssSystem::Sbas, 64},
        {Talker::Gp, 65, true, GnssSystem::Glonass, 65},
        {Talker::Gp, 96, true, GnssSystem::Glonass, 96},
        {Talker::Gp, 97, false, GnssSystem::Gps, 0},
        {Talker::Gn, 102, true, GnssSystem::Galileo, 2},
        {Talker::Gn, 193, true, GnssSystem::Qzss, 193},
        {Talker::Gn, 201, true, GnssSystem::Beidou, 1},
        {Talker::Gn, 308, true, GnssSystem::Galileo, 8},
        {Talker::Gn, 437, true, GnssSystem::Beidou, 37},
        {Talker::Gn, 0, false, GnssSystem::Gps, 0},
        {Talker::Gl, 1, true, GnssSystem::Glonass, 65},
        {Talker::Gl, 88, true, GnssSystem::Glonass, 88},
        {Talker::Ga, 36, true, GnssSystem::Galileo, 36},
        {Talker::Ga, 37, false, GnssSystem::Gps, 0},
        {Talker::Bd, 63, true, GnssSystem::Beidou, 63},
        {Talker::Bd, 219, true, GnssSystem::Beidou, 19},
        {Talker::Qz, 2, true, GnssSystem::Qzss, 194},
        {Talker::Qz, 202, true, GnssSystem::Qzss, 202},
        {Talker::Gi, 14, true, GnssSystem::Navic, 14},
        {Talker::Gi, 15, false, GnssSystem::Gps, 0},
        // The edges of every range: the last number in, the first one out.
        {Talker::Gn, 136, true, GnssSystem::Galileo, 36},
        {Talker::Gn, 137, false, GnssSystem::Gps, 0},
        {Talker::Gn, 200, true, GnssSystem::Qzss, 200},
        {Talker::Gn, 263, true, GnssSystem::Beidou, 63},
        {Talker::Gn, 264, false, GnssSystem::Gps, 0},
        {Talker::Gn, 336, true, GnssSystem::Galileo, 36},
        {Talker::Gn, 337, false, GnssSystem::Gps, 0},
        {Talker::Gn, 463, true, GnssSystem::Beidou, 63},
        {Talker::Gn, 464, false, GnssSystem::Gps, 0},
        {Talker::Bd, 64, false, GnssSystem::Gps, 0},
        {Talker::Gl, 32, true, GnssSystem::Glonass, 96},
        {Talker::Gl, 33, false, GnssSystem::Gps, 0},
        {Talker::Gl, 64, false, GnssSystem::Gps, 0},
        {Talker::Gl, 65, true, GnssSystem::Glonass, 65},
        {Talker::Pq, 63, true, GnssSystem::Beidou, 63},
        {Talker::Pq, 64, false, GnssSystem::Gps, 0},
        {Talker::Pq, 193, true, GnssSystem::Qzss, 193},
    };
    for (const Case& c : cases) {
        // Preset so that a wrongly set id on an unknown number would not be checked by the branch
        // below.
        SatelliteId id{GnssSystem::Gps, 0};
        EXPECT_EQ(IdentifySatellite(c.talker, c.number, id), c.known) << c.number;
        if (c.known) {
            EXPECT_EQ(id.system, c.system) << c.number;
            EXPECT_EQ(id.number, c.shown) << c.number;
            // Every shown number must lie within the range its system claims.
            const NumberRange range = NumbersOf(id.system);
            EXPECT_TRUE(id.number >= range.first && id.number <= range.last) << c.number;
        }
    }
}

TEST(SatelliteSystems, MainBandIsL1ButForNavic) {
    struct Case {
        GnssSystem system;
        int32_t signalId;
        bool main;
    };
    // Main-band signal IDs: GPS 0 to 3, GLONASS 1 and 2, Galileo 6 and 7, BeiDou 1 to 4, QZSS 1 to
    // 4, NavIC 1; kUnnamedSignal is never main band.
    const Case cases[] = {
        {GnssSystem::Gps, 0, true},
        {GnssSystem::Gps, 1, true},
        {GnssSystem::Gps, 6, false},
        {GnssSystem::Gps, 8, false},
        {GnssSystem::Glonass, 1, true},
        {GnssSystem::Glonass, 3, false},
        {GnssSystem::Galileo, 7, true},
        {GnssSystem::Galileo, 1, false},
        {GnssSystem::Galileo, 2, false},
        {GnssSystem::Beidou, 1, true},
        {GnssSystem::Beidou, 5, false},
        {GnssSystem::Beidou, 11, false},
        {GnssSystem::Qzss, 1, true},
        {GnssSystem::Qzss, 8, false},
        {GnssSystem::Navic, 1, true},
        {GnssSystem::Navic, 5, false},
        {GnssSystem::Gps, kUnnamedSignal, false},
        // The last main-band signal of each system and the first one past it.
        {GnssSystem::Galileo, 5, false},
        {GnssSystem::Galileo, 6, true},
        {GnssSystem::Galileo, 8, false},
        {GnssSystem::Glonass, 2, true},
        {GnssSystem::Gps, 3, true},
        {GnssSystem::Gps, 4, false},
        {GnssSystem::Beidou, 4, true},
        {GnssSystem::Qzss, 4, true},
        {GnssSystem::Qzss, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMainBand(c.system, c.signalId), c.main)
            << SystemName(c.system) << " signal " << c.signalId;
    }
}

TEST(SplitSatelliteFields, ReadsTheIdsAfterTheLastWholeSatellite) {
    struct Case {
        const char16_t* line;
        int satellites;
        int32_t signalId;
        int32_t systemId = 0;
    };
    // The signal ID is read as hex, so "B" is 11. An empty field where it would stand gives
    // kUnnamedSignal, and no field gives 0. PQ lines add a system ID after it; other lines leave
    // the system at 0.
    const Case cases[] = {
        {u"$GPGSV,1,1,02,25,58,084,35,28,69,268,29,8*00\r\n", 2, 8},
        {u"$BDGSV,1,1,01,21,41,301,35,B*00\r\n", 1, 11},
        {u"$GBGSV,3,3,10,21,41,301,,22,82,135,,*4F\r\n", 2, kUnnamedSignal},
        {u"$GPGSV,1,1,02,25,58,084,35,28,69,268,29*00\r\n", 2, 0},
        {u"$GPGSV,1,1,00,1*00\r\n", 0, 1},
        // The modems' PQ lines: signal ID, then system ID.
        {u"$PQGSV,4,4,14,23,09,350,,24,04,248,,0,4*6C\r\n", 2, 0, 4},
        {u"$PQGSV,4,1,14,04,,,32,12,46,282,30,19,50,092,31,25,17,302,26,0,4*54\r\n", 4, 0, 4},
    };
    for (const Case& c : cases) {
        GsvTable fields;
        // Both preset to -1, so each expected value shows that the call wrote it.
        GsvIds ids{-1, -1};
        EXPECT_EQ(SplitSatelliteFields(c.line, fields, ids), c.satellites);
        EXPECT_EQ(ids.signal, c.signalId) << std::string(c.line, c.line + 20);
        EXPECT_EQ(ids.system, c.systemId) << std::string(c.line, c.line + 20);
    }
}

} // namespace
