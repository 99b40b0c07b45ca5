// The Receiver window on a hidden main window with a recording port: how it opens, what each
// button writes, the command log's answers, the time-to-first-fix test and refused input.
#include "ControlTestWindow.h"
#include "MessagePump.h"

#include "base/Messages.h"
#include "control/LogFile.h"
#include "control/ReceiverWindow.h"
#include "res/resource.h"
#include "serial/PortSession.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <memory>
#include <string>
#include <vector>

namespace {

// A line fed to the window as the receiver's next output, carrying no answer to any command.
constexpr const wchar_t* kAnyLine = L"$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n";
// An RMC line with status A.
constexpr const wchar_t* kFixRmc =
    L"$GPRMC,120004.000,A,4807.038,N,01131.000,E,0.0,0.0,121226,,,A*6F\r\n";
// A GSA line with fix mode 1, so no fix; the TTFF tests feed it right after a restart.
constexpr const wchar_t* kGsaNoFix = L"$GPGSA,A,1,,,,,,,,,,,,,,,*1E\r\n";
// A GSA line with fix mode 3; feeding it is what ends a TTFF run with a 3D fix.
constexpr const wchar_t* kGsa3D = L"$GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1*3F\r\n";

// Casts each wide code unit to `char`. It is used for gtest messages and for the paths given to
// `std::ofstream` and `std::ifstream`.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Enumerates the top-level windows of this thread and keeps those owned by `main` and titled
// "Receiver". It gives the first one, or null when none is open, and fails the test when there are
// two.
HWND FindReceiver(HWND main) {
    struct Search {
        HWND main;
        std::vector<HWND> found;
    } search{main, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetWindow(window, GW_OWNER) == s->main && WindowText(window) == L"Receiver") {
                s->found.push_back(window);
            }
            // Returning TRUE lets the enumeration go on past a match, so a duplicate window is
            // still counted.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    EXPECT_LE(search.found.size(), 1u) << "more than one Receiver window";
    return search.found.empty() ? nullptr : search.found.front();
}

class ReceiverWindowTest : public ::testing::Test {
protected:
    // Sends the menu command as the main window's menu would, then looks the window up and keeps
    // it in `receiver`. A failed open leaves `receiver` null, which the callers assert on.
    HWND Open() {
        SendMessageW(window.Main(), WM_COMMAND, MAKEWPARAM(IDM_RECEIVER, 0), 0);
        receiver = FindReceiver(window.Main());
        return receiver;
    }
    // Sends `BN_CLICKED` with the control's handle as lParam, as a real button would. It then
    // drains the queue so that anything the handler posted has run before the checks.
    void Click(int id) const {
        SendMessageW(receiver, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(receiver, id)));
        DrainMessages();
    }
    void Type(int id, const wchar_t* text) const { SetDlgItemTextW(receiver, id, text); }
    std::wstring Status() const { return WindowText(GetDlgItem(receiver, IDC_RECEIVER_STATUS)); }
    std::wstring Text(int id) const { return WindowText(GetDlgItem(receiver, id)); }
    std::vector<std::wstring> Lines(int listId) const {
        return ListBoxEntries(GetDlgItem(receiver, listId));
    }
    // The command log's list entries in order, one per command written.
    std::vector<std::wstring> Log() const { return Lines(IDC_COMMAND_LOG); }

    ControlTestWindow window;
    // Null until `Open` finds the window; a closed window leaves a stale handle here until the
    // next `Open`.
    HWND receiver = nullptr;
};

TEST_F(ReceiverWindowTest, OpensOnceOwnedByTheMainWindowAndComesBackToTheFront) {
    const HMENU menu = GetMenu(window.Main());
    // The main menu must hold four items, with the Receiver item first and About last.
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(IDM_RECEIVER));
    EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(IDM_ABOUT));

    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(IsWindowVisible(receiver));
    // A top-level window owned by the main window, not a child placed inside it.
    EXPECT_FALSE(GetWindowLongW(receiver, GWL_STYLE) & WS_CHILD);

    // Minimized first, so that the second open has to bring back the same window rather than make
    // another.
    ShowWindow(receiver, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(receiver));
    EXPECT_EQ(Open(), receiver) << "a second window instead of the first";
    EXPECT_FALSE(IsIconic(receiver));

    // Closed and opened again, it is a working window again.
    SendMessageW(receiver, WM_CLOSE, 0, 0);
    // Closing destroys the window; the next open must build one that still writes to the port.
    EXPECT_FALSE(IsWindow(receiver));
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    Click(IDC_HOT_START);
    EXPECT_EQ(port.Received(), "$PMTK101*32\r\n");
}

