// The receiver commands of the main window: what goes out on the port, what the console and the
// panel show, and how long the resets hold the window (only GPS Only's second between its two
// sentences).
#include "ControlTestWindow.h"
#include "PaneTestSupport.h"

#include "base/Messages.h"
#include "control/LogFile.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The console text that each reset and fixed command leaves in a new window, whatever sentence it
// writes; the tests compare the whole console, so nothing else may be shown before or after it.
const wchar_t* const kEcho = L"$PSRF\r\n...OK\r\n";
// The console text of one custom send. Auto send leaves one copy per tick, including when the
// write fails.
const wchar_t* const kSendEcho = L"Send Message\r\n...OK\r\n";
// A line fed to the window as the receiver's next output. Feeding it is what brings the reset
// buttons back in these tests.
const wchar_t* const kAnyLine = L"$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n";

// Joins `times` copies of `text`; zero or a negative count gives an empty string. The auto send
// tests use it to build the console expected after two ticks.
std::wstring Repeat(const wchar_t* text, int times) {
    std::wstring all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// One row per reset: the message sent to the main window, the button that must stay disabled until
// the receiver speaks again, the exact bytes written, and the least time `Send` may take.
struct ResetCase {
    const char* name;
    UINT message;
    int trigger;
    const char* sentences;
    // 1000 only for GPS Only, which waits a second between its two sentences; the cold start and
    // factory reset rows use 0, so their timing check always passes.
    double minimumMs;
};

// Lets gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const ResetCase& reset, std::ostream* out) {
    *out << reset.name;
}

class ResetCommand : public ::testing::TestWithParam<ResetCase> {
protected:
    ControlTestWindow window;
    // Built from `window.Port()` in its initializer, so `window` must stay declared above it:
    // members are constructed in declaration order.
    RecordingPort port{window.Port()};
};

TEST_P(ResetCommand, RunsTheWholeSequenceAndComesBackOnTheNextLine) {
    const ResetCase& reset = GetParam();
    // All three buttons are enabled first, so the test can see the trigger being disabled and all
    // three coming back after the next line.
    for (const int id : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_GPS_ONLY}) {
        window.Panel().EnableControl(id, true);
    }
    // The " 37 Sec" suffix is there for the reset to strip; the title checked later is the bare
    // program name.
    SetWindowTextW(window.Main(), L"Stellwen for MTK 37 Sec");
    SkyData& sky = window.Sky().data;
    // Nonzero entries in both satellite tables and a fix status, so the checks below can show the
    // reset clearing them.
    sky.satellites[12] = {1, 1, 42, 50, 60};
    sky.beidouSatellites[7] = {1, 0, 30, 70, 80};
    sky.fixTexts.status[0] = u'A';

    // `Send` returns only after the whole sequence has run, so this span includes GPS Only's
    // one-second wait between its sentences.
    const double start = NowMs();
    const LRESULT result = window.Send(reset.message);
    const double elapsed = NowMs() - start;

    EXPECT_EQ(result, 1);
    // The 5 ms slack covers the clock's grain; for a 1000 ms minimum, anything from 995 ms passes.
    EXPECT_GE(elapsed, reset.minimumMs - 5);
    EXPECT_EQ(port.Received(), reset.sentences);
    EXPECT_EQ(window.ConsoleText(), kEcho);
    EXPECT_EQ(window.Title(), L"Stellwen for MTK");
    EXPECT_EQ(sky.satellites[12].inView, 0);
    EXPECT_EQ(sky.satellites[12].snr, 0);
    EXPECT_EQ(sky.beidouSatellites[7].inView, 0);
    EXPECT_EQ(sky.fixTexts.status[0], u'\0');
    // Only the trigger is checked here. Its button stays off until a line arrives from the
    // receiver.
    EXPECT_FALSE(window.Enabled(reset.trigger));

    // One line from the receiver, whatever it holds, re-enables every reset button and not only
    // the trigger.
    window.Feed(kAnyLine);
    for (const int id : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_GPS_ONLY}) {
        EXPECT_TRUE(window.Enabled(id)) << id;
    }
}

