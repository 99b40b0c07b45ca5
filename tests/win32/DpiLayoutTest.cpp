// The windows at the display scale the harness set (STELLWEN_DPI): every control where the 96-dpi
// layout puts it times dpi/96, inside its window, its caption fitting.
#include "analysis/ChartPainter.h"
#include "app/MainWindow.h"
#include "base/DpiScale.h"
#include "base/ScopedGdi.h"
#include "res/resource.h"
#include "skyview/SkyView.h"
#include "tests/win32/DibPixels.h"
#include "tests/win32/MessagePump.h"
#include "tests/win32/ProcessState.h"
#include "tests/win32/WindowText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rounding in the dialog manager and in the scaling may each move an edge by a pixel.
constexpr int kTolerance = 2;

struct PlacedControl {
    int id;
    const wchar_t* caption; // names the labels, which share one identifier
    RECT layout;            // in its window at 96 dpi
    int overflow = 0;       // the pixels by which the caption is too long already at 96 dpi
};

// The panel as it stands at 96 dpi.
constexpr PlacedControl kPanelLayout[] = {
    {IDC_PORT, nullptr, {100, 0, 540, 23}},
    {IDC_BAUD, nullptr, {100, 30, 240, 53}},
    {-1, L"COM Port :", {16, 2, 92, 19}},
    {-1, L"Baud Rate :", {14, 30, 94, 49}},
    {IDC_SCAN, nullptr, {18, 266, 126, 290}},
    {IDC_COLD_START, nullptr, {154, 60, 264, 84}},
    {IDC_START, nullptr, {20, 60, 138, 84}},
    {IDC_VTG, nullptr, {410, 210, 530, 229}},
    {IDC_POWER_SAVE, nullptr, {166, 210, 276, 229}},
    {IDC_WAAS, nullptr, {280, 210, 404, 229}},
    {IDC_GET_VERSION, nullptr, {278, 60, 396, 84}},
    {-1, L"Core Version:", {276, 124, 364, 147}},
    {IDC_CORE_VERSION, nullptr, {372, 124, 552, 150}},
    {-1, L"FW Version:", {268, 28, 356, 49}},
    {IDC_FW_VERSION, nullptr, {360, 28, 538, 52}},
    {IDC_INTERVAL, nullptr, {322, 148, 372, 172}},
    {IDC_FILTER_FIELD, nullptr, {398, 236, 450, 259}},
    {IDC_FILTER_OP, nullptr, {302, 251, 354, 274}},
    {IDC_SET_FILTER, nullptr, {190, 231, 250, 254}},
    {IDC_LOG, nullptr, {362, 195, 434, 214}},
    {IDC_LOG_NAME, nullptr, {434, 191, 528, 215}},
    {-1, L"P Version:", {42, 195, 130, 216}},
    {IDC_P_VERSION, nullptr, {134, 193, 246, 217}},
    {-1, L"Time:", {178, 161, 220, 187}},
    {-1, L"File:", {206, 289, 248, 315}},
    {IDC_SNR_OFFSET, nullptr, {434, 289, 528, 313}},
    {-1, L"Mod:", {380, 287, 422, 313}},
    {IDC_SEND, nullptr, {14, 195, 124, 219}},
    {IDC_CUSTOM, nullptr, {134, 193, 350, 217}},
    {IDC_AUTO, nullptr, {270, 150, 320, 169}},
    {IDC_FACTORY_RESET, nullptr, {14, 139, 124, 163}},
    {IDC_GPS_ONLY, nullptr, {172, 146, 290, 170}},
};
constexpr RECT kConsoleLayout{20, 100, 550, 290};
// The height of the console's text in pixels at 96 dpi.
constexpr int kConsoleTextHeight = 12;

