// The Analysis window on a hidden owner: it opens once and fronts on a second open, shows the
// figures in a readable control, takes and refuses references, paints its charts, writes the
// report beside the program and starts afresh on Reset.
#include "ControlTestWindow.h"
#include "FileDialogAnswer.h"
#include "MessagePump.h"
#include "WindowText.h"

#include "analysis/AnalysisWindow.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::wstring ProgramFolder() {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring path(module);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::string ReadFile(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

EpochSample Fix(double time, double latitude, double altitude) {
    EpochSample sample;
    sample.utcSeconds = time;
    sample.fix = true;
    sample.latitude = latitude;
    sample.longitude = 11;
    sample.altitude = altitude;
    sample.hdop = 0.9;
    sample.pdop = 1.6;
    sample.satellites = {{GnssSystem::Gps, 7, 44, true, true, 60, 45},
                         {GnssSystem::Glonass, 70, 33, true, true, 30, 250}};
    return sample;
}

// A clock that moves only when the test moves it.
DWORD heldTicks = 0;
DWORD WINAPI HeldTicks() {
    return heldTicks;
}

// A clock that moves 100 ms each time it is read: every refresh takes 100 ms, and every frame
// is over by the next epoch.
DWORD steppedTicks = 0;
DWORD WINAPI SteppedTicks() {
    return steppedTicks += 100;
}

class AnalysisWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppInstance = GetModuleHandleW(nullptr);
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                nullptr, nullptr, AppInstance, nullptr);
        ASSERT_NE(owner, nullptr);
        analysis.Open(owner);
        ASSERT_NE(analysis.hwnd, nullptr);
        // Two fixes 0.0001 degree apart, then one without a fix.
        analysis.TakeEpoch(Fix(1765600000, 48, 500));
        analysis.TakeEpoch(Fix(1765600001, 48.0001, 502));
        EpochSample lost = Fix(1765600002, 0, 0);
        lost.fix = false;
        analysis.TakeEpoch(lost);
        PumpUntil([&] { return Figures().find(L"Fixes: 3") != std::wstring::npos; });
    }
    void TearDown() override {
        if (analysis.hwnd != nullptr) {
            DestroyWindow(analysis.hwnd);
        }
        DestroyWindow(owner);
        DrainMessages();
    }

    std::wstring Figures() const {
        return WindowText(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_FIGURES));
    }
    std::wstring Status() const {
        return WindowText(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_STATUS));
    }
    void Apply(const wchar_t* text) {
        SetDlgItemTextW(analysis.hwnd, IDC_ANALYSIS_REFERENCE, text);
        SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_APPLY, BN_CLICKED), 0);
        DrainMessages();
    }

    // The page Export Report writes, removed with its table.
    std::string ExportedPage() {
        SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_EXPORT, BN_CLICKED), 0);
        const std::wstring status = Status();
        const size_t at = status.find(L"report_");
        if (at == std::wstring::npos) {
            ADD_FAILURE() << "no report";
            return {};
        }
        const std::wstring base = ProgramFolder() + status.substr(at, status.find(L".html") - at);
        const std::string html = ReadFile(base + L".html");
        DeleteFileW((base + L".html").c_str());
        DeleteFileW((base + L".csv").c_str());
        return html;
    }

    HWND owner = nullptr;
    AnalysisWindow analysis;
};

TEST_F(AnalysisWindowTest, OpensOnceOwnedResizableAndTitled) {
    EXPECT_EQ(WindowText(analysis.hwnd), L"Analysis");
    EXPECT_EQ(GetWindow(analysis.hwnd, GW_OWNER), owner);
    EXPECT_TRUE(GetWindowLongW(analysis.hwnd, GWL_STYLE) & WS_THICKFRAME);
    const HWND first = analysis.hwnd;
    analysis.Open(owner);
    EXPECT_EQ(analysis.hwnd, first);
}

