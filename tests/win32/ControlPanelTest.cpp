// The control panel with devices registered in the Wine prefix and a recording main window:
// port discovery, the messages of every button and check box, and the opened and closed states.
#include "MessagePump.h"
#include "PaneTestSupport.h"

#include "base/Messages.h"
#include "panel/ConsoleEdit.h"
#include "panel/ControlPanel.h"
#include "res/resource.h"
#include "tests/win32/ProcessState.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kPortsKey[] = L"System\\CurrentControlSet\\Enum\\ROOT\\PORTS\\";
constexpr wchar_t kPortsClass[] = L"{4d36e978-e325-11ce-bfc1-08002be10318}";

// A device present in the prefix for as long as the object lives.
class RegisteredDevice {
public:
    RegisteredDevice(const wchar_t* instance, const wchar_t* friendlyName,
                     const wchar_t* description = nullptr)
        : path(std::wstring(kPortsKey) + instance) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr);
        SetText(key, L"FriendlyName", friendlyName);
        SetText(key, L"ClassGUID", kPortsClass);
        if (description) {
            SetText(key, L"DeviceDesc", description);
        }
        RegCloseKey(key);
    }
    ~RegisteredDevice() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str()); }
    RegisteredDevice(const RegisteredDevice&) = delete;
    RegisteredDevice& operator=(const RegisteredDevice&) = delete;

private:
    static void SetText(HKEY key, const wchar_t* name, const wchar_t* text) {
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }

    std::wstring path;
};

// The serial-port map as a test sets it: emptied for the object's life, since the machine's own
// ports (Wine's for /dev/ttyS0, say) would change every list, and restored afterwards.
class SerialPortMapForTest {
public:
    SerialPortMapForTest() {
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                        REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        wchar_t name[256];
        wchar_t port[256];
        DWORD nameLength = 256;
        DWORD portBytes = sizeof port;
        while (RegEnumValueW(key, 0, name, &nameLength, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(port), &portBytes) == ERROR_SUCCESS) {
            saved.emplace_back(name, port);
            RegDeleteValueW(key, name);
            nameLength = 256;
            portBytes = sizeof port;
        }
    }
    ~SerialPortMapForTest() {
        for (const std::wstring& name : added) {
            RegDeleteValueW(key, name.c_str());
        }
        for (const auto& [name, port] : saved) {
            Set(name.c_str(), port.c_str());
        }
        RegCloseKey(key);
    }
    SerialPortMapForTest(const SerialPortMapForTest&) = delete;
    SerialPortMapForTest& operator=(const SerialPortMapForTest&) = delete;

    void Add(const wchar_t* device, const wchar_t* port) {
        Set(device, port);
        added.emplace_back(device);
    }

private:
    void Set(const wchar_t* name, const wchar_t* port) {
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(port),
                       static_cast<DWORD>((wcslen(port) + 1) * sizeof(wchar_t)));
    }

    HKEY key = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    std::vector<std::wstring> added;
};

// Stands in for the main window: records the private messages in the order it handles them and
// answers them; a successful toggle flips the panel's portOpen as the port toggle does.
class RecordingOwner {
public:
    RecordingOwner() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"StellwenRecordingOwner";
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~RecordingOwner() { DestroyWindow(window); }
    RecordingOwner(const RecordingOwner&) = delete;
    RecordingOwner& operator=(const RecordingOwner&) = delete;

    HWND window = nullptr;
    ControlPanel* panel = nullptr;
    LRESULT answer = 1;
    std::vector<UINT> handled;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RecordingOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self || message < UM_TOGGLE_PORT || message > UM_GPS_ONLY) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        self->handled.push_back(message);
        if (message == UM_TOGGLE_PORT && self->answer) {
            self->panel->portOpen = !self->panel->portOpen;
        }
        return self->answer;
    }
};

std::wstring Text(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, &text[0], static_cast<int>(text.size())));
    return text;
}

std::vector<std::wstring> Entries(HWND list) {
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring entry(SendMessageW(list, CB_GETLBTEXTLEN, i, 0) + 1, L'\0');
        entry.resize(SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&entry[0])));
        entries.push_back(entry);
    }
    return entries;
}

// A child's window rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int Selected(HWND list) {
    return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

class ControlPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new HostWindow(580, 320); }
    static void TearDownTestSuite() { delete host; }

    void SetUp() override {
        ResetProcessState();
        owner.panel = &panel;
    }

    void TearDown() override {
        if (panel.hwnd) {
            DestroyWindow(panel.hwnd);
        }
    }

    // Created after the test has registered its devices, as the program is after boot.
    void CreatePanel() {
        ASSERT_TRUE(panel.Create(host->Get()));
        panel.owner = owner.window;
        SetWindowPos(panel.hwnd, nullptr, 0, 0, 580, 320, SWP_NOZORDER | SWP_SHOWWINDOW);
        Pump();
    }

    void Click(int id) const {
        SendMessageW(panel.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(panel.Control(id)));
    }

    bool Enabled(int id) const { return IsWindowEnabled(panel.Control(id)) != 0; }

    static HostWindow* host;
    SerialPortMapForTest serialMap;
    ControlPanel panel;
    RecordingOwner owner;
};

HostWindow* ControlPanelTest::host = nullptr;

TEST_F(ControlPanelTest, ListsComDevicesByWholeNameThenTheLogFileEntry) {
    const RegisteredDevice bridge(L"4700", L"USB-SERIAL CH340 (COM7)");
    const RegisteredDevice lowerCase(L"4701", L"Bench modem (com9)");
    // The name is read into 400 bytes: 199 characters and the terminator fit, 200 do not.
    const std::wstring fits = std::wstring(192, L'A') + L" (COM5)";
    const std::wstring tooLong = std::wstring(193, L'B') + L" (COM6)";
    const RegisteredDevice longest(L"4702", fits.c_str());
    const RegisteredDevice overlong(L"4703", tooLong.c_str());
    CreatePanel();

    EXPECT_EQ(Entries(panel.Control(IDC_PORT)),
              (std::vector<std::wstring>{L"USB-SERIAL CH340 (COM7)", fits, L"Log File:"}));
    EXPECT_EQ(Selected(panel.Control(IDC_PORT)), 0);
    EXPECT_EQ(Entries(panel.Control(IDC_BAUD)),
              (std::vector<std::wstring>{L"1200", L"2400", L"4800", L"9600", L"14400", L"19200",
                                         L"38400", L"57600", L"115200"}));
    EXPECT_EQ(Selected(panel.Control(IDC_BAUD)), 2);
    EXPECT_EQ(Entries(panel.Control(IDC_FILTER_FIELD)),
              (std::vector<std::wstring>{L"Height", L"Speed"}));
    EXPECT_EQ(Entries(panel.Control(IDC_FILTER_OP)), (std::vector<std::wstring>{L"<", L"=", L">"}));

    EXPECT_EQ(PlaceOf(panel.Control(IDC_PORT)).left, 100);
    EXPECT_EQ(PlaceOf(panel.Control(IDC_PORT)).top, 0);
    EXPECT_EQ(PlaceOf(panel.Control(IDC_PORT)).right, 540);
    EXPECT_EQ(PlaceOf(panel.Control(IDC_BAUD)).left, 100);
    EXPECT_EQ(PlaceOf(panel.Control(IDC_BAUD)).top, 30);
    EXPECT_EQ(PlaceOf(panel.Control(IDC_BAUD)).right, 240);
}

// Numbers far above what a machine's own serial devices get, so no port here leads to a device.
TEST_F(ControlPanelTest, AddsTheSerialMapsPortsThatNoDeviceNamesInTheOrderOfTheirNumbers) {
    const RegisteredDevice bridge(L"4700", L"USB-SERIAL CH340 (COM7)");
    serialMap.Add(L"\\Device\\Serial199", L"COM200");
    serialMap.Add(L"\\Device\\Serial6", L"COM7");
    serialMap.Add(L"\\Device\\Serial98", L"COM99");
    CreatePanel();

    EXPECT_EQ(Entries(panel.Control(IDC_PORT)),
              (std::vector<std::wstring>{L"USB-SERIAL CH340 (COM7)", L"Serial port (COM99)",
                                         L"Serial port (COM200)", L"Log File:"}));
    EXPECT_EQ(Selected(panel.Control(IDC_PORT)), 0);

    Click(IDC_SCAN);
    EXPECT_EQ(Entries(panel.Control(IDC_PORT)),
              (std::vector<std::wstring>{L"COM7  USB-SERIAL CH340", L"COM99  Serial port",
                                         L"COM200  Serial port", L"Log File:"}));
}

