// The Analysis window on a hidden owner: it opens once and fronts on a second open, shows the
// figures in a readable control, takes and refuses references, paints its charts, writes the
// report beside the program and starts afresh on Reset.
#include "ControlTestWindow.h"
#include "FileDialogAnswer.h"
#include "MessagePump.h"
#include "WindowText.h"

#include "analysis/AnalysisWindow.h"
#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
                         {GnssSystem::Glonass, 70, 33, true, true, 30, 250},
                         {GnssSystem::Galileo, 11, 0, false, true, 20, 100}};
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

// Exports the report of the Analysis window analysis and returns its page, deleting both files.
std::string ExportedReport(HWND analysis) {
    SendMessageW(analysis, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_EXPORT, BN_CLICKED), 0);
    const auto status = [&] { return WindowText(GetDlgItem(analysis, IDC_ANALYSIS_STATUS)); };
    // The report is written in the background; the status says when it is done.
    EXPECT_TRUE(PumpUntil([&] { return status().find(L"Writing") != 0; })) << status();
    const std::wstring said = status();
    const size_t at = said.find(L"report_");
    if (at == std::wstring::npos) {
        ADD_FAILURE() << said;
        return {};
    }
    const std::wstring report = ProgramFolder() + said.substr(at, said.find(L" and ") - at);
    const std::string html = ReadFile(report);
    DeleteFileW(report.c_str());
    DeleteFileW((report.substr(0, report.size() - 4) + L"csv").c_str());
    return html;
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

    // The page Export Report writes in the background, removed with its table.
    std::string ExportedPage() { return ExportedReport(analysis.hwnd); }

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
          L"GPS: mean C/N0 44.0 dB-Hz, 1 satellites", L"Galileo: no C/N0 sent, 1 satellites",
          L"Time to first fix: no campaign ran"}) {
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
    const auto box = [&] { return WindowText(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_REFERENCE)); };
    EXPECT_EQ(box(), L"Mean");
    EXPECT_NE(Figures().find(L"Fixes: 2\r\nReference: about the mean of 2 fixes\r\n"),
              std::wstring::npos)
        << Figures();
    Apply(L"48.0001, 11, 502");
    EXPECT_NE(Figures().find(L"CEP50: 5.56 m"), std::wstring::npos);
    EXPECT_NE(Figures().find(L"CEP95: 10.56 m"), std::wstring::npos) << Figures();
    EXPECT_NE(Figures().find(L"Reference: about 48.000100, 11.000000, 502.0 m (typed)"),
              std::wstring::npos)
        << Figures();
    // The refused text goes from the box, which shows the reference still in force.
    Apply(L"48, 200");
    EXPECT_NE(Status().find(L"longitude must lie between -180 and 180"), std::wstring::npos)
        << Status();
    EXPECT_NE(Status().find(L"\"48, 200\" is not used"), std::wstring::npos) << Status();
    EXPECT_EQ(box(), L"48.000100, 11.000000, 502.00");
    EXPECT_NE(Figures().find(L"CEP95: 10.56 m"), std::wstring::npos) << Figures();
    Apply(L"48.00005, 11");
    EXPECT_NE(Figures().find(L"Reference: about 48.000050, 11.000000 (typed), at the mean "
                             L"altitude"),
              std::wstring::npos)
        << Figures();
    Apply(L"Mean");
    EXPECT_NE(Figures().find(L"CEP95: 5.56 m"), std::wstring::npos) << Figures();
    EXPECT_EQ(box(), L"Mean");
}

// A reference 400 km from every fix is a typing slip more often than not: the window asks.
TEST_F(AnalysisWindowTest, AFarReferenceIsUsedOnlyWhenConfirmed) {
    const auto box = [&] { return WindowText(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_REFERENCE)); };
    AnswerNextMessageBox(L"Far reference", IDNO);
    Apply(L"44.4, 11");
    EXPECT_NE(Figures().find(L"Reference: about the mean of 2 fixes"), std::wstring::npos)
        << Figures();
    EXPECT_EQ(box(), L"Mean");
    EXPECT_EQ(Status(), L"The last reference is kept.");
    AnswerNextMessageBox(L"Far reference", IDYES);
    Apply(L"44.4, 11");
    EXPECT_NE(Figures().find(L"Reference: about 44.400000, 11.000000 (typed)"), std::wstring::npos)
        << Figures();
    EXPECT_EQ(box(), L"44.400000, 11.000000");
    // 9 km away is taken without a question; a question left unanswered would hang here.
    Apply(L"48.08, 11");
    EXPECT_NE(Figures().find(L"Reference: about 48.080000, 11.000000 (typed)"), std::wstring::npos)
        << Figures();
}