// The console's text height in pixels, from the twips of the format at its caret.
int ConsoleTextPixels(HWND console) {
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    SendMessageW(console, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    const HDC dc = GetDC(console);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(console, dc);
    return MulDiv(format.yHeight, dpi, 1440);
}

// The Receiver window's client area as it stands at 96 dpi.
constexpr SIZE kReceiverClient{450, 639};
constexpr PlacedControl kReceiverLayout[] = {
    {-1, L"Restart", {6, 3, 444, 48}},
    {IDC_HOT_START, nullptr, {15, 20, 114, 41}},
    {IDC_WARM_START, nullptr, {122, 20, 221, 41}},
    {IDC_RECEIVER_COLD_START, nullptr, {228, 20, 327, 41}},
    {IDC_FULL_COLD_START, nullptr, {335, 20, 436, 41}},
    {-1, L"Time to first fix", {6, 54, 444, 195}},
    {-1, L"&Runs:", {15, 75, 48, 87}},
    {IDC_TTFF_RUNS, nullptr, {50, 72, 92, 90}},
    {-1, L"Rest&art:", {102, 75, 147, 87}},
    {IDC_TTFF_RESTART, nullptr, {149, 72, 239, 92}},
    {-1, L"T&imeout (s):", {252, 75, 318, 87}},
    {IDC_TTFF_TIMEOUT, nullptr, {320, 72, 362, 90}},
    {IDC_TTFF_RUN, nullptr, {15, 96, 114, 117}},
    {IDC_TTFF_STOP, nullptr, {122, 96, 182, 117}},
    {IDC_TTFF_PROGRESS, nullptr, {191, 101, 436, 113}},
    {IDC_TTFF_RESULTS, nullptr, {15, 123, 435, 171}},
    {IDC_TTFF_SUMMARY, nullptr, {15, 176, 435, 188}},
    {-1, L"Commands", {6, 201, 444, 447}},
    {-1, L"Co&mmand:", {15, 222, 69, 234}},
    {IDC_COMMAND_TEXT, nullptr, {72, 219, 324, 237}},
    {IDC_SEND_COMMAND, nullptr, {333, 218, 435, 239}},
    {-1, L"Pr&eset:", {15, 249, 69, 261}},
    {IDC_PRESET, nullptr, {72, 246, 324, 266}},
    {IDC_SEND_PRESET, nullptr, {333, 245, 435, 266}},
    {IDC_PRESET_INFO, nullptr, {72, 270, 435, 282}},
    {-1, L"Command &log:", {15, 288, 105, 300}},
    {IDC_COMMAND_LOG, nullptr, {15, 303, 435, 387}},
    {IDC_AUTO_REPEAT, nullptr, {15, 396, 165, 411}, 2},
    {IDC_REPEAT_SECONDS, nullptr, {168, 393, 210, 411}},
    {-1, L"s", {215, 396, 230, 408}},
    {IDC_KEEP_LOG, nullptr, {15, 422, 144, 437}},
    {IDC_LOG_FILE_NAME, nullptr, {147, 419, 267, 437}},
    {-1, L"Mod:", {279, 422, 309, 434}},
    {IDC_LOG_MOD, nullptr, {312, 419, 357, 437}},
    {-1, L"Aiding", {6, 453, 444, 522}},
    {IDC_AID_TIME, nullptr, {15, 470, 90, 491}},
    {IDC_AID_POSITION, nullptr, {96, 470, 180, 491}},
    {IDC_AID_POSITION_TEXT, nullptr, {189, 471, 435, 489}},
    {IDC_LOAD_EPO, nullptr, {15, 495, 90, 516}},
    {IDC_CLEAR_EPO, nullptr, {96, 495, 180, 516}},
    {IDC_EPO_PROGRESS, nullptr, {189, 498, 354, 513}},
    {IDC_EPO_CANCEL, nullptr, {360, 495, 435, 516}},
    {-1, L"Port", {6, 528, 444, 573}},
    {IDC_FIND_BAUD, nullptr, {15, 545, 120, 566}},
    {IDC_REOPEN, nullptr, {129, 549, 318, 564}},
    {IDC_RECORD_SESSION, nullptr, {330, 545, 435, 566}},
    {-1, L"Replay", {6, 579, 444, 624}},
    {-1, L"Spee&d:", {15, 600, 54, 612}},
    {IDC_REPLAY_SPEED, nullptr, {57, 597, 117, 617}},
    {IDC_REPLAY_PAUSE, nullptr, {126, 596, 192, 617}},
    {IDC_REPLAY_STEP, nullptr, {198, 596, 258, 617}},
    {IDC_REPLAY_PROGRESS, nullptr, {267, 600, 435, 612}},
    {IDC_RECEIVER_STATUS, nullptr, {9, 627, 441, 639}},
};

// The Analysis window's client area and controls as they stand at 96 dpi; the status, the tabs
// and the figures follow the client area's right and bottom edges.
constexpr SIZE kAnalysisClient{660, 450};
constexpr PlacedControl kAnalysisLayout[] = {
    {IDC_ANALYSIS_RESET, nullptr, {6, 6, 72, 27}},
    {IDC_ANALYSIS_EXPORT, nullptr, {78, 6, 171, 27}},
    {-1, L"Re&ference:", {183, 11, 240, 23}},
    {IDC_ANALYSIS_REFERENCE, nullptr, {240, 6, 435, 27}},
    {IDC_ANALYSIS_APPLY, nullptr, {441, 6, 495, 27}},
    {IDC_ANALYSIS_FILTER, nullptr, {504, 6, 654, 27}},
    {IDC_ANALYSIS_LOG, nullptr, {6, 33, 99, 54}},
    {IDC_ANALYSIS_PROGRESS, nullptr, {105, 36, 270, 51}},
    {IDC_ANALYSIS_CANCEL, nullptr, {276, 33, 336, 54}},
    {IDC_ANALYSIS_STATUS, nullptr, {345, 38, 654, 53}},
    {IDC_ANALYSIS_VIEWS, nullptr, {6, 60, 654, 81}},
    {IDC_ANALYSIS_FIGURES, nullptr, {424, 87, 654, 444}},
};

// The heights of the combo boxes' dropped lists at 96 dpi.
constexpr std::pair<int, int> kDroppedLists[] = {
    {IDC_TTFF_RESTART, 81}, {IDC_PRESET, 201}, {IDC_REPLAY_SPEED, 96}};
constexpr int kClosedComboHeight = 20;

int ExpectedDpi() {
    const char* value = std::getenv("STELLWEN_DPI");
    return value ? std::atoi(value) : kLayoutDpi;
}

RECT RectIn(HWND child, HWND parent) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

HWND FindLabel(HWND parent, const wchar_t* caption) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 0xFFFF && WindowText(child) == caption) {
            return child;
        }
    }
    return nullptr;
}

