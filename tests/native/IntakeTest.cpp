// The steps of one ParseSentence call as the outside world sees them.
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A GSV line with uppercase checksum digits and CR LF that the tests below expect to pass, be
// logged and be decoded; satellite 01 in it shows up in satellites[1].
const char16_t kGsvUpperDigits[] =
    u"$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7A\r\n";

// The verdicts handed on, with the text each one carried.
struct VerdictRecorder final : IntakeListener {
    // Copies exactly verdict.length units into an owned string, so the comparison after
    // ParseSentence returns sees the whole text the verdict carried, line ending included.
    void Judged(const LineVerdict& verdict) override {
        verdicts.emplace_back(std::u16string(verdict.text, verdict.length), verdict.checksumRight);
    }
    // One entry per Judged call, in order of arrival: the text, and whether the checksum was
    // right.
    std::vector<std::pair<std::u16string, bool>> verdicts;
};

// Lowercase hex digits pass like uppercase ones, and LF alone passes like CR LF. A changed payload
// digit (45 to 46) or a missing "*" fails, which turns the console line red, keeps it out of the
// log and sets the verdict's flag false.
TEST(Intake, ChecksumDecidesColourLogAndVerdictButNotDecoding) {
    struct Case {
        const char16_t* line;
        uint32_t color;
        bool logged;
    };
    const Case cases[] = {
        {kGsvUpperDigits, kConsoleBlack, true},
        {u"$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7a\r\n", kConsoleBlack,
         true},
        {u"$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,46*7A\r\n", kConsoleRed,
         false},
        // Saved on Linux or macOS: LF alone, and as valid as CR LF.
        {u"$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7A\n", kConsoleBlack,
         true},
        {u"$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45\n", kConsoleRed,
         false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no clock, console or log state carries over between
        // cases.
        IntakeFixture f;
        // Emptied so the size check below counts only the line fed in this case.
        f.host.log.clear();
        VerdictRecorder listener;
        f.intake.Listen(&listener);
        // The line is taken (1) whether or not its checksum passes; only colour, log and verdict
        // differ.
        EXPECT_EQ(f.intake.ParseSentence(c.line), 1);
        ASSERT_EQ(listener.verdicts.size(), 1u);
        EXPECT_EQ(listener.verdicts[0].first, c.line);
        EXPECT_EQ(listener.verdicts[0].second, c.logged);
        // The fixture's console already holds one entry, so the line fed here is the second and
        // the last.
        ASSERT_EQ(f.host.console.size(), 2u);
        EXPECT_EQ(f.host.console.back().text, c.line);
        EXPECT_EQ(f.host.console.back().color, c.color);
        EXPECT_EQ(f.host.log.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(f.host.log[0], c.line); // CR LF included, no terminator
        }
    }
}

// Recorded lines: a sentence corrupted on the way (GPS-320FW), the cut last line of a log
// (MAX-M8Q) and a receiver's CR CR LF ending (PLS83-W). Only a line that passes is decoded.
TEST(Intake, OnlyALineWhoseChecksumPassesIsDecoded) {
    struct Case {
        const char16_t* line;
        const char16_t* status;
        const char16_t* latitude;
    };
    const Case cases[] = {
        {u"$GPRMC,102127.000,A,5129.0623,N,00632.2911,E,0.33,30.68,210211,,,A*51\r\n", u"3D",
         u"51`29.0623'"},
        {u"$GPRMC,000344.03,A,4808.9992,N,4,02.3*05\r\n", u"No Fix", u""},
        {u"$GNRMC,001053.00,A,4404.14083,N,12118.85886,W,0.\n", u"No Fix", u""},
        {u"$GPRMC,043539.00,A,4333.190206,N,00127.618380,E,0.0,,040925,1.7,W,A,V*7C\r\r\n", u"3D",
         u"43`33.190206'"},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        // A no-fix RMC goes in first, so a refused line leaves status "No Fix" and an empty
        // latitude rather than the fixture's blank start; only a passing line overwrites them with
        // "3D" and the minutes.
        f.Feed({u"$GPRMC,235947.00,V,,,,,,,161206,,,N"});
        f.Feed({c.line});
        EXPECT_EQ(std::u16string(f.sky.fixTexts.status), c.status);
        EXPECT_EQ(std::u16string(f.sky.fixTexts.latitude), c.latitude);
    }
}

// Built without the fixture, so the line fed here is the very first one the intake sees.
TEST(Intake, FirstLineArmsTheClockAndIsDecoded) {
    SkyData sky{};
    RecordingHost host;
    host.tick = 5000;
    SentenceIntake intake(sky, host, host, &host);
    // The first line of a log that starts with a fix.
    intake.ParseSentence(
        u"$GPRMC,102127.000,A,5129.0623,N,00632.2911,E,0.33,30.68,210211,,,A*51\r\n");
    // The first line stores the current tick (5000) as the start of the first-fix clock.
    EXPECT_EQ(intake.ttffStart, 5000u);
    EXPECT_EQ(std::u16string(sky.fixTexts.status), u"3D");
    EXPECT_EQ(std::u16string(sky.fixTexts.time), u"10:21:27");
    // The line carries a fix, yet no first-fix time is written, because the clock was armed by
    // this same line.
    EXPECT_EQ(host.title, u"") << "a fix as the clock arms is too early to count";
    // Without the fixture there is no earlier console entry, so this line is the only one.
    ASSERT_EQ(host.console.size(), 1u);
    EXPECT_EQ(host.log.size(), 1u);
}

TEST(Intake, RecordsFirstFixAfterThreeSeconds) {
    IntakeFixture f; // armed at tick 1000
    const std::u16string fix = u"$GPRMC,064951.000,A,,,,,,,260406,,,A";

    // 2500 ms after arming at 1000: a fix this early records nothing.
    f.host.tick = 3500;
    f.Feed({fix});
    EXPECT_EQ(f.intake.fixReached, 0);
    EXPECT_EQ(f.host.title, u"");

    // 3600 ms after arming: the fix is recorded, and the title shows whole seconds, so 3600 ms
    // reads as 3 Sec.
    f.host.tick = 4600;
    f.Feed({fix});
    EXPECT_EQ(f.intake.fixReached, 1);
    EXPECT_EQ(f.intake.fixTick, 4600u);
    // The clock is cleared once a first fix is recorded, which is what lets the next line re-arm
    // it.
    EXPECT_EQ(f.intake.ttffStart, 0u);
    EXPECT_EQ(f.host.title, u"Stellwen for MTK 3 Sec");
    EXPECT_EQ(std::u16string(f.intake.titleText), u"Stellwen for MTK 3 Sec");

    // The next line re-arms the clock and is decoded; later fixes leave the title.
    f.host.tick = 20000;
    f.Feed({u"$GPRMC,064952.000,V,,,,,,,260406,,,N"});
    EXPECT_EQ(std::u16string(f.sky.fixTexts.status), u"No Fix");
    EXPECT_EQ(f.intake.ttffStart, 20000u);
    // A later fix 70 s after re-arming leaves the title as it was.
    f.host.tick = 90000;
    f.Feed({u"$GPGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1"});
    EXPECT_EQ(f.host.title, u"Stellwen for MTK 3 Sec");
}

TEST(Intake, FirstFixTimeSurvivesTheTickCountWrapping) {
    SkyData sky{};
    RecordingHost host;
    SentenceIntake intake(sky, host, host, &host);
    // The first line arms the clock 4096 ms before the 32-bit tick count wraps to zero.
    host.tick = 0xFFFFF000u;
    intake.ParseSentence(u"$PMTK011,MTKGPS*08\r\n");
    // The unsigned difference 0x1000 + 0xF00 = 7936 ms is counted across the wrap, and shown as 7
    // whole seconds.
    host.tick = 0x00000F00u; // 7936 ms later
    intake.ParseSentence(Sentence(u"$GPGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1").c_str());
    EXPECT_EQ(host.title, u"Stellwen for MTK 7 Sec");
}

TEST(Intake, RestartedClockMakesTheNextLineArmIt) {
    IntakeFixture f;
    // After a restart the clock is unarmed, so the next line stores tick 7000, and it is decoded
    // as well.
    f.intake.RestartFirstFixClock();
    f.host.tick = 7000;
    f.Feed({kGsvUpperDigits});
    EXPECT_EQ(f.intake.ttffStart, 7000u);
    EXPECT_EQ(f.sky.satellites[1].inView, 1);
}

TEST(Intake, BusyGuardRefusesANestedLine) {
    IntakeFixture f;
    f.intake.ArmReenable();
    int nestedResult = -1;
    const std::u16string nested = Sentence(u"$GPGSA,A,3,07,,,,,,,,,,,,2.5,1.3,2.1");
    // The hook runs while the outer line is being handled, so the nested ParseSentence meets the
    // busy guard.
    f.host.onAppend = [&] {
        // Only the first hook call nests a line; without this check each nested append would try
        // again.
        if (nestedResult == -1) {
            nestedResult = f.intake.ParseSentence(nested.c_str());
        }
    };
    EXPECT_EQ(f.intake.ParseSentence(kGsvUpperDigits), 1);

    // The nested line is refused (0), and the console still ends with the outer line, not the
    // nested one.
    EXPECT_EQ(nestedResult, 0);
    ASSERT_EQ(f.host.console.size(), 2u);
    EXPECT_EQ(f.host.console.back().text, kGsvUpperDigits);
    // Replies, colour and log of the refused line took effect; its decoding did not.
    EXPECT_EQ(f.host.log.back(), nested);
    EXPECT_EQ(f.host.resetButtonsEnabled, 1);
    // Satellite 07 of the refused GSA is not marked used.
    EXPECT_EQ(f.sky.satellites[7].used, 0);

    f.host.onAppend = nullptr;
    // Once the hook is gone, the same line is taken and decoded.
    EXPECT_EQ(f.intake.ParseSentence(nested.c_str()), 1);
    EXPECT_EQ(f.sky.satellites[7].used, 1);
}

// With 2000 lines counted, the new line joins the fixture's entry (2); with 2001 the console is
// emptied first, leaving only the new line (1).
TEST(Intake, ConsoleIsEmptiedPastTwoThousandLines) {
    for (const int lines : {2000, 2001}) {
        IntakeFixture f;
        f.host.consoleLineCount = lines;
        f.Feed({u"$GPTXT,01"});
        EXPECT_EQ(f.host.console.size(), lines > 2000 ? 1u : 2u) << lines;
    }
}

// ArmReenable lets exactly one following line re-enable the reset buttons, even a line that is not
// NMEA; the second garbage line adds nothing.
TEST(Intake, ResetButtonsComeBackWithTheNextLineOnly) {
    IntakeFixture f;
    f.intake.ArmReenable();
    f.Feed({u"garbage\r\n"});
    EXPECT_EQ(f.host.resetButtonsEnabled, 1);
    f.Feed({u"garbage\r\n"});
    EXPECT_EQ(f.host.resetButtonsEnabled, 1);
}

// WAAS is checked when "WAAS Enable" appears anywhere, even after "WAAS Disable". Version text is
// taken after the first colon, with leading spaces skipped, up to "*"; with no colon the whole
// line up to "*" is taken, and with no "*" the line ending stays. PMTK705 fills the core version
// from field 1 and the firmware from field 3. A waas of -1 means the checked state was left at its
// starting value.
TEST(Intake, TakesReplies) {
    struct Case {
        const char16_t* line;
        int waas;
        std::u16string core;
        std::u16string firmware;
    };
    const Case cases[] = {
        {u"$PMTK,WAAS Enable*00\r\n", 1, u"", u""},
        {u"$PMTK,WAAS Disable,WAAS Enable*00\r\n", 1, u"", u""},
        {u"$PMTK,WAAS Disable*00\r\n", 0, u"", u""},
        {u"$PMTK,Version:   AXN_1.30*00\r\n", -1, u"AXN_1.30", u""},
        {u"$PMTK,Version2: 3.5\r\n", -1, u"", u"3.5\r\n"},
        {u"$X:Y,Version abc*00\r\n", -1, u"Y,Version abc", u""},
        {u"$PMTK,Version abc*00\r\n", -1, u"$PMTK,Version abc", u""},
        {u"$PMTK705,AXN_2.51_3339,0003,20120213,1.0*4F\r\n", -1, u"AXN_2.51_3339", u"20120213"},
        // With two fields the checksum digits become field 3.
        {u"$PMTK705,AXN_2.51,0003*4F\r\n", -1, u"AXN_2.51", u"4F"},
        {u"$PMTK705,,,*4F\r\n", -1, u"", u""},
    };
    for (const Case& c : cases) {
        IntakeFixture f;
        f.Feed({c.line});
        EXPECT_EQ(f.host.waasChecked, c.waas) << c.core.size();
        EXPECT_EQ(f.host.coreVersion, c.core);
        EXPECT_EQ(f.host.firmwareVersion, c.firmware);
    }
}

TEST(Intake, Pmtk705SlotsKeepWhatAnEarlierReplyPutThere) {
    IntakeFixture f;
    // Both replies go in one Feed call into the same fixture, so the second finds the slots the
    // first filled.
    f.Feed({u"$PMTK705,AXN_2.51,0003,20120213,1.0*4F\r\n", u"$PMTK705,AXN_3.00*4F\r\n"});
    EXPECT_EQ(f.host.coreVersion, u"AXN_3.00");
    // The second reply's checksum lands in field 2, so field 3 still holds the old date.
    EXPECT_EQ(f.host.firmwareVersion, u"20120213");
}

// Only the characters between the leading "$" (or "$$") and the first "," or "*" pick the decoder.
// A leading "#" or space, a three-letter type that is longer or shorter, or an address that runs
// to the line ending picks none, and so does a GSV from a talker with no satellite numbering. II
// is read as Gn, and Gp is the talker whenever the decoder is None.
TEST(Route, TheAddressFieldAloneNamesTheSentence) {
    struct Case {
        const char16_t* line;
        Decoder decoder;
        Talker talker;
    };
    const Case cases[] = {
        {u"$GPGGA,064951.000,2307.1256,N*00\r\n", Decoder::Gga, Talker::Gp},
        {u"$GNGNS,074154.80,2934.7219,N*00\r\n", Decoder::Gns, Talker::Gn},
        {u"$GPGLL,4916.45,N,12311.12,W,225444,A*00\r\n", Decoder::Gll, Talker::Gp},
        {u"$GPVTG,,T,,M,0.0,N,0.0,K,A*00\r\n", Decoder::Vtg, Talker::Gp},
        {u"$GPZDA,201530.00,04,07,2002,00,00*00\r\n", Decoder::Zda, Talker::Gp},
        {u"$GPGST,172814.0,0.006,0.023,0.020,273.6,0.023,0.020,0.031*00\r\n", Decoder::Gst,
         Talker::Gp},
        {u"$GNRMC,135806.000,A*00\r\n", Decoder::Rmc, Talker::Gn},
        {u"$$GNRMC,135806.000,A*00\n", Decoder::Rmc, Talker::Gn},
        {u"$IIGGA,064951.000,2307.1256,N*00\r\n", Decoder::Gga, Talker::Gn},
        {u"$GLGSA,A,3,*00\r\n", Decoder::Gsa, Talker::Gl},
        {u"$GBGSV,1,1,00*00\r\n", Decoder::Gsv, Talker::Bd},
        {u"$QZGSV,1,1,00*00\r\n", Decoder::Gsv, Talker::Qz},
        {u"$PQGSA,A,3,12,,,,,,,,,,,,1.2,0.9,0.9,4*3C\r\n", Decoder::Gsa, Talker::Pq},
        {u"$PQGSV,1,1,00*00\r\n", Decoder::Gsv, Talker::Pq},
        {u"$GPGSV*00\r\n", Decoder::Gsv, Talker::Gp},
        // A talker whose satellite numbering is unknown; text naming a sentence elsewhere.
        {u"$GYGSV,1,1,00*00\r\n", Decoder::None, Talker::Gp},
        {u"$GPTXT,01,01,02,GPGGA on*00\r\n", Decoder::None, Talker::Gp},
        {u"# $GPGGA,064951.000\r\n", Decoder::None, Talker::Gp},
        {u" $GPGGA,064951.000*00\r\n", Decoder::None, Talker::Gp},
        {u"$GPGGAX,1*00\r\n", Decoder::None, Talker::Gp},
        {u"$GPGG,1*00\r\n", Decoder::None, Talker::Gp},
        {u"$GPGGA\r\n", Decoder::None, Talker::Gp},
        {u"$PMTK705,AXN_2.51*4F\r\n", Decoder::None, Talker::Gp},
    };
    for (const Case& c : cases) {
        // AddressOf extracts the address field and RouteOf maps it, so no other part of the line
        // takes part.
        const Route route = RouteOf(AddressOf(c.line));
        const std::u16string line = c.line;
        // The diagnostic narrows each unit to char, which prints these ASCII-only lines unchanged.
        EXPECT_EQ(route.decoder, c.decoder) << std::string(line.begin(), line.end());
        EXPECT_EQ(route.talker, c.talker) << std::string(line.begin(), line.end());
    }
}

// A text sentence or a comment that names a sentence is not that sentence; "$$" lines are.
TEST(Intake, DecodesASentenceByItsAddressOnly) {
    IntakeFixture f;
    // A GPTXT line that mentions GPGGA causes no repaint and leaves the fix status blank.
    f.Feed({u"$GPTXT,01,01,02,ANTSTATUS=OK GPGGA RMC"});
    EXPECT_EQ(f.host.repaints, 0);
    EXPECT_EQ(std::u16string(f.sky.fixTexts.status), u"");
    f.Feed({u"# bu353-glonass: GPGGA and GNRMC once a second\r\n"});
    EXPECT_EQ(f.host.repaints, 0);
    EXPECT_EQ(std::u16string(f.sky.fixTexts.status), u"");

    const char16_t teseo[] =
        u"$$GNRMC,135806.000,A,4723.00484,N,00045.88150,E,0.5,120.9,210325,,,A,C*11\n";
    // The doubled "$" line passes its checksum, is logged as it came, and is decoded as RMC:
    // 4723.00484 becomes 47`23.00484' and date 210325 becomes 2025/03/21.
    f.Feed({teseo});
    EXPECT_EQ(f.host.console.back().color, kConsoleBlack);
    EXPECT_EQ(f.host.log.back(), teseo);
    EXPECT_EQ(std::u16string(f.sky.fixTexts.latitude), u"47`23.00484'");
    EXPECT_EQ(std::u16string(f.sky.fixTexts.date), u"2025/03/21");
}

TEST(Intake, CutsOverlongLinesToTheWorkingCopy) {
    IntakeFixture f;
    // 508 units plus CR LF, well past the intake's 255-unit working copy.
    std::u16string line(508, u'A');
    line += u"\r\n";
    EXPECT_EQ(f.intake.ParseSentence(line.c_str()), 1);
    // Only the first 255 units reach the console; with no "*" the line fails its checksum, so it
    // shows red, yet it is still taken (1).
    EXPECT_EQ(f.host.console.back().text, std::u16string(255, u'A'));
    EXPECT_EQ(f.host.console.back().color, kConsoleRed);
}

} // namespace