// The generator names each instance from `ResetCase::name`, giving test names such as
// `All/ResetCommand.GpsOnly`; these names must stay valid identifiers and differ from each other.
INSTANTIATE_TEST_SUITE_P(
    All, ResetCommand,
    ::testing::Values(ResetCase{"ColdStart", UM_COLD_START, IDC_COLD_START, "$PMTK103*30\r\n", 0},
                      ResetCase{"FactoryReset", UM_FACTORY_RESET, IDC_FACTORY_RESET,
                                "$PMTK104*37\r\n", 0},
                      ResetCase{"GpsOnly", UM_GPS_ONLY, IDC_GPS_ONLY,
                                "$PMTK353,1,0,0,0,0*2A\r\n$PMTK103*30\r\n", 1000}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

TEST(GpsOnly, SendsTheColdStartASecondAfterTheModeSentence) {
    ControlTestWindow window;
    RecordingPort port{window.Port()};
    window.Send(UM_GPS_ONLY);
    // One stamp per line written to the port, in write order, so `times[1] - times[0]` is the gap
    // between the mode sentence and the cold start.
    const std::vector<double> times = port.LineTimes();
    ASSERT_EQ(times.size(), 2u);
    // The collector stamps a line when it gets to run, which on a loaded machine can be tens of
    // milliseconds late for the first line: the floor leaves room for that, not for a short wait.
    EXPECT_GE(times[1] - times[0], 950.0);
}

// The panel reads the answer; a port that has gone makes it show the error, and the reset
// still runs to its end.
TEST(FailedWrite, ShowsTheErrorAndTheResetStillRuns) {
    // The button to click, and the whole console text expected when its write fails.
    struct Case {
        int button;
        const wchar_t* error;
    };
    // `IDC_SEND` is not a reset, so it gets only the console check; the title and button checks
    // below apply to the two reset buttons alone.
    for (const Case& failure :
         {Case{IDC_COLD_START, L"Reset ERROR!!"}, Case{IDC_FACTORY_RESET, L"Reset ERROR!!"},
          Case{IDC_SEND, L"Send ERROR!!"}}) {
        ControlTestWindow window;
        // Every write through this port fails, which is what makes the window show its error text.
        BrokenPort port{window.Port()};
        window.Panel().EnableControl(failure.button, true);
        SetWindowTextW(window.Main(), L"Stellwen for MTK 9 Sec");
        // The panel's custom field needs a sentence so that the Send case has something to try to
        // write.
        window.SetText(IDC_CUSTOM, L"$PMTK000*32");

        window.Click(failure.button);

        EXPECT_EQ(window.ConsoleText(), failure.error) << failure.button;
        // Resets strip the seconds from the title and disable their button even when the write
        // fails; the next line from the receiver then re-enables it.
        if (failure.button != IDC_SEND) {
            EXPECT_EQ(window.Title(), L"Stellwen for MTK");
            EXPECT_FALSE(window.Enabled(failure.button));
            window.Feed(kAnyLine);
            EXPECT_TRUE(window.Enabled(failure.button)) << failure.button;
        }
    }
}

// One window serves every message, since a failed write leaves nothing behind that the next
// command depends on. Each handler must give 0, including the two-sentence GPS Only.
TEST(FailedWrite, GivesZeroForEveryCommand) {
    ControlTestWindow window;
    BrokenPort port{window.Port()};
    for (const UINT message :
         {UM_POWER_SAVE_ON, UM_POWER_SAVE_OFF, UM_WAAS_ON, UM_WAAS_OFF, UM_VTG_ON, UM_VTG_OFF,
          UM_GET_VERSION, UM_SEND_CUSTOM, UM_COLD_START, UM_GPS_ONLY}) {
        EXPECT_EQ(window.Send(message), 0) << message;
    }
}

TEST(FixedCommands, EchoThenWriteTheirSentenceExactly) {
    struct Case {
        UINT message;
        const char* bytes;
    };
    // The checksums are part of the expected bytes, and `Received` is compared whole, so each
    // command must write exactly one line ending in CRLF.
    const Case cases[] = {
        {UM_POWER_SAVE_ON, "$PSRF150,0,300,1000,1*10\r\n"},
        {UM_POWER_SAVE_OFF, "$PSRF150,0,1000,1000,0*23\r\n"},
        {UM_WAAS_ON, "$PSRF151,01*0F\r\n"},
        {UM_WAAS_OFF, "$PSRF151,00*0E\r\n"},
        {UM_VTG_ON, "$PSRF103,05,00,01,01*20\r\n"},
        {UM_VTG_OFF, "$PSRF103,05,00,00,01*21\r\n"},
        {UM_GET_VERSION, "$PMTK605*31\r\n"},
    };
    for (const Case& command : cases) {
        ControlTestWindow window;
        RecordingPort port{window.Port()};
        EXPECT_EQ(window.Send(command.message), 1) << command.message;
        EXPECT_EQ(port.Received(), command.bytes);
        EXPECT_EQ(window.ConsoleText(), kEcho);
    }
}

TEST(FixedCommands, CheckBoxesPostTheirCommands) {
    ControlTestWindow window;
    RecordingPort port{window.Port()};
    // The box is set before the click, and its state picks the sentence: WAAS checked writes WAAS
    // on, and VTG unchecked writes VTG off, in click order.
    window.SetChecked(IDC_WAAS, true);
    window.Click(IDC_WAAS);
    window.SetChecked(IDC_VTG, false);
    window.Click(IDC_VTG);
    EXPECT_EQ(port.Received(), "$PSRF151,01*0F\r\n$PSRF103,05,00,00,01*21\r\n");
}

// Both fields are filled first so the test can show that a version request clears them.
TEST(GetVersion, EmptiesBothVersionFields) {
    ControlTestWindow window;
    RecordingPort port{window.Port()};
    window.SetText(IDC_CORE_VERSION, L"MTK-3339");
    window.SetText(IDC_FW_VERSION, L"AXN_2.31");
    window.Send(UM_GET_VERSION);
    EXPECT_EQ(window.Text(IDC_CORE_VERSION), L"");
    EXPECT_EQ(window.Text(IDC_FW_VERSION), L"");
}

TEST(SendCustom, SendsTheTextAsTypedWithCrLf) {
    struct Case {
        std::wstring typed;
        std::string bytes;
    };
    // The typed text goes out as it stands plus CRLF. Nothing is framed or corrected, an empty
    // field still writes "\r\n", and 253 characters is the longest accepted.
    const Case cases[] = {
        {L"$PMTK220,1000*1F", "$PMTK220,1000*1F\r\n"},
        {L"PMTK220,1000", "PMTK220,1000\r\n"},            // no '$', no checksum added
        {L"$PMTK220,1000*00", "$PMTK220,1000*00\r\n"},    // a wrong checksum stays wrong
        {L" \x00e9\x0141", std::string(" \xe9\x41\r\n")}, // each code unit's low byte
        {L"", "\r\n"},
        {std::wstring(253, L'x'), std::string(253, 'x') + "\r\n"},
    };
    for (const Case& custom : cases) {
        ControlTestWindow window;
        RecordingPort port{window.Port()};
        window.SetText(IDC_CUSTOM, custom.typed.c_str());
        EXPECT_EQ(window.Send(UM_SEND_CUSTOM), 1);
        // The typed length is printed on failure because the long and non-ASCII rows cannot be
        // printed narrow.
        EXPECT_EQ(port.Received(), custom.bytes) << custom.typed.size();
        EXPECT_EQ(window.ConsoleText(), kSendEcho);
    }
}

// 254 characters is one over the accepted length. The send returns 0 and writes nothing, yet the
// echo is still shown, so the echo comes before the length check.
TEST(SendCustom, RefusesASentenceTooLongToSendWhole) {
    ControlTestWindow window;
    RecordingPort port{window.Port()};
    window.SetText(IDC_CUSTOM, std::wstring(254, L'x').c_str());
    EXPECT_EQ(window.Send(UM_SEND_CUSTOM), 0);
    EXPECT_EQ(port.Received(), "");
    EXPECT_EQ(window.ConsoleText(), kSendEcho);
}

TEST(AutoSend, RepeatsTheSentenceEverySecondUntilUnchecked) {
    ControlTestWindow window;
    RecordingPort port{window.Port()};
    window.SetText(IDC_CUSTOM, L"$PMTK000*32");
    window.SetText(IDC_INTERVAL, L"1");
    window.SetChecked(IDC_AUTO, true);
    const double start = NowMs();
    window.Click(IDC_AUTO);

    // Pumps the window's messages for up to 5 s until two lines are written; a one-second interval
    // needs about 2 s.
    ASSERT_TRUE(PumpUntil([&] { return port.LineTimes().size() >= 2; }, 5000));
    const std::vector<double> times = port.LineTimes();
    // The first line comes one interval after the click rather than at it, and the next one an
    // interval later; the 950 ms floors allow for timer grain.
    EXPECT_GE(times[0] - start, 950.0);
    EXPECT_GE(times[1] - times[0], 950.0);
    EXPECT_EQ(port.Received(), "$PMTK000*32\r\n$PMTK000*32\r\n");
    EXPECT_EQ(window.ConsoleText(), Repeat(kSendEcho, 2));
    // Auto stays checked while it repeats.
    EXPECT_TRUE(window.Checked(IDC_AUTO));

    // Unchecking and clicking again stops the timer. 1.5 s of pumping with no new bytes shows that
    // no further tick arrived.
    window.SetChecked(IDC_AUTO, false);
    window.Click(IDC_AUTO);
    const std::string before = port.Received();
    Pump(1500);
    EXPECT_EQ(port.Received(), before);
}

TEST(AutoSend, EchoesEachTimeEvenWithTheWriteFailing) {
    ControlTestWindow window;
    BrokenPort port{window.Port()};
    window.SetText(IDC_INTERVAL, L"1");
    // Posted straight to the main window, with no custom text and no box set; the message alone
    // starts the timer.
    window.Post(UM_AUTO_SEND_ON);
    // With every write failing, a tick still echoes, so two echoes within 5 s show that the timer
    // keeps running.
    EXPECT_TRUE(PumpUntil([&] { return window.ConsoleText() == Repeat(kSendEcho, 2); }, 5000));
}

TEST(AutoSend, AnIntervalOfNoSecondsUnchecksAutoAndStartsNoTimer) {
    // Empty, zero, negative, non-numeric and sign-with-junk texts must all count as no seconds.
    for (const wchar_t* interval : {L"", L"0", L"-5", L"abc", L" -0x"}) {
        ControlTestWindow window;
        window.SetText(IDC_INTERVAL, interval);
        window.SetChecked(IDC_AUTO, true);
        window.Post(UM_AUTO_SEND_ON);
        EXPECT_FALSE(window.Checked(IDC_AUTO)) << interval;
        // `KillTimer` fails when no such timer exists, so false here shows that none was started.
        EXPECT_FALSE(KillTimer(window.Main(), TIMER_AUTO_SEND)) << interval;
    }
}

TEST(AutoSend, AnIntervalBeyondThirtyTwoBitsOfMillisecondsWaitsRatherThanWraps) {
    ControlTestWindow window;
    RecordingPort port{window.Port()};
    // Times 1000 this wraps to 704 ms in 32 bits; with 2^31 - 1 it wraps to about -1 s.
    for (const wchar_t* interval : {L"4294968", L"2147483647", L"99999999999"}) {
        // For each value the box must stay checked and a timer must exist, yet nothing is sent
        // within the first second.
        window.SetText(IDC_INTERVAL, interval);
        window.SetChecked(IDC_AUTO, true);
        window.Post(UM_AUTO_SEND_ON);
        Pump(1000);
        EXPECT_TRUE(window.Checked(IDC_AUTO)) << interval;
        // Killing the timer here both checks that it exists and keeps it from firing during the
        // next value's second.
        EXPECT_TRUE(KillTimer(window.Main(), TIMER_AUTO_SEND)) << interval;
    }
    EXPECT_EQ(port.Received(), "");
}

TEST(AutoSend, TakesTheSignalOffsetFromTheModField) {
    struct Case {
        const wchar_t* mod;
        LONG before;
        LONG after;
    };
    // Each row: the text typed, `SnrOffset` before, and `SnrOffset` after. "-3" gives -3 and "
    // +12dB" gives 12, so a sign, leading spaces and trailing text are accepted; an empty field or
    // "x5" leaves the old value.
    const Case cases[] = {{L"-3", 0, -3}, {L"", 7, 7}, {L"  +12dB", 0, 12}, {L"x5", -4, -4}};
    for (const Case& c : cases) {
        ControlTestWindow window;
        // `SnrOffset` is shared state that outlives the window, so each case sets its starting
        // value.
        SnrOffset = c.before;
        window.SetText(IDC_SNR_OFFSET, c.mod);
        // An interval of "0" starts no timer, yet the offset is still taken from the field when
        // auto send is turned on.
        window.SetText(IDC_INTERVAL, L"0");
        window.Post(UM_AUTO_SEND_ON);
        EXPECT_EQ(SnrOffset, c.after) << c.mod;
    }
}

} // namespace