void ExpectInside(HWND control, HWND parent) {
    RECT room;
    GetClientRect(parent, &room);
    const RECT rect = RectIn(control, parent);
    RECT inside;
    IntersectRect(&inside, &rect, &room);
    EXPECT_TRUE(EqualRect(&inside, &rect)) << GetDlgCtrlID(control);
}

// A combo box's closed height follows its font, not the height it was given with its list.
void ExpectScaled(HWND control, HWND parent, const RECT& layout, int dpi,
                  int tolerance = kTolerance) {
    const RECT actual = RectIn(control, parent);
    const RECT expected = Scale(layout, dpi);
    const std::wstring name = ClassOf(control) + L" " + WindowText(control);
    SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    if (ClassOf(control) != L"ComboBox") {
        EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
    }
}

// The caption in the control's own font, the mnemonic marks left out, against the room the
// control gives it: a check box keeps the width of its box and a gap for the box. A caption too
// long at 96 dpi may be too long by as much, scaled.
void ExpectCaptionFits(HWND control, int dpi, int overflow = 0) {
    // A multi-line edit's text wraps and scrolls inside it.
    if (ClassOf(control) == L"Edit" && (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE)) {
        return;
    }
    std::wstring caption = WindowText(control);
    caption.erase(std::remove(caption.begin(), caption.end(), L'&'), caption.end());
    if (caption.empty()) {
        return;
    }
    const HDC dc = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    RECT client;
    GetClientRect(control, &client);
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    const bool checkBox =
        ClassOf(control) == L"Button" && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX);
    const int room = client.right - (checkBox ? Scale(13 + 4, dpi) : 0);
    EXPECT_LE(extent.cx, room + Scale(overflow, dpi))
        << std::string(caption.begin(), caption.end());
    EXPECT_LE(extent.cy, client.bottom) << std::string(caption.begin(), caption.end());
}

// Every control of an owned window where the 96-dpi layout puts it times dpi/96, inside the
// window, its caption whole; the client area likewise.
void ExpectOwnedWindowAt(HWND owned, SIZE layoutClient, const PlacedControl* begin,
                         const PlacedControl* end, int dpi, int tolerance = kTolerance) {
    RECT client;
    GetClientRect(owned, &client);
    EXPECT_NEAR(client.right, Scale(layoutClient.cx, dpi), tolerance);
    EXPECT_NEAR(client.bottom, Scale(layoutClient.cy, dpi), tolerance);
    for (const PlacedControl* placed = begin; placed != end; ++placed) {
        const HWND control =
            placed->caption ? FindLabel(owned, placed->caption) : GetDlgItem(owned, placed->id);
        ASSERT_NE(control, nullptr) << placed->id;
        ExpectScaled(control, owned, placed->layout, dpi, tolerance);
        ExpectInside(control, owned);
        ExpectCaptionFits(control, dpi, placed->overflow);
    }
}

