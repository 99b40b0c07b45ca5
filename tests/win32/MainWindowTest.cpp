// The real main window, created hidden in-process and driven with messages.
#include "app/MainWindow.h"
#include "base/Messages.h"
#include "app/MessageLoop.h"
#include "control/rules/CommandText.h"
#include "res/resource.h"
#include "tests/win32/DibPixels.h"
#include "tests/win32/MessagePump.h"
#include "tests/win32/ProcessState.h"
#include "tests/win32/WindowText.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        ASSERT_EQ(mainWindow.Create(GetModuleHandleW(nullptr), SW_HIDE), 1);
        window = mainWindow.hwnd;
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            (GetDlgItem(child, IDC_START) ? panel : skyView) = child;
        }
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(skyView, nullptr);
        DrainMessages();
    }

    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
        DrainMessages();
        SetControlKey(false);
    }

    RECT ClientRectOf(HWND child) const {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    bool SettleTimerWasArmed() const { return KillTimer(window, TIMER_DEVICE_SETTLE) != FALSE; }

    MainWindow mainWindow;
    HWND window = nullptr;
    HWND panel = nullptr;
    HWND skyView = nullptr;
};

void ExpectRect(const RECT& actual, int left, int top, int right, int bottom) {
    EXPECT_EQ(actual.left, left);
    EXPECT_EQ(actual.top, top);
    EXPECT_EQ(actual.right, right);
    EXPECT_EQ(actual.bottom, bottom);
}

TEST_F(MainWindowTest, IsAFixedFrameWithTitleClassAndItsMenu) {
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.right - frame.left, 580);
    EXPECT_EQ(frame.bottom - frame.top, 600);

    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"Stellwen for MTK");
    EXPECT_EQ(WindowText(window), L"Stellwen for MTK");

    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    const HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    const std::pair<UINT, const wchar_t*> items[] = {{IDM_RECEIVER, L"Receiver"},
                                                     {IDM_ANALYSIS, L"Analysis"},
                                                     {IDM_COMPARE, L"Compare"},
                                                     {IDM_ABOUT, L"About"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetMenuItemID(menu, i), items[i].first);
        EXPECT_EQ(GetSubMenu(menu, i), nullptr);
        wchar_t item[32] = {};
        GetMenuStringW(menu, i, item, 32, MF_BYPOSITION);
        EXPECT_STREQ(item, items[i].second);
    }
}

TEST_F(MainWindowTest, PanelTakesTheUpperPartAndSkyViewReachesPastTheBottom) {
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    const int panelHeight = height / 2 + 30;

    ExpectRect(ClientRectOf(panel), 0, 0, width, panelHeight);
    ExpectRect(ClientRectOf(skyView), 0, panelHeight, width, panelHeight + height);
    EXPECT_EQ(GetParent(panel), window);
    EXPECT_EQ(GetParent(skyView), window);
    EXPECT_TRUE(GetWindowLongW(panel, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongW(skyView, GWL_STYLE) & WS_VISIBLE);
}

// Pixels of a window's client area as the screen shows them.
std::vector<COLORREF> ReadPixels(HWND window, int width, int height) {
    const HDC screen = GetDC(window);
    std::vector<COLORREF> pixels = ReadDibPixels(screen, 0, 0, width, height);
    ReleaseDC(window, screen);
    return pixels;
}

// OnCreate hands bitmap 102 to the sky view, which shows it in its top left corner.
TEST_F(MainWindowTest, SkyViewShowsTheBackgroundPicture) {
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    DrainMessages();
    const HBITMAP picture = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_SKY));
    ASSERT_NE(picture, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, picture);

    constexpr int kSize = 155;
    const std::vector<COLORREF> shown = ReadPixels(skyView, kSize, kSize);
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            differing += shown[y * kSize + x] != GetPixel(dc, x, y);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shown[77 * kSize + 77], RGB(255, 255, 255));
}

TEST_F(MainWindowTest, UnusedPrivateMessageGetsTheDefaultAnswer) {
    EXPECT_EQ(SendMessageW(window, 2727, 1, 2), 0);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(MainWindowTest, ArrivalsInQuickSuccessionArmTheSettleTimerOnce) {
    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0), TRUE);
    EXPECT_EQ(SettlePending, 1);
    // Taking the timer away shows whether the second arrival arms it again.
    EXPECT_TRUE(SettleTimerWasArmed());
    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0), TRUE);
    EXPECT_FALSE(SettleTimerWasArmed());
    EXPECT_EQ(SettlePending, 1);
}

TEST_F(MainWindowTest, SettleTimerExpiryEndsTheSettlePeriod) {
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    SendMessageW(window, WM_TIMER, TIMER_DEVICE_SETTLE, 0);
    EXPECT_EQ(SettlePending, 0);
    EXPECT_FALSE(SettleTimerWasArmed());
    SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_TRUE(SettleTimerWasArmed());
}