// Under Wine the tests run as root, whom no permission stops, so a folder under a file stands in
// for a program folder that cannot be written (an install under Program Files).
TEST_F(ReceiverWindowTest, RecordingGoesToDocumentsWhereThePreferredFolderCannotBeWritten) {
    // `GetTempPathW` ends the path with a backslash, so a file name can be appended directly.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // A file at this path means a folder beneath it cannot be created, whatever the permissions.
    const std::wstring notAFolder = std::wstring(temp) + L"stellwen-not-a-folder";
    std::ofstream(Narrow(notAFolder)) << "a file, not a folder";
    wchar_t documents[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    // The folder expected when the preferred one fails: Stellwen inside the user's Documents.
    const std::wstring fallback = std::wstring(documents) + L"\\Stellwen\\";

    struct Case {
        std::wstring preferred;
        std::wstring expected;
    };
    // The temp folder can be written, so recording goes there; the folder under a file cannot, so
    // recording falls back to Documents.
    for (const Case& c : {Case{temp, temp}, Case{notAFolder + L"\\sub\\", fallback}}) {
        SCOPED_TRACE(Narrow(c.preferred));
        ASSERT_NE(Open(), nullptr);
        // The window keeps its object pointer in `GWLP_USERDATA`; the `dynamic_cast` checks that
        // it is a `ReceiverWindow` before `preferredFolder` is changed.
        auto* bound = dynamic_cast<ReceiverWindow*>(
            reinterpret_cast<WindowObject*>(GetWindowLongPtrW(receiver, GWLP_USERDATA)));
        ASSERT_NE(bound, nullptr);
        bound->preferredFolder = c.preferred;
        Click(IDC_RECORD_SESSION);
        const std::wstring said = Status();
        const std::wstring opening = L"Recording to " + c.expected + L"session_";
        ASSERT_EQ(said.compare(0, opening.size(), opening), 0) << Narrow(said);
        // `std::size` counts the string's terminating null, so subtracting 1 gives the prefix
        // length and leaves just the path.
        const std::wstring path = said.substr(std::size(L"Recording to ") - 1);
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
        // A second click stops the recording and names the same file in the status.
        Click(IDC_RECORD_SESSION);
        EXPECT_EQ(Status(), L"Session recorded in " + path);
        // The file must exist to be deleted, and deleting it also keeps the next case's check
        // clean.
        EXPECT_TRUE(DeleteFileW(path.c_str()));
    }
    RemoveDirectoryW(fallback.c_str()); // only when the test made it: it is empty then
    // Removes the blocking file last, since the second case needed it while it ran.
    DeleteFileW(notAFolder.c_str());
}

TEST_F(ReceiverWindowTest, CtrlROpensItThroughTheAcceleratorTable) {
    const HACCEL accelerators =
        LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    // `TranslateAcceleratorW` reads the key state, so Ctrl is held around the call and released
    // before the window opens.
    SetControlKey(true);
    MSG key{window.Main(), WM_KEYDOWN, 'R', 0x00130001, 0, {}};
    const int translated = TranslateAcceleratorW(window.Main(), accelerators, &key);
    SetControlKey(false);
    // Nonzero means the accelerator table matched Ctrl+R and turned it into a command. The window
    // is looked for only after the queue drains.
    EXPECT_TRUE(translated);
    DrainMessages();
    EXPECT_NE(FindReceiver(window.Main()), nullptr);
}

TEST_F(ReceiverWindowTest, RestartButtonsWriteTheirSentenceAndRestartTheFirstFixClock) {
    struct Case {
        int button;
        const char* pmtk;
        const char* pair;
    };
    // Each restart has an MTK sentence and a PAIR sentence; which one goes out depends on the
    // module the window has detected.
    const Case cases[] = {
        {IDC_HOT_START, "$PMTK101*32\r\n", "$PAIR004*3E\r\n"},
        {IDC_WARM_START, "$PMTK102*31\r\n", "$PAIR005*3F\r\n"},
        {IDC_RECEIVER_COLD_START, "$PMTK103*30\r\n", "$PAIR006*3C\r\n"},
        {IDC_FULL_COLD_START, "$PMTK104*37\r\n", "$PAIR007*3D\r\n"},
    };
    ASSERT_NE(Open(), nullptr);
    // The first pass runs before any PAIR line and expects the MTK sentences. The second pass runs
    // after one PAIR line and expects the PAIR sentences.
    for (const bool airoha : {false, true}) {
        if (airoha) {
            // Any PAIR line with a right checksum tells an Airoha module.
            window.Feed(L"$PAIR001,062,0*3F\r\n");
        }
        for (const Case& c : cases) {
            RecordingPort port(window.Port());
            // The seconds suffix in the title is there for the restart to clear.
            SetWindowTextW(window.Main(), L"Stellwen for MTK 37 Sec");
            Click(c.button);
            EXPECT_EQ(port.Received(), airoha ? c.pair : c.pmtk) << c.button;
            EXPECT_EQ(window.Title(), L"Stellwen for MTK") << c.button;
        }
    }
    // Restarts are never answered on MTK modules; PAIR restarts are.
    const std::vector<std::wstring> log = Log();
    // Eight entries: the four MTK restarts, then the four PAIR restarts, so index 4 is the first
    // PAIR restart.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], L"$PMTK101*32  ->  no answer expected");
    EXPECT_EQ(log[4].find(L"no answer expected"), std::wstring::npos) << "PAIR004";
}

TEST_F(ReceiverWindowTest, TypedCommandIsFramedAndItsAnswerShowsInWords) {
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    struct Case {
        const wchar_t* typed;
        const char* written;
        const wchar_t* reply;
        const wchar_t* logged;
    };
    // A typed command without '$' gets '$' and its checksum added, while one that has both goes
    // out as typed. A PMTK001 reply is shown as a word chosen by its last field (3 succeeded, 1
    // unsupported, 2 failed); any other reply is logged verbatim.
    const Case cases[] = {
        {L"PMTK220,1000", "$PMTK220,1000*1F\r\n", L"$PMTK001,220,3*30\r\n",
         L"$PMTK220,1000*1F  ->  succeeded"},
        {L"$PMTK999*00", "$PMTK999*00\r\n", L"$PMTK001,999,1*3B\r\n",
         L"$PMTK999*00  ->  unsupported"},
        {L"PMTK314,-1", "$PMTK314,-1*04\r\n", L"$PMTK001,314,2*37\r\n",
         L"$PMTK314,-1*04  ->  failed"},
        {L"PMTK605", "$PMTK605*31\r\n", L"$PMTK705,AXN_5.1.7_3333,0002,1.0*55\r\n",
         L"$PMTK605*31  ->  $PMTK705,AXN_5.1.7_3333,0002,1.0*55"},
    };
    // One port records all four commands, so the expected bytes grow with each case.
    std::string written;
    for (const Case& c : cases) {
        Type(IDC_COMMAND_TEXT, c.typed);
        Click(IDC_SEND_COMMAND);
        written += c.written;
        EXPECT_EQ(port.Received(), written);
        // An answer to another command, or with a spoilt checksum, is not this one's.
        window.Feed(L"$PMTK001,101,3*30\r\n");
        window.Feed(L"$PMTK001,220,0*00\r\n");
        // Neither stray reply has settled the entry, so the newest log line still has no arrow.
        EXPECT_EQ(Log().back().find(L"->"), std::wstring::npos) << Narrow(Log().back());
        window.Feed(c.reply);
        EXPECT_EQ(Log().back(), c.logged);
    }
}

TEST_F(ReceiverWindowTest, NoAnswerWithinASecondIsNoReply) {
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    Type(IDC_COMMAND_TEXT, L"PMTK220,1000");
    const ULONGLONG sent = GetTickCount64();
    Click(IDC_SEND_COMMAND);
    // A line that is not an answer leaves the entry as it is: still only the sentence, with no
    // arrow.
    window.Feed(kAnyLine);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], L"$PMTK220,1000*1F");
    // Pumps for up to 3 s until the entry changes; it must not change before about a second has
    // passed.
    ASSERT_TRUE(PumpUntil([&] { return Log()[0] != L"$PMTK220,1000*1F"; }, 3000));
    EXPECT_GE(GetTickCount64() - sent, 900u);
    EXPECT_EQ(Log()[0], L"$PMTK220,1000*1F  ->  no reply");
    // A late answer changes nothing.
    window.Feed(L"$PMTK001,220,3*30\r\n");
    EXPECT_EQ(Log()[0], L"$PMTK220,1000*1F  ->  no reply");
}