// The frame around a client area of the 96-dpi size scaled to dpi, at (40, 30), as Windows
// suggests it with WM_DPICHANGED.
RECT SuggestedFrame(HWND window, SIZE layoutClient, int dpi) {
    RECT frame{0, 0, Scale(layoutClient.cx, dpi), Scale(layoutClient.cy, dpi)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    OffsetRect(&frame, 40 - frame.left, 30 - frame.top);
    return frame;
}

int FontHeightOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return std::abs(font.lfHeight);
}

// An owned window sent WM_DPICHANGED for the scale to: it takes the suggested frame, and its
// controls and their font are scaled by to/from.
void ExpectDpiChangeFollowed(HWND owned, SIZE layoutClient, const PlacedControl* begin,
                             const PlacedControl* end, int from, int to) {
    const HWND sample = GetDlgItem(owned, begin->id);
    const int heightBefore = FontHeightOf(sample);
    RECT suggested = SuggestedFrame(owned, layoutClient, to);
    SendMessageW(owned, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    DrainMessages();
    RECT frame;
    GetWindowRect(owned, &frame);
    EXPECT_TRUE(EqualRect(&frame, &suggested));
    EXPECT_NEAR(FontHeightOf(sample), MulDiv(heightBefore, to, from), 1);
    // Scaled twice: the error at the first scale grows by to/from, and the second rounds again.
    ExpectOwnedWindowAt(owned, layoutClient, begin, end, to, MulDiv(kTolerance, to, from) + 1);
}

class DpiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        ASSERT_EQ(mainWindow.Create(GetModuleHandleW(nullptr), SW_HIDE), 1);
        window = mainWindow.hwnd;
        const HWND first = FindWindowExW(window, nullptr, L"#32770", nullptr);
        const HWND second = FindWindowExW(window, first, L"#32770", nullptr);
        panel = GetDlgItem(first, IDC_START) ? first : second;
        skyView = panel == first ? second : first;
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(skyView, nullptr);
        DrainMessages();
    }

    void TearDown() override {
        DestroyWindow(window);
        DrainMessages();
    }

    HWND Console() const { return FindWindowExW(panel, nullptr, L"RICHEDIT", nullptr); }

    // Every placed control of the panel, the console and the two panes at dpi.
    void ExpectMainWindowAt(int dpi, int tolerance = kTolerance) {
        RECT frame;
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.right - frame.left, Scale(580, dpi));
        EXPECT_EQ(frame.bottom - frame.top, Scale(600, dpi));

        RECT client;
        GetClientRect(window, &client);
        const int panelHeight = client.bottom / 2 + Scale(30, dpi);
        const RECT panelRect = RectIn(panel, window);
        EXPECT_EQ(panelRect.bottom - panelRect.top, panelHeight);
        EXPECT_EQ(panelRect.right, client.right);
        EXPECT_EQ(RectIn(skyView, window).top, panelHeight);

        for (const PlacedControl& placed : kPanelLayout) {
            const HWND control =
                placed.caption ? FindLabel(panel, placed.caption) : GetDlgItem(panel, placed.id);
            ASSERT_NE(control, nullptr) << placed.id;
            ExpectScaled(control, panel, placed.layout, dpi, tolerance);
        }
        ASSERT_NE(Console(), nullptr);
        ExpectScaled(Console(), panel, kConsoleLayout, dpi, tolerance);
    }

    void ExpectSkyViewAt(int dpi);

    MainWindow mainWindow;
    HWND window = nullptr;
    HWND panel = nullptr;
    HWND skyView = nullptr;
};

TEST_F(DpiLayoutTest, TheProgramRunsAtTheScaleOfTheHarness) {
    EXPECT_EQ(DpiOf(window), ExpectedDpi());
    EXPECT_EQ(DpiOf(nullptr), ExpectedDpi());
}

TEST_F(DpiLayoutTest, MainWindowPanelAndConsoleGrowWithTheScale) {
    ExpectMainWindowAt(ExpectedDpi());
}

TEST_F(DpiLayoutTest, ConsoleTextGrowsWithTheScale) {
    EXPECT_EQ(ConsoleTextPixels(Console()), Scale(kConsoleTextHeight, ExpectedDpi()));
}