TEST_F(AnalysisWindowTest, FiguresAreTextInAnEditControl) {
    const std::wstring figures = Figures();
    wchar_t className[32] = {};
    GetClassNameW(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_FIGURES), className, 32);
    EXPECT_EQ(_wcsicmp(className, L"Edit"), 0) << className;
    // The mean lies halfway: 0.00005 degree of latitude at 48 degrees is 5.56 m.
    for (const wchar_t* part :
         {L"Epochs: 3", L"Fixes: 2", L"CEP50: 5.56 m", L"CEP95: 5.56 m", L"2DRMS: 11.12 m",
          L"Mean latitude: 48.00005000", L"Mean altitude: 501.00 m", L"\u03c3 up: 1.00 m",
          L"GPS: mean C/N0 44.0 dB-Hz, 1 satellites", L"Time to first fix: no campaign ran"}) {
        EXPECT_NE(figures.find(part), std::wstring::npos) << part << "\n" << figures;
    }
}

TEST_F(AnalysisWindowTest, ShowsTheTimeToFirstFixCampaign) {
    analysis.SetTtffResults({5, 4, {28.1, 30.5, 31.0, 35.2}});
    EXPECT_TRUE(PumpUntil([&] {
        return Figures().find(L"Time to first fix: 5 runs, 4 with a fix\r\nMin: 28.1 s\r\n"
                              L"Median: 30.5 s\r\nMean: 31.0 s\r\nMax: 35.2 s") !=
               std::wstring::npos;
    })) << Figures();
    // A campaign without a fix gives its runs only; none at all, no campaign.
    analysis.SetTtffResults({3, 0, {}});
    EXPECT_TRUE(PumpUntil([&] {
        return Figures().find(L"Time to first fix: 3 runs, 0 with a fix\r\n") !=
                   std::wstring::npos &&
               Figures().find(L"Median") == std::wstring::npos;
    })) << Figures();
    analysis.SetTtffResults({});
    EXPECT_TRUE(PumpUntil([&] {
        return Figures().find(L"Time to first fix: no campaign ran") != std::wstring::npos;
    })) << Figures();
}

TEST_F(AnalysisWindowTest, ReferenceIsParsedAndABadOneKeepsTheLast) {
    Apply(L"48.0001, 11, 502");
    EXPECT_NE(Figures().find(L"CEP50: 5.56 m"), std::wstring::npos);
    EXPECT_NE(Figures().find(L"CEP95: 10.56 m"), std::wstring::npos) << Figures();
    Apply(L"48, 200");
    EXPECT_NE(Status().find(L"longitude must lie between -180 and 180"), std::wstring::npos)
        << Status();
    EXPECT_NE(Figures().find(L"CEP95: 10.56 m"), std::wstring::npos) << Figures();
    Apply(L"Mean");
    EXPECT_NE(Figures().find(L"CEP95: 5.56 m"), std::wstring::npos) << Figures();
}

// The Signals view's C/N0 chart draws the GPS satellite in the GPS colour.
TEST_F(AnalysisWindowTest, PaintsTheChartsOfTheView) {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 600, 400);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const RECT area = {0, 0, 600, 400};
    FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    analysis.Paint(memory, area);
    int gpsPixels = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            gpsPixels += GetPixel(memory, x, y) == RGB(0x1f, 0x77, 0xb4);
        }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(gpsPixels, 10);
}

TEST_F(AnalysisWindowTest, ExportWritesTheReportBesideTheProgram) {
    SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_EXPORT, BN_CLICKED), 0);
    const std::wstring status = Status();
    const size_t at = status.find(L"report_");
    ASSERT_NE(at, std::wstring::npos) << status;
    const std::wstring base = status.substr(at, status.find(L".html") - at);
    EXPECT_EQ(status.find(L"Report: " + ProgramFolder()), 0u) << status;
    const std::string html = ReadFile(ProgramFolder() + base + L".html");
    const std::string csv = ReadFile(ProgramFolder() + base + L".csv");
    EXPECT_NE(html.find("<th>CEP50</th><td>5.56 m</td>"), std::string::npos);
    EXPECT_NE(csv.find("2025-12-13T04:26:41.000Z,1,,,48.00010000"), std::string::npos) << csv;
    DeleteFileW((ProgramFolder() + base + L".html").c_str());
    DeleteFileW((ProgramFolder() + base + L".csv").c_str());
}