// A command sent through the main window's own message and one sent from a preset both reach the
// receiver window's log.
TEST_F(ReceiverWindowTest, CommandsFromTheMainWindowAndPresetsAreLoggedToo) {
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    window.Send(UM_GET_VERSION);
    // Index 13 must be SBAS on. Setting the selection does not notify the window, so the
    // `CBN_SELCHANGE` below is sent by hand to update the preset's description.
    SendDlgItemMessageW(receiver, IDC_PRESET, CB_SETCURSEL, 13, 0); // SBAS on
    SendMessageW(receiver, WM_COMMAND, MAKEWPARAM(IDC_PRESET, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(receiver, IDC_PRESET)));
    EXPECT_NE(Text(IDC_PRESET_INFO).find(L"SBAS"), std::wstring::npos);
    Click(IDC_SEND_PRESET);
    // The get-version command first, then the two sentences of SBAS on, in that order.
    EXPECT_EQ(port.Received(), "$PMTK605*31\r\n$PMTK313,1*2E\r\n$PMTK301,2*2E\r\n");
    const std::vector<std::wstring> expected = {L"$PMTK605*31", L"$PMTK313,1*2E", L"$PMTK301,2*2E"};
    // One log entry per sentence, without an arrow, since no reply was fed.
    EXPECT_EQ(Log(), expected);
}

