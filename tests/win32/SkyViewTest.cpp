// The sky view painted from known decoded states, read back from the window's pixels.
#include "PaneTestSupport.h"

#include "base/Messages.h"
#include "base/ScopedGdi.h"
#include "skyview/SkyGeometry.h"
#include "skyview/SkyView.h"
#include "tests/win32/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kGrey = RGB(119, 119, 119);
constexpr COLORREF kNavy = RGB(0, 0, 128); // the test's sky picture
constexpr COLORREF kGalileoGreen = RGB(0, 128, 0);
constexpr COLORREF kQzssPurple = RGB(128, 0, 128);
constexpr COLORREF kNavicBrown = RGB(160, 96, 0);
constexpr COLORREF kOrange = RGB(255, 128, 0); // the second band

constexpr int kPaneWidth = 580;
constexpr int kPaneHeight = 300;
constexpr RECT kPicture{0, 0, 155, 155};
constexpr RECT kGrid{320, 0, kPaneWidth, kPaneHeight};

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != 0;
}

int Mismatches(const std::vector<bool>& a, const std::vector<bool>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i] != b[i];
    }
    return count + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

std::string Describe(const RECT& rect) {
    return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + "}";
}

// Where the pane puts the texts of the first three slots, of the ninth (the second row's first)
// and the fix texts, written out here rather than taken from the geometry under test.
constexpr RECT kSignalNumberRects[] = {{320, 20, 343, 40}, {350, 20, 373, 40}, {380, 20, 403, 40}};
constexpr RECT kLabelRects[] = {{320, 40, 343, 90}, {350, 40, 373, 90}, {380, 40, 403, 90}};
constexpr RECT kSecondRowLabelRect{320, 85, 343, 135};
constexpr RECT kFixTextPlaces[] = {
    {225, 5, 300, 25},   {240, 25, 300, 45},   {240, 45, 300, 65},   {240, 65, 300, 85},
    {240, 85, 300, 105}, {240, 105, 300, 125}, {240, 125, 300, 145}, {40, 157, 55, 170},
    {60, 157, 140, 170}, {185, 157, 215, 170}, {205, 157, 305, 170},
};

// The labels beside and under the picture, with their rectangles.
const PlacedText kLabelPlaces[] = {
    {L"Date:", {165, 5, 200, 25}},       {L"Time:", {165, 25, 200, 45}},
    {L"Direction:", {165, 45, 240, 65}}, {L"Speed:", {165, 65, 210, 85}},
    {L"Status:", {165, 85, 210, 105}},   {L"HDOP:", {165, 105, 210, 125}},
    {L"PDOP:", {165, 125, 210, 145}},    {L"Lat:", {5, 157, 35, 170}},
    {L"Lon:", {150, 157, 200, 170}},
};

constexpr RECT kFirstSlotCell{320, 0, 350, 45};
constexpr RECT kSecondSlotCell{350, 0, 380, 45};
constexpr RECT kFourthSlotCell{410, 0, 440, 45};

class SkyViewTest : public ::testing::Test {
protected:
    // One host for the suite: hiding a top-level window costs Wine seconds without a window
    // manager.
    static void SetUpTestSuite() { host = new HostWindow(kPaneWidth, kPaneHeight); }
    static void TearDownTestSuite() { delete host; }

    void SetUp() override {
        ResetProcessState();
        view.background = picture.Get();
        ASSERT_TRUE(view.Create(host->Get()));
        SetWindowPos(view.hwnd, nullptr, 0, 0, kPaneWidth, kPaneHeight,
                     SWP_NOZORDER | SWP_SHOWWINDOW);
    }

    void TearDown() override {
        DestroyWindow(view.hwnd);
        ResetProcessState();
    }

    static SatelliteRecord InView(int snr, bool used, int x = 77, int y = 77) {
        return {1, static_cast<uint8_t>(used), snr, x, y};
    }

    // Repaints through WM_PAINT, as the program does, and reads the window back.
    Pixels Repaint() {
        view.InvalidateSkyView();
        UpdateWindow(view.hwnd);
        return Capture(view.hwnd);
    }