TEST_F(ControlPanelTest, WithoutPortsTheListHoldsOnlyTheLogFileEntry) {
    CreatePanel();

    EXPECT_EQ(Entries(panel.Control(IDC_PORT)), std::vector<std::wstring>{L"Log File:"});
    EXPECT_EQ(Selected(panel.Control(IDC_PORT)), 0);

    Click(IDC_SCAN);
    EXPECT_TRUE(Entries(panel.Control(IDC_PORT)).empty());
    EXPECT_EQ(Text(panel.Control(IDC_PORT)), L"No Com Port Find!!");
}

void ExpectReadOnlyRichEditAtItsPlace(HWND console) {
    wchar_t className[32] = {};
    GetClassNameW(console, className, 32);
    EXPECT_STREQ(className, L"RICHEDIT");
    const LONG style = GetWindowLongW(console, GWL_STYLE);
    EXPECT_EQ(style & (ES_READONLY | ES_MULTILINE | WS_VISIBLE),
              ES_READONLY | ES_MULTILINE | WS_VISIBLE);
    const RECT place = PlaceOf(console);
    EXPECT_EQ(std::vector<LONG>({place.left, place.top, place.right, place.bottom}),
              std::vector<LONG>({20, 100, 550, 290}));
}

TEST_F(ControlPanelTest, ConsoleIsAReadOnlyRichEditAtItsPlace) {
    CreatePanel();
    ASSERT_NE(panel.console, nullptr);

    ExpectReadOnlyRichEditAtItsPlace(panel.console);
    EXPECT_EQ(Text(panel.console), L"");
    EXPECT_EQ(panel.charFormat.cbSize, 92u);
    EXPECT_GT(panel.charFormat.yHeight, 0) << "read from the console";
}

struct ScanCase {
    const wchar_t* description; // of the second port; "GPS Receiver" ends the list there
    std::vector<std::wstring> entries;
    int selected;
};

TEST_F(ControlPanelTest, HiddenScanListsPortAndDescriptionAndPrefersAReceiver) {
    const ScanCase cases[] = {
        {L"GPS Receiver", {L"COM7  USB-SERIAL CH340", L"COM12  GPS Receiver"}, 1},
        {L"Bench Port", {L"COM7  USB-SERIAL CH340", L"COM12  Bench Port", L"Log File:"}, 0},
    };
    for (const ScanCase& c : cases) {
        const RegisteredDevice bridge(L"4700", L"USB-SERIAL CH340 (COM7)");
        const RegisteredDevice receiver(L"4702", L"Bench receiver (COM12)", c.description);
        CreatePanel();

        Click(IDC_SCAN);
        EXPECT_EQ(Entries(panel.Control(IDC_PORT)), c.entries);
        EXPECT_EQ(Selected(panel.Control(IDC_PORT)), c.selected);
        EXPECT_TRUE(Enabled(IDC_SCAN));
        EXPECT_TRUE(Enabled(IDC_START));
        DestroyWindow(panel.hwnd);
    }
}

TEST_F(ControlPanelTest, HiddenScanDoesNothingWhileAPortIsOpen) {
    const RegisteredDevice bridge(L"4700", L"USB-SERIAL CH340 (COM7)");
    CreatePanel();
    panel.portOpen = 1;

    Click(IDC_SCAN);
    EXPECT_EQ(Entries(panel.Control(IDC_PORT)),
              (std::vector<std::wstring>{L"USB-SERIAL CH340 (COM7)", L"Log File:"}));
}

