// EPO files read before an upload: both layouts, sets, their hours as UTC, whether they are out
// of date, and files that are cut short or no EPO at all; and what $PMTK707 says a module holds.
#include "control/rules/EpoFile.h"

#include "EpoFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands the string's bytes and length to ReadEpo, so cases can be built as std::string with
// embedded zeros.
EpoSummary Read(const std::string& bytes) {
    return ReadEpo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Each set covers six hours: the fixture steps the hour by 6 per set, and n sets are expected to
// stay valid n * 21,600 s from the first hour, so 28 sets make seven days.
constexpr int64_t kSetSeconds = 6 * 3600;

TEST(ReadEpo, ReadsSetsHoursAndSatellitesOfEitherLayout) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t recordBytes;
        size_t sets;
        int satellites;
        uint32_t mask;
    };
    // The mask is the complement of the fixture's missing bits. 0x80000010 empties PRN 5 and 32,
    // which leaves 0x7FFFFFEF and 30 satellites; an empty slot is zeros from its first byte, its
    // hour included.
    const Case cases[] = {
        {"7 days of EPO-II", EpoFixture(72, 28), 72, 28, 32, 0xFFFFFFFF},
        {"60-byte records", EpoFixture(60, 4), 60, 4, 32, 0xFFFFFFFF},
        {"PRN 5 and 32 missing", EpoFixture(72, 2, 0x80000010), 72, 2, 30, 0x7FFFFFEF},
        // 11,520 bytes are five EPO-II sets or six of the other layout: the records decide.
        {"six 60-byte sets", EpoFixture(60, 6), 60, 6, 32, 0xFFFFFFFF},
        {"five 72-byte sets", EpoFixture(72, 5), 72, 5, 32, 0xFFFFFFFF},
        // An empty slot is no reason to take the other layout.
        {"PRN 1 empty", EpoFixture(60, 1, 0x2), 60, 1, 31, 0xFFFFFFFD},
    };
    for (const Case& c : cases) {
        const EpoSummary epo = Read(c.bytes);
        EXPECT_EQ(epo.problem, EpoProblem::None) << c.name;
        EXPECT_EQ(epo.recordBytes, c.recordBytes) << c.name;
        EXPECT_EQ(epo.sets, c.sets) << c.name;
        EXPECT_EQ(epo.firstHour, kFixtureHour) << c.name;
        EXPECT_EQ(epo.lastHour, kFixtureHour + 6 * (c.sets - 1)) << c.name;
        EXPECT_EQ(epo.satellites, c.mask) << c.name;
        EXPECT_EQ(SatelliteCount(epo.satellites), c.satellites) << c.name;
        // GPS time runs 18 s ahead of UTC.
        EXPECT_EQ(epo.validFromUtc, kFixtureHourUtc) << c.name;
        EXPECT_EQ(epo.validUntilUtc, kFixtureHourUtc + static_cast<int64_t>(c.sets) * kSetSeconds)
            << c.name;
    }
}

TEST(ReadEpo, NamesWhatIsWrongWithAFile) {
    std::string foreignHour = EpoFixture(72, 2);
    // Byte 2880 opens record 40, the ninth of the second set (records 32 to 63). Flipping the low
    // bit of its hour's low byte moves that hour by one.
    foreignHour[72 * 40] ^= 1; // a record of the second set from another hour
    // A set six hours on, then one at the fixture hour: the second set goes back in time, so one
    // whole set stands before the problem.
    std::string backwards = EpoFixture(72, 1, 0, kFixtureHour + 6) + EpoFixture(72, 1);
    std::string text;
    // Whole lines are repeated to at least 5,000 bytes, which is more than two EPO-II sets of
    // 2,304 bytes.
    while (text.size() < 5000) {
        text += "$GPGGA,080000.00,4717.11437,N,00833.91522,E,1,08,0.9,400.0,M,48.0,M,,*6A\r\n";
    }
    struct Case {
        const char* name;
        std::string bytes;
        EpoProblem problem;
        size_t sets; // whole sets before the problem
    };
    // 2,304 bytes are one EPO-II set (32 records of 72) and 1,920 one set of 60-byte records. A
    // single record alone is NotEpo, while 1,000 bytes, sixteen 60-byte records and 40 bytes more,
    // are a first set cut short.
    const Case cases[] = {
        {"empty", "", EpoProblem::Empty, 0},
        {"NMEA text", text, EpoProblem::NotEpo, 0},
        {"zeros", std::string(2304, '\0'), EpoProblem::NotEpo, 0},
        // The same bytes everywhere repeat the "hour" at every record too.
        {"one byte repeated", std::string(4608, 'x'), EpoProblem::NotEpo, 0},
        {"a set not on a six-hour mark", EpoFixture(72, 1, 0, kFixtureHour + 1), EpoProblem::NotEpo,
         0},
        {"a single record", EpoFixture(72, 1).substr(0, 72), EpoProblem::NotEpo, 0},
        {"cut in the third set", EpoFixture(72, 3).substr(0, 2 * 2304 + 100), EpoProblem::CutShort,
         2},
        {"cut in the first set", EpoFixture(60, 1).substr(0, 1000), EpoProblem::CutShort, 0},
        {"a set from another hour", foreignHour, EpoProblem::NotEpo, 1},
        {"sets out of order", backwards, EpoProblem::NotEpo, 1},
    };
    for (const Case& c : cases) {
        const EpoSummary epo = Read(c.bytes);
        EXPECT_EQ(epo.problem, c.problem) << c.name;
        EXPECT_EQ(epo.sets, c.sets) << c.name;
    }
}