    static HBITMAP MakePicture() {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 155, 155);
        {
            const ScopedMemoryDc memory(CreateCompatibleDC(screen));
            const ScopedSelection selection(memory.Get(), bitmap);
            const ScopedGdiObject<HBRUSH> navy(CreateSolidBrush(kNavy));
            FillRect(memory.Get(), &kPicture, navy.Get());
        }
        ReleaseDC(nullptr, screen);
        return bitmap;
    }

    static HostWindow* host;
    const ScopedGdiObject<HBITMAP> picture{MakePicture()};
    SkyView view;
};

HostWindow* SkyViewTest::host = nullptr;

// Expects exactly the pixels that text drawn into rect would set, in color.
void ExpectText(const Pixels& pixels, const wchar_t* text, const RECT& rect, COLORREF color,
                UINT format = 0) {
    const std::vector<bool> expected = TextMask({{text, rect}}, rect, format);
    ASSERT_GT(std::count(expected.begin(), expected.end(), true), 0) << "the font draws nothing";
    EXPECT_EQ(Mismatches(pixels.MaskOf(rect, color), expected), 0)
        << "text \"" << std::string(text, text + wcslen(text)) << "\" at " << Describe(rect);
}

struct BarCase {
    int snr;
    bool used;
    int32_t offset; // as the owner passes it: the log's offset while a log is open
    COLORREF color;
    int height;
    const wchar_t* number;
};

TEST_F(SkyViewTest, BarHeightColourAndNumberFollowSignalUseAndShownOffset) {
    const BarCase cases[] = {
        {62, true, 0, kBlue, 26, L"50"},  {62, false, 0, kGreen, 25, L"49"},
        {1, false, 0, kGreen, 1, L"1"},   {35, false, -10, kGreen, 13, L"25"},
        {5, false, -10, kGreen, 3, L"5"}, {10, false, -10, kGreen, 1, L"0"},
        {30, true, 5, kBlue, 18, L"35"},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE("snr " + std::to_string(c.snr) + (c.used ? " used" : "") + " offset " +
                     std::to_string(c.offset));
        view.ClearSkyData();
        view.data.satellites[7] = InView(c.snr, c.used);
        view.SetDisplay({c.offset});
        const Pixels pixels = Repaint();

        // The right-hand column of the bar is clear of the number printed over its top.
        EXPECT_TRUE(
            SameRect(pixels.BoundsOf({337, 0, 338, 45}, c.color), {337, 40 - c.height, 338, 40}))
            << Describe(pixels.BoundsOf({337, 0, 338, 45}, c.color));
        EXPECT_TRUE(SameRect(pixels.BoundsOf({300, 39, 380, 40}, c.color), {320, 39, 338, 40}));
        if (c.color == kGreen && c.height > 2) {
            EXPECT_EQ(pixels.CountIn({321, 38, 337, 39}, kWhite), 16) << "hollow inside";
            EXPECT_EQ(pixels.CountIn({321, 38, 337, 39}, kGreen), 0);
        }
        ExpectText(pixels, c.number, kSignalNumberRects[0], kMagenta);
        ExpectText(pixels, L"07", kLabelRects[0], kBlack);
    }
}

TEST_F(SkyViewTest, SatelliteWithoutSignalGetsRedMarkAndLabelOnlyButTakesASlot) {
    for (int snr : {0, -5}) {
        SCOPED_TRACE("snr " + std::to_string(snr));
        view.ClearSkyData();
        view.data.satellites[3] = InView(snr, true, 100, 120);
        view.data.satellites[4] = InView(40, true, 30, 30);
        const Pixels pixels = Repaint();

        for (COLORREF color : {kBlue, kGreen, kMagenta}) {
            EXPECT_EQ(pixels.CountIn(kFirstSlotCell, color), 0);
        }
        ExpectText(pixels, L"03", kLabelRects[0], kBlack);
        EXPECT_GT(pixels.CountIn({89, 111, 111, 129}, kRed), 0) << "the mark about (100, 120)";
        EXPECT_TRUE(SameRect(pixels.BoundsOf({320, 39, kPaneWidth, 40}, kBlue), {350, 39, 368, 40}))
            << "the next satellite takes the second slot";
    }
}

TEST_F(SkyViewTest, NinthSatelliteStartsTheSecondRow) {
    for (int number = 1; number <= 9; ++number) {
        view.data.satellites[number] = InView(62, true);
    }
    const Pixels pixels = Repaint();

    EXPECT_TRUE(SameRect(pixels.BoundsOf({320, 0, kPaneWidth, 45}, kBlue), {320, 14, 548, 40}));
    EXPECT_TRUE(SameRect(pixels.BoundsOf({320, 45, kPaneWidth, 90}, kBlue), {320, 59, 338, 85}));
    ExpectText(pixels, L"09", kSecondRowLabelRect, kBlack);
}

