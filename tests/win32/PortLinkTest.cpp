// What the main window tells the Receiver window about the link, and the attempts to reopen a
// port whose device went away, driven by the private messages of the Receiver window's controls.
#include "ControlTestWindow.h"
#include "FileDialogAnswer.h"

#include "base/Messages.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kListenerClass[] = L"StellwenLinkListener";

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring text; // of a notice
};

// Stands in for the Receiver window: keeps every message the main window sends or posts it.
class Listener : public WindowObject {
public:
    Listener() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ObjectWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kListenerClass;
        RegisterClassW(&windowClass);
        CreateWindowW(kListenerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                      windowClass.hInstance, this);
    }
    ~Listener() override { DestroyWindow(hwnd); }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override {
        if (message < UM_FIND_BAUD || message > UM_RECEIVER_NOTICE) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        const wchar_t* text =
            message == UM_RECEIVER_NOTICE ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        all.push_back({message, wParam, lParam, text});
        return 1;
    }

    // The messages of one number, in order.
    std::vector<Heard> Of(UINT message) const {
        std::vector<Heard> found;
        for (const Heard& heard : all) {
            if (heard.message == message) {
                found.push_back(heard);
            }
        }
        return found;
    }

private:
    std::vector<Heard> all;
};

class PortLinkTest : public ::testing::Test {
protected:
    void SetUp() override { window.Link().receiverWindow = &listener; }

    LRESULT Send(UINT message, WPARAM wParam) const {
        return SendMessageW(window.Main(), message, wParam, 0);
    }

    bool TimerArmed(UINT_PTR timer) const { return KillTimer(window.Main(), timer) != FALSE; }

    // A pipe stands in for an open COM port; the link closes it when the device is lost.
    void StandInPort() {
        HANDLE readEnd = nullptr;
        CreatePipe(&readEnd, &writeEnd, nullptr, 0);
        pipeRead = readEnd;
        window.Port().portHandle = writeEnd;
        window.Panel().portOpen = 1;
    }

    void TearDown() override {
        if (window.Port().portHandle == writeEnd) {
            window.Port().portHandle = INVALID_HANDLE_VALUE;
            CloseHandle(writeEnd);
        }
        if (pipeRead != nullptr) {
            CloseHandle(pipeRead);
        }
    }

    Listener listener;
    ControlTestWindow window;
    HANDLE writeEnd = nullptr;
    HANDLE pipeRead = nullptr;
};

TEST_F(PortLinkTest, TellsTheLinkStateOnRequest) {
    EXPECT_EQ(Send(UM_LINK_STATE, 0), 0);
    StandInPort();
    EXPECT_EQ(Send(UM_LINK_STATE, 0), 1);
    DrainMessages();
    const std::vector<Heard> states = listener.Of(UM_LINK_STATE);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].wParam, 0u);
    EXPECT_EQ(states[1].wParam, 1u);
}

TEST_F(PortLinkTest, BaudSearchWithoutAPortToTryFindsNothingAndOpensNothing) {
    const HWND portBox = window.Panel().Control(IDC_PORT);
    for (const wchar_t* port : {L"Log File:", L"NOPORT"}) {
        SendMessageW(portBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(portBox, port);
        Send(UM_FIND_BAUD, 0);
        DrainMessages();
        EXPECT_FALSE(window.Port().IsOpen()) << port;
        EXPECT_FALSE(TimerArmed(TIMER_BAUD_SEARCH)) << port;
        EXPECT_EQ(window.Text(IDC_START), L"Start GPS") << port;
    }
    const std::vector<Heard> found = listener.Of(UM_BAUD_FOUND);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].wParam, 0u);
    EXPECT_EQ(found[1].wParam, 0u);
}

TEST_F(PortLinkTest, ALostPortIsClosedSaidAndTriedAgainEverySecond) {
    StandInPort();
    const LONG generation = window.Port().Generation();
    // A loss reported by the reader of an earlier open is old news.
    EXPECT_EQ(Send(UM_PORT_LOST, static_cast<WPARAM>(generation - 1)), 0);
    EXPECT_TRUE(window.Port().IsOpen());

    EXPECT_EQ(Send(UM_PORT_LOST, static_cast<WPARAM>(generation)), 1);
    EXPECT_FALSE(window.Port().IsOpen());
    EXPECT_TRUE(TimerArmed(TIMER_REOPEN));
    EXPECT_NE(window.ConsoleText().find(L"GPS port lost"), std::wstring::npos);
    const std::vector<Heard> notices = listener.Of(UM_RECEIVER_NOTICE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find(L"GPS port lost"), std::wstring::npos);
    DrainMessages();
    EXPECT_EQ(listener.Of(UM_LINK_STATE).back().wParam, 0u);
    // The panel still offers "Close GPS".
    EXPECT_EQ(window.Panel().portOpen, 1);
}

