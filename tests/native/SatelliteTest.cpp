// Satellite sentences: used and in-view flags, positions, epochs and the BeiDou table.
#include "RecordingHost.h"
#include "nmea/SkyPosition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> Flagged(const SatelliteTable& table, uint8_t SatelliteRecord::*flag) {
    std::vector<int> numbers;
    for (int n = 0; n < kSatelliteNumbers; ++n) {
        if (table[n].*flag != 0) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

std::vector<int> InView(const SatelliteTable& table) {
    return Flagged(table, &SatelliteRecord::inView);
}

std::vector<int> Used(const SatelliteTable& table) {
    return Flagged(table, &SatelliteRecord::used);
}

std::u16string Text(const char16_t* text) {
    return text;
}

// A GGA one second after the one before: each starts an epoch.
std::u16string Gga() {
    static int seconds = 0;
    ++seconds;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.000", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return u"$GPGGA," + std::u16string(time, time + std::strlen(time)) +
           u",2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,";
}

TEST(Gsa, MarksUsedSatellitesAndDop) {
    struct Case {
        std::u16string line;
        std::vector<int> used;
    };
    const Case cases[] = {
        {u"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", {4, 5, 9, 12, 24}},
        // All twelve satellite fields, the first and the last included.
        {u"$GPGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,31,2.5,1.3,2.1",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 31}},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        f.Feed({c.line});
        EXPECT_EQ(Used(f.sky.satellites), c.used);
        EXPECT_EQ(Text(f.sky.fixTexts.status), u"3D");
        EXPECT_EQ(Text(f.sky.fixTexts.pdop), u"2.5");
        EXPECT_EQ(Text(f.sky.fixTexts.hdop), u"1.3");
    }
}

TEST(Gsa, FixTypesAndEmptyDop) {
    struct Case {
        std::u16string line;
        std::u16string status;
    };
    const Case cases[] = {
        {u"$GPGSA,A,1,,,,,,,,,,,,,,,", u"No Fix"},
        {u"$GNGSA,A,2,,,,,,,,,,,,,,,", u"2D"},
        {u"$GLGSA,A,,,,,,,,,,,,,,,,", u"No Fix"},
        {u"$GPGSA,A,x,,,,,,,,,,,,,,,", u"No Fix"},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        f.Feed({u"$GPGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1", c.line});
        EXPECT_EQ(Text(f.sky.fixTexts.status), c.status);
        EXPECT_EQ(Text(f.sky.fixTexts.pdop), u"");
        EXPECT_EQ(Text(f.sky.fixTexts.hdop), u"");
    }
}

// A place a line does not reach keeps what the same talker's last line put there.
TEST(Gsa, ALineCutShortKeepsWhatTheTalkersLastLineLeftInTheRest) {
    struct Case {
        std::u16string line;
        std::vector<int> used;
        std::u16string status, pdop, hdop;
    };
    const Case cases[] = {
        // Only a line whose checksum passes is decoded; its digits are a field of their own,
        // here hdop's: "34".
        {Sentence(u"$GPGSA,A,2,07,08,,,,,,,,,,,1.9"), {7, 8}, u"2D", u"1.9", u"34"},
        {u"$GPGSA,A,3,07*00\r\n", {4, 5, 9, 12, 24}, u"3D", u"2.5", u"1.3"},
        {u"$GPGSA,A,2,07,08\r\n", {4, 5, 9, 12, 24}, u"3D", u"2.5", u"1.3"},
        // An empty field before the "*" is kept as empty; "1E" reads 1 in the place of 09.
        {Sentence(u"$GPGSA,A,3,07,,05"), {1, 5, 7, 12, 24}, u"3D", u"2.5", u"1.3"},
        // GLONASS's talker has places of its own; GPS's used flags stay for this epoch. "03"
        // names GLONASS 67.
        {Sentence(u"$GLGSA,A,3,65"), {4, 5, 9, 12, 24, 65, 67}, u"3D", u"", u""},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        f.Feed({Gga(), u"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", Gga(), c.line});
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        EXPECT_EQ(Used(f.sky.satellites), c.used);
        EXPECT_EQ(Text(f.sky.fixTexts.status), c.status);
        EXPECT_EQ(Text(f.sky.fixTexts.pdop), c.pdop);
        EXPECT_EQ(Text(f.sky.fixTexts.hdop), c.hdop);
    }
}