TEST_F(ControlPanelTest, CheckBoxesPostSwitchOnWhenCheckedAndTheNextNumberWhenUnchecked) {
    CreatePanel();
    const std::pair<int, UINT> boxes[] = {{IDC_VTG, 2732},
                                          {IDC_POWER_SAVE, 2728},
                                          {IDC_WAAS, 2730},
                                          {IDC_LOG, 2735},
                                          {IDC_AUTO, 2738}};
    for (const auto& [id, switchOn] : boxes) {
        for (const bool checked : {true, false}) {
            SCOPED_TRACE("control " + std::to_string(id) + (checked ? " checked" : " unchecked"));
            owner.handled.clear();
            SendMessageW(panel.Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
            Click(id);
            EXPECT_TRUE(owner.handled.empty()) << "posted, so handled after the click returns";
            Pump();
            EXPECT_EQ(owner.handled, std::vector<UINT>{checked ? switchOn : switchOn + 1});
        }
    }
}

TEST_F(ControlPanelTest, QuickLogClicksAreHandledInOrder) {
    CreatePanel();
    SendMessageW(panel.Control(IDC_LOG), BM_CLICK, 0, 0);
    SendMessageW(panel.Control(IDC_LOG), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(owner.handled, (std::vector<UINT>{UM_LOG_OPEN, UM_LOG_CLOSE}));
}

struct ButtonCase {
    int id;
    UINT message;
    const wchar_t* error; // the console's text when the main window answers 0
};

TEST_F(ControlPanelTest, ButtonsSendTheirMessageAndShowTheErrorOnAFailedAnswer) {
    CreatePanel();
    const ButtonCase cases[] = {
        {IDC_START, UM_TOGGLE_PORT, L"ComPort ERROR!!"},
        {IDC_COLD_START, UM_COLD_START, L"Reset ERROR!!"},
        {IDC_FACTORY_RESET, UM_FACTORY_RESET, L"Reset ERROR!!"},
        {IDC_SEND, UM_SEND_CUSTOM, L"Send ERROR!!"},
        {IDC_GET_VERSION, UM_GET_VERSION, nullptr},
        {IDC_GPS_ONLY, UM_GPS_ONLY, nullptr},
    };
    const std::wstring earlier = L"$GPGGA,,,,,,0,00,,,M,,M,,*66\r";
    for (const ButtonCase& c : cases) {
        for (const LRESULT answer : {0, 1}) {
            if (c.id == IDC_START && answer) {
                continue; // a successful toggle changes the panel; the next test covers it
            }
            SCOPED_TRACE("control " + std::to_string(c.id) + " answer " + std::to_string(answer));
            panel.SetConsoleText(earlier.c_str());
            owner.answer = answer;
            owner.handled.clear();
            Click(c.id);
            EXPECT_EQ(owner.handled, std::vector<UINT>{c.message}) << "sent, handled at once";
            EXPECT_EQ(Text(panel.console), answer || !c.error ? earlier : c.error);
        }
    }
    EXPECT_FALSE(panel.portOpen);
    EXPECT_EQ(Text(panel.Control(IDC_START)), L"Start GPS");
}

TEST_F(ControlPanelTest, ResetButtonsEmptyTheVersionFieldsWhateverTheAnswer) {
    CreatePanel();
    for (const int id : {IDC_COLD_START, IDC_FACTORY_RESET}) {
        for (const LRESULT answer : {0, 1}) {
            panel.SetControlText(IDC_CORE_VERSION, L"core 1.2");
            panel.SetControlText(IDC_FW_VERSION, L"AXN_3.8_3333");
            panel.SetControlText(IDC_P_VERSION, L"P 2");
            owner.answer = answer;
            Click(id);
            EXPECT_EQ(Text(panel.Control(IDC_FW_VERSION)), L"");
            EXPECT_EQ(Text(panel.Control(IDC_P_VERSION)), L"");
            EXPECT_EQ(Text(panel.Control(IDC_CORE_VERSION)), L"core 1.2");
        }
    }
}

TEST_F(ControlPanelTest, OpenedAndClosedSequencesSetTheControlsAndTheConsole) {
    CreatePanel();
    const int enabledWhileOpen[] = {IDC_COLD_START, IDC_FACTORY_RESET, IDC_VTG,
                                    IDC_POWER_SAVE, IDC_WAAS,          IDC_GET_VERSION,
                                    IDC_GPS_ONLY,   IDC_SEND,          IDC_CUSTOM};
    const int disabledWhileOpen[] = {IDC_SCAN, IDC_PORT, IDC_BAUD};
    // Controls neither sequence touches, set against their template state.
    const int untouched[] = {IDC_LOG, IDC_AUTO, IDC_INTERVAL, IDC_LOG_NAME, IDC_SNR_OFFSET};
    for (const int id : untouched) {
        EnableWindow(panel.Control(id), !Enabled(id));
    }
    const auto untouchedNow = [&] {
        std::vector<bool> now;
        for (const int id : untouched) {
            now.push_back(Enabled(id));
        }
        return now;
    };
    const std::vector<bool> untouchedBefore = untouchedNow();
    panel.AppendToConsole(L"before opening\r\n");
    for (const int id : {IDC_CORE_VERSION, IDC_FW_VERSION, IDC_P_VERSION}) {
        panel.SetControlText(id, L"1.0");
    }

    const auto expectPortState = [&](bool open) {
        EXPECT_EQ(Text(panel.Control(IDC_START)), open ? L"Close GPS" : L"Start GPS");
        for (const int id : enabledWhileOpen) {
            EXPECT_EQ(Enabled(id), open) << "control " << id;
        }
        for (const int id : disabledWhileOpen) {
            EXPECT_EQ(Enabled(id), !open) << "control " << id;
        }
        EXPECT_EQ(untouchedNow(), untouchedBefore);
    };

    Click(IDC_START);
    ASSERT_TRUE(panel.portOpen);
    expectPortState(true);
    for (const int id : {IDC_CORE_VERSION, IDC_FW_VERSION, IDC_P_VERSION}) {
        EXPECT_EQ(Text(panel.Control(id)), L"") << "control " << id;
    }
    EXPECT_EQ(Text(panel.console), L"");

    panel.AppendToConsole(L"while open\r\n");
    Click(IDC_START);
    ASSERT_FALSE(panel.portOpen);
    expectPortState(false);
    EXPECT_EQ(Text(panel.console), L"while open\r\n");
}

CHARFORMATW LineFormat(HWND console, int line) {
    const LRESULT start = SendMessageW(console, EM_LINEINDEX, line, 0);
    SendMessageW(console, EM_SETSEL, start, start + 1);
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    SendMessageW(console, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

bool RedrawOn(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

TEST_F(ControlPanelTest, ConsoleKeepsEveryLineInOrderAndColourAcrossFrames) {
    CreatePanel();
    const auto colorOf = [](int line) { return line % 3 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0); };
    std::wstring expected;
    for (int line = 0; line < 200; ++line) {
        const std::wstring text = L"$GPGSV,3,1,12,line " + std::to_wstring(line) + L"\r\n";
        panel.SetConsoleColor(colorOf(line));
        panel.AppendToConsole(text.c_str());
        expected += text;
        if (line == 100) {
            ASSERT_TRUE(PumpUntil([&] { return RedrawOn(panel.console); }))
                << "a frame ends midway";
        }
    }
    EXPECT_EQ(Text(panel.console), expected);
    EXPECT_EQ(panel.ConsoleLineCount(), 201);
    ASSERT_TRUE(PumpUntil([&] { return RedrawOn(panel.console); }));
    for (const int line : {0, 1, 2, 99, 100, 101, 198, 199}) {
        const CHARFORMATW format = LineFormat(panel.console, line);
        EXPECT_EQ(format.crTextColor, colorOf(line)) << "line " << line;
        EXPECT_STREQ(format.szFaceName, L"System") << "line " << line;
    }
}

constexpr const wchar_t* kConsoleLine =
    L"$GPGGA,120000.000,4807.0381,N,01131.0002,E,1,08,0.9,545.4,M,,,,*2B\r\n";

// The frame clock held still: however slow the burst, it stays within one frame.
DWORD WINAPI StoppedClock() {
    return 1000;
}

TEST_F(ControlPanelTest, ConsoleRepaintsOnceAFrameWithTheLastLineInView) {
    CreatePanel();
    panel.consoleFrame.ticks = StoppedClock;
    for (int line = 0; line < 60; ++line) {
        panel.SetConsoleColor(line == 59 ? RGB(255, 0, 0) : RGB(0, 0, 0));
        panel.AppendToConsole(kConsoleLine);
    }
    EXPECT_FALSE(RedrawOn(panel.console)) << "no repaint before the frame ends";
    EXPECT_EQ(Capture(panel.console).CountIn({0, 0, 530, 190}, RGB(255, 0, 0)), 0);

    // The frame timer ends the frame, whatever the clock says.
    ASSERT_TRUE(PumpUntil([&] { return RedrawOn(panel.console); }));
    EXPECT_GT(SendMessageW(panel.console, EM_GETFIRSTVISIBLELINE, 0, 0), 40);
    EXPECT_GT(Capture(panel.console).CountIn({0, 0, 530, 190}, RGB(255, 0, 0)), 0)
        << "the last line, red, is on screen";
}

// While lines keep coming the frame timer's message waits; the line after the frame time ends
// the frame and paints it at once.
DWORD frameClockNow = 0;
DWORD WINAPI SteppedClock() {
    return frameClockNow;
}

TEST_F(ControlPanelTest, ConsoleEndsFramesWithoutTheTimerWhileLinesKeepComing) {
    CreatePanel();
    panel.consoleFrame.ticks = SteppedClock;
    panel.AppendToConsole(kConsoleLine);
    frameClockNow += kConsoleFrameMs; // no messages handled meanwhile
    panel.SetConsoleColor(RGB(255, 0, 0));
    panel.AppendToConsole(kConsoleLine);
    EXPECT_TRUE(RedrawOn(panel.console));
    EXPECT_GT(Capture(panel.console).CountIn({0, 0, 530, 190}, RGB(255, 0, 0)), 0)
        << "painted before any message is handled";
}

TEST_F(ControlPanelTest, SettingTheConsoleTextShowsAtOnceAndEndsThePendingFrame) {
    CreatePanel();
    panel.AppendToConsole(L"$GPRMC,,V,,,,,,,,,,N*53\r\n");
    panel.SetConsoleText(L"ComPort ERROR!!");
    EXPECT_TRUE(RedrawOn(panel.console));
    EXPECT_EQ(Text(panel.console), L"ComPort ERROR!!");

    panel.AppendToConsole(L"next\r\n");
    ASSERT_TRUE(PumpUntil([&] { return RedrawOn(panel.console); }));
    EXPECT_TRUE(RedrawOn(panel.console));
    EXPECT_NE(Text(panel.console).find(L"next\r\n"), std::wstring::npos);
}

// The intake empties a console of more than 2,000 lines; opening the port empties a short one.
TEST_F(ControlPanelTest, EmptyingTheConsoleLeavesOneConsoleInItsPlaceForTheNextLines) {
    const struct {
        int lines;
        bool sameWindow; // a short console keeps its window
    } cases[] = {{150, true}, {2001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        CreatePanel();
        std::wstring lines;
        for (int line = 0; line < c.lines; ++line) {
            lines += L"$GPGSV,3,1,12,line " + std::to_wstring(line) + L"\r\n";
        }
        panel.SetConsoleText(lines.c_str());
        SetFocus(panel.console);
        const HWND before = panel.console;
        const HWND previous = GetWindow(before, GW_HWNDPREV);
        const HWND next = GetWindow(before, GW_HWNDNEXT);
        ASSERT_EQ(GetFocus(), before);

        panel.SetConsoleColor(RGB(255, 0, 0)); // the intake picks the colour, then empties
        panel.SetConsoleText(L"");
        EXPECT_EQ(panel.console == before, c.sameWindow);
        EXPECT_EQ(IsWindow(before) != 0, c.sameWindow) << "the old console is gone";
        ExpectReadOnlyRichEditAtItsPlace(panel.console);
        EXPECT_EQ(GetWindow(panel.console, GW_HWNDPREV), previous) << "same tab and paint order";
        EXPECT_EQ(GetWindow(panel.console, GW_HWNDNEXT), next);
        EXPECT_EQ(GetFocus(), panel.console);
        EXPECT_TRUE(RedrawOn(panel.console));
        EXPECT_EQ(Text(panel.console), L"");

        panel.AppendToConsole(L"red\r\n");
        panel.SetConsoleColor(RGB(0, 0, 0));
        panel.AppendToConsole(L"black\r\n");
        ASSERT_TRUE(PumpUntil([&] { return RedrawOn(panel.console); }));
        EXPECT_EQ(Text(panel.console), L"red\r\nblack\r\n");
        EXPECT_EQ(LineFormat(panel.console, 0).crTextColor, RGB(255, 0, 0));
        EXPECT_EQ(LineFormat(panel.console, 1).crTextColor, RGB(0, 0, 0));
        EXPECT_GT(Capture(panel.console).CountIn({0, 0, 530, 190}, RGB(255, 0, 0)), 0);
        DestroyWindow(panel.hwnd);
    }
}

// Counts the console messages that Wine's rich edit pays most for, in front of every other hook.
class ConsoleCalls {
public:
    explicit ConsoleCalls(HWND console) : console(console) {
        SetWindowSubclass(console, Count, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    ~ConsoleCalls() { RemoveWindowSubclass(console, Count, 0); }
    ConsoleCalls(const ConsoleCalls&) = delete;
    ConsoleCalls& operator=(const ConsoleCalls&) = delete;

    int replaceSel = 0;
    int lineCount = 0;

private:
    static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR self) {
        auto& calls = *reinterpret_cast<ConsoleCalls*>(self);
        calls.replaceSel += message == EM_REPLACESEL;
        calls.lineCount += message == EM_GETLINECOUNT;
        return DefSubclassProc(window, message, wParam, lParam);
    }

    HWND console;
};

// The intake sets a colour before every line; only a change of colour starts another insertion.
TEST_F(ControlPanelTest, ConsoleInsertsAFramesLinesWithOneCallPerRunOfOneColour) {
    CreatePanel();
    const auto colorOf = [](int line) {
        return line >= 10 && line < 15 ? RGB(255, 0, 0) : RGB(0, 0, 0);
    };
    panel.consoleFrame.ticks = StoppedClock;
    std::wstring expected;
    ConsoleCalls calls(panel.console);
    for (int line = 0; line < 30; ++line) {
        const std::wstring text = L"$GPGSV,3,1,12,line " + std::to_wstring(line) + L"\r\n";
        panel.SetConsoleColor(colorOf(line));
        panel.AppendToConsole(text.c_str());
        panel.ConsoleLineCount();
        expected += text;
    }
    ASSERT_TRUE(PumpUntil([&] { return RedrawOn(panel.console); }));
    EXPECT_EQ(calls.replaceSel, 3) << "black, red, black";
    EXPECT_EQ(calls.lineCount, 0) << "the panel counts the lines itself";
    EXPECT_EQ(Text(panel.console), expected);
    for (const int line : {0, 9, 10, 14, 15, 29}) {
        EXPECT_EQ(LineFormat(panel.console, line).crTextColor, colorOf(line)) << "line " << line;
    }
}

// The count that decides the emptying is the panel's own; it must agree with the control's.
TEST_F(ControlPanelTest, ConsoleLineCountAgreesWithTheControl) {
    const std::wstring longLine = L"$GPTXT," + std::wstring(501, L'A') + L"\r\n"; // 510 + LF
    const struct {
        const char* name;
        const wchar_t* before; // the console's text first, as SetConsoleText leaves it
        std::vector<std::wstring> appended;
    } cases[] = {
        {"empty", L"", {}},
        {"lines", L"", {L"$GPGGA,1*00\r\n", L"$GPRMC,2*00\r\n"}},
        {"line feed alone", L"", {L"$GPGGA,1*00\n", L"$GPRMC,2*00\n"}},
        {"carriage return inside", L"", {L"$GP\rGGA\r\r,1*00\r\n"}},
        {"CR CR LF", L"", {L"$GPGGA,1*00\r\r\n", L"a\r\r\r\n"}},
        {"command echo", L"", {L"$PSRF\r\n...OK\r\n"}},
        {"longest line", L"", {longLine, longLine}},
        {"after an error text", L"ComPort ERROR!!", {L"next\r\n"}},
        {"after many lines", L"one\r\ntwo\r\nthree\r\n", {L"four\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatePanel();
        panel.SetConsoleText(c.before);
        for (const std::wstring& text : c.appended) {
            panel.AppendToConsole(text.c_str());
        }
        EXPECT_EQ(panel.ConsoleLineCount(), SendMessageW(panel.console, EM_GETLINECOUNT, 0, 0));
        DestroyWindow(panel.hwnd);
    }
}

} // namespace
