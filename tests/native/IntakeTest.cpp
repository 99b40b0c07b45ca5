// The steps of one ParseSentence call as the outside world sees them.
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const char16_t kGsvUpperDigits[] =
    u"$GPGSV,1,1,04,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7A\r\n";

// The verdicts handed on, with the text each one carried.
struct VerdictRecorder final : IntakeListener {
    void Judged(const LineVerdict& verdict) override {
        verdicts.emplace_back(std::u16string(verdict.text, verdict.length), verdict.checksumRight);
    }
    std::vector<std::pair<std::u16string, bool>> verdicts;
};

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
        IntakeFixture f;
        f.host.log.clear();
        VerdictRecorder listener;
        f.intake.Listen(&listener);
        EXPECT_EQ(f.intake.ParseSentence(c.line), 1);
        ASSERT_EQ(listener.verdicts.size(), 1u);
        EXPECT_EQ(listener.verdicts[0].first, c.line);
        EXPECT_EQ(listener.verdicts[0].second, c.logged);
        ASSERT_EQ(f.host.console.size(), 2u);
        EXPECT_EQ(f.host.console.back().text, c.line);
        EXPECT_EQ(f.host.console.back().color, c.color);
        EXPECT_EQ(f.host.log.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(f.host.log[0], c.line); // CR LF included, no terminator
        }
        EXPECT_EQ(f.sky.satellites[1].inView, 1) << "a red line is decoded too";
    }
}

TEST(Intake, FirstLineArmsTheClockAndIsNotDecoded) {
    SkyData sky{};
    RecordingHost host;
    host.tick = 5000;
    SentenceIntake intake(sky, host, host, &host);
    intake.ParseSentence(kGsvUpperDigits);
    EXPECT_EQ(intake.ttffStart, 5000u);
    EXPECT_EQ(sky.satellites[1].inView, 0);
    ASSERT_EQ(host.console.size(), 1u);
    EXPECT_EQ(host.log.size(), 1u);

    intake.ParseSentence(kGsvUpperDigits);
    EXPECT_EQ(sky.satellites[1].inView, 1);
}

TEST(Intake, RecordsFirstFixAfterThreeSeconds) {
    IntakeFixture f; // armed at tick 1000
    const std::u16string fix = u"$GPRMC,064951.000,A,,,,,,,260406,,,A";

    f.host.tick = 3500;
    f.Feed({fix});
    EXPECT_EQ(f.intake.fixReached, 0);
    EXPECT_EQ(f.host.title, u"");

    f.host.tick = 4600;
    f.Feed({fix});
    EXPECT_EQ(f.intake.fixReached, 1);
    EXPECT_EQ(f.intake.fixTick, 4600u);
    EXPECT_EQ(f.intake.ttffStart, 0u);
    EXPECT_EQ(f.host.title, u"Stellwen for MTK 3 Sec");
    EXPECT_EQ(std::u16string(f.intake.titleText), u"Stellwen for MTK 3 Sec");

    // The next line re-arms the clock undecoded; later fixes leave the title.
    f.host.tick = 20000;
    f.Feed({u"$GPRMC,064952.000,V,,,,,,,260406,,,N"});
    EXPECT_EQ(std::u16string(f.sky.fixTexts.status), u"3D");
    EXPECT_EQ(f.intake.ttffStart, 20000u);
    f.host.tick = 90000;
    f.Feed({u"$GPGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1"});
    EXPECT_EQ(f.host.title, u"Stellwen for MTK 3 Sec");
}

TEST(Intake, FirstFixTimeSurvivesTheTickCountWrapping) {
    SkyData sky{};
    RecordingHost host;
    SentenceIntake intake(sky, host, host, &host);
    host.tick = 0xFFFFF000u;
    intake.ParseSentence(u"$PMTK011,MTKGPS*08\r\n");
    host.tick = 0x00000F00u; // 7936 ms later
    intake.ParseSentence(Sentence(u"$GPGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1").c_str());
    EXPECT_EQ(host.title, u"Stellwen for MTK 7 Sec");
}

TEST(Intake, RestartedClockMakesTheNextLineArmIt) {
    IntakeFixture f;
    f.intake.RestartFirstFixClock();
    f.host.tick = 7000;
    f.Feed({kGsvUpperDigits});
    EXPECT_EQ(f.intake.ttffStart, 7000u);
    EXPECT_EQ(f.sky.satellites[1].inView, 0);
}

