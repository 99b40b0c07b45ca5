// The epoch records the intake hands its listener: each value from the epoch's own sentences,
// every epoch ended on time, the last one too.
#include "RecordingHost.h"

#include "nmea/EpochRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct RecordFixture : EpochListener {
    RecordFixture() { f.intake.epochListener = this; }
    void EpochEnded(const EpochRecord& record) override { records.push_back(record); }
    // Feeds the lines and ends the stream.
    const std::vector<EpochRecord>& Run(const std::vector<std::u16string>& lines) {
        f.Feed(lines);
        f.intake.EndEpoch();
        return records;
    }

    IntakeFixture f;
    std::vector<EpochRecord> records;
};

constexpr double kKnot = 1852.0 / 3600.0;

int32_t Ms(int hours, int minutes, double seconds) {
    return (hours * 60 + minutes) * 60000 + static_cast<int32_t>(seconds * 1000 + 0.5);
}

double Degrees(int whole, double minutes) {
    return whole + minutes / 60;
}

// A fix is a valid RMC, a GGA quality of 1 or more or a GNS mode other than N; a receiver that
// sends no RMC has one all the same, and its position is the solution sentence's own.
TEST(EpochRecord, AFixFromWhicheverSentenceReportsIt) {
    struct Case {
        const char* receiver;
        std::u16string line;
        bool fix;
        std::optional<double> latitude;
    };
    const Case cases[] = {
        {"GNS only", u"$GNGNS,074155.799,3114.8770,N,12135.2463,E,AAN,08,1.1,27.6,10.1,,0000", true,
         Degrees(31, 14.8770)},
        {"GNS without fix", u"$GNGNS,074150.799,,,,,NNNN,00,,,0.0,,0000", false, std::nullopt},
        {"GGA only", u"$GPGGA,143306.00,5546.83315,N,02334.72613,E,1,08,1.28,129.9,M,26.9,M,,",
         true, Degrees(55, 46.83315)},
        {"GGA RTK float",
         u"$GNGGA,172814.0,3723.46587704,N,12202.26957864,W,5,6,1.2,18.893,M,"
         u"-25.669,M,2.0,0031",
         true, Degrees(37, 23.46587704)},
        {"GGA without fix", u"$GPGGA,235947.000,0000.0000,N,00000.0000,E,0,00,0.0,0.0,M,0.0,M,,",
         false, std::nullopt},
        {"RMC valid", u"$GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A", true,
         Degrees(23, 7.1256)},
        {"RMC void", u"$GPRMC,235946.005,V,8960.000000,N,00000.000000,E,0.000,0.00,050180,,,N",
         false, std::nullopt},
        {"ZDA only", u"$GPZDA,152508.00,09,12,2009,00,00", false, std::nullopt},
    };
    for (const Case& c : cases) {
        RecordFixture r;
        const std::vector<EpochRecord>& records = r.Run({c.line});
        ASSERT_EQ(records.size(), 1u) << c.receiver;
        EXPECT_EQ(records[0].fix, c.fix) << c.receiver;
        ASSERT_EQ(records[0].latitude.has_value(), c.latitude.has_value()) << c.receiver;
        if (c.latitude) {
            EXPECT_NEAR(*records[0].latitude, *c.latitude, 1e-12) << c.receiver;
        }
    }
}