TEST_F(ReceiverWindowTest, EveryPresetWritesItsOwnSentencesToTheWire) {
    struct Case {
        const wchar_t* preset;
        const char* wire;
    };
    // Checksums worked out apart from the program.
    const Case cases[] = {
        {L"Update rate 1 Hz", "$PMTK220,1000*1F\r\n"},
        {L"Update rate 5 Hz", "$PMTK220,200*2C\r\n"},
        {L"Update rate 10 Hz", "$PMTK220,100*2F\r\n"},
        {L"Baud 9600", "$PMTK251,9600*17\r\n"},
        {L"Baud 38400", "$PMTK251,38400*27\r\n"},
        {L"Baud 115200", "$PMTK251,115200*1F\r\n"},
        {L"Sentences: default", "$PMTK314,-1*04\r\n"},
        {L"Sentences: RMC and GGA only", "$PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n"},
        {L"Sentences: all", "$PMTK314,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n"},
        {L"Constellations: GPS only", "$PMTK353,1,0,0,0,0*2A\r\n"},
        {L"Constellations: GPS + GLONASS", "$PMTK353,1,1,0,0,0*2B\r\n"},
        {L"Constellations: GPS + GLONASS + Galileo", "$PMTK353,1,1,1,0,0*2A\r\n"},
        {L"Constellations: GPS + BeiDou", "$PMTK353,1,0,0,0,1*2B\r\n"},
        {L"SBAS on", "$PMTK313,1*2E\r\n$PMTK301,2*2E\r\n"},
        {L"SBAS off", "$PMTK313,0*2F\r\n$PMTK301,0*2C\r\n"},
        {L"Standby", "$PMTK161,0*28\r\n"},
        {L"Firmware query", "$PMTK605*31\r\n"},
        {L"Factory reset", "$PMTK104*37\r\n"},
        {L"GPS only, then cold start", "$PMTK353,1,0,0,0,0*2A\r\n$PMTK103*30\r\n"},
        {L"Power save on", "$PSRF150,0,300,1000,1*10\r\n"},
        {L"Power save off", "$PSRF150,0,1000,1000,0*23\r\n"},
        {L"WAAS/EGNOS on", "$PSRF151,01*0F\r\n"},
        {L"WAAS/EGNOS off", "$PSRF151,00*0E\r\n"},
        {L"VTG on", "$PSRF103,05,00,01,01*20\r\n"},
        {L"VTG off", "$PSRF103,05,00,00,01*21\r\n"},
    };
    ASSERT_NE(Open(), nullptr);
    const HWND presets = GetDlgItem(receiver, IDC_PRESET);
    for (const Case& c : cases) {
        RecordingPort port(window.Port());
        // A start index of -1 searches the whole list from the top; the match is on the full name.
        const LRESULT index = SendMessageW(presets, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(c.preset));
        ASSERT_NE(index, CB_ERR) << Narrow(c.preset);
        SendMessageW(presets, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Click(IDC_SEND_PRESET);
        EXPECT_EQ(port.Received(), c.wire) << Narrow(c.preset);
        // The status names the preset just sent.
        EXPECT_EQ(Status(), std::wstring(c.preset) + L": sent.");
    }
    // A preset added without a row here would go out unchecked.
    const LRESULT listed = SendMessageW(presets, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < listed; ++i) {
        // Reads each entry's length, then its text, to check that every listed preset has a row in
        // the table.
        std::wstring name(static_cast<size_t>(SendMessageW(presets, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(presets, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name.data()));
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const Case& c) { return name == c.preset; }))
            << "no wire bytes for " << Narrow(name);
    }
}