// A reader who scrolled the figures down keeps that place while a session streams in.
TEST_F(AnalysisWindowTest, FiguresKeepTheirScrollPositionAcrossRefreshes) {
    // At its smallest, with a campaign's lines as well, the box cannot show every line.
    SetWindowPos(analysis.hwnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    analysis.SetTtffResults({5, 4, {28.1, 30.5, 31.0, 35.2}});
    ASSERT_TRUE(PumpUntil([&] { return Figures().find(L"Max: 35.2 s") != std::wstring::npos; }));
    const HWND box = GetDlgItem(analysis.hwnd, IDC_ANALYSIS_FIGURES);
    SendMessageW(box, EM_LINESCROLL, 0, 4);
    const LRESULT scrolled = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(scrolled, 0) << "the box shows every line at this size";
    analysis.TakeEpoch(Fix(1765600010, 48.0002, 503));
    ASSERT_TRUE(PumpUntil([&] { return Figures().find(L"Epochs: 4") != std::wstring::npos; }))
        << Figures();
    EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), scrolled);
}

void ChooseView(HWND analysis, int index) {
    const HWND tabs = GetDlgItem(analysis, IDC_ANALYSIS_VIEWS);
    SendMessageW(tabs, TCM_SETCURSEL, index, 0);
    NMHDR header{tabs, IDC_ANALYSIS_VIEWS, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(analysis, WM_NOTIFY, IDC_ANALYSIS_VIEWS, reinterpret_cast<LPARAM>(&header));
}

void ClickColumn(HWND analysis, int column) {
    NMLISTVIEW click{};
    click.hdr = {GetDlgItem(analysis, IDC_ANALYSIS_SATELLITES), IDC_ANALYSIS_SATELLITES,
                 static_cast<UINT>(LVN_COLUMNCLICK)};
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageW(analysis, WM_NOTIFY, IDC_ANALYSIS_SATELLITES, reinterpret_cast<LPARAM>(&click));
}

std::wstring Clipboard() {
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

// The pixels of the view's charts painted into 600 x 400 that count(x, y, isGps) counts, in the
// top-left chart (the Signals view's C/N0).
template <typename Count> int CountInFirstChart(AnalysisWindow& analysis, Count count) {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 600, 400);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const RECT area = {0, 0, 600, 400};
    FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    analysis.Paint(memory, area);
    const auto gps = [&](int x, int y) { return GetPixel(memory, x, y) == RGB(0x1f, 0x77, 0xb4); };
    int counted = 0;
    for (int y = 1; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            counted += count(x, y, gps);
        }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return counted;
}

// GPS-coloured pixels with that colour above and below too: none on a line one pixel wide, the
// middle row of a bold one (and the key's swatch).
int BoldGpsPixels(AnalysisWindow& analysis) {
    return CountInFirstChart(analysis, [](int x, int y, const auto& gps) {
        return gps(x, y - 1) && gps(x, y) && gps(x, y + 1);
    });
}

// One row a satellite; a click on a column sorts by it, a second click the other way round; a
// picked row is copied with Ctrl+C and its satellite drawn bold in the C/N0 chart.
TEST_F(AnalysisWindowTest, SatellitesViewListsSortsCopiesAndHighlights) {
    const int plainGps = BoldGpsPixels(analysis);
    ChooseView(analysis.hwnd, 4);
    const HWND list = GetDlgItem(analysis.hwnd, IDC_ANALYSIS_SATELLITES);
    ASSERT_TRUE(IsWindowVisible(list));
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Cell(list, 0, 0), L"GPS");
    EXPECT_EQ(Cell(list, 0, 1), L"7");
    EXPECT_EQ(Cell(list, 0, 5), L"44.0");
    EXPECT_EQ(Cell(list, 2, 4), L"not tracked");
    const auto firstColumn = [&](int column) {
        return Cell(list, 0, column) + L"," + Cell(list, 1, column) + L"," + Cell(list, 2, column);
    };
    ClickColumn(analysis.hwnd, 5);
    EXPECT_EQ(firstColumn(0), L"Galileo,GLONASS,GPS");
    ClickColumn(analysis.hwnd, 5);
    EXPECT_EQ(firstColumn(0), L"GPS,GLONASS,Galileo");
    ClickColumn(analysis.hwnd, 1);
    EXPECT_EQ(firstColumn(1), L"7,11,70");

    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SetControlKey(true);
    SendMessageW(list, WM_KEYDOWN, 'C', 0);
    SetControlKey(false);
    EXPECT_EQ(Clipboard(), L"System\tNumber\tElevation \u00b0\tAzimuth \u00b0\tC/N0 now\t"
                           L"C/N0 mean\tC/N0 min\tC/N0 max\tTracked\tUsed\r\n"
                           L"GPS\t7\t60\t45\t44\t44.0\t44\t44\t100 %\t100 %\r\n");
    // A refresh keeps the pick where the new order puts the row.
    ClickColumn(analysis.hwnd, 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);

    ChooseView(analysis.hwnd, 0);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_GT(BoldGpsPixels(analysis), plainGps + 4);
}