TEST_F(DpiLayoutTest, VisibleControlsStayInsideThePanelWithTheirCaptionsWhole) {
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        ExpectInside(child, panel);
        ExpectCaptionFits(child, ExpectedDpi());
    }
}

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr RECT kPicture{0, 0, 155, 155};

// A picture of 155 by 155 pixels: navy, or columns of black and white a pixel wide.
HBITMAP MakePicture(bool striped) {
    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, kPicture.right, kPicture.bottom);
    {
        const ScopedMemoryDc memory(CreateCompatibleDC(screen));
        const ScopedSelection selection(memory.Get(), bitmap);
        const ScopedGdiObject<HBRUSH> navy(CreateSolidBrush(kNavy));
        FillRect(memory.Get(), &kPicture, navy.Get());
        for (int x = 0; striped && x < kPicture.right; ++x) {
            const RECT column{x, 0, x + 1, kPicture.bottom};
            FillRect(memory.Get(), &column,
                     static_cast<HBRUSH>(GetStockObject(x % 2 ? WHITE_BRUSH : BLACK_BRUSH)));
        }
    }
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The smallest rectangle holding every pixel of color inside area; empty when there is none.
RECT BoundsOf(const std::vector<COLORREF>& pixels, int width, const RECT& area, COLORREF color) {
    RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (pixels[static_cast<size_t>(y * width + x)] == color) {
                bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                          std::max<LONG>(bounds.right, x + 1),
                          std::max<LONG>(bounds.bottom, y + 1)};
            }
        }
    }
    return bounds.left == LONG_MAX ? RECT{} : bounds;
}