// bt451: an epoch without RMC sits where its own GGA puts it, with no speed and no date but
// its ZDA's; an epoch of a ZDA alone is no fix.
TEST(EpochRecord, NothingIsCarriedIntoAnEpochThatDidNotSendIt) {
    RecordFixture r;
    const std::vector<EpochRecord>& records = r.Run({
        u"$GPZDA,152508.00,09,12,2009,00,00*6C",
        u"$GPRMC,152508.50,A,5547.82156,N,02334.14086,E,0.296,,091209,,,A*76",
        u"$GPVTG,,T,,M,0.296,N,0.549,K,A*26",
        u"$GPGGA,152508.50,5547.82156,N,02334.14086,E,1,04,2.73,35.3,M,26.9,M,,*6E",
        u"$GPGSA,A,3,26,32,11,14,,,,,,,,,6.24,2.73,5.62*05",
        u"$GPGGA,143306.00,5546.83315,N,02334.72613,E,1,08,1.28,129.9,M,26.9,M,,*5B",
        u"$GPGSA,A,3,09,19,11,14,03,22,06,26,,,,,3.65,1.28,3.41*0A",
        u"$GPGLL,5546.83315,N,02334.72613,E,143306.00,A,A*63",
        u"$GPZDA,143306.00,09,12,2009,00,00*64",
        u"$GPGGA,143307.00,5546.83000,N,02334.72200,E,1,08,1.28,129.9,M,26.9,M,,",
    });
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0].fix);
    EXPECT_EQ(records[0].timeOfDay, Ms(15, 25, 8));
    EXPECT_TRUE(records[1].fix);
    EXPECT_NEAR(*records[1].speed, 0.296 * kKnot, 1e-12);
    EXPECT_EQ(records[1].date->day, 9);
    EXPECT_NEAR(*records[2].latitude, Degrees(55, 46.83315), 1e-12);
    EXPECT_FALSE(records[2].speed.has_value());
    ASSERT_TRUE(records[2].date.has_value());
    EXPECT_EQ(records[2].date->year, 2009);
    EXPECT_EQ(records[2].pdop, 3.65);
    EXPECT_NEAR(*records[3].latitude, Degrees(55, 46.83), 1e-12);
    EXPECT_FALSE(records[3].date.has_value());
    EXPECT_FALSE(records[3].pdop.has_value());
    EXPECT_FALSE(records[3].kind.has_value());
}

// Speed and course belong to the epoch whose RMC gave them, whichever side of it the VTG
// stands; a VTG with km/h alone gives a speed.
TEST(EpochRecord, MotionFromTheEpochsOwnSentences) {
    struct Case {
        const char* order;
        std::vector<std::u16string> lines;
        std::vector<std::optional<double>> speeds; // knots
        std::vector<std::optional<double>> courses;
    };
    const Case cases[] = {
        {"VTG before RMC",
         {u"$GPVTG,10.0,T,,M,1.00,N,1.85,K,A",
          u"$GPRMC,120000.00,A,4807.038,N,01131.000,E,1.00,"
          u"10.0,010124,,,A",
          u"$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
          u"$GPVTG,20.0,T,,M,2.00,N,3.70,K,A",
          u"$GPRMC,120001.00,A,4807.038,N,01131.000,E,2.00,"
          u"20.0,010124,,,A",
          u"$GPGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"},
         {1.00, 2.00},
         {10.0, 20.0}},
        {"VTG after RMC",
         {u"$GPRMC,120000.00,A,4807.038,N,01131.000,E,1.00,10.0,010124,,,A",
          u"$GPVTG,10.0,T,,M,1.00,N,1.85,K,A",
          u"$GPRMC,120001.00,A,4807.038,N,01131.000,E,2.00,20.0,010124,,,A",
          u"$GPVTG,20.0,T,,M,2.00,N,3.70,K,A"},
         {1.00, 2.00},
         {10.0, 20.0}},
        {"GGA and VTG, km/h only",
         {u"$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
          u"$GPVTG,30.0,T,,M,,N,3.704,K,A",
          u"$GPGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"},
         {2.00, std::nullopt},
         {30.0, std::nullopt}},
    };
    for (const Case& c : cases) {
        RecordFixture r;
        const std::vector<EpochRecord>& records = r.Run(c.lines);
        ASSERT_EQ(records.size(), c.speeds.size()) << c.order;
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(records[i].speed.has_value(), c.speeds[i].has_value()) << c.order << i;
            ASSERT_EQ(records[i].course.has_value(), c.courses[i].has_value()) << c.order << i;
            if (c.speeds[i]) {
                EXPECT_NEAR(*records[i].speed, *c.speeds[i] * kKnot, 1e-12) << c.order << i;
                EXPECT_EQ(*records[i].course, *c.courses[i]) << c.order << i;
            }
        }
    }
}