// The Signals view's C/N0 chart draws the GPS satellite in the GPS colour.
TEST_F(AnalysisWindowTest, PaintsTheChartsOfTheView) {
    EXPECT_GT(CountInFirstChart(analysis, [](int x, int y, const auto& gps) { return gps(x, y); }),
              10);
}

TEST_F(AnalysisWindowTest, ExportWritesTheReportBesideTheProgram) {
    SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_EXPORT, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Writing") != 0; })) << Status();
    const std::wstring status = Status();
    const size_t at = status.find(L"report_");
    ASSERT_NE(at, std::wstring::npos) << status;
    const std::wstring base = status.substr(at, status.find(L".html") - at);
    EXPECT_EQ(status.find(L"Report: " + ProgramFolder()), 0u) << status;
    const std::string html = ReadFile(ProgramFolder() + base + L".html");
    const std::string csv = ReadFile(ProgramFolder() + base + L".csv");
    EXPECT_NE(html.find("<th>CEP50</th><td>5.56 m</td>"), std::string::npos);
    EXPECT_NE(html.find("<th>Reference</th><td>about the mean of 2 fixes</td>"), std::string::npos);
    EXPECT_NE(csv.find("2025-12-13T04:26:41.000Z,1,,,48.00010000"), std::string::npos) << csv;
    DeleteFileW((ProgramFolder() + base + L".html").c_str());
    DeleteFileW((ProgramFolder() + base + L".csv").c_str());
}

// A long session's report is written while the window keeps answering messages, with its
// progress shown; the report then holds every epoch.
TEST_F(AnalysisWindowTest, ExportLeavesTheWindowAnswering) {
    EpochSample many = Fix(1765600010, 48, 500);
    for (uint8_t n = 1; n <= 40; ++n) {
        many.satellites.push_back({GnssSystem::Beidou, n, 40, true, true, 30, 100});
    }
    for (int i = 0; i < 30000; ++i) {
        many.utcSeconds = 1765600010 + i * 0.1;
        analysis.TakeEpoch(many);
    }
    SendMessageW(analysis.hwnd, WM_COMMAND, MAKEWPARAM(IDC_ANALYSIS_EXPORT, BN_CLICKED), 0);
    EXPECT_EQ(Status(), L"Writing the report...");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_PROGRESS)));
    // A round trip through the window's procedure while the writer works.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(analysis.hwnd, WM_GETDLGCODE, 0, 0, SMTO_BLOCK, 200, &answer), 0);
    EXPECT_EQ(Status(), L"Writing the report...") << "the report was written before the round trip";
    ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Report: ") == 0; }, 60000)) << Status();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_PROGRESS)));
    const std::wstring status = Status();
    const size_t at = status.find(L"report_");
    const std::wstring base = status.substr(at, status.find(L".html") - at);
    const std::string csv = ReadFile(ProgramFolder() + base + L".csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 + 30000);
    DeleteFileW((ProgramFolder() + base + L".html").c_str());
    DeleteFileW((ProgramFolder() + base + L".csv").c_str());
}