void ExpectNear(const RECT& actual, const RECT& expected, int tolerance) {
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

// The sky view object behind the pane, its picture swapped for the test's one while it lives.
class SkyViewAtScale {
public:
    SkyViewAtScale(HWND pane, bool striped)
        : view(*static_cast<SkyView*>(
              reinterpret_cast<WindowObject*>(GetWindowLongPtrW(pane, GWLP_USERDATA)))),
          picture(MakePicture(striped)), original(view.background) {
        view.background = picture.Get();
        GetClientRect(pane, &client);
    }
    ~SkyViewAtScale() { view.background = original; }
    SkyViewAtScale(const SkyViewAtScale&) = delete;
    SkyViewAtScale& operator=(const SkyViewAtScale&) = delete;

    // The whole pane painted through Paint into a memory context and read back.
    std::vector<COLORREF> Paint() {
        const HDC screen = GetDC(nullptr);
        const ScopedMemoryDc memory(CreateCompatibleDC(screen));
        const ScopedGdiObject<HBITMAP> bitmap(
            CreateCompatibleBitmap(screen, client.right, client.bottom));
        ReleaseDC(nullptr, screen);
        const ScopedSelection selection(memory.Get(), bitmap.Get());
        view.Paint(memory.Get(), client);
        return ReadDibPixels(memory.Get(), 0, 0, client.right, client.bottom);
    }

    SkyView& view;
    RECT client{};

private:
    const ScopedGdiObject<HBITMAP> picture;
    const HBITMAP original;
};

// A used satellite's bar, the hollow bar of a used one that no satellites-in-view line placed, a
// tracked one's mark and the picture, each where the 96-dpi pane has it times dpi/96.
TEST_F(DpiLayoutTest, SkyViewPlacesPictureBarsAndMarksAtTheScale) {
    ExpectSkyViewAt(ExpectedDpi());
}

void DpiLayoutTest::ExpectSkyViewAt(int dpi) {
    SkyViewAtScale sky(skyView, false);
    sky.view.data.satellites[2] = {0, 1, 45, 77, 77};
    sky.view.data.satellites[5] = {1, 1, 40, 40, 40};
    sky.view.data.satellites[9] = {1, 0, 30, 110, 110};
    const std::vector<COLORREF> pixels = sky.Paint();
    const int width = sky.client.right;

    const RECT picture = Scale(kPicture, dpi);
    EXPECT_EQ(BoundsOf(pixels, width, sky.client, kNavy).right, picture.right);
    EXPECT_EQ(BoundsOf(pixels, width, sky.client, kNavy).bottom, picture.bottom);

    // The first two slots of the roomy grid, 30 by 45 from x = 320 at 96 dpi.
    const RECT firstSlot = Scale(RECT{320, 0, 350, 45}, dpi);
    const RECT secondSlot = Scale(RECT{350, 0, 380, 45}, dpi);
    ExpectNear(BoundsOf(pixels, width, firstSlot, kBlue), Scale(RECT{320, 14, 338, 40}, dpi), 1);
    EXPECT_EQ(BoundsOf(pixels, width, Scale(RECT{322, 16, 336, 38}, dpi), kBlue).right, 0)
        << "the unplaced bar is hollow";
    ExpectNear(BoundsOf(pixels, width, secondSlot, kBlue), Scale(RECT{350, 19, 368, 40}, dpi), 1);

    // The dashed pen of the mark, a scaled width about the scaled box.
    const RECT mark = Scale(MarkBox(sky.view.data.satellites[9]), dpi);
    ExpectNear(BoundsOf(pixels, width, picture, kGreen), mark, Scale(2, dpi));
}

// Scaled up, a picture of one-pixel columns turns to shades between black and white rather than
// into wider columns of the two.
TEST_F(DpiLayoutTest, SkyPictureIsSmoothedWhenScaled) {
    const int dpi = ExpectedDpi();
    SkyViewAtScale sky(skyView, true);
    const std::vector<COLORREF> pixels = sky.Paint();
    const RECT picture = Scale(kPicture, dpi);
    int shades = 0;
    for (int x = 0; x < picture.right; ++x) {
        const COLORREF color =
            pixels[static_cast<size_t>(picture.bottom / 2 * sky.client.right + x)];
        shades += color != RGB(0, 0, 0) && color != RGB(255, 255, 255);
    }
    if (dpi == kLayoutDpi) {
        EXPECT_EQ(shades, 0);
    } else {
        EXPECT_GT(shades, picture.right / 4);
    }
}

// Opened from the menu, beside the main window when the screen has room for both, inside the
// work area, and every control at its 96-dpi place times dpi/96 with its caption whole.
TEST_F(DpiLayoutTest, ReceiverWindowOpensBesideTheMainWindowAtTheScale) {
    const int dpi = ExpectedDpi();
    SendMessageW(window, WM_COMMAND, IDM_RECEIVER, 0);
    DrainMessages();
    const HWND receiver = FindWindowW(L"#32770", L"Receiver");
    ASSERT_NE(receiver, nullptr);

    ExpectOwnedWindowAt(receiver, kReceiverClient, std::begin(kReceiverLayout),
                        std::end(kReceiverLayout), dpi);
    for (const auto& [id, height] : kDroppedLists) {
        RECT dropped{};
        SendMessageW(GetDlgItem(receiver, id), CB_GETDROPPEDCONTROLRECT, 0,
                     reinterpret_cast<LPARAM>(&dropped));
        // As many entries as at 96 dpi; the closed box's height, which follows the font, may add
        // up to a line.
        EXPECT_GE(dropped.bottom - dropped.top, Scale(height, dpi) - kTolerance) << id;
        EXPECT_LE(dropped.bottom - dropped.top, Scale(height + kClosedComboHeight, dpi)) << id;
    }

    RECT frame;
    RECT mainFrame;
    GetWindowRect(receiver, &frame);
    GetWindowRect(window, &mainFrame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT inWork;
    IntersectRect(&inWork, &frame, &monitor.rcWork);
    EXPECT_TRUE(EqualRect(&inWork, &frame));
    const LONG room = monitor.rcWork.right - monitor.rcWork.left;
    if (room >= (frame.right - frame.left) + (mainFrame.right - mainFrame.left)) {
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &frame, &mainFrame));
    }
    DestroyWindow(receiver);
    DrainMessages();
}

// The message Windows sends when the window reaches a monitor of another scale: the window takes
// the suggested frame and lays the panes, the panel's controls, its font and the sky view out
// anew. Under Wine the process keeps one scale, so the message is sent here.
TEST_F(DpiLayoutTest, DpiChangeLaysTheMainWindowOutAtTheNewScale) {
    const int from = ExpectedDpi();
    const int to = from == 192 ? 120 : 192;
    const auto fontHeight = [this] {
        LOGFONTW font{};
        GetObjectW(
            reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(panel, IDC_START), WM_GETFONT, 0, 0)),
            sizeof font, &font);
        return std::abs(font.lfHeight);
    };
    const int heightBefore = fontHeight();
    RECT suggested{40, 30, 40 + Scale(580, to), 30 + Scale(600, to)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    DrainMessages();

    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    // Scaled twice: the error at the first scale grows by to/from, and the second rounds again.
    ExpectMainWindowAt(to, MulDiv(kTolerance, to, from) + 1);
    EXPECT_NEAR(fontHeight(), MulDiv(heightBefore, to, from), 1);
    EXPECT_EQ(ConsoleTextPixels(Console()), Scale(kConsoleTextHeight, to));
    ExpectSkyViewAt(to);
}