TEST(Gsa, NumbersNoSystemUsesAreIgnored) {
    IntakeFixture f;
    f.Feed({u"$GPGSA,A,3,xx,256,-1,255,0,97,,,,,,,2.5,1.3,2.1"});
    EXPECT_EQ(Used(f.sky.satellites), std::vector<int>{});
}

// Each GNGSA of an NMEA 4.10 receiver names its system last. These four are one epoch of a
// NEO-M9N; GPS 5, 15 and 27 are in view but not used, and only the system ID says so.
TEST(Gsa, SystemIdDecidesTheSystem) {
    IntakeFixture f;
    f.Feed({Gga(), u"$GNGSA,A,3,29,20,18,16,51,13,44,26,,,,,0.99,0.54,0.83,1",
            u"$GNGSA,A,3,82,73,74,67,81,83,68,,,,,,0.99,0.54,0.83,2",
            u"$GNGSA,A,3,03,05,30,27,15,,,,,,,,0.99,0.54,0.83,3",
            u"$GNGSA,A,3,32,28,30,33,27,,,,,,,,0.99,0.54,0.83,4"});
    EXPECT_EQ(Used(f.sky.satellites),
              (std::vector<int>{13, 16, 18, 20, 26, 29, 44, 51, 67, 68, 73, 74, 81, 82, 83}));
    EXPECT_EQ(Used(f.sky.galileoSatellites), (std::vector<int>{3, 5, 15, 27, 30}));
    EXPECT_EQ(Used(f.sky.beidouSatellites), (std::vector<int>{27, 28, 30, 32, 33}));
}

TEST(Gsa, WithoutSystemIdTalkerAndRangeDecide) {
    IntakeFixture f;
    // SiRF's 18th field is a decimal number, not a system ID.
    f.Feed({Gga(), u"$GNGSA,A,3,02,65,201,193,302,405,,,,,,,1.6,1.3,0.9,1.5",
            u"$GLGSA,A,3,07,,,,,,,,,,,,1.6,1.3,0.9", u"$GAGSA,A,3,101,,,,,,,,,,,,1.6,1.3,0.9",
            u"$QZGSA,A,3,02,,,,,,,,,,,,1.6,1.3,0.9"});
    EXPECT_EQ(Used(f.sky.satellites), (std::vector<int>{2, 65, 71}));
    EXPECT_EQ(Used(f.sky.beidouSatellites), (std::vector<int>{1, 5}));
    EXPECT_EQ(Used(f.sky.galileoSatellites), (std::vector<int>{1, 2}));
    EXPECT_EQ(Used(f.sky.qzssSatellites), (std::vector<int>{193, 194}));
}

TEST(Gsa, EachSystemsFlagsClearOnceAnEpoch) {
    IntakeFixture f;
    f.Feed({Gga(), u"$GNGSA,A,3,01,02,,,,,,,,,,,1,1,1,1", u"$GNGSA,A,3,05,,,,,,,,,,,,1,1,1,3"});
    f.Feed({Gga(), u"$GNGSA,A,3,07,,,,,,,,,,,,1,1,1,3", u"$GNGSA,A,3,02,,,,,,,,,,,,1,1,1,1",
            u"$GNGSA,A,3,08,,,,,,,,,,,,1,1,1,3"});
    EXPECT_EQ(Used(f.sky.satellites), (std::vector<int>{2}));
    EXPECT_EQ(Used(f.sky.galileoSatellites), (std::vector<int>{7, 8}));
}

TEST(Gsv, PlacesSatellitesInView) {
    IntakeFixture f;
    f.Feed({u"$GPGSV,1,1,04,01,40,083,46,02,45,045,,03,90,217,30,04,0,180,12"});
    const SatelliteTable& t = f.sky.satellites;
    EXPECT_EQ(InView(t), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t[1].snr, 46);
    EXPECT_EQ(t[1].x, 111);
    EXPECT_EQ(t[1].y, 72);
    EXPECT_EQ(t[2].snr, 0);
    EXPECT_EQ(t[2].x, 99);
    EXPECT_EQ(t[2].y, 54);
    EXPECT_EQ(t[3].x, 77);
    EXPECT_EQ(t[3].y, 77);
    EXPECT_EQ(t[4].x, 77);
    EXPECT_EQ(t[4].y, 139);
}