// Lines that keep coming hold the frame's timer message back, so frames end as epochs arrive;
// a long refresh still rests four times its length before the next, and the rest is shown
// once the frames catch up.
TEST_F(AnalysisWindowTest, ALongRefreshRestsAlsoWhenEpochsEndTheFrames) {
    // Well past the fixture's refresh, however long that took.
    steppedTicks = GetTickCount() + 1000;
    analysis.SetTicks(SteppedTicks);
    // The first opens a frame, the second ends it and refreshes, and so on.
    for (int epoch = 0; epoch < 4; ++epoch) {
        analysis.TakeEpoch(Fix(1765600010 + epoch, 48, 500));
    }
    EXPECT_NE(Figures().find(L"Epochs: 5"), std::wstring::npos) << Figures();
    EXPECT_TRUE(PumpUntil([&] { return Figures().find(L"Epochs: 7") != std::wstring::npos; }))
        << Figures();
}

// While epochs stream in, the charts and figures follow at most twice a second, however cheap
// the refresh: the program's rate with the window open depends on it.
TEST_F(AnalysisWindowTest, StreamingEpochsRefreshAtMostTwiceASecond) {
    heldTicks = GetTickCount() + 10000;
    analysis.SetTicks(HeldTicks);
    analysis.TakeEpoch(Fix(1765600010, 48, 500));
    ASSERT_TRUE(PumpUntil([&] { return Figures().find(L"Epochs: 4") != std::wstring::npos; }))
        << Figures();
    analysis.TakeEpoch(Fix(1765600011, 48, 500));
    // Frames end on their timers meanwhile, but the held clock says no time has passed.
    PumpUntil([] { return false; }, 300);
    EXPECT_NE(Figures().find(L"Epochs: 4"), std::wstring::npos) << Figures();
    heldTicks += 500;
    EXPECT_TRUE(PumpUntil([&] { return Figures().find(L"Epochs: 5") != std::wstring::npos; }))
        << Figures();
}

TEST_F(AnalysisWindowTest, ResetStartsAfreshAndClosingKeepsCollecting) {
    SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_RESET, BN_CLICKED), 0);
    EXPECT_NE(Figures().find(L"Fixes: 0"), std::wstring::npos) << Figures();
    SendMessageW(analysis.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(analysis.hwnd, nullptr);
    analysis.TakeEpoch(Fix(1765600010, 48, 500));
    analysis.Open(owner);
    EXPECT_NE(Figures().find(L"Fixes: 1"), std::wstring::npos) << Figures();
}

// The log replaces what the views show; the port's epochs stay for Reset.
TEST_F(AnalysisWindowTest, AnalyseLogReadsItInTheBackground) {
    analysis.AnalyseLogFile(STELLWEN_GOLDEN_LOG);
    ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Read ") == 0; })) << Status();
    EXPECT_EQ(Status(), L"Read 49 lines of ublox-neo-m9n.nmea.");
    EXPECT_NE(Figures().find(L"Epochs: 3"), std::wstring::npos) << Figures();
    EXPECT_NE(Figures().find(L"Fixes: 3"), std::wstring::npos) << Figures();
    // The ten ratios of its two GBGSV sets; the third epoch sent none.
    EXPECT_NE(Figures().find(L"BeiDou: mean C/N0 37.2 dB-Hz, 7 satellites"), std::wstring::npos);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_CANCEL)));

    const std::wstring other = ProgramFolder() + L"not-a-receiver-log.txt";
    std::ofstream(other.c_str()) << "hello\n\x01\x02 binary\n";
    analysis.AnalyseLogFile(other);
    ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Read ") == 0; })) << Status();
    EXPECT_EQ(Status(), L"Read 2 lines of not-a-receiver-log.txt. No NMEA epoch in it.");
    DeleteFileW(other.c_str());

    analysis.AnalyseLogFile(ProgramFolder() + L"no-such-log.nmea");
    EXPECT_EQ(Status(), L"Could not open no-such-log.nmea.");

    SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_RESET, BN_CLICKED), 0);
    EXPECT_NE(Figures().find(L"Epochs: 0"), std::wstring::npos) << Figures();
}