TEST(Intake, BusyGuardRefusesANestedLine) {
    IntakeFixture f;
    f.intake.ArmReenable();
    int nestedResult = -1;
    const std::u16string nested = Sentence(u"$GPGSA,A,3,07,,,,,,,,,,,,2.5,1.3,2.1");
    f.host.onAppend = [&] {
        if (nestedResult == -1) {
            nestedResult = f.intake.ParseSentence(nested.c_str());
        }
    };
    EXPECT_EQ(f.intake.ParseSentence(kGsvUpperDigits), 1);

    EXPECT_EQ(nestedResult, 0);
    ASSERT_EQ(f.host.console.size(), 2u);
    EXPECT_EQ(f.host.console.back().text, kGsvUpperDigits);
    // Replies, colour and log of the refused line took effect; its decoding did not.
    EXPECT_EQ(f.host.log.back(), nested);
    EXPECT_EQ(f.host.resetButtonsEnabled, 1);
    EXPECT_EQ(f.sky.satellites[7].used, 0);

    f.host.onAppend = nullptr;
    EXPECT_EQ(f.intake.ParseSentence(nested.c_str()), 1);
    EXPECT_EQ(f.sky.satellites[7].used, 1);
}

TEST(Intake, ConsoleIsEmptiedPastTwoThousandLines) {
    for (const int lines : {2000, 2001}) {
        IntakeFixture f;
        f.host.consoleLineCount = lines;
        f.Feed({u"$GPTXT,01"});
        EXPECT_EQ(f.host.console.size(), lines > 2000 ? 1u : 2u) << lines;
    }
}

TEST(Intake, ResetButtonsComeBackWithTheNextLineOnly) {
    IntakeFixture f;
    f.intake.ArmReenable();
    f.Feed({u"garbage\r\n"});
    EXPECT_EQ(f.host.resetButtonsEnabled, 1);
    f.Feed({u"garbage\r\n"});
    EXPECT_EQ(f.host.resetButtonsEnabled, 1);
}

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
    f.Feed({u"$PMTK705,AXN_2.51,0003,20120213,1.0*4F\r\n", u"$PMTK705,AXN_3.00*4F\r\n"});
    EXPECT_EQ(f.host.coreVersion, u"AXN_3.00");
    // The second reply's checksum lands in field 2, so field 3 still holds the old date.
    EXPECT_EQ(f.host.firmwareVersion, u"20120213");
}

TEST(Intake, DispatchTakesTheFirstMatchAnywhereInTheLine) {
    IntakeFixture f;
    f.Feed({u"$GPGGA,xRMC,A"});
    EXPECT_EQ(f.host.repaints, 1);
    EXPECT_EQ(std::u16string(f.sky.fixTexts.status), u"");

    // RMC repaints too: its fix texts show as it arrives.
    f.Feed({u"$PXYZ,RMC,V"});
    EXPECT_EQ(f.host.repaints, 2);
    EXPECT_EQ(std::u16string(f.sky.fixTexts.status), u"No Fix");

    f.Feed({u"$GPGGA,1"});
    EXPECT_EQ(f.host.repaints, 3);
}

TEST(Intake, CutsOverlongLinesToTheWorkingCopy) {
    IntakeFixture f;
    std::u16string line(508, u'A');
    line += u"\r\n";
    EXPECT_EQ(f.intake.ParseSentence(line.c_str()), 1);
    EXPECT_EQ(f.host.console.back().text, std::u16string(255, u'A'));
    EXPECT_EQ(f.host.console.back().color, kConsoleRed);
}

TEST(Intake, KeyCutOffWithTheLineIsNotFound) {
    // The working copy holds 255 units: "GGA" at 252 fits, at 253 it loses its "A".
    for (const size_t prefix : {252u, 253u}) {
        IntakeFixture f;
        const std::u16string line = std::u16string(prefix, u'x') + u"GGA\r\n";
        f.intake.ParseSentence(line.c_str());
        EXPECT_EQ(f.host.repaints, prefix == 252u ? 1 : 0) << prefix;
    }
}

} // namespace