// A GGA a system (SiRFstarV: GP 8 and GL 2) counts each system's own; a GN one counts them all.
// The used satellites per system come from the epoch's active-satellite lines.
TEST(EpochRecord, SatellitesUsedInTotalAndPerSystem) {
    struct Case {
        const char* receiver;
        std::vector<std::u16string> lines;
        int32_t total;
        int32_t gps;
        int32_t glonass;
    };
    const Case cases[] = {
        {"SiRFstarV",
         {u"$GPGGA,020938.000,4404.1351,N,12118.8557,W,1,10,0.7,1123.8,M,-19.6,M,,0000*54",
          u"$GLGGA,020938.000,4404.1351,N,12118.8557,W,1,05,0.7,1123.8,M,-19.6,M,,0000*4C",
          u"$GNGSA,A,3,15,17,30,28,01,19,18,11,06,24,,,1.1,0.7,0.9*29",
          u"$GNGSA,A,3,73,82,71,72,80,,,,,,,,1.1,0.7,0.9*27",
          u"$GNRMC,020938.000,A,4404.1351,N,12118.8557,W,0.00,359.11,050219,,,A*64"},
         15,
         10,
         5},
        {"GN count beside a GP one",
         {u"$GPGGA,020938.000,4404.1351,N,12118.8557,W,1,10,0.7,1123.8,M,-19.6,M,,0000",
          u"$GNGGA,020938.000,4404.1351,N,12118.8557,W,1,14,0.7,1123.8,M,-19.6,M,,0000",
          u"$GPGSA,A,3,15,17,30,28,01,19,18,11,06,24,,,1.1,0.7,0.9",
          u"$GLGSA,A,3,73,82,71,72,,,,,,,,,1.1,0.7,0.9"},
         14,
         10,
         4},
        {"NMEA 4.10 system IDs",
         {u"$GNGGA,120000.00,4807.038,N,01131.000,E,1,03,0.9,545.4,M,46.9,M,,",
          u"$GNGSA,A,3,01,02,,,,,,,,,,,2.5,1.3,2.1,1", u"$GNGSA,A,3,01,,,,,,,,,,,,2.5,1.3,2.1,2"},
         3,
         2,
         1},
    };
    for (const Case& c : cases) {
        RecordFixture r;
        const std::vector<EpochRecord>& records = r.Run(c.lines);
        ASSERT_EQ(records.size(), 1u) << c.receiver;
        const EpochRecord& record = records[0];
        EXPECT_EQ(record.satellitesUsed, c.total) << c.receiver;
        EXPECT_EQ(record.usedBySystem[static_cast<int>(GnssSystem::Gps)], c.gps) << c.receiver;
        EXPECT_EQ(record.usedBySystem[static_cast<int>(GnssSystem::Glonass)], c.glonass)
            << c.receiver;
        EXPECT_FALSE(record.usedBySystem[static_cast<int>(GnssSystem::Galileo)].has_value())
            << c.receiver;
    }
}