// Currency is a half-open span: NotYetValid before validFromUtc, Current from it to one second
// before validUntilUtc, and OutOfDate from then on. Four sets make the span 86,400 s.
TEST(EpoCurrencyAt, OutOfDateOnceTheLastSetHasRunOut) {
    const EpoSummary epo = Read(EpoFixture(72, 4));
    const int64_t until = kFixtureHourUtc + 4 * kSetSeconds;
    EXPECT_EQ(EpoCurrencyAt(epo, kFixtureHourUtc - 1), EpoCurrency::NotYetValid);
    EXPECT_EQ(EpoCurrencyAt(epo, kFixtureHourUtc), EpoCurrency::Current);
    EXPECT_EQ(EpoCurrencyAt(epo, until - 1), EpoCurrency::Current);
    EXPECT_EQ(EpoCurrencyAt(epo, until), EpoCurrency::OutOfDate);
}

TEST(EpoSummaryWords, SayWhatTheFileHoldsOrWhatIsWrong) {
    // Missing 0x40 empties PRN 7, so 28 sets report 31 satellites. The times print 23:59 because
    // UTC stands 18 s before the GPS hour and minutes are shown whole.
    const std::string whole = EpoFixture(72, 28, 0x40);
    const EpoSummary epo = Read(whole);
    const std::u16string current = EpoSummaryWords(epo, kFixtureHourUtc + 60);
    EXPECT_EQ(std::string(current.begin(), current.end()),
              "EPO-II, 28 sets, 31 satellites, valid from 2026-12-12 23:59 to 2026-12-19 23:59 "
              "UTC: current");
    // One 60-byte set runs six hours, to 05:59 UTC, so a day after its start it is out of date.
    const std::u16string old = EpoSummaryWords(Read(EpoFixture(60, 1)), kFixtureHourUtc + 86400);
    EXPECT_EQ(std::string(old.begin(), old.end()),
              "EPO, 1 set, 32 satellites, valid from 2026-12-12 23:59 to 2026-12-13 05:59 UTC: "
              "out of date");
    // 3 * 2,304 + 7 bytes hold three whole sets and 7 bytes of a fourth; the expected words carry
    // no dates or currency, whatever the time given.
    const std::u16string cut = EpoSummaryWords(Read(whole.substr(0, 3 * 2304 + 7)), 0);
    EXPECT_EQ(std::string(cut.begin(), cut.end()),
              "The file is cut short: 3 whole sets and part of another");
}

TEST(ReadEpoStore, ReadsSetsAndTheirTimesAndRefusesOtherLines) {
    EpoStore store;
    // 28 sets from GPS week 2449 TOW 0; the last set starts 162 hours later.
    ASSERT_TRUE(ReadEpoStore(u"$PMTK707,28,2449,0,2449,583200,2449,0,2449,583200*14", store));
    EXPECT_EQ(store.sets, 28);
    EXPECT_EQ(store.firstUtc, kFixtureHourUtc);
    // TOW 583,200 s is 162 h, the last set's start; validity runs one set further, 168 h from the
    // first.
    EXPECT_EQ(store.validUntilUtc, kFixtureHourUtc + 28 * kSetSeconds);

    // An all-zero reply is accepted as an empty store: zero sets and a validUntilUtc of 0.
    ASSERT_TRUE(ReadEpoStore(u"$PMTK707,0,0,0,0,0,0,0,0,0*2E", store));
    EXPECT_EQ(store.sets, 0);
    EXPECT_EQ(store.validUntilUtc, 0);

    // Refused lines: one field short, one field too many, a time of week that is not a number, and
    // a $PMTK705 line.
    for (const char16_t* line : {u"$PMTK707,28,2449,0,2449,583200,2449,0,2449*05",
                                 u"$PMTK707,28,2449,0,2449,583200,2449,0,2449,583200,1*00",
                                 u"$PMTK707,28,2449,0,2449,x,2449,0,2449,583200*00",
                                 u"$PMTK705,28,2449,0,2449,583200,2449,0,2449,583200*2E"}) {
        EXPECT_FALSE(ReadEpoStore(line, store));
    }
}

} // namespace
