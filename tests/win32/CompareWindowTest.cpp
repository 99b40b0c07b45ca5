// The Compare window on a hidden owner: it opens once, owned and resizable; two recorded files
// are read in the background into a table in the sources' names, sortable by any column; the
// main window's port as a side takes the epochs the shell hands over until Stop; the charts
// paint the systems' colours; Export Comparison writes the page and both CSV files beside the
// program.
#include "FileBytes.h"
#include "MessagePump.h"
#include "WindowText.h"

#include "compare/CompareWindow.h"
#include "base/OutputFolder.h"
#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

std::wstring Header(HWND list, int column) {
    wchar_t text[64] = {};
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
    return text;
}

class CompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        AppInstance = GetModuleHandleW(nullptr);
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                nullptr, nullptr, AppInstance, nullptr);
        ASSERT_NE(owner, nullptr);
        compare.Open(owner);
        ASSERT_NE(compare.hwnd, nullptr);
    }
    void TearDown() override {
        if (compare.hwnd != nullptr) {
            DestroyWindow(compare.hwnd);
        }
        DestroyWindow(owner);
    }
    std::wstring Status() const { return WindowText(GetDlgItem(compare.hwnd, IDC_COMPARE_STATUS)); }
    HWND Table() const { return GetDlgItem(compare.hwnd, IDC_COMPARE_SATELLITES); }
    void CompareTheBench() {
        SetDlgItemTextW(compare.hwnd, IDC_COMPARE_NAME_A, L"LC76G <b>");
        SetDlgItemTextW(compare.hwnd, IDC_COMPARE_NAME_B, L"patch");
        compare.CompareFiles(STELLWEN_COMPARE_A, STELLWEN_COMPARE_B);
        ASSERT_TRUE(PumpUntil([&] { return Status().find(L"Compared") == 0; })) << Status();
    }
    void Choose(int box, const wchar_t* entry) {
        const HWND combo = GetDlgItem(compare.hwnd, box);
        const LRESULT index =
            SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(entry));
        ASSERT_GE(index, 0) << entry;
        SendMessageW(combo, CB_SETCURSEL, index, 0);
        SendMessageW(compare.hwnd, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    HWND owner = nullptr;
    CompareWindow compare;
};

TEST_F(CompareWindowTest, OpensOnceOwnedResizableAndTitled) {
    EXPECT_EQ(WindowText(compare.hwnd), L"Compare");
    EXPECT_EQ(GetWindow(compare.hwnd, GW_OWNER), owner);
    EXPECT_TRUE(GetWindowLongW(compare.hwnd, GWL_STYLE) & WS_THICKFRAME);
    const HWND first = compare.hwnd;
    compare.Open(owner);
    EXPECT_EQ(compare.hwnd, first);
}

TEST_F(CompareWindowTest, TwoRecordingsInTheSourcesNamesSortable) {
    CompareTheBench();
    const HWND table = Table();
    ASSERT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Header(table, 2), L"LC76G <b>");
    EXPECT_EQ(Header(table, 3), L"patch");
    // Largest difference first.
    EXPECT_EQ(Cell(table, 0, 0), L"GPS 5");
    EXPECT_EQ(Cell(table, 0, 1), L"L1");
    EXPECT_EQ(Cell(table, 0, 4), L"+3.0");
    EXPECT_EQ(Cell(table, 1, 0), L"GPS 12");

    // The difference column again: the smallest first.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = table;
    click.hdr.idFrom = IDC_COMPARE_SATELLITES;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 4;
    SendMessageW(compare.hwnd, WM_NOTIFY, IDC_COMPARE_SATELLITES, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Cell(table, 0, 0), L"GPS 12");
    click.iSubItem = 2; // the first source's mean, largest first
    SendMessageW(compare.hwnd, WM_NOTIFY, IDC_COMPARE_SATELLITES, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Cell(table, 0, 2), L"45.0");

    const std::wstring figures = WindowText(GetDlgItem(compare.hwnd, IDC_COMPARE_FIGURES));
    for (const wchar_t* part :
         {L"Paired epochs: 3", L"GPS: +2.00 dB-Hz, 1 LC76G <b> only, 1 patch only",
          L"Distance between the fixes: mean 10.0"}) {
        EXPECT_NE(figures.find(part), std::wstring::npos) << part << "\n" << figures;
    }
}

TEST_F(CompareWindowTest, TheMainWindowsPortTakesHandedOverEpochsUntilStop) {
    Choose(IDC_COMPARE_SOURCE_A, L"Main window's port");
    Choose(IDC_COMPARE_SOURCE_B, L"Main window's port");
    SendMessageW(compare.hwnd, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_START, BN_CLICKED), 0);
    EXPECT_EQ(WindowText(GetDlgItem(compare.hwnd, IDC_COMPARE_START)), L"&Stop");
    EpochRecord record;
    record.date = CalendarDate{2026, 12, 13};
    SatelliteInView satellite;
    satellite.number = 7;
    satellite.cn0 = 40;
    record.satellites = {satellite};
    for (int second = 0; second < 3; ++second) {
        record.timeOfDay = 36000000 + second * 1000;
        compare.OnEpochEnded(record);
    }
    SendMessageW(compare.hwnd, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_START, BN_CLICKED), 0);
    record.timeOfDay = 36010000;
    compare.OnEpochEnded(record); // after Stop: not taken
    compare.Refresh();
    const std::wstring figures = WindowText(GetDlgItem(compare.hwnd, IDC_COMPARE_FIGURES));
    EXPECT_NE(figures.find(L"Paired epochs: 3\r\n"), std::wstring::npos) << figures;
    EXPECT_EQ(WindowText(GetDlgItem(compare.hwnd, IDC_COMPARE_START)), L"&Start");
    EXPECT_EQ(Cell(Table(), 0, 4), L"+0.0");
}

TEST_F(CompareWindowTest, PaintsBarsAndPointsInTheSystemsColours) {
    CompareTheBench();
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 500, 400);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const RECT area = {0, 0, 500, 400};
    compare.Paint(memory, area);
    int upper = 0, lower = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 500; ++x) {
            (y < 200 ? upper : lower) += GetPixel(memory, x, y) == RGB(0x1f, 0x77, 0xb4);
        }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(upper, 50); // two GPS bars
    EXPECT_GT(lower, 4);  // GPS points against elevation
}

TEST_F(CompareWindowTest, ExportWritesThePageAndBothTablesBesideTheProgram) {
    CompareTheBench();
    SendMessageW(compare.hwnd, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_EXPORT, BN_CLICKED), 0);
    const std::wstring status = Status();
    const size_t at = status.find(L"comparison_");
    ASSERT_NE(at, std::wstring::npos) << status;
    EXPECT_EQ(status.find(L"Comparison: " + ProgramFolder()), 0u) << status;
    const std::wstring base = ProgramFolder() + status.substr(at, status.find(L".html") - at);
    const std::string html = FileBytes(base + L".html");
    const std::string pairs = FileBytes(base + L"_epochs.csv");
    const std::string satellites = FileBytes(base + L"_satellites.csv");
    EXPECT_NE(html.find("<h1>LC76G &lt;b&gt; against patch</h1>"), std::string::npos);
    EXPECT_NE(pairs.find("time_utc,LC76G <b> fix,"), std::string::npos) << pairs;
    EXPECT_NE(satellites.find("gps,GPS 5,L1,40.00,37.00,3.00,3,12.0"), std::string::npos)
        << satellites;
    for (const wchar_t* suffix : {L".html", L"_epochs.csv", L"_satellites.csv"}) {
        DeleteFileW((base + suffix).c_str());
    }
}

} // namespace