TEST(Gsv, SkipsSatelliteNumbersWithoutARecord) {
    IntakeFixture f;
    const SatelliteTable before = f.sky.satellites;
    f.Feed({u"$GPGSV,2,2,08,00,40,083,46,,45,045,30,301,10,10,10,-5,10,10,10"});
    for (int n = 0; n < kSatelliteNumbers; ++n) {
        EXPECT_EQ(f.sky.satellites[n].inView, before[n].inView) << n;
        EXPECT_EQ(f.sky.satellites[n].snr, before[n].snr) << n;
    }
}

TEST(Gsv, UnknownPositionKeepsTheMarkWhereItWas) {
    IntakeFixture f;
    f.Feed({u"$GPGSV,1,1,01,07,40,083,46", u"$GPGSV,1,1,01,07,,,38"});
    const SatelliteRecord& r = f.sky.satellites[7];
    EXPECT_EQ(r.inView, 1);
    EXPECT_EQ(r.snr, 38);
    EXPECT_EQ(r.x, 111);
    EXPECT_EQ(r.y, 72);
}

TEST(Gsv, TheMarkFollowsItsSatelliteFromEpochToEpoch) {
    IntakeFixture f;
    // The first place may be the zero a fresh record holds; a mark that stays is kept.
    const int32_t places[][2] = {{0, 0}, {40, 83}, {40, 83}, {41, 83}, {41, 90}, {0, 0}};
    for (const auto& place : places) {
        const std::string line =
            "$GPGSV,1,1,01,07," + std::to_string(place[0]) + "," + std::to_string(place[1]) + ",38";
        f.Feed({Gga(), std::u16string(line.begin(), line.end())});
        const SkyPoint expected = SkyPosition(place[0], place[1]);
        EXPECT_EQ(f.sky.satellites[7].x, expected.x) << place[0] << "," << place[1];
        EXPECT_EQ(f.sky.satellites[7].y, expected.y) << place[0] << "," << place[1];
    }
}

TEST(Gsv, SignalIdIsNoPhantomSatellite) {
    IntakeFixture f;
    // Before the mend the signal ID 7, the checksum digits and the stale azimuth and SNR of
    // the line before made satellite 7.
    f.Feed({u"$GPGSV,1,1,03,21,12,300,20,22,10,10,10,23,30,40,50,1", Gga(),
            u"$GPGSV,1,1,02,05,40,083,46,12,45,045,30,1"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{5, 12}));
}