TEST_F(MainWindowTest, RemovalsAndArrivalsDuringStartUpAreIgnored) {
    struct Case {
        WPARAM event;
        LONG initialising;
    };
    for (const Case& c : {Case{DBT_DEVICEREMOVECOMPLETE, 0}, Case{DBT_DEVNODES_CHANGED, 0},
                          Case{DBT_DEVICEARRIVAL, 1}}) {
        SCOPED_TRACE(c.event);
        Initialising = c.initialising;
        EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, c.event, 0), TRUE);
        EXPECT_EQ(SettlePending, 0);
        EXPECT_FALSE(SettleTimerWasArmed());
    }
    Initialising = 0;
}

TEST_F(MainWindowTest, OnlyKeyboardActivationRepaintsTheSkyView) {
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    RECT update;
    struct Case {
        WORD state;
        LONG initialising;
        bool repaints;
    };
    for (const Case& c : {Case{WA_CLICKACTIVE, 0, false}, Case{WA_INACTIVE, 0, false},
                          Case{WA_ACTIVE, 1, false}, Case{WA_ACTIVE, 0, true}}) {
        SCOPED_TRACE(c.state);
        ValidateRect(skyView, nullptr);
        Initialising = c.initialising;
        EXPECT_EQ(SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(c.state, 0), 0), 0);
        EXPECT_EQ(GetUpdateRect(skyView, &update, FALSE) != FALSE, c.repaints);
    }
    Initialising = 0;
}

TEST_F(MainWindowTest, ExitCommandIsIgnoredWhileStartingAndClosesAfterwards) {
    Initialising = 1;
    SendMessageW(window, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(DrainMessages(), -1);
    EXPECT_TRUE(IsWindow(window));

    Initialising = 0;
    SendMessageW(window, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(DrainMessages(), 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindowTest, CloseBoxDestroysTheWindowAndQuitsWithZero) {
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(DrainMessages(), 0);
    EXPECT_FALSE(IsWindow(window));
}

// Drives the modal About box from inside its own loop: each timer tick finds the box and runs
// the next step against it.
class AboutBoxScript {
public:
    using Step = std::function<void(HWND box)>;

    explicit AboutBoxScript(std::vector<Step> steps) : steps(std::move(steps)) {
        current = this;
        timer = SetTimer(nullptr, 0, 20, Tick);
    }
    ~AboutBoxScript() {
        KillTimer(nullptr, timer);
        current = nullptr;
    }

    static HWND FindBox() { return FindWindowExW(nullptr, nullptr, L"#32770", L"Dialog"); }

    size_t stepsRun = 0;
    bool forcedClosed = false;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = FindBox();
        if (!current || !box) {
            return;
        }
        if (current->stepsRun < current->steps.size()) {
            current->steps[current->stepsRun++](box);
        } else if (++current->idleTicks > 50) {
            // The script is over and the box is still open: end it so the test can fail.
            current->forcedClosed = true;
            EndDialog(box, 0);
        }
    }

    static inline AboutBoxScript* current = nullptr;
    std::vector<Step> steps;
    UINT_PTR timer = 0;
    int idleTicks = 0;
};

void PostKey(HWND box, UINT key) {
    PostMessageW(box, WM_KEYDOWN, key, 1);
    PostMessageW(box, WM_KEYUP, key, 0xC0000001);
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersionIgnoresEnterAndClosesOnEscape) {
    std::wstring firstLine;
    bool openAfterEnter = false;
    AboutBoxScript script({
        [&](HWND box) {
            firstLine = WindowText(GetWindow(box, GW_CHILD));
            PostKey(box, VK_RETURN);
        },
        [&](HWND box) {
            openAfterEnter = IsWindowVisible(box) != FALSE;
            PostKey(box, VK_ESCAPE);
        },
    });
    SendMessageW(window, WM_COMMAND, IDM_ABOUT, 0);

    EXPECT_EQ(script.stepsRun, 2u);
    EXPECT_FALSE(script.forcedClosed);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(firstLine.rfind(L"Stellwen for MTK Version ", 0), 0u) << firstLine;
    EXPECT_EQ(AboutBoxScript::FindBox(), nullptr);
}

TEST_F(MainWindowTest, AboutBoxClosesOnItsCloseBox) {
    AboutBoxScript script({[](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }});
    SendMessageW(window, WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_EQ(script.stepsRun, 1u);
    EXPECT_FALSE(script.forcedClosed);
    EXPECT_EQ(AboutBoxScript::FindBox(), nullptr);
}

// The real loop and accelerator table: Ctrl+A opens the box, and Ctrl+Q ends the loop with 0.
TEST_F(MainWindowTest, AcceleratorsOpenAboutAndQuitThroughTheMessageLoop) {
    const HACCEL accelerators =
        LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_NE(accelerators, nullptr);
    bool aboutOpened = false;
    AboutBoxScript script({[&](HWND box) {
        aboutOpened = true;
        PostKey(box, VK_ESCAPE);
        PostMessageW(window, WM_KEYDOWN, 'Q', 1);
    }});
    SetControlKey(true);
    PostMessageW(window, WM_KEYDOWN, 'A', 1);

    EXPECT_EQ(RunMessageLoop(accelerators), 0);
    EXPECT_TRUE(aboutOpened);
    EXPECT_FALSE(IsWindow(window));
}

// An accelerator becomes a command for the window that got the keystroke, so Ctrl+Q pressed in
// a pane does not reach the main window.
TEST_F(MainWindowTest, CtrlQInAPaneLeavesTheMainWindowOpen) {
    const HACCEL accelerators =
        LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    SetControlKey(true);
    PostMessageW(skyView, WM_KEYDOWN, 'Q', 1);
    // The loop needs a way out: a quit message behind the keystroke.
    PostQuitMessage(7);
    EXPECT_EQ(RunMessageLoop(accelerators), 7);
    EXPECT_TRUE(IsWindow(window));
}

// The caption's close box is the letter "r" of the Marlett font; where Wine finds no Marlett it
// shows the bare letter. The test prefix gets the font as the demo's does.
TEST(CaptionFont, MarlettIsInstalledForTheCloseBox) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, L"Marlett", LF_FACESIZE);
    const HDC screen = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(found);
}

// A sentence with its checksum and CR LF, as the reader hands it over.
std::u16string Sentence(const std::string& body) {
    return WithChecksum(std::u16string(body.begin(), body.end())) + u"\r\n";
}

// One MediaTek-style epoch (GGA first, RMC last) with count used satellites numbered from first,
// in a set of two satellites-in-view messages.
std::vector<std::u16string> Epoch(int second, int first, int count) {
    const std::string time = "0649" + std::to_string(10 + second) + ".000";
    std::string used;
    std::string view[2];
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(first + i);
        used += "," + number;
        view[i < 4 ? 0 : 1] += "," + number + ",40,083,40";
    }
    const std::string total = std::to_string(count);
    return {Sentence("GPGGA," + time + ",2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,"),
            Sentence("GPGSA,A,3" + used + std::string(12 - count, ',') + ",2.5,1.3,2.1"),
            Sentence("GPGSV,2,1," + total + view[0]), Sentence("GPGSV,2,2," + total + view[1]),
            Sentence("GPRMC," + time + ",A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A")};
}