// However small the user drags it, every control stays whole inside the window and a chart keeps
// room beside the figures.
TEST_F(AnalysisWindowTest, MinimumSizeKeepsEveryControlAndAChart) {
    SetWindowPos(analysis.hwnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(analysis.hwnd, &client);
    EXPECT_GE(client.right, 660);
    EXPECT_GE(client.bottom, 360);
    for (const int id :
         {IDC_ANALYSIS_RESET, IDC_ANALYSIS_EXPORT, IDC_ANALYSIS_REFERENCE, IDC_ANALYSIS_APPLY,
          IDC_ANALYSIS_FILTER, IDC_ANALYSIS_LOG, IDC_ANALYSIS_VIEWS, IDC_ANALYSIS_FIGURES}) {
        RECT rect{};
        GetWindowRect(GetDlgItem(analysis.hwnd, id), &rect);
        MapWindowPoints(HWND_DESKTOP, analysis.hwnd, reinterpret_cast<POINT*>(&rect), 2);
        RECT inside{};
        IntersectRect(&inside, &rect, &client);
        EXPECT_TRUE(EqualRect(&inside, &rect)) << id;
    }
    RECT figures{};
    GetWindowRect(GetDlgItem(analysis.hwnd, IDC_ANALYSIS_FIGURES), &figures);
    MapWindowPoints(HWND_DESKTOP, analysis.hwnd, reinterpret_cast<POINT*>(&figures), 2);
    EXPECT_GE(figures.left, 400) << "room for a chart left of the figures";
    EXPECT_GE(figures.bottom - figures.top, 250);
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


// The port, its rate and the module's versions come as values of the session; a recording read
// by "Analyse Log..." gives its own epochs and none of the port's campaign.
TEST_F(AnalysisWindowTest, TheReportHoldsTheSessionsFactsAndALogOnlyItsOwn) {
    SessionFacts facts;
    facts.port = L"USB-SERIAL CH340 (COM7)";
    facts.baudRate = 115200;
    analysis.OnSessionStarted(facts);
    facts.coreVersion = L"AXN_5.1.6";
    facts.firmwareVersion = L"3333";
    analysis.OnSessionFacts(facts);
    TtffResults campaign;
    campaign.runs = 3;
    campaign.fixes = 3;
    campaign.summary = {30.1, 31.2, 31.5, 33.0};
    analysis.SetTtffResults(campaign);
    const std::string port = ExportedReport(analysis.hwnd);
    for (const char* row :
         {"<th>Source</th><td>USB-SERIAL CH340 (COM7)</td>", "<th>Rate</th><td>115200 baud</td>",
          "<th>Module version</th><td>AXN_5.1.6 / 3333</td>", "<td>3 (3 with a fix)</td>"}) {
        EXPECT_NE(port.find(row), std::string::npos) << row;
    }

    analysis.AnalyseLogFile(STELLWEN_GOLDEN_RECORDING);
    ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Read ") == 0; })) << Status();
    EXPECT_EQ(Status().find(L"No NMEA epoch"), std::wstring::npos) << Status();
    EXPECT_EQ(Figures().find(L"Epochs: 0"), std::wstring::npos) << Figures();
    EXPECT_NE(Figures().find(L"Time to first fix: no campaign ran"), std::wstring::npos)
        << Figures();
    const std::string log = ExportedReport(analysis.hwnd);
    for (const char* row :
         {"<th>Source</th><td>session-tagged.nmea</td>", "<th>Runs</th><td>no campaign ran</td>"}) {
        EXPECT_NE(log.find(row), std::string::npos) << row;
    }
    EXPECT_EQ(log.find("<th>Rate</th>"), std::string::npos);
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

// An owned window titled title, opened by the main window's menu command.
HWND OpenOwned(const ControlTestWindow& window, int command, const wchar_t* title) {
    SendMessageW(window.Main(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    struct Search {
        HWND main;
        const wchar_t* title;
        HWND found;
    } search{window.Main(), title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (GetWindow(candidate, GW_OWNER) == s.main && WindowText(candidate) == s.title) {
                s.found = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The Receiver and Analysis windows open clear of each other's caption and of the main window's
// top left, and each reopens where it was closed, pulled back into the screen.
TEST(AnalysisFromTheMainWindow, OwnedWindowsCascadeAndRememberTheirPlace) {
    ControlTestWindow window;
    SetWindowPos(window.Main(), nullptr, 0, 0, 300, 200, SWP_NOZORDER);
    const HWND receiver = OpenOwned(window, IDM_RECEIVER, L"Receiver");
    const HWND analysis = OpenOwned(window, IDM_ANALYSIS, L"Analysis");
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(analysis, nullptr);
    RECT main{}, first{}, second{};
    GetWindowRect(window.Main(), &main);
    GetWindowRect(receiver, &first);
    GetWindowRect(analysis, &second);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_GE(std::abs(second.top - first.top), caption) << "one caption hides the other";
    EXPECT_FALSE(PtInRect(&first, {main.left + 1, main.top + 1}));
    EXPECT_FALSE(PtInRect(&second, {main.left + 1, main.top + 1}));

    SetWindowPos(analysis, nullptr, 40, 50, 700, 500, SWP_NOZORDER);
    SendMessageW(analysis, WM_CLOSE, 0, 0);
    const HWND again = OpenOwned(window, IDM_ANALYSIS, L"Analysis");
    RECT reopened{};
    GetWindowRect(again, &reopened);
    EXPECT_EQ(reopened.left, 40);
    EXPECT_EQ(reopened.top, 50);
    EXPECT_EQ(reopened.right - reopened.left, 700);
    // Left beyond the screen's right edge, it comes back whole.
    SetWindowPos(again, nullptr, GetSystemMetrics(SM_CXSCREEN) + 100, 50, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    SendMessageW(again, WM_CLOSE, 0, 0);
    const HWND inside = OpenOwned(window, IDM_ANALYSIS, L"Analysis");
    GetWindowRect(inside, &reopened);
    EXPECT_LE(reopened.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(reopened.left, 0);
    SendMessageW(inside, WM_CLOSE, 0, 0);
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
    // The texts show the time in the zone of the machine; the analysis holds it in UTC.
    EXPECT_NE(figures().find(L"Start: 2006-04-26 06:49:51 UTC"), std::wstring::npos) << figures();
}

// The module's version reply reaches the report through the main window, not its panel's texts.
TEST(AnalysisFromTheMainWindow, TheReportNamesTheModuleByItsReply) {
    ControlTestWindow window;
    const HWND analysis = OpenFromTheMenu(window);
    ASSERT_NE(analysis, nullptr);
    window.Feed(L"$PMTK705,AXN_3.8_3333,0012,20261212,1.0*68\r\n");
    const std::string html = ExportedReport(analysis);
    EXPECT_NE(html.find("<th>Module version</th><td>AXN_3.8_3333 / 20261212</td>"),
              std::string::npos);
}

// A replay is a session of its own: the epochs before it, and those of the replay before, are
// not in its figures; nor is the epoch that was under way when it started. Its last epoch counts
// once the file has gone quiet.
TEST(AnalysisFromTheMainWindow, EachReplayStartsAfresh) {
    // Four epochs a second apart, then two cycles of silence, with room for a loaded machine.
    constexpr DWORD kQuietReplayMs = 15000;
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

    // Four epochs at 48 N 11 E.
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
                const std::wstring text = figures();
                return text.find(L"Epochs: 4\r\n") != std::wstring::npos &&
                       text.find(L"Mean latitude: 48.00000000") != std::wstring::npos;
            },
            kQuietReplayMs))
            << figures();
        EXPECT_NE(figures().find(L"Fixes: 4\r\n"), std::wstring::npos) << figures();
        EXPECT_NE(figures().find(L"Start: 2026-12-13 08:00:00 UTC"), std::wstring::npos)
            << figures();
        // The report names the replay as the source and gives no rate.
        const std::string html = ExportedReport(analysis);
        EXPECT_NE(html.find("<th>Source</th><td>a replayed recording</td>"), std::string::npos);
        EXPECT_EQ(html.find("<th>Rate</th>"), std::string::npos);
        window.Click(IDC_START);
        ASSERT_EQ(window.Text(IDC_START), L"Start GPS");
        // Collecting goes on after the replay: a line heard later is an epoch of its own, counted
        // when the stream goes quiet.
        window.Feed(L"$GPRMC,064954.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*66\r\n");
        EXPECT_TRUE(PumpUntil(
            [&] { return figures().find(L"Epochs: 5\r\n") != std::wstring::npos; }, kQuietReplayMs))
            << figures();
    }
    DeleteFileW(path.c_str());
}

} // namespace