// Every satellite and signal in view with its own numbers, used when a GSA of the epoch lists
// it; the DOPs of the GSA, HDOP from it when no GGA gave one.
TEST(EpochRecord, EverySatelliteInViewAndTheDops) {
    RecordFixture r;
    const std::vector<EpochRecord>& records = r.Run(
        {u"$GNRMC,120000.00,A,4807.038,N,01131.000,E,0.0,,010124,,,A",
         u"$GNGSA,A,3,01,02,,,,,,,,,,,2.5,1.3,2.1,1", u"$GNGSA,A,3,65,,,,,,,,,,,,2.5,1.3,2.1,2",
         u"$GPGSV,1,1,03,01,40,083,46,02,17,308,,03,,,20,1", u"$GPGSV,1,1,01,01,40,083,40,8",
         u"$GLGSV,1,1,01,65,10,200,33,1"});
    ASSERT_EQ(records.size(), 1u);
    const EpochRecord& record = records[0];
    EXPECT_EQ(record.kind, FixKind::ThreeD);
    EXPECT_EQ(record.pdop, 2.5);
    EXPECT_EQ(record.hdop, 1.3);
    EXPECT_EQ(record.vdop, 2.1);
    struct Expected {
        GnssSystem system;
        int32_t number;
        int32_t signal;
        std::optional<int32_t> elevation, azimuth, cn0;
        bool used;
    };
    const Expected expected[] = {
        {GnssSystem::Gps, 1, 1, 40, 83, 46, true},
        {GnssSystem::Gps, 2, 1, 17, 308, std::nullopt, true},
        {GnssSystem::Gps, 3, 1, std::nullopt, std::nullopt, 20, false},
        {GnssSystem::Gps, 1, 8, 40, 83, 40, true},
        {GnssSystem::Glonass, 65, 1, 10, 200, 33, true},
    };
    ASSERT_EQ(record.satellites.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SatelliteInView& s = record.satellites[i];
        const Expected& e = expected[i];
        EXPECT_EQ(s.system, e.system) << i;
        EXPECT_EQ(s.number, e.number) << i;
        EXPECT_EQ(s.signal, e.signal) << i;
        EXPECT_EQ(s.elevation, e.elevation) << i;
        EXPECT_EQ(s.azimuth, e.azimuth) << i;
        EXPECT_EQ(s.cn0, e.cn0) << i;
        EXPECT_EQ(s.used, e.used) << i;
    }
}

// Times keep their fraction (10 Hz); the date is the epoch's own across midnight.
TEST(EpochRecord, TimeWithItsFractionAndTheDateOfItsOwnEpoch) {
    RecordFixture r;
    const std::vector<EpochRecord>& records = r.Run({
        u"$GPRMC,235959.80,A,4807.038,N,01131.000,E,0.0,,311223,,,A",
        u"$GPRMC,235959.90,A,4807.038,N,01131.000,E,0.0,,311223,,,A",
        u"$GPRMC,000000.00,A,4807.038,N,01131.000,E,0.0,,010124,,,A",
        u"$GPGGA,000000.10,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
    });
    ASSERT_EQ(records.size(), 4u);
    const std::optional<double> expected[] = {1704067199.8, 1704067199.9, 1704067200.0,
                                              std::nullopt};
    for (size_t i = 0; i < records.size(); ++i) {
        const std::optional<double> seconds = UtcSeconds(records[i]);
        ASSERT_EQ(seconds.has_value(), expected[i].has_value()) << i;
        if (expected[i]) {
            EXPECT_NEAR(*seconds, *expected[i], 1e-6) << i;
        }
    }
    EXPECT_EQ(records[3].timeOfDay, 100);
}