// The blue bars standing on the first bar row, as the screen shows them.
int UsedBarsShown(HWND skyView) {
    constexpr int kBaseRow = 39;
    constexpr int kGridLeft = 320;
    constexpr int kGridWidth = 240;
    const std::vector<COLORREF> row = [&] {
        const HDC dc = GetDC(skyView);
        std::vector<COLORREF> pixels = ReadDibPixels(dc, kGridLeft, kBaseRow, kGridWidth, 1);
        ReleaseDC(skyView, dc);
        return pixels;
    }();
    int bars = 0;
    for (size_t x = 0; x < row.size(); ++x) {
        bars += row[x] == RGB(0, 0, 255) && (x == 0 || row[x - 1] != RGB(0, 0, 255));
    }
    return bars;
}

// Receivers send GGA first: the pane used to repaint there and so showed the epoch before.
TEST_F(MainWindowTest, EachEpochShowsWithinAFrameOfItsLastLineAndNeverHalfReceived) {
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    DrainMessages();
    const std::u16string arming = Sentence("GPTXT,01,01,02,start");
    SendMessageW(window, UM_NMEA_LINE, reinterpret_cast<WPARAM>(arming.c_str()), 0);

    const int counts[] = {5, 7, 4, 6};
    for (int k = 0; k < 4; ++k) {
        for (const std::u16string& line : Epoch(k, 10 * k + 1, counts[k])) {
            SendMessageW(window, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line.c_str()), 0);
            DrainMessages();
            UpdateWindow(skyView);
            const int shown = UsedBarsShown(skyView);
            if (k > 0) {
                EXPECT_TRUE(shown == counts[k - 1] || shown == counts[k])
                    << "epoch " << k << " shows " << shown << " bars mid-epoch";
            }
        }
        EXPECT_TRUE(PumpUntil([&] { return UsedBarsShown(skyView) == counts[k]; }, 400))
            << "epoch " << k << " shows " << UsedBarsShown(skyView) << " bars 400 ms on";
    }
}

} // namespace