TEST_F(PortLinkTest, CloseOrSwitchingReopenOffEndsTheAttempts) {
    for (const bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "Close GPS" : "reopen switched off");
        Send(UM_SET_REOPEN, 1);
        StandInPort();
        window.Panel().ShowPortState(true);
        ASSERT_EQ(Send(UM_PORT_LOST, static_cast<WPARAM>(window.Port().Generation())), 1);
        if (byClose) {
            window.Click(IDC_START);
        } else {
            Send(UM_SET_REOPEN, 0);
        }
        EXPECT_FALSE(TimerArmed(TIMER_REOPEN));
        EXPECT_EQ(window.Panel().portOpen, 0);
        EXPECT_EQ(window.Text(IDC_START), L"Start GPS");
        EXPECT_FALSE(window.Port().IsOpen());
    }
}

TEST_F(PortLinkTest, WithReopenOffALostPortStaysAsItIs) {
    Send(UM_SET_REOPEN, 0);
    StandInPort();
    EXPECT_EQ(Send(UM_PORT_LOST, static_cast<WPARAM>(window.Port().Generation())), 0);
    EXPECT_TRUE(window.Port().IsOpen());
    EXPECT_FALSE(TimerArmed(TIMER_REOPEN));
    EXPECT_EQ(window.ConsoleText().find(L"GPS port lost"), std::wstring::npos);
}

// A named pipe stands in for the port of a USB bridge: the port is there while the pipe has an
// instance to connect to; closing the instance unplugs it, so the reader's reads fail.
class PipeDevice {
public:
    PipeDevice() {
        wchar_t name[64] = {};
        swprintf(name, std::size(name), L"pipe\\stellwen-reopen-%lu", GetCurrentProcessId());
        portText = name;
    }
    ~PipeDevice() { Unplug(); }
    PipeDevice(const PipeDevice&) = delete;
    PipeDevice& operator=(const PipeDevice&) = delete;