TEST_F(SkyViewTest, SlotsRunOnAcrossPassesWithLabelsInPassColours) {
    view.data.satellites[5] = InView(30, false, 40, 40);
    view.data.satellites[40] = InView(30, false, 60, 60);
    view.data.beidouSatellites[5] = InView(30, false, 80, 80);
    const Pixels pixels = Repaint();

    const wchar_t* labels[] = {L"05", L"40", L"05"};
    const COLORREF colors[] = {kBlack, kCyan, kGrey};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        ExpectText(pixels, L"30", kSignalNumberRects[slot], kMagenta);
        ExpectText(pixels, labels[slot], kLabelRects[slot], colors[slot]);
    }
    EXPECT_EQ(pixels.CountIn(kFourthSlotCell, kGreen), 0);
}

// Used in the fix, but no satellites-in-view line names it (F9P, GEOS-1M): it used to be left
// out. It takes a slot with a hollow blue bar of a used bar's full height and its label, and has
// no mark, as nothing placed it.
TEST_F(SkyViewTest, UsedButNotInViewGetsAHollowBarAndNoMark) {
    view.data.satellites[12] = {0, 1, 45, 77, 77};
    view.data.satellites[14] = InView(40, true, 30, 30);
    const Pixels pixels = Repaint();

    EXPECT_TRUE(SameRect(pixels.BoundsOf(kFirstSlotCell, kBlue), {320, 14, 338, 40}))
        << Describe(pixels.BoundsOf(kFirstSlotCell, kBlue));
    EXPECT_EQ(pixels.CountIn({321, 15, 337, 39}, kWhite), 16 * 24) << "hollow inside";
    EXPECT_EQ(pixels.CountIn(kFirstSlotCell, kMagenta), 0) << "no ratio to print";
    ExpectText(pixels, L"12", kLabelRects[0], kBlack);
    EXPECT_TRUE(SameRect(pixels.BoundsOf(kSecondSlotCell, kBlue), {350, 19, 368, 40}))
        << "the satellite in view takes the next slot";
    EXPECT_EQ(pixels.CountIn({66, 68, 88, 86}, kBlue), 0) << "no mark about (77, 77)";
    EXPECT_GT(pixels.CountIn({19, 21, 41, 39}, kBlue), 0) << "the mark about (30, 30)";
}

TEST_F(SkyViewTest, MarksAreEllipsesAtTheRecordPositionOverThePicture) {
    struct Mark {
        SatelliteRecord record;
        RECT box; // 22 by 18 about the position
        COLORREF pen;
        const wchar_t* number;
        COLORREF passColor;
    };
    const Mark marks[] = {{InView(40, true, 77, 77), {66, 68, 88, 86}, kBlue, L"02", kBlack},
                          {InView(40, false, 35, 120), {24, 111, 46, 129}, kGreen, L"70", kCyan},
                          {InView(0, false, 120, 35), {109, 26, 131, 44}, kRed, L"09", kGrey}};
    view.data.satellites[2] = marks[0].record;
    view.data.satellites[70] = marks[1].record;
    view.data.beidouSatellites[9] = marks[2].record;
    const Pixels pixels = Repaint();

    for (const Mark& mark : marks) {
        const RECT& box = mark.box;
        SCOPED_TRACE("mark at " + Describe(box));
        const RECT around{box.left - 4, box.top - 4, box.right + 4, box.bottom + 4};
        const RECT outline = pixels.BoundsOf(around, mark.pen);
        // A two-pixel pen may stand out of the box by a pixel on either side.
        EXPECT_NEAR(outline.left, box.left, 1);
        EXPECT_NEAR(outline.top, box.top, 1);
        EXPECT_NEAR(outline.right, box.right, 1);
        EXPECT_NEAR(outline.bottom, box.bottom, 1);
        EXPECT_EQ(pixels.At(mark.record.x, mark.record.y + 6), kWhite) << "filled white";
        EXPECT_EQ(pixels.At(box.left - 3, mark.record.y), kNavy) << "picture around the mark";
        ExpectText(pixels, mark.number, box, mark.passColor, DT_CENTER | DT_VCENTER);
    }
}