TEST(Epoch, MessagesOfOneSetAddUpAndTheNextEpochStartsAfresh) {
    IntakeFixture f;
    f.Feed({Gga(), u"$GPGSV,1,1,02,30,10,100,20,31,20,200,25"});
    f.Feed({Gga(), u"$GPGSV,3,1,09,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45",
            u"$GPGSV,3,2,09,05,40,083,46,06,17,308,41,07,07,344,39,08,22,228,45",
            u"$GPGSV,3,3,09,09,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.sky.satellites[30].snr, 0);
}

TEST(Epoch, ASecondSetOfTheSameSignalStartsTheNextList) {
    IntakeFixture f;
    f.Feed({Gga(), u"$GPGSV,1,1,01,01,40,083,46", u"$GLGSV,1,1,01,65,40,083,46",
            u"$GPGSV,1,1,01,02,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{2, 65}));
}

// A set's first message used to clear the list that the pane shows, so a repaint between the
// first and the last message showed half an epoch.
TEST(Epoch, TheShownListChangesOnlyWhenASetIsComplete) {
    IntakeFixture f;
    f.Feed({u"$GPGSV,1,1,02,01,40,083,46,02,40,083,46", u"$GPGSV,2,1,05,03,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{1, 2}));
    f.Feed({u"$GPGSV,2,2,05,04,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{3, 4}));
}

// A log that starts mid-set, or a lost first message: the rest is no whole list.
TEST(Epoch, ASetWithoutItsFirstMessageLeavesTheListAsItWas) {
    IntakeFixture f;
    f.Feed({Gga(), u"$GPGSV,1,1,02,01,40,083,46,02,40,083,46"});
    f.Feed({Gga(), u"$GPGSV,2,2,05,04,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{1, 2}));
}

// A line cut after its message count has no checksum and is not decoded: the set it would
// have started never starts, and the message after it leaves the list as it was.
TEST(Epoch, ALineCutShortStartsNoSet) {
    IntakeFixture f;
    f.Feed({Gga(), u"$GPGSV,1,1,02,01,40,083,46,02,40,083,46"});
    f.Feed({Gga(), u"$GPGSV,2\r\n", u"$GPGSV,2,2,05,04,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{1, 2}));
}

TEST(Epoch, EachTableIsClearedOnItsOwnFirstLine) {
    IntakeFixture f;
    f.Feed({Gga(), u"$BDGSV,1,1,01,14,40,083,46", u"$BDGSA,A,3,14,,,,,,,,,,,,2.5,1.3,2.1"});
    // GP lines first used to leave the BeiDou table uncleared for good.
    f.Feed({Gga(), u"$GPGSV,1,1,01,01,40,083,46", u"$GPGSA,A,3,01,,,,,,,,,,,,2.5,1.3,2.1",
            u"$BDGSV,1,1,01,08,40,083,46", u"$BDGSA,A,3,08,,,,,,,,,,,,2.5,1.3,2.1"});
    EXPECT_EQ(InView(f.sky.beidouSatellites), (std::vector<int>{8}));
    EXPECT_EQ(Used(f.sky.beidouSatellites), (std::vector<int>{8}));
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{1}));
    EXPECT_EQ(Used(f.sky.satellites), (std::vector<int>{1}));
}

TEST(Epoch, WithoutGgaEachCompleteSetStillReplacesTheList) {
    IntakeFixture f;
    f.Feed({u"$GPGSV,1,1,01,01,40,083,46", u"$GPGSV,1,1,01,02,40,083,46"});
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{2}));
}

// An LC29H-style epoch: L1 C/A and L5-Q sets of GPS, E1 and E5a of Galileo.
TEST(Bands, ASatelliteOnTwoSignalsIsOneSatelliteWithTwoRatios) {
    IntakeFixture f;
    for (int epoch = 0; epoch < 2; ++epoch) {
        f.Feed({Gga(), u"$GPGSV,1,1,02,25,58,084,35,28,69,268,29,1",
                u"$GPGSV,1,1,01,25,58,084,24,8", u"$GAGSV,1,1,01,07,40,083,41,7",
                u"$GAGSV,1,1,02,07,40,083,38,12,45,045,33,1"});
    }
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{25, 28}));
    EXPECT_EQ(f.sky.satellites[25].snr, 35);
    EXPECT_EQ(f.sky.satellites[25].secondSnr, 24);
    EXPECT_EQ(f.sky.satellites[28].secondSnr, 0);
    EXPECT_EQ(InView(f.sky.galileoSatellites), (std::vector<int>{7, 12}));
    EXPECT_EQ(f.sky.galileoSatellites[7].snr, 41);
    EXPECT_EQ(f.sky.galileoSatellites[7].secondSnr, 38);
    EXPECT_EQ(f.sky.galileoSatellites[12].snr, 0) << "seen on E5a only";
}

TEST(Systems, EachTalkerFillsItsOwnTable) {
    IntakeFixture f;
    f.Feed({u"$GAGSV,1,1,01,301,40,083,46", u"$GQGSV,1,1,01,02,40,083,46",
            u"$QZGSV,1,1,01,195,40,083,46", u"$GIGSV,1,1,01,05,40,083,46",
            u"$GLGSV,1,1,01,03,40,083,46", u"$GPGSV,1,1,02,12,40,083,46,194,40,083,46"});
    EXPECT_EQ(InView(f.sky.galileoSatellites), (std::vector<int>{1}));
    // GQ and QZ are one talker: the second set is the next list. QZSS 194 in the GP set waits
    // for the next QZSS set, since QZSS has sets of its own.
    EXPECT_EQ(InView(f.sky.qzssSatellites), (std::vector<int>{195}));
    EXPECT_EQ(InView(f.sky.navicSatellites), (std::vector<int>{5}));
    EXPECT_EQ(InView(f.sky.satellites), (std::vector<int>{12, 67}));
}

TEST(Beidou, BothTalkersFillTheBeidouTable) {
    for (const std::u16string talker : {u"BD", u"GB"}) {
        IntakeFixture f;
        f.Feed({Gga(), u"$" + talker + u"GSV,1,1,02,201,40,083,46,14,45,045,30",
                u"$" + talker + u"GSA,A,3,201,,,,,,,,,,,,2.5,1.3,2.1"});
        // 201 is the extended number of BeiDou 1.
        EXPECT_EQ(InView(f.sky.beidouSatellites), (std::vector<int>{1, 14}));
        EXPECT_EQ(Used(f.sky.beidouSatellites), (std::vector<int>{1}));
        EXPECT_EQ(InView(f.sky.satellites), std::vector<int>{});
        EXPECT_EQ(f.sky.beidouSatellites[1].snr, 46);
    }
}

} // namespace