    void Plug() {
        instance = CreateNamedPipeW((L"\\\\.\\" + portText).c_str(), PIPE_ACCESS_DUPLEX,
                                    PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        ASSERT_NE(instance, INVALID_HANDLE_VALUE);
    }
    void Unplug() {
        if (instance != INVALID_HANDLE_VALUE) {
            CloseHandle(instance);
            instance = INVALID_HANDLE_VALUE;
        }
    }
    // What the user types into the port box for it.
    const std::wstring& PortText() const { return portText; }

private:
    std::wstring portText;
    HANDLE instance = INVALID_HANDLE_VALUE;
};

class ReopenTest : public PortLinkTest {
protected:
    // Opens the device through Start GPS, then unplugs it and waits for the link to start
    // reopening, as the reader's failed read makes it.
    void OpenThenUnplug() {
        device.Plug();
        const HWND portBox = window.Panel().Control(IDC_PORT);
        SendMessageW(portBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(portBox, device.PortText().c_str());
        window.Click(IDC_START);
        ASSERT_EQ(window.Link().State(), LinkState::Port);
        device.Unplug();
        ASSERT_TRUE(PumpUntil([this] { return window.Link().State() == LinkState::Reopening; }));
        lostAt = NowMs();
    }

    void TearDown() override {
        device.Unplug(); // a reader waiting on the pipe gives up, so the close does not wait on it
        if (window.Link().State() != LinkState::Closed) {
            window.Click(IDC_START);
        }
        PortLinkTest::TearDown();
    }

    PipeDevice device;
    double lostAt = 0;
};

TEST_F(ReopenTest, ADeviceArrivalReopensAtOnceAndOtherDeviceEventsDoNot) {
    OpenThenUnplug();
    device.Plug();
    // No message is pumped from here on, so no reopen timer can run: only the arrival can open.
    for (const WPARAM event : {DBT_DEVICEREMOVECOMPLETE, DBT_DEVNODES_CHANGED}) {
        SendMessageW(window.Main(), WM_DEVICECHANGE, event, 0);
        EXPECT_EQ(window.Link().State(), LinkState::Reopening) << event;
    }
    SendMessageW(window.Main(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_EQ(window.Link().State(), LinkState::Port);
    EXPECT_TRUE(window.Port().IsOpen());
    EXPECT_FALSE(TimerArmed(TIMER_REOPEN));
    EXPECT_NE(window.ConsoleText().find(L"GPS port back"), std::wstring::npos);
    EXPECT_EQ(window.Text(IDC_START), L"Close GPS");
}

// Pumps until done(ticks) holds or timeoutMs pass, noting the time of every reopen tick that
// reaches the main window.
template <typename Condition>
std::vector<double> ReopenTicks(HWND main, Condition done, double timeoutMs) {
    std::vector<double> ticks;
    const double end = NowMs() + timeoutMs;
    while (!done(ticks) && NowMs() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_TIMER && message.hwnd == main &&
                message.wParam == TIMER_REOPEN) {
                ticks.push_back(NowMs());
            }
            DispatchMessageW(&message);
        }
    }
    return ticks;
}

TEST_F(ReopenTest, ALostPortIsTriedEverySecondUntilItOpens) {
    OpenThenUnplug();
    constexpr size_t kMissedTries = 3;
    const std::vector<double> ticks = ReopenTicks(
        window.Main(), [](const std::vector<double>& seen) { return seen.size() >= kMissedTries; },
        6000);
    ASSERT_EQ(ticks.size(), kMissedTries);
    EXPECT_EQ(window.Link().State(), LinkState::Reopening);
    // A timer comes no sooner than asked and, on a busy machine, somewhat later.
    double previous = lostAt;
    for (const double tick : ticks) {
        EXPECT_GE(tick - previous, 900) << "tick " << &tick - ticks.data();
        EXPECT_LE(tick - previous, 1600) << "tick " << &tick - ticks.data();
        previous = tick;
    }

    device.Plug();
    const std::vector<double> more = ReopenTicks(
        window.Main(),
        [this](const std::vector<double>&) { return window.Link().State() == LinkState::Port; },
        3000);
    EXPECT_EQ(window.Link().State(), LinkState::Port);
    EXPECT_EQ(more.size(), 1u);
    EXPECT_FALSE(TimerArmed(TIMER_REOPEN));
}

TEST_F(PortLinkTest, ReplayTellsItsProgressAndTheGapsItShortens) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"stellwen-gap-replay.txt";
    const std::string recording = "$GPRMC,080000.000,A*00\r\n$GPGSA,A,3*00\r\n"
                                  "$GPRMC,080001.000,A*00\r\n$GPGSA,A,3*00\r\n"
                                  "$GPRMC,080513.000,A*00\r\n$GPGSA,A,3*00\r\n";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, recording.data(), static_cast<DWORD>(recording.size()), &written, nullptr);
    CloseHandle(file);
    const HWND portBox = window.Panel().Control(IDC_PORT);
    SendMessageW(portBox, CB_SETCURSEL,
                 SendMessageW(portBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(L"Log File:")),
                 0);
    AnswerNextFileDialog(path);
    window.Click(IDC_START);
    ASSERT_EQ(window.Text(IDC_START), L"Close GPS");
    EXPECT_EQ(Send(UM_LINK_STATE, 0), 2);

    const auto finished = [this] {
        const std::vector<Heard> progress = listener.Of(UM_REPLAY_PROGRESS);
        return !progress.empty() && progress.back().wParam == 100;
    };
    EXPECT_TRUE(PumpUntil(finished));
    const std::vector<Heard> progress = listener.Of(UM_REPLAY_PROGRESS);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().lParam, (8 * 60 + 5) * 60 + 13);
    const std::vector<Heard> notices = listener.Of(UM_RECEIVER_NOTICE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, L"gap of 312 s shortened to 1 s");
    EXPECT_NE(window.ConsoleText().find(L"080513.000"), std::wstring::npos);

    window.Click(IDC_START);
    EXPECT_EQ(Send(UM_LINK_STATE, 0), 0);
    DeleteFileW(path.c_str());
}

} // namespace