TEST_F(ReceiverWindowTest, EachReplaySpeedChoiceSetsItsFactorOnTheReplay) {
    struct Case {
        const wchar_t* choice;
        // The pace is fed one epoch that opens a second after the last, so each choice's factor
        // divides 1000 ms: 2x gives 500 ms, 10x gives 100 ms, and Max gives 0.
        DWORD waitMs; // between epochs recorded a second apart
    };
    const Case cases[] = {{L"1x", 1000}, {L"2x", 500}, {L"5x", 200}, {L"10x", 100}, {L"Max", 0}};
    ASSERT_NE(Open(), nullptr);
    const HWND speeds = GetDlgItem(receiver, IDC_REPLAY_SPEED);
    // Marks an epoch that opens 1000 ms after the one before it.
    ReplayClock::Pace second;
    second.opensEpoch = true;
    second.afterMs = 1000;
    ReplayPace& pace = window.Port().pace;
    for (const Case& c : cases) {
        const LRESULT index = SendMessageW(speeds, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(c.choice));
        ASSERT_NE(index, CB_ERR) << Narrow(c.choice);
        SendMessageW(speeds, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // Setting the selection does not notify the window, so `CBN_SELCHANGE` is sent here as the
        // combo box would send it.
        SendMessageW(receiver, WM_COMMAND, MAKEWPARAM(IDC_REPLAY_SPEED, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(speeds));
        DrainMessages();
        // The pace is started afresh and fed the same epoch for each choice, so only the factor
        // differs between rows.
        pace.Begin(1000);
        pace.Release(second, 50000);
        EXPECT_EQ(pace.WaitBeforeEpoch(second, 50000), c.waitMs) << Narrow(c.choice);
    }
}

TEST_F(ReceiverWindowTest, HiddenCommandsRunThroughTheMainWindowsOwnHandlers) {
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    // Sets a box, clicks it, and gives its state afterwards; the handler may clear the box again
    // when it refuses the input.
    auto Toggle = [&](int box, bool on) {
        CheckDlgButton(receiver, box, on ? BST_CHECKED : BST_UNCHECKED);
        Click(box);
        return IsDlgButtonChecked(receiver, box) == BST_CHECKED;
    };

    // Index 17 must be Factory reset; its sentence goes out through the main window's reset.
    SendDlgItemMessageW(receiver, IDC_PRESET, CB_SETCURSEL, 17, 0); // factory reset
    Click(IDC_SEND_PRESET);
    EXPECT_EQ(port.Received(), "$PMTK104*37\r\n");

    // What the panel's own fields hold stays theirs: the window's values travel with its messages.
    const int panelFields[] = {IDC_CUSTOM, IDC_INTERVAL, IDC_LOG_NAME, IDC_SNR_OFFSET};
    const wchar_t* const panelTexts[] = {L"$PMTK000*32", L"7", L"panel", L"2"};
    for (size_t i = 0; i < std::size(panelFields); ++i) {
        window.SetText(panelFields[i], panelTexts[i]);
    }

    Type(IDC_COMMAND_TEXT, L"PMTK605");
    // Zero seconds is refused: the box is cleared, and the status starts with the field's label.
    Type(IDC_REPEAT_SECONDS, L"0");
    EXPECT_FALSE(Toggle(IDC_AUTO_REPEAT, true));
    EXPECT_EQ(Status().rfind(L"Repeat every:", 0), 0u);
    Type(IDC_REPEAT_SECONDS, L"1");
    // One second is accepted, and the main panel's Auto box is checked too, so the repeat runs as
    // the main window's auto send.
    EXPECT_TRUE(Toggle(IDC_AUTO_REPEAT, true));
    EXPECT_TRUE(window.Checked(IDC_AUTO));
    // Three lines: the factory reset, then two repeats of the version query at one-second steps.
    EXPECT_TRUE(PumpUntil([&] { return port.LineTimes().size() == 3; }, 3000));
    EXPECT_EQ(port.Received(), "$PMTK104*37\r\n$PMTK605*31\r\n$PMTK605*31\r\n");
    EXPECT_FALSE(Toggle(IDC_AUTO_REPEAT, false));
    EXPECT_FALSE(window.Checked(IDC_AUTO));
    // Timing out here means no fourth line came in 1.5 s after the repeat was turned off.
    EXPECT_FALSE(PumpUntil([&] { return port.LineTimes().size() > 3; }, 1500))
        << "the repeat went on";
    // The panel's Send still sends the panel's sentence.
    window.Click(IDC_SEND);
    EXPECT_EQ(port.Received(), "$PMTK104*37\r\n$PMTK605*31\r\n$PMTK605*31\r\n$PMTK000*32\r\n");

    // The window's own file name and offset go with the keep-log command. The log lands beside the
    // program as "workbench_log.txt", and `SnrOffset` becomes -3.
    Type(IDC_LOG_FILE_NAME, L"workbench");
    Type(IDC_LOG_MOD, L"-3");
    EXPECT_TRUE(Toggle(IDC_KEEP_LOG, true));
    EXPECT_NE(LogFileHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SnrOffset, -3);
    EXPECT_TRUE(window.Checked(IDC_LOG));
    // The file name cannot be changed while the log is open.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(receiver, IDC_LOG_FILE_NAME)));
    EXPECT_FALSE(Toggle(IDC_KEEP_LOG, false));
    // Turning logging off closes the file and puts `LogFileHandle` back to `INVALID_HANDLE_VALUE`.
    EXPECT_EQ(LogFileHandle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(window.Checked(IDC_LOG));
    EXPECT_TRUE(DeleteFileW((ProgramFolder() + L"workbench_log.txt").c_str()));
    // The panel's fields still hold what was set above; the receiver window's values went with its
    // messages and not through these fields.
    for (size_t i = 0; i < std::size(panelFields); ++i) {
        EXPECT_EQ(window.Text(panelFields[i]), panelTexts[i]) << panelFields[i];
    }
}

// A note of the link stands while the link is as it tells, and gives way to the present source
// once the link moves on; what the user's own actions brought stays.
TEST_F(ReceiverWindowTest, StatusFollowsTheLinkPastItsNotices) {
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    // With reopening switched on, a lost port leaves a note saying it is being reopened.
    SendMessageW(window.Main(), UM_SET_REOPEN, 1, 0);
    SendMessageW(receiver, UM_LINK_STATE, static_cast<WPARAM>(LinkState::Port), 0);
    // The generation passed is the port's present one.
    SendMessageW(window.Main(), UM_PORT_LOST, static_cast<WPARAM>(window.Port().Generation()), 0);
    DrainMessages();
    EXPECT_EQ(Status().rfind(L"GPS port lost", 0), 0u) << Narrow(Status());

    struct Step {
        LinkState link;
        const wchar_t* status;
    };
    // Closed right after the loss keeps the lost-port note, since that is what the note tells. A
    // replay replaces it. Closed after the replay gives the plain closed text, and Port gives the
    // open text.
    const Step steps[] = {
        {LinkState::Closed, L"GPS port lost: reopening it every second...\r\n"},
        {LinkState::Replay, L"A replay is running: commands go nowhere."},
        {LinkState::Replay, L"A replay is running: commands go nowhere."},
        {LinkState::Closed, L"No port is open."},
        {LinkState::Port, L"Port open: commands go to the receiver."},
    };
    for (const Step& step : steps) {
        SendMessageW(receiver, UM_LINK_STATE, static_cast<WPARAM>(step.link), 0);
        EXPECT_EQ(Status(), step.status) << static_cast<int>(step.link);
    }

    // A blank command brings the user's own notice, which a later link change must leave in place.
    Type(IDC_COMMAND_TEXT, L"  ");
    Click(IDC_SEND_COMMAND);
    SendMessageW(receiver, UM_LINK_STATE, static_cast<WPARAM>(LinkState::Closed), 0);
    EXPECT_EQ(Status().rfind(L"Type a command", 0), 0u) << Narrow(Status());
}

TEST_F(ReceiverWindowTest, BadInputAndOddStatesSayWhyAndChangeNothing) {
    ASSERT_NE(Open(), nullptr);
    const std::wstring tooLong(254, L'A');
    struct Case {
        const char* name;
        bool port;
        // The link values used here are 0 for closed, 1 for port and 2 for replay.
        WPARAM link; // posted as the main window would; 3 leaves it unknown
        int runsOrCommand;
        const wchar_t* text;
        const wchar_t* word;
    };
    const Case cases[] = {
        {"no port", false, 3, IDC_COMMAND_TEXT, L"PMTK605", L"Nothing was sent"},
        {"closed", true, 0, IDC_COMMAND_TEXT, L"PMTK605", L"No port is open"},
        {"replay", true, 2, IDC_COMMAND_TEXT, L"PMTK605", L"A replay is running"},
        {"empty command", true, 1, IDC_COMMAND_TEXT, L"  ", L"Type a command"},
        {"long command", true, 1, IDC_COMMAND_TEXT, tooLong.c_str(), L"Too long"},
        {"runs empty", true, 1, IDC_TTFF_RUNS, L"", L"Runs:"},
        {"runs zero", true, 1, IDC_TTFF_RUNS, L"0", L"Runs:"},
        {"runs negative", true, 1, IDC_TTFF_RUNS, L"-3", L"Runs:"},
        {"runs text", true, 1, IDC_TTFF_RUNS, L"three", L"Runs:"},
        {"test without port", false, 3, IDC_TTFF_RUNS, L"2", L"Test not started"},
        {"test in replay", true, 2, IDC_TTFF_RUNS, L"2", L"A replay is running"},
    };
    for (const Case& c : cases) {
        // The "no port" cases run with no recording port at all, so there is nothing to check on
        // the wire for them.
        std::unique_ptr<RecordingPort> port;
        if (c.port) {
            port = std::make_unique<RecordingPort>(window.Port());
        }
        SendMessageW(receiver, UM_LINK_STATE, c.link, 0);
        // Runs is set back to a valid 3 before each case, so only the case's own field is bad.
        Type(IDC_TTFF_RUNS, L"3");
        Type(c.runsOrCommand, c.text);
        // The suffix must survive, which shows that no restart or TTFF run began.
        SetWindowTextW(window.Main(), L"Stellwen for MTK 37 Sec");
        // Runs cases press the TTFF Run button; command cases press Send.
        Click(c.runsOrCommand == IDC_TTFF_RUNS ? IDC_TTFF_RUN : IDC_SEND_COMMAND);

        // `rfind(word, 0) == 0` means that the status begins with `word`.
        EXPECT_EQ(Status().rfind(c.word, 0), 0u) << c.name << ": " << Narrow(Status());
        if (port) {
            EXPECT_EQ(port->Received(), "") << c.name;
        }
        EXPECT_TRUE(Log().empty()) << c.name;
        EXPECT_TRUE(Lines(IDC_TTFF_RESULTS).empty()) << c.name;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(receiver, IDC_TTFF_STOP))) << c.name;
        EXPECT_EQ(window.Title(), L"Stellwen for MTK 37 Sec") << c.name;
    }
    // The main window's own checks, for any window that asks it.
    constexpr size_t kMaxLength = 253;
    RecordingPort port(window.Port());
    const std::wstring longest = L"$" + std::wstring(kMaxLength - 4, L'A') + L"*00";
    // Sent straight to the main window, which does its own length check and gives 0 for the
    // 254-character sentence.
    EXPECT_EQ(SendMessageW(window.Main(), UM_RECEIVER_SEND, 0,
                           reinterpret_cast<LPARAM>((longest + L"A").c_str())),
              0);
    // A restart code of 4 is refused with 0 as well.
    EXPECT_EQ(SendMessageW(window.Main(), UM_RESTART, 4, 0), 0);
    // Checked before the last send, so neither refused message wrote anything.
    EXPECT_EQ(port.Received(), "");
    EXPECT_EQ(
        SendMessageW(window.Main(), UM_RECEIVER_SEND, 0, reinterpret_cast<LPARAM>(longest.c_str())),
        1);
}

TEST_F(ReceiverWindowTest, KeyboardReachesTheControlsByMnemonicTabAndEnter) {
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    SetForegroundWindow(receiver);
    // Builds a key message for the focused control and lets the dialog manager handle it, as a
    // modeless window's message loop would.
    auto Key = [&](UINT message, WPARAM key) {
        MSG msg{GetFocus(), message, key, 0, 0, {}};
        return IsDialogMessageW(receiver, &msg);
    };
    const HWND command = GetDlgItem(receiver, IDC_COMMAND_TEXT);
    // Alt+M moves focus to the command field, Tab moves it on to Send, and Alt+R moves it to the
    // runs field.
    EXPECT_TRUE(Key(WM_SYSCHAR, 'm'));
    EXPECT_EQ(GetFocus(), command);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(receiver, IDC_SEND_COMMAND));
    EXPECT_TRUE(Key(WM_SYSCHAR, 'r'));
    EXPECT_EQ(GetFocus(), GetDlgItem(receiver, IDC_TTFF_RUNS));

    SetFocus(command);
    SetWindowTextW(command, L"PMTK605");
    // Enter in the command field sends what it holds, framed with '$' and checksum; the drain lets
    // any posted click run.
    Key(WM_KEYDOWN, VK_RETURN);
    DrainMessages();
    EXPECT_EQ(port.Received(), "$PMTK605*31\r\n");
}

