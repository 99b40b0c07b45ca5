// What the main window tells the Receiver window about the link, and the attempts to reopen a
// port whose device went away, driven by the private messages of the Receiver window's controls.
#include "ControlTestWindow.h"
#include "FileDialogAnswer.h"

#include "base/Messages.h"
#include "res/resource.h"

#include <gtest/gtest.h>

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
