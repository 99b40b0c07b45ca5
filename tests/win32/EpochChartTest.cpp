// The pane seam seen from outside the program: a chart that is no part of it joins the main
// window through a row of its own, follows the epochs through the core's one signal, and paints
// into a memory DC without any window.
#include "app/MainWindow.h"
#include "base/Messages.h"
#include "control/rules/CommandText.h"
#include "tests/win32/DibPixels.h"
#include "tests/win32/EpochChart.h"
#include "tests/win32/MessagePump.h"
#include "tests/win32/ProcessState.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

const PaneRow kTestPanes[] = {
    {PaneSet::Make<EpochChart>},
};

struct Bars {
    int inView;
    int used;
    bool operator==(const Bars& other) const {
        return inView == other.inView && used == other.used;
    }
};

std::ostream& operator<<(std::ostream& out, const Bars& bars) {
    return out << "{in view " << bars.inView << ", used " << bars.used << "}";
}

// The satellites each bar stands for, read back from the chart painted into a memory DC.
Bars PaintedBars(Pane& chart) {
    constexpr int kWidth = 2 * EpochChart::kBarWidth;
    constexpr int kHeight = 100;
    const HDC screen = GetDC(nullptr);
    const ScopedMemoryDc memory(CreateCompatibleDC(screen));
    const ScopedGdiObject<HBITMAP> canvas(CreateCompatibleBitmap(screen, kWidth, kHeight));
    ReleaseDC(nullptr, screen);
    const ScopedSelection selection(memory.Get(), canvas.Get());
    chart.Paint(memory.Get(), {0, 0, kWidth, kHeight});
    const std::vector<COLORREF> pixels = ReadDibPixels(memory.Get(), 0, 0, kWidth, kHeight);
    Bars bars{0, 0};
    for (int y = 0; y < kHeight; ++y) {
        bars.inView += pixels[y * kWidth] == EpochChart::kInViewColor;
        bars.used += pixels[y * kWidth + EpochChart::kBarWidth] == EpochChart::kUsedColor;
    }
    return {bars.inView / EpochChart::kPixelsPerSatellite,
            bars.used / EpochChart::kPixelsPerSatellite};
}

TEST(PaneSeam, APaneShowsTheStateOfItsLastEpochAlone) {
    SkyData sky{};
    ClearSkyData(sky);
    EpochChart chart{sky};
    sky.satellites[3] = {1, 1, 40, 77, 77};
    sky.satellites[70] = {1, 0, 30, 77, 77};
    sky.beidouSatellites[3] = {1, 1, 35, 77, 77};
    sky.galileoSatellites[9] = {0, 1, 0, 77, 77}; // used but no longer in view
    chart.OnEpoch();
    EXPECT_EQ(PaintedBars(chart), (Bars{3, 2}));

    sky.satellites[4] = {1, 1, 40, 77, 77};
    EXPECT_EQ(PaintedBars(chart), (Bars{3, 2})) << "no epoch signal came";
    chart.OnEpoch();
    EXPECT_EQ(PaintedBars(chart), (Bars{4, 3}));
}

std::u16string Line(const char* body) {
    const std::string text(body);
    return WithChecksum(std::u16string(text.begin(), text.end())) + u"\r\n";
}

// The epochs as a receiver sends them (GGA first, RMC last) and what each leaves in view and used.
struct EpochCase {
    std::vector<const char*> lines;
    Bars shown;
};

TEST(PaneSeam, ARowOfItsOwnPlugsAnOwnedChartIntoTheMainWindowThatEpochsAndCommandsReach) {
    ResetProcessState();
    MainWindow mainWindow{kTestPanes};
    ASSERT_EQ(mainWindow.Create(GetModuleHandleW(nullptr), SW_HIDE), 1);
    const HWND chartWindow = FindWindowW(EpochChart::kClassName, nullptr);
    ASSERT_NE(chartWindow, nullptr) << "the row's pane has no window";
    EXPECT_EQ(GetWindow(chartWindow, GW_OWNER), mainWindow.hwnd);
    auto* chart = dynamic_cast<EpochChart*>(
        reinterpret_cast<WindowObject*>(GetWindowLongPtrW(chartWindow, GWLP_USERDATA)));
    ASSERT_NE(chart, nullptr);

    const EpochCase epochs[] = {
        {{"GPGGA,064910.000,2307.1256,N,12016.4438,E,1,2,0.95,39.9,M,17.8,M,,",
          "GPGSA,A,3,05,12,,,,,,,,,,,2.5,1.3,2.1",
          "GPGSV,1,1,03,05,40,083,41,12,17,308,38,25,07,344,00",
          "GPRMC,064910.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A"},
         {3, 2}},
        {{"GPGGA,064911.000,2307.1256,N,12016.4438,E,1,4,0.95,39.9,M,17.8,M,,",
          "GPGSA,A,3,05,12,25,29,,,,,,,,,2.5,1.3,2.1",
          "GPGSV,1,1,04,05,40,083,41,12,17,308,38,25,07,344,30,29,60,120,44",
          "GPRMC,064911.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A"},
         {4, 4}},
        {{"GPGGA,064912.000,2307.1256,N,12016.4438,E,0,0,,,M,,M,,", "GPGSA,A,1,,,,,,,,,,,,,,,",
          "GPGSV,1,1,01,05,40,083,00", "GPRMC,064912.000,V,,,,,,,260406,,,N"},
         {1, 0}},
    };
    // The line that arms the first-fix clock is shown but not decoded.
    const std::u16string arming = Line("GPTXT,01,01,02,start");
    SendMessageW(mainWindow.hwnd, UM_NMEA_LINE, reinterpret_cast<WPARAM>(arming.c_str()), 0);
    for (size_t k = 0; k < std::size(epochs); ++k) {
        for (const char* body : epochs[k].lines) {
            const std::u16string line = Line(body);
            SendMessageW(mainWindow.hwnd, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line.c_str()), 0);
        }
        EXPECT_EQ(PaintedBars(*chart), epochs[k].shown) << "epoch " << k;
    }

    // The main window passes on the commands it does not know, so a menu item can show the chart.
    SendMessageW(mainWindow.hwnd, WM_COMMAND, EpochChart::kShowCommand + 1, 0);
    EXPECT_FALSE(IsWindowVisible(chartWindow));
    SendMessageW(mainWindow.hwnd, WM_COMMAND, EpochChart::kShowCommand, 0);
    EXPECT_TRUE(IsWindowVisible(chartWindow));
    DestroyWindow(mainWindow.hwnd);
    DrainMessages();
}

} // namespace