// Full paths of every ttff_*.csv file in the program folder; an empty list when there are none.
std::vector<std::wstring> CsvFiles() {
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((ProgramFolder() + L"ttff_*.csv").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return paths;
    }
    do {
        paths.push_back(ProgramFolder() + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return paths;
}

// Files of earlier runs would be taken for this test's.
void RemoveCsvFiles() {
    for (const std::wstring& path : CsvFiles()) {
        DeleteFileW(path.c_str());
    }
}

// The one ttff_*.csv beside the program: its lines, CR kept; the file is removed.
std::vector<std::string> TakeCsv(std::wstring& path) {
    const std::vector<std::wstring> paths = CsvFiles();
    if (paths.size() != 1) {
        ADD_FAILURE() << paths.size() << " CSV files beside the program";
        return {};
    }
    path = paths.front();
    // Opened in binary so the CR of each CRLF stays on the line, which is why the expected rows
    // end in '\r'.
    std::ifstream file(Narrow(path), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        lines.push_back(line);
    }
    file.close();
    DeleteFileW(path.c_str());
    return lines;
}

TEST_F(ReceiverWindowTest, TtffTestRestartsAfterAHeldFixAndClosingKeepsTheRunsDone) {
    RemoveCsvFiles();
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    // Three runs with a 30 s timeout; the restart left at its default is a cold start.
    Type(IDC_TTFF_RUNS, L"3");
    Type(IDC_TTFF_TIMEOUT, L"30");
    Click(IDC_TTFF_RUN);
    EXPECT_EQ(port.Received(), "$PMTK103*30\r\n");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(receiver, IDC_TTFF_STOP)));

    // A second Run click while the test is going is refused with a status, and a Hot start click
    // writes nothing.
    Click(IDC_TTFF_RUN);
    EXPECT_EQ(Status().rfind(L"A TTFF test is already running", 0), 0u);
    Click(IDC_HOT_START);
    EXPECT_EQ(port.Received(), "$PMTK103*30\r\n") << "a restart in the middle of a test";

    // A predicate that is never true pumps messages for the full 400 ms, so the fix comes some
    // time after the restart.
    PumpUntil([] { return false; }, 400);
    window.Feed(kGsaNoFix);
    // Measured from the restart line's stamp to just before the 3D line, which is what the run's
    // time is expected to match.
    const double fixAfterMs = NowMs() - port.LineTimes().at(0);
    window.Feed(kGsa3D);
    window.Feed(kFixRmc);
    EXPECT_NE(Text(IDC_TTFF_PROGRESS).find(L"Run 1 of 3: fix after"), std::wstring::npos);
    // The next restart waits for the fix to hold.
    EXPECT_TRUE(PumpUntil([&] { return port.LineTimes().size() == 2; }, 6000));
    EXPECT_EQ(port.Received(), "$PMTK103*30\r\n$PMTK103*30\r\n");

    // Closing the window ends the test after one run; the CSV holds the header and that run's row.
    SendMessageW(receiver, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(receiver));
    std::wstring path;
    const std::vector<std::string> lines = TakeCsv(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "run,restart,ttff_s,fix\r");
    std::smatch row;
    // The run number, restart kind, seconds to one decimal, and fix kind.
    ASSERT_TRUE(std::regex_match(lines[1], row, std::regex("1,cold,(\\d+\\.\\d),3D\r")))
        << lines[1];
    // Within 150 ms of the measured gap, allowing for stamping delay and the rounding to a tenth.
    EXPECT_NEAR(std::stod(row[1]) * 1000, fixAfterMs, 150) << lines[1];

    // The test ended with its window: a new window starts a new one.
    ASSERT_NE(Open(), nullptr);
    // The new window starts a new test with its own cold start; the first restart goes out at
    // once.
    Click(IDC_TTFF_RUN);
    EXPECT_EQ(port.Received(), "$PMTK103*30\r\n$PMTK103*30\r\n$PMTK103*30\r\n") << Narrow(Status());
    // Stopped before any run ends, so no CSV is written.
    Click(IDC_TTFF_STOP);
    EXPECT_TRUE(CsvFiles().empty()) << "a file for a test without runs";
}