TEST_F(SkyViewTest, LabelsAndFixTextsStandInTheirRectangles) {
    FixTexts& texts = view.data.fixTexts;
    const std::u16string values[] = {u"2026/12/12", u"14:03:27", u"123.4",     u"15.2",
                                     u"3D",         u"0.9",      u"1.6",       u"N",
                                     u"4807.0381",  u"E",        u"01131.0002"};
    char16_t* fields[] = {texts.date,     texts.time,     texts.course,   texts.speed,
                          texts.status,   texts.hdop,     texts.pdop,     texts.northSouth,
                          texts.latitude, texts.eastWest, texts.longitude};
    for (size_t i = 0; i < 11; ++i) {
        values[i].copy(fields[i], values[i].size());
    }
    std::vector<PlacedText> expected(std::begin(kLabelPlaces), std::end(kLabelPlaces));
    for (size_t i = 0; i < 11; ++i) {
        expected.push_back({reinterpret_cast<const wchar_t*>(fields[i]), kFixTextPlaces[i]});
    }
    const Pixels pixels = Repaint();

    const RECT textArea{0, 0, 320, 175};
    EXPECT_EQ(Mismatches(pixels.MaskOf(textArea, kBlack), TextMask(expected, textArea, DT_VCENTER)),
              0);
    EXPECT_EQ(pixels.CountIn(kPicture, kNavy), 155 * 155);
}

TEST_F(SkyViewTest, ClearedDataShowsAtTheNextPaint) {
    const std::u16string status = u"3D";
    status.copy(view.data.fixTexts.status, status.size());
    view.data.satellites[1] = InView(44, true);
    view.data.beidouSatellites[1] = InView(38, false);
    Repaint();

    view.ClearSkyData();
    EXPECT_GT(Capture(view.hwnd).CountIn(kGrid, kBlue), 0) << "the picture stays until painted";
    const Pixels pixels = Repaint();

    EXPECT_EQ(pixels.CountIn(kGrid, kWhite), (kPaneWidth - 320) * kPaneHeight);
    for (const RECT& rect : kFixTextPlaces) {
        EXPECT_EQ(pixels.CountIn(rect, kBlack), 0) << Describe(rect);
    }
    EXPECT_EQ(pixels.CountIn(kPicture, kNavy), 155 * 155);
}

TEST_F(SkyViewTest, EraseLeavesThePaintedPaneAlone) {
    view.data.satellites[1] = InView(44, true);
    const int bluePixels = Repaint().CountIn(kGrid, kBlue);
    ASSERT_GT(bluePixels, 0);

    HDC dc = GetDC(view.hwnd);
    SendMessageW(view.hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(view.hwnd, dc);
    EXPECT_EQ(Capture(view.hwnd).CountIn(kGrid, kBlue), bluePixels);
}

TEST_F(SkyViewTest, MissingPictureLeavesAFrameInItsPlace) {
    view.background = nullptr;
    const Pixels pixels = Repaint();

    EXPECT_EQ(pixels.CountIn({0, 0, 155, 1}, kBlack), 155);
    EXPECT_EQ(pixels.CountIn({154, 0, 155, 155}, kBlack), 155);
    EXPECT_EQ(pixels.CountIn({1, 1, 154, 154}, kWhite), 153 * 153);
}

TEST(ShownSnr, AppliesTheOffsetOnlyWhereTheSumStaysNonNegativeThenCaps) {
    struct Case {
        int snr;
        bool used;
        long offset;
        int shown;
    };
    const Case cases[] = {
        {35, false, -10, 25},    {5, false, -10, 5},  {10, false, -10, 0},
        {45, true, 10, 50},      {45, false, 10, 49}, {INT_MAX, true, LONG_MAX, 50},
        {INT_MAX, false, 1, 49},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownSnr({1, static_cast<uint8_t>(c.used), c.snr, 0, 0}, c.offset), c.shown)
            << "snr " << c.snr << " offset " << c.offset;
    }
}

// The part of the sky view that the main window of 580 by 600 shows: its client area below the
// panel.
SIZE ShownPartOfThePane() {
    constexpr int kMainWindowWidth = 580;
    constexpr int kMainWindowHeight = 600;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRect(&frame, WS_CAPTION | WS_SYSMENU, FALSE);
    const int clientWidth = kMainWindowWidth - (frame.right - frame.left);
    const int clientHeight = kMainWindowHeight - (frame.bottom - frame.top);
    return {clientWidth, clientHeight - (clientHeight / 2 + 30)};
}