// A sentence after other bytes or glued to the end of a cut one is decoded; a line with no
// sentence of a right checksum is not, nor is a sentence quoted in a valid one.
TEST(EpochRecord, SentencesAsTheReceiverMeantThem) {
    const std::u16string rmc =
        Sentence(u"$GPRMC,235949.00,A,4807.038,N,01131.000,E,0.0,,161206,,,A");
    struct Case {
        const char* line;
        std::u16string text;
        bool decoded;
    };
    const Case cases[] = {
        {"binary bytes before", std::u16string{0xFFB5, 0x62, 0x01, 0x07} + rmc, true},
        // gp-320fw-2019-04-07-coldboot.nmea line 20, with a fix put in its RMC.
        {"glued to a cut sentence", u"$GPGSA,A,1,,,,,,,,,,,,,,,*1E" + rmc, true},
        {"a cut sentence alone", u"$GPRMC,235948.00,V,0000.0000,N,000\r\n", false},
        {"wrong checksum", rmc.substr(0, rmc.size() - 4) + u"00\r\n", false},
        // "0Y" makes the text sentence's checksum the quoted one's, so both would pass.
        {"quoted in a text sentence", u"$GPTXT,01,01,02,0Y" + rmc, false},
    };
    for (const Case& c : cases) {
        RecordFixture r;
        const std::vector<EpochRecord>& records = r.Run({c.text});
        ASSERT_EQ(records.size(), c.decoded ? 1u : 0u) << c.line;
        if (c.decoded) {
            EXPECT_EQ(records[0].timeOfDay, Ms(23, 59, 49)) << c.line;
            EXPECT_TRUE(records[0].fix) << c.line;
        }
        // The console shows the line as it came.
        EXPECT_EQ(r.f.host.console.back().text, c.text) << c.line;
    }
}

// Two-digit years 80-99 are the 1900s (mtk-3301.nmea sends 050180 before its first fix); the
// PQ lines are BeiDou whatever their system ID says.
TEST(EpochRecord, YearsAndTheModemsBeidouLines) {
    RecordFixture r;
    const std::vector<EpochRecord>& records = r.Run({
        u"$GPRMC,235946.005,V,8960.000000,N,00000.000000,E,0.000,0.00,050180,,,N*47",
        u"$PQGSA,A,3,12,,,,,,,,,,,,1.2,0.9,0.9,5",
        u"$PQGSV,1,1,01,12,46,282,30,0,5",
    });
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(records[0].date.has_value());
    EXPECT_EQ(records[0].date->year, 1980);
    EXPECT_EQ(std::u16string(r.f.sky.fixTexts.date), u"1980/01/05");
    EXPECT_EQ(records[0].usedBySystem[static_cast<int>(GnssSystem::Beidou)], 1);
    EXPECT_FALSE(records[0].usedBySystem[static_cast<int>(GnssSystem::Qzss)].has_value());
    ASSERT_EQ(records[0].satellites.size(), 1u);
    EXPECT_EQ(records[0].satellites[0].system, GnssSystem::Beidou);
    EXPECT_EQ(records[0].satellites[0].number, 12);
    EXPECT_TRUE(records[0].satellites[0].used);
}

// The last epoch counts when the stream ends, once; a restart mid-epoch ends it first, and an
// end with nothing under way hands nothing.
TEST(EpochRecord, EpochsEndWhenTheStreamGoesQuiet) {
    RecordFixture r;
    r.f.intake.EndEpoch();
    EXPECT_TRUE(r.records.empty());
    r.f.Feed({u"$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
              u"$GPGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"});
    EXPECT_EQ(r.records.size(), 1u);
    r.f.intake.EndEpoch();
    r.f.intake.EndEpoch();
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[1].timeOfDay, Ms(12, 0, 1));
    EXPECT_TRUE(r.records[1].fix);
    // A restart mid-epoch: the epoch so far is handed over before anything is cleared, and what
    // follows, its time again, is an epoch of its own.
    r.f.Feed({u"$GPGGA,120002.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"});
    r.f.intake.EndEpoch();
    r.f.Feed({u"$GPGSA,A,1,,,,,,,,,,,,,,,", u"$GPRMC,120002.00,V,,,,,,,010124,,,N"});
    r.f.intake.EndEpoch();
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_TRUE(r.records[2].fix);
    EXPECT_FALSE(r.records[3].fix);
    EXPECT_EQ(r.records[3].kind, FixKind::NoFix);
    EXPECT_EQ(r.records[3].timeOfDay, Ms(12, 0, 2));
    EXPECT_EQ(r.f.intake.CycleMs(), 1000);
}

} // namespace