// The seconds of each "Run N: ..." line of the results list.
std::vector<double> RunSeconds(const std::vector<std::wstring>& results) {
    std::vector<double> seconds;
    // "Run N: " then an optional "no fix in ", the seconds to one decimal, and an optional fix
    // kind. Group 2 is the seconds.
    const std::wregex run(L"Run [0-9]+: (no fix in )?([0-9]+\\.[0-9]) s(, 3D|, 2D)?");
    for (const std::wstring& line : results) {
        std::wsmatch match;
        EXPECT_TRUE(std::regex_match(line, match, run)) << Narrow(line);
        // A line that does not match has already failed above and counts as 0.0, so positions
        // still line up with runs.
        seconds.push_back(match.empty() ? 0.0 : std::stod(match[2].str()));
    }
    return seconds;
}

TEST_F(ReceiverWindowTest, TtffTestShowsEachRunAndTheStatisticsOfTheRunsWithAFix) {
    RemoveCsvFiles();
    ASSERT_NE(Open(), nullptr);
    RecordingPort port(window.Port());
    // Three fixes after different times, so that min, median, mean and max all differ, and a
    // fourth run that times out and must count in none of them.
    const double fixAfterMs[] = {200, 500, 1400};
    Type(IDC_TTFF_RUNS, L"4");
    Type(IDC_TTFF_TIMEOUT, L"2");
    // Index 0 is the hot start, which every run writes as PMTK101.
    SendDlgItemMessageW(receiver, IDC_TTFF_RESTART, CB_SETCURSEL, 0, 0);
    Click(IDC_TTFF_RUN);
    std::vector<double> measuredMs;
    for (size_t run = 0; run < std::size(fixAfterMs); ++run) {
        // Each run waits for its restart line; later runs start only after the earlier fix has
        // held.
        ASSERT_TRUE(PumpUntil([&] { return port.LineTimes().size() == run + 1; }, 6000)) << run;
        const double restartAt = port.LineTimes().back();
        window.Feed(kGsaNoFix);
        // Waits until the run's target delay has passed since its restart; every target is under
        // the 2 s timeout.
        PumpUntil([&] { return NowMs() - restartAt >= fixAfterMs[run]; }, 3000);
        // The delay actually reached, which the shown time must match within 150 ms.
        measuredMs.push_back(NowMs() - restartAt);
        window.Feed(kGsa3D);
    }
    // The fourth restart gets no fix, so its run times out after 2 s, and the stop button being
    // disabled shows that the test has ended.
    ASSERT_TRUE(PumpUntil([&] { return port.LineTimes().size() == 4; }, 6000));
    EXPECT_TRUE(
        PumpUntil([&] { return !IsWindowEnabled(GetDlgItem(receiver, IDC_TTFF_STOP)); }, 4000))
        << "the timed-out last run did not end the test";
    EXPECT_EQ(port.Received(), "$PMTK101*32\r\n$PMTK101*32\r\n$PMTK101*32\r\n$PMTK101*32\r\n");

    const std::vector<std::wstring> results = Lines(IDC_TTFF_RESULTS);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[3].rfind(L"Run 4: no fix in ", 0), 0u) << Narrow(results[3]);
    const std::vector<double> shown = RunSeconds(results);
    for (size_t run = 0; run < measuredMs.size(); ++run) {
        EXPECT_NEAR(shown[run] * 1000, measuredMs[run], 150) << Narrow(results[run]);
    }
    // A timed-out run shows at least the timeout.
    EXPECT_GE(shown[3], 2.0);

    // The statistics over the shown times of the runs with a fix; each shown figure is rounded
    // to a tenth, so the mean of rounded times may be a tenth away from the rounded mean.
    std::vector<double> fixes(shown.begin(), shown.begin() + 3);
    std::sort(fixes.begin(), fixes.end());
    // The mean of the three shown times: with 0.2, 0.5 and 1.4 s it is about 0.7 s, against a
    // median of 0.5 s.
    const double mean = (fixes[0] + fixes[1] + fixes[2]) / 3;
    std::wsmatch figures;
    const std::wstring summary = Text(IDC_TTFF_SUMMARY);
    ASSERT_TRUE(std::regex_match(summary, figures,
                                 std::wregex(L"Min ([.0-9]+) s   Median ([.0-9]+) s   "
                                             L"Mean ([.0-9]+) s   Max ([.0-9]+) s")))
        << Narrow(summary);
    // A tenth, plus a little for floating-point error in the parsed and summed figures.
    constexpr double kTenth = 0.1 + 1e-9;
    EXPECT_NEAR(std::stod(figures[1].str()), fixes[0], kTenth) << Narrow(summary);
    EXPECT_NEAR(std::stod(figures[2].str()), fixes[1], kTenth) << Narrow(summary);
    EXPECT_NEAR(std::stod(figures[3].str()), mean, kTenth) << Narrow(summary);
    EXPECT_NEAR(std::stod(figures[4].str()), fixes[2], kTenth) << Narrow(summary);

    std::wstring path;
    const std::vector<std::string> lines = TakeCsv(path);
    // The finishing status names the CSV, so the path read back must be the one shown.
    EXPECT_EQ(Status(), L"Test finished. Runs written to " + path);
    // The header and four rows: three with a fix and one that timed out.
    ASSERT_EQ(lines.size(), 5u);
    for (size_t run = 0; run < 3; ++run) {
        std::smatch row;
        ASSERT_TRUE(std::regex_match(lines[run + 1], row, std::regex("(\\d),hot,([.0-9]+),3D\r")))
            << lines[run + 1];
        EXPECT_EQ(std::stoul(row[1].str()), run + 1);
        // The CSV holds the same rounded figure as the results list, so the two must be exactly
        // equal.
        EXPECT_DOUBLE_EQ(std::stod(row[2].str()), shown[run]) << lines[run + 1];
    }
    // The last row is the timed-out run: two-point-something seconds and "timeout" in place of a
    // fix kind.
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("4,hot,2\\.\\d,timeout\r"))) << lines[4];
}

} // namespace