// Blue regions that touch neither each other nor anything else blue: one a used bar.
int BlueBarsIn(const Pixels& pixels, const RECT& area) {
    const int width = area.right - area.left;
    std::vector<bool> seen(static_cast<size_t>(width * (area.bottom - area.top)));
    int bars = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (pixels.At(x, y) != kBlue || seen[(y - area.top) * width + x - area.left]) {
                continue;
            }
            ++bars;
            std::vector<POINT> stack{{x, y}};
            while (!stack.empty()) {
                const POINT p = stack.back();
                stack.pop_back();
                if (p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom) {
                    continue;
                }
                const size_t at = (p.y - area.top) * width + p.x - area.left;
                if (seen[at] || pixels.At(p.x, p.y) != kBlue) {
                    continue;
                }
                seen[at] = true;
                stack.insert(stack.end(),
                             {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
            }
        }
    }
    return bars;
}

// A multi-system receiver sees more satellites than the roomy grid's 40 visible slots.
TEST_F(SkyViewTest, ManySatellitesOfSixSystemsAllStandInTheShownPart) {
    const SIZE shown = ShownPartOfThePane();
    HWND clip = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, shown.cx, shown.cy,
                                host->Get(), nullptr, nullptr, nullptr);
    ASSERT_NE(clip, nullptr);
    SetParent(view.hwnd, clip);
    SetWindowPos(view.hwnd, nullptr, 0, 0, kPaneWidth, kPaneHeight, SWP_NOZORDER);

    struct System {
        SatelliteTable SkyData::*table;
        int first;
        COLORREF color;
        POINT mark;
    };
    const System systems[] = {
        {&SkyData::satellites, 1, kBlack, {30, 30}},
        {&SkyData::satellites, 65, kCyan, {77, 30}},
        {&SkyData::beidouSatellites, 1, kGrey, {124, 30}},
        {&SkyData::galileoSatellites, 1, kGalileoGreen, {30, 120}},
        {&SkyData::qzssSatellites, 193, kQzssPurple, {77, 120}},
        {&SkyData::navicSatellites, 1, kNavicBrown, {124, 120}},
    };
    // Satellites per system, in the order above: 48 and 64 in view.
    const std::array<int, 6> cases[] = {{8, 8, 8, 8, 8, 8}, {11, 11, 11, 11, 10, 10}};
    for (const std::array<int, 6>& counts : cases) {
        view.ClearSkyData();
        int total = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            const System& system = systems[i];
            for (int n = 0; n < counts[i]; ++n) {
                (view.data.*system.table)[system.first + n] =
                    InView(44, true, system.mark.x, system.mark.y);
            }
            total += counts[i];
        }
        SCOPED_TRACE(std::to_string(total) + " satellites");
        const Pixels pixels = Repaint();

        const RECT shownGrid{320, 0, shown.cx, shown.cy};
        EXPECT_EQ(BlueBarsIn(pixels, shownGrid), total);
        const RECT bars = pixels.BoundsOf(shownGrid, kBlue);
        EXPECT_LE(bars.bottom + 14, shown.cy) << "the lowest row's labels fit under its bars";
        for (const System& system : systems) {
            const SatelliteRecord& record = (view.data.*system.table)[system.first];
            const RECT markBox{record.x - 11, record.y - 9, record.x + 11, record.y + 9};
            EXPECT_GT(pixels.CountIn(markBox, system.color), 0)
                << "mark number at " << record.x << ", " << record.y;
        }
    }
    SetParent(view.hwnd, host->Get());
    DestroyWindow(clip);
}

TEST_F(SkyViewTest, ASecondBandShowsAsAThinBarBesideTheMainOne) {
    view.data.satellites[25] = InView(40, true);
    view.data.satellites[25].secondSnr = 30;
    view.data.satellites[28] = InView(40, true);
    const Pixels pixels = Repaint();

    EXPECT_TRUE(SameRect(pixels.BoundsOf(kFirstSlotCell, kOrange), {339, 24, 342, 40}));
    EXPECT_EQ(pixels.CountIn(kSecondSlotCell, kOrange), 0);
}

} // namespace