// The port's campaign belongs to the port's report; an analysed log's report holds only what
// came from that log.
TEST_F(AnalysisWindowTest, AnAnalysedLogsReportHoldsNoCampaign) {
    analysis.SetTtffResults({5, 4, {28.1, 30.5, 31.0, 35.2}});
    EXPECT_NE(ExportedPage().find("<td>5 (4 with a fix)</td>"), std::string::npos);
    analysis.AnalyseLogFile(STELLWEN_GOLDEN_LOG);
    ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Read ") == 0; })) << Status();
    const std::string page = ExportedPage();
    EXPECT_NE(page.find("<td>no campaign ran</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find("5 (4 with a fix)"), std::string::npos);
}

// The menu command of the main window, and the Analysis window it opened.
HWND OpenFromTheMenu(const ControlTestWindow& window) {
    SendMessageW(window.Main(), WM_COMMAND, MAKEWPARAM(IDM_ANALYSIS, 0), 0);
    HWND analysis = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM found) -> BOOL {
            if (WindowText(candidate) == L"Analysis") {
                *reinterpret_cast<HWND*>(found) = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&analysis));
    return analysis;
}

// Through the main window: the menu command opens the window owned by it, and the lines the
// port brings become epochs whether or not the window is open.
TEST(AnalysisFromTheMainWindow, MenuOpensItAndEpochsArriveWhileClosed) {
    ControlTestWindow window;
    // One epoch a second; an epoch reaches the window as the next one starts.
    const wchar_t* const epochs[][2] = {
        {L"$GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*63\r\n",
         L"$GPGGA,064951.000,2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,*63\r\n"},
        {L"$GPRMC,064952.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*60\r\n",
         L"$GPGGA,064952.000,2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,*60\r\n"},
        {L"$GPRMC,064953.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*61\r\n",
         L"$GPGGA,064953.000,2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,*61\r\n"},
    };
    // Two epochs before the window opens.
    for (int i = 0; i < 2; ++i) {
        for (const wchar_t* line : epochs[i]) {
            window.Feed(line);
        }
    }
    const HWND analysis = OpenFromTheMenu(window);
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(GetWindow(analysis, GW_OWNER), window.Main());
    for (const wchar_t* line : epochs[2]) {
        window.Feed(line);
    }
    window.Feed(L"$GPRMC,064954.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*66\r\n");
    const auto figures = [&] { return WindowText(GetDlgItem(analysis, IDC_ANALYSIS_FIGURES)); };
    EXPECT_TRUE(PumpUntil([&] { return figures().find(L"Fixes: 3") != std::wstring::npos; }))
        << figures();
    EXPECT_NE(figures().find(L"Epochs: 3"), std::wstring::npos) << figures();
    EXPECT_NE(figures().find(L"Mean latitude: 23.11876000"), std::wstring::npos) << figures();
}

// A replay is a session of its own: the epochs before it, and those of the replay before, are
// not in its figures; nor is the epoch that was under way when it started.
TEST(AnalysisFromTheMainWindow, EachReplayStartsAfresh) {
    ControlTestWindow window;
    for (const wchar_t* line :
         {L"$GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*63\r\n",
          L"$GPRMC,064952.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*60\r\n",
          L"$GPRMC,064953.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*61\r\n"}) {
        window.Feed(line);
    }
    const HWND analysis = OpenFromTheMenu(window);
    ASSERT_NE(analysis, nullptr);
    const auto figures = [&] { return WindowText(GetDlgItem(analysis, IDC_ANALYSIS_FIGURES)); };
    ASSERT_TRUE(PumpUntil([&] { return figures().find(L"Epochs: 2") != std::wstring::npos; }))
        << figures();

    // Four epochs at 48 N 11 E; the last ends as the replay goes quiet.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"stellwen-analysis-replay.nmea";
    std::ofstream(path.c_str(), std::ios::binary)
        << "$GPRMC,080000.000,A,4800.0000,N,01100.0000,E,0.03,165.48,131226,,,A*62\r\n"
           "$GPGGA,080000.000,4800.0000,N,01100.0000,E,1,8,0.95,500.0,M,47.0,M,,*5A\r\n"
           "$GPRMC,080001.000,A,4800.0000,N,01100.0000,E,0.03,165.48,131226,,,A*63\r\n"
           "$GPGGA,080001.000,4800.0000,N,01100.0000,E,1,8,0.95,500.0,M,47.0,M,,*5B\r\n"
           "$GPRMC,080002.000,A,4800.0000,N,01100.0000,E,0.03,165.48,131226,,,A*60\r\n"
           "$GPGGA,080002.000,4800.0000,N,01100.0000,E,1,8,0.95,500.0,M,47.0,M,,*58\r\n"
           "$GPRMC,080003.000,A,4800.0000,N,01100.0000,E,0.03,165.48,131226,,,A*61\r\n"
           "$GPGGA,080003.000,4800.0000,N,01100.0000,E,1,8,0.95,500.0,M,47.0,M,,*59\r\n";
    const HWND portBox = window.Panel().Control(IDC_PORT);
    SendMessageW(portBox, CB_SETCURSEL,
                 SendMessageW(portBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(L"Log File:")),
                 0);
    for (const char* replay : {"first replay", "second replay"}) {
        SCOPED_TRACE(replay);
        AnswerNextFileDialog(path);
        window.Click(IDC_START);
        ASSERT_EQ(window.Text(IDC_START), L"Close GPS");
        EXPECT_TRUE(PumpUntil(
            [&] {
                return figures().find(L"Epochs: 4\r\n") != std::wstring::npos &&
                       figures().find(L"Mean latitude: 48.00000000") != std::wstring::npos;
            },
            10000))
            << figures();
        EXPECT_NE(figures().find(L"Fixes: 4\r\n"), std::wstring::npos) << figures();
        // The report names the replay as the source and gives no rate.
        SendMessageW(analysis, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_EXPORT, BN_CLICKED), 0);
        const std::wstring status = WindowText(GetDlgItem(analysis, IDC_ANALYSIS_STATUS));
        const size_t at = status.find(L"report_");
        ASSERT_NE(at, std::wstring::npos) << status;
        const std::wstring report = ProgramFolder() + status.substr(at, status.find(L" and ") - at);
        const std::string html = ReadFile(report);
        EXPECT_NE(html.find("<th>Source</th><td>a replayed recording</td>"), std::string::npos);
        EXPECT_EQ(html.find("<th>Rate</th>"), std::string::npos);
        DeleteFileW(report.c_str());
        DeleteFileW((report.substr(0, report.size() - 4) + L"csv").c_str());
        window.Click(IDC_START);
        ASSERT_EQ(window.Text(IDC_START), L"Start GPS");
        // Collecting goes on after the replay: a line's epoch ends as the line goes quiet.
        window.Feed(L"$GPRMC,064954.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*66\r\n");
        EXPECT_TRUE(PumpUntil([&] {
            return figures().find(L"Epochs: 5\r\n") != std::wstring::npos;
        })) << figures();
    }
    DeleteFileW(path.c_str());
}

} // namespace