// The Receiver and Analysis windows, sent the message as the main window is above, each take the
// frame and lay their controls out at the new scale.
TEST_F(DpiLayoutTest, DpiChangeLaysTheOwnedWindowsOutAtTheNewScale) {
    const int from = ExpectedDpi();
    const int to = from == 192 ? 120 : 192;
    struct Owned {
        UINT command;
        const wchar_t* title;
        SIZE client;
        const PlacedControl* begin;
        const PlacedControl* end;
    };
    const Owned windows[] = {
        {IDM_RECEIVER, L"Receiver", kReceiverClient, std::begin(kReceiverLayout),
         std::end(kReceiverLayout)},
        {IDM_ANALYSIS, L"Analysis", kAnalysisClient, std::begin(kAnalysisLayout),
         std::end(kAnalysisLayout)},
    };
    for (const Owned& owned : windows) {
        SCOPED_TRACE(std::string(owned.title, owned.title + lstrlenW(owned.title)));
        SendMessageW(window, WM_COMMAND, owned.command, 0);
        DrainMessages();
        const HWND opened = FindWindowW(L"#32770", owned.title);
        ASSERT_NE(opened, nullptr);
        ExpectDpiChangeFollowed(opened, owned.client, owned.begin, owned.end, from, to);
        // The change was only told, not made: the window goes back to the harness's scale before
        // it closes, since it reopens at the place and size it closed with.
        RECT back = SuggestedFrame(opened, owned.client, from);
        SendMessageW(opened, WM_DPICHANGED, MAKEWPARAM(from, from), reinterpret_cast<LPARAM>(&back));
        DrainMessages();
        DestroyWindow(opened);
        DrainMessages();
    }
}

// Opened from the menu at the harness's scale, every control at its 96-dpi place times dpi/96.
TEST_F(DpiLayoutTest, AnalysisWindowOpensAtTheScale) {
    SendMessageW(window, WM_COMMAND, IDM_ANALYSIS, 0);
    DrainMessages();
    const HWND analysis = FindWindowW(L"#32770", L"Analysis");
    ASSERT_NE(analysis, nullptr);
    ExpectOwnedWindowAt(analysis, kAnalysisClient, std::begin(kAnalysisLayout),
                        std::end(kAnalysisLayout), ExpectedDpi());
    DestroyWindow(analysis);
    DrainMessages();
}

// A chart's frame: its margins and its pen grow with the scale. The frame of an empty line chart
// is the only grey on white.
TEST(ChartPainterAtScale, FrameMarginsAndPenFollowTheScale) {
    const int dpi = ExpectedDpi();
    constexpr COLORREF kFrameGrey = RGB(0x88, 0x88, 0x88);
    const RECT area{0, 0, Scale(300, dpi), Scale(200, dpi)};
    const HDC screen = GetDC(nullptr);
    const ScopedMemoryDc memory(CreateCompatibleDC(screen));
    const ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, area.right, area.bottom));
    ReleaseDC(nullptr, screen);
    const ScopedSelection selection(memory.Get(), bitmap.Get());
    FillRect(memory.Get(), &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PaintChart(memory.Get(), Chart{}, area, dpi);
    const std::vector<COLORREF> pixels = ReadDibPixels(memory.Get(), 0, 0, area.right, area.bottom);

    // 42 pixels of axis and margin on the left, 22 of title above, 8 on the right and 20 of
    // axis text below, at 96 dpi.
    const RECT frame = BoundsOf(pixels, area.right, area, kFrameGrey);
    const int pen = Scale(1, dpi);
    ExpectNear(frame,
               {Scale(42, dpi), Scale(22, dpi), area.right - Scale(8, dpi) + 1,
                area.bottom - Scale(20, dpi) + 1},
               pen);
    int width = 0;
    const int middle = (frame.top + frame.bottom) / 2;
    while (pixels[static_cast<size_t>(middle * area.right + frame.left + width)] == kFrameGrey) {
        ++width;
    }
    EXPECT_EQ(width, pen);
}

} // namespace
