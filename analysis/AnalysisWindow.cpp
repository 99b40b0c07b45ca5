#include "AnalysisWindow.h"

#include "analysis/ChartPainter.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SystemStyle.h"
#include "base/DpiScale.h"
#include "base/Messages.h"
#include "base/OutputFolder.h"
#include "base/OwnedDialogs.h"
#include "base/WideText.h"
#include "base/ScopedGdi.h"
#include "res/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr wchar_t kFarReferenceTitle[] = L"Far reference";
constexpr const wchar_t* kViewNames[] = {L"Signals", L"Sky", L"Position", L"Time to first fix",
                                         L"Satellites"};
// The Satellites view's column widths at 96 dpi.
constexpr int kColumnWidths[kSatelliteColumnCount] = {62, 52, 62, 62, 66, 70, 60, 60, 58, 50};
constexpr int kFiguresWidth = 230;
// The client area at 96 dpi below which the top row's controls or the chart would be cut.
constexpr SIZE kMinimumClient = {660, 360};
constexpr int kGap = 6;
// A long history takes a while to sum up: refresh at most once per this many refresh times.
constexpr DWORD kRefreshShare = 4;
// A session's charts change little from one epoch to the next, and the figures are read, not
// watched: while epochs stream in, at most two refreshes a second.
constexpr DWORD kRefreshEveryMs = 500;

std::wstring WindowString(HWND window) {
    if (window == nullptr) {
        return {};
    }
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Charts side by side in rows of two, filling area.
RECT Cell(const RECT& area, size_t index, size_t count) {
    const LONG columns = count > 1 ? 2 : 1;
    const LONG rows = static_cast<LONG>((count + columns - 1) / columns);
    const LONG width = (area.right - area.left) / columns;
    const LONG height = (area.bottom - area.top) / std::max<LONG>(rows, 1);
    const LONG column = static_cast<LONG>(index) % columns;
    const LONG row = static_cast<LONG>(index) / columns;
    return {area.left + column * width, area.top + row * height, area.left + (column + 1) * width,
            area.top + (row + 1) * height};
}

// A multi-line edit box that takes a new text repaints itself and its scroll bar there and then,
// which under Wine costs more than working out the figures; held, it is painted with the charts.
// The reader's scroll position and selection come back with the new text, and an unchanged text
// is left alone, so lines below the fold can be read while a session streams in.
void SetTextInPlace(HWND box, const std::wstring& text) {
    if (WindowString(box) == text) {
        return;
    }
    const LRESULT firstLine = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SetWindowTextW(box, text.c_str());
    SendMessageW(box, EM_SETSEL, selectionStart, selectionEnd);
    SendMessageW(box, EM_LINESCROLL, 0,
                 firstLine - SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

} // namespace

bool AnalysisWindow::CreateIn(HWND ownerWindow, const RECT& /*area*/) {
    owner = ownerWindow;
    return true;
}

bool AnalysisWindow::OnCommand(int command) {
    if (command != IDM_ANALYSIS) {
        return false;
    }
    Open(owner);
    return true;
}

bool AnalysisWindow::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam) {
    if (message != UM_TTFF_RESULTS) {
        return false;
    }
    SetTtffResults(*reinterpret_cast<const TtffResults*>(lParam));
    return true;
}

void AnalysisWindow::Open(HWND ownerWindow) {
    if (hwnd == nullptr) {
        owner = ownerWindow;
    }
    OpenOwnedDialog(*this, IDD_ANALYSIS, ownerWindow);
}

LRESULT AnalysisWindow::HandleMessage(HWND /*window*/, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: OnControl(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_NOTIFYFORMAT: SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, NFR_UNICODE); return TRUE;
    case WM_SIZE: OnSize(); return TRUE;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case WM_TIMER: OnFrame(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case UM_ANALYSIS_PROGRESS: OnLogProgress(wParam); return TRUE;
    case UM_ANALYSIS_DONE: OnLogDone(); return TRUE;
    case UM_REPORT_PROGRESS:
        SendDlgItemMessageW(hwnd, IDC_ANALYSIS_PROGRESS, PBM_SETPOS, wParam, 0);
        return TRUE;
    case UM_REPORT_DONE: OnReportDone(); return TRUE;
    case WM_GETMINMAXINFO:
        if (hwnd != nullptr) {
            OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        }
        return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_DESTROY:
        StopLogReader();
        StopReportWriter();
        RememberOwnedDialogPlace(IDD_ANALYSIS, hwnd);
        frame.End(hwnd);
        return TRUE;
    case WM_NCDESTROY:
        hwnd = nullptr;
        scale.End();
        return FALSE;
    default: return FALSE;
    }
}

BOOL AnalysisWindow::OnInitDialog() {
    scale.Start(hwnd);
    const HWND views = GetDlgItem(hwnd, IDC_ANALYSIS_VIEWS);
    for (int i = 0; i < static_cast<int>(std::size(kViewNames)); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(kViewNames[i]);
        SendMessageW(views, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(views, TCM_SETCURSEL, static_cast<WPARAM>(view), 0);
    const HWND filterBox = GetDlgItem(hwnd, IDC_ANALYSIS_FILTER);
    SendMessageW(filterBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"All systems"));
    SendMessageW(filterBox, CB_SETITEMDATA, 0, -1);
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const std::wstring label = WideFromUtf8(StyleOf(static_cast<GnssSystem>(s)).label);
        const LRESULT index =
            SendMessageW(filterBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        SendMessageW(filterBox, CB_SETITEMDATA, index, s);
    }
    SendMessageW(filterBox, CB_SETCURSEL, 0, 0);
    ShowReference();
    StartSatelliteList();
    OnSize();
    RefreshNow();
    return TRUE;
}

void AnalysisWindow::OnControl(int id, int notification) {
    switch (id) {
    case IDC_ANALYSIS_RESET: Reset(); break;
    case IDC_ANALYSIS_EXPORT: ExportReport(); break;
    case IDC_ANALYSIS_APPLY: ApplyReference(); break;
    case IDC_ANALYSIS_LOG: ChooseLog(); break;
    case IDC_ANALYSIS_CANCEL:
        if (job) {
            job->cancel = true;
        }
        break;
    case IDC_ANALYSIS_FILTER:
        if (notification == CBN_SELCHANGE) {
            const HWND filterBox = GetDlgItem(hwnd, IDC_ANALYSIS_FILTER);
            const LRESULT system = SendMessageW(filterBox, CB_GETITEMDATA,
                                                SendMessageW(filterBox, CB_GETCURSEL, 0, 0), 0);
            filter = system < 0 ? SystemMask().set() : SystemMask().set(system);
            RefreshNow();
        }
        break;
    case IDCANCEL: DestroyWindow(hwnd); break;
    default: break;
    }
}

// The buttons keep their place; the status, the tabs and the figures follow the window.
void AnalysisWindow::OnSize() {
    RECT client{};
    GetClientRect(hwnd, &client);
    const auto place = [&](int id, LONG left, LONG top, LONG right, LONG bottom) {
        MoveWindow(GetDlgItem(hwnd, id), left, top, std::max(right - left, 1L),
                   std::max(bottom - top, 1L), TRUE);
    };
    const auto topOf = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(hwnd, id), &r);
        MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const LONG gap = Scale(kGap, scale.Dpi());
    const RECT status = topOf(IDC_ANALYSIS_STATUS);
    place(IDC_ANALYSIS_STATUS, status.left, status.top, client.right - gap, status.bottom);
    const RECT views = topOf(IDC_ANALYSIS_VIEWS);
    place(IDC_ANALYSIS_VIEWS, views.left, views.top, client.right - gap, views.bottom);
    place(IDC_ANALYSIS_FIGURES, client.right - gap - Scale(kFiguresWidth, scale.Dpi()),
          views.bottom + gap, client.right - gap, client.bottom - gap);
    const RECT charts = ChartArea();
    place(IDC_ANALYSIS_SATELLITES, charts.left, charts.top, charts.right, charts.bottom);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Small enough for a laptop, large enough that the top row of controls stays whole and one chart
// beside the figures stays readable.
void AnalysisWindow::OnGetMinMaxInfo(MINMAXINFO& limits) const {
    RECT frame = {0, 0, Scale(kMinimumClient.cx, scale.Dpi()),
                  Scale(kMinimumClient.cy, scale.Dpi())};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    limits.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
}

RECT AnalysisWindow::ChartArea() const {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT views{};
    GetWindowRect(GetDlgItem(hwnd, IDC_ANALYSIS_VIEWS), &views);
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&views), 2);
    const LONG gap = Scale(kGap, scale.Dpi());
    return {gap, views.bottom + gap, client.right - 2 * gap - Scale(kFiguresWidth, scale.Dpi()),
            client.bottom - gap};
}

// On a monitor of another scale: the frame Windows suggests, the controls and their font scaled.
void AnalysisWindow::OnDpiChanged(int newDpi, const RECT& suggested) {
    scale.Change(hwnd, newDpi, suggested);
    OnSize();
}

void AnalysisWindow::OnViewChanged() {
    view = static_cast<View>(SendDlgItemMessageW(hwnd, IDC_ANALYSIS_VIEWS, TCM_GETCURSEL, 0, 0));
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_FILTER), view == View::Signals ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_SATELLITES),
               view == View::Satellites ? SW_SHOW : SW_HIDE);
    RefreshNow();
}

void AnalysisWindow::OnEpochEnded(const EpochRecord& record) {
    TakeEpoch(SampleFromRecord(record));
}

// A new port or replay: its epochs alone, in place of the last session's or a log's.
void AnalysisWindow::OnSessionStarted(const SessionFacts& started) {
    history.Clear();
    facts = started;
    logHistory.reset();
    if (hwnd != nullptr) {
        Say(L"A new session: collecting afresh.");
    }
    Changed();
}

void AnalysisWindow::TakeEpoch(const EpochSample& sample) {
    history.Add(sample);
    Changed();
}

void AnalysisWindow::SetTtffResults(const TtffResults& results) {
    ttff = results;
    if (results.runs == 0) {
        ttff.reset();
    }
    Changed();
}

// The view follows the frame clock, not each line. While lines keep coming the frame's timer
// message waits behind them, so the frame often ends here rather than in OnFrame.
void AnalysisWindow::Changed() {
    stale = true;
    if (hwnd != nullptr && frame.Change(hwnd)) {
        RefreshWhenDue();
    }
}

void AnalysisWindow::OnFrame() {
    frame.End(hwnd);
    if (stale) {
        RefreshWhenDue();
    }
}

// Too soon after the last refresh (half a second, or four times a long one's cost): wait a frame
// more. Shows at once only where no frame timer could be set.
void AnalysisWindow::RefreshWhenDue() {
    const DWORD rest = std::max(kRefreshShare * refreshCost, kRefreshEveryMs);
    if (ticks() - lastRefresh < rest && !frame.Change(hwnd)) {
        return;
    }
    RefreshNow();
}

void AnalysisWindow::RefreshNow() {
    if (hwnd == nullptr) {
        return;
    }
    const DWORD start = ticks();
    const SessionHistory& shown = Shown();
    figures = ComputeSessionFigures(shown, reference);
    switch (view) {
    case View::Signals:
        charts = {Cn0Chart(shown, filter), MeanCn0Chart(figures), SatelliteCountChart(shown),
                  DopChart(shown)};
        break;
    case View::Sky: charts = {SkyChart(shown), Cn0ElevationChart(shown)}; break;
    case View::Position:
        charts = {HorizontalErrorChart(figures), AltitudeErrorChart(shown, figures)};
        break;
    case View::TimeToFirstFix: charts = {TtffChart(ShownTtff().value_or(TtffResults{}))}; break;
    case View::Satellites:
        charts.clear();
        satelliteRows = SatelliteRows(shown);
        SortRows(satelliteRows, sortColumn, sortAscending);
        ShowSatelliteRows();
        break;
    }
    HighlightSelected();
    ShowFigures();
    stale = false;
    const RECT area = ChartArea();
    InvalidateRect(hwnd, &area, FALSE);
    // Painted here rather than when the queue runs dry, so the rest after a refresh also pays
    // for drawing the charts and the figures, which under Wine outweigh working them out.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    lastRefresh = ticks();
    refreshCost = lastRefresh - start;
}

void AnalysisWindow::ShowFigures() {
    std::string text = "Epochs: " + std::to_string(figures.epochs) + "\r\n";
    if (figures.epochs > 0) {
        text += "Start: " + UtcText(figures.start) + "\r\nLength: " + DurationText(figures.length) +
                "\r\n";
    }
    for (const FigureLine& line : PositionLines(figures)) {
        text += line.label + ": " + line.value + "\r\n";
    }
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const SystemFigures& system = figures.systems[s];
        if (system.satellites > 0) {
            char cn0[48] = "no C/N0 sent";
            if (system.cn0Sent) {
                std::snprintf(cn0, sizeof cn0, "mean C/N0 %.1f dB-Hz", system.meanCn0);
            }
            char line[96];
            std::snprintf(line, sizeof line, "%s: %s, %d satellites\r\n",
                          StyleOf(static_cast<GnssSystem>(s)).label, cn0, system.satellites);
            text += line;
        }
    }
    const std::optional<TtffResults>& ttff = ShownTtff();
    if (!ttff) {
        text += "Time to first fix: no campaign ran\r\n";
    } else {
        text += "Time to first fix: " + std::to_string(ttff->runs) + " runs, " +
                std::to_string(ttff->fixes) + " with a fix\r\n";
        if (ttff->fixes > 0) {
            char line[128];
            std::snprintf(line, sizeof line,
                          "Min: %.1f s\r\nMedian: %.1f s\r\nMean: %.1f s\r\nMax: %.1f s\r\n",
                          ttff->summary.minimum, ttff->summary.median, ttff->summary.mean,
                          ttff->summary.maximum);
            text += line;
        }
    }
    SetTextInPlace(GetDlgItem(hwnd, IDC_ANALYSIS_FIGURES), WideFromUtf8(text));
}

void AnalysisWindow::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    const RECT area = ChartArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width > 0 && height > 0) {
        // Drawn off screen first, so a refresh does not flicker.
        const ScopedMemoryDc memory(CreateCompatibleDC(dc));
        const ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width, height));
        const ScopedSelection useBitmap(memory.Get(), bitmap.Get());
        const ScopedSelection useFont(
            memory.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        const RECT local = {0, 0, width, height};
        FillRect(memory.Get(), &local, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        Paint(memory.Get(), local);
        BitBlt(dc, area.left, area.top, width, height, memory.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &paint);
}

void AnalysisWindow::Paint(HDC dc, const RECT& area) {
    for (size_t i = 0; i < charts.size(); ++i) {
        PaintChart(dc, charts[i], Cell(area, i, charts.size()), scale.Dpi());
    }
}

LRESULT AnalysisWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom == IDC_ANALYSIS_VIEWS && header.code == TCN_SELCHANGE) {
        OnViewChanged();
        return TRUE;
    }
    if (header.idFrom != IDC_ANALYSIS_SATELLITES) {
        return FALSE;
    }
    switch (header.code) {
    case LVN_GETDISPINFOW:
        OnSatelliteText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return TRUE;
    case LVN_COLUMNCLICK:
        OnSatelliteColumn(reinterpret_cast<const NMLISTVIEW*>(&header)->iSubItem);
        return TRUE;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED: OnSatelliteSelection(); return TRUE;
    case LVN_KEYDOWN:
        OnSatelliteKey(reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey);
        return TRUE;
    default: return FALSE;
    }
}

void AnalysisWindow::StartSatelliteList() {
    const HWND list = GetDlgItem(hwnd, IDC_ANALYSIS_SATELLITES);
    // The list asked how to notify before the window was bound to this object; asked again,
    // it sends its row texts as wide characters.
    SendMessageW(list, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(hwnd), NF_REQUERY);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES);
    for (int c = 0; c < kSatelliteColumnCount; ++c) {
        const std::wstring title = WideFromUtf8(ColumnTitle(static_cast<SatelliteColumn>(c)));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = c < 1 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = Scale(kColumnWidths[c], scale.Dpi());
        column.pszText = const_cast<wchar_t*>(title.c_str());
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
}

// The list draws its rows from satelliteRows as it needs them; the picked satellite keeps its
// selection wherever the new order puts it.
void AnalysisWindow::ShowSatelliteRows() {
    const HWND list = GetDlgItem(hwnd, IDC_ANALYSIS_SATELLITES);
    fillingList = true;
    SendMessageW(list, LVM_SETITEMCOUNT, satelliteRows.size(),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    for (size_t i = 0; i < satelliteRows.size(); ++i) {
        if (selected && satelliteRows[i].Is(*selected)) {
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
        }
    }
    fillingList = false;
    InvalidateRect(list, nullptr, FALSE);
}

void AnalysisWindow::OnSatelliteText(NMLVDISPINFOW& item) const {
    if ((item.item.mask & LVIF_TEXT) == 0 || item.item.iItem < 0 ||
        static_cast<size_t>(item.item.iItem) >= satelliteRows.size() ||
        item.item.iSubItem >= kSatelliteColumnCount) {
        return;
    }
    const std::wstring text = WideFromUtf8(CellText(satelliteRows[static_cast<size_t>(item.item.iItem)],
                                             static_cast<SatelliteColumn>(item.item.iSubItem)));
    lstrcpynW(item.item.pszText, text.c_str(), item.item.cchTextMax);
}

// A second click on the same column turns the order round.
void AnalysisWindow::OnSatelliteColumn(int column) {
    const auto clicked = static_cast<SatelliteColumn>(column);
    sortAscending = clicked == sortColumn ? !sortAscending : true;
    sortColumn = clicked;
    RefreshNow();
}

void AnalysisWindow::OnSatelliteSelection() {
    if (fillingList) {
        return;
    }
    const LRESULT first = SendDlgItemMessageW(hwnd, IDC_ANALYSIS_SATELLITES, LVM_GETNEXTITEM,
                                              static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (first < 0 || static_cast<size_t>(first) >= satelliteRows.size()) {
        selected.reset();
        return;
    }
    const SatelliteRow& row = satelliteRows[static_cast<size_t>(first)];
    selected = SatelliteId{row.system, row.number};
}

// Ctrl+C copies the selected rows (all of them when none is selected), Ctrl+A selects all.
void AnalysisWindow::OnSatelliteKey(WORD key) {
    if ((GetKeyState(VK_CONTROL) & 0x8000) == 0) {
        return;
    }
    if (key == 'C') {
        CopySatellites();
    } else if (key == 'A') {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendDlgItemMessageW(hwnd, IDC_ANALYSIS_SATELLITES, LVM_SETITEMSTATE,
                            static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    }
}

void AnalysisWindow::CopySatellites() const {
    const HWND list = GetDlgItem(hwnd, IDC_ANALYSIS_SATELLITES);
    std::vector<SatelliteRow> rows;
    for (LRESULT i = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
         i >= 0 && static_cast<size_t>(i) < satelliteRows.size();
         i = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)) {
        rows.push_back(satelliteRows[static_cast<size_t>(i)]);
    }
    const std::wstring text = WideFromUtf8(TableText(rows.empty() ? satelliteRows : rows));
    if (!OpenClipboard(hwnd)) {
        return;
    }
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void AnalysisWindow::HighlightSelected() {
    if (!selected) {
        return;
    }
    for (Chart& chart : charts) {
        HighlightSatellite(chart, selected->system, selected->number);
    }
}

AnalysisWindow::~AnalysisWindow() {
    StopLogReader();
    StopReportWriter();
}

void AnalysisWindow::ChooseLog() {
    wchar_t path[MAX_PATH] = {};
    if (ChooseLogFile(hwnd, L"Analyse Log", path)) {
        AnalyseLogFile(path);
    }
}

void AnalysisWindow::AnalyseLogFile(const std::wstring& path) {
    StopLogReader();
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        Say(L"Could not open " + name + L".");
        return;
    }
    long long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = _ftelli64(file);
    }
    std::rewind(file);
    job = std::make_unique<LogJob>();
    job->name = name;
    ShowReading(true);
    Say(L"Reading " + name + L"...");
    // The worker touches only the job and the file; the window hears from it by posted messages.
    reader = std::thread([this, file, size, target = hwnd, current = job.get()] {
        int shownPercent = -1;
        current->result =
            AnalyseLog(file, current->history, current->cancel, [&](long long bytesRead) {
                const int percent = size > 0 ? static_cast<int>(bytesRead * 100 / size) : 100;
                if (percent != shownPercent) {
                    shownPercent = percent;
                    PostMessageW(target, UM_ANALYSIS_PROGRESS, static_cast<WPARAM>(percent), 0);
                }
            });
        std::fclose(file);
        PostMessageW(target, UM_ANALYSIS_DONE, 0, 0);
    });
}

void AnalysisWindow::OnLogProgress(WPARAM percent) {
    SendDlgItemMessageW(hwnd, IDC_ANALYSIS_PROGRESS, PBM_SETPOS, percent, 0);
}

void AnalysisWindow::OnLogDone() {
    if (!job) {
        return;
    }
    if (reader.joinable()) {
        reader.join();
    }
    ShowReading(false);
    const std::unique_ptr<LogJob> done = std::move(job);
    const std::wstring lines = std::to_wstring(done->result.lines);
    switch (done->result.outcome) {
    case LogAnalysisResult::Outcome::Cancelled:
        Say(L"Cancelled: the views keep what they showed.");
        return;
    case LogAnalysisResult::Outcome::ReadError:
        Say(L"Could not read " + done->name + L" to its end: it went away or cannot be read.");
        return;
    case LogAnalysisResult::Outcome::Done: break;
    }
    logHistory = std::make_unique<SessionHistory>(std::move(done->history));
    logVersion = done->result.version;
    logName = done->name;
    std::wstring said = L"Read " + lines + L" lines of " + done->name + L".";
    if (logHistory->EpochsAdded() == 0) {
        said += L" No NMEA epoch in it.";
    } else if (ComputePositionFigures(logHistory->Epochs(), Reference{}).fixes == 0) {
        said += L" No fix in it.";
    }
    Say(said);
    RefreshNow();
}

// Cancels a running read and waits for its thread; the log's result is dropped.
void AnalysisWindow::StopLogReader() {
    if (job) {
        job->cancel = true;
    }
    if (reader.joinable()) {
        reader.join();
    }
    job.reset();
    if (hwnd != nullptr) {
        ShowReading(false);
    }
}

void AnalysisWindow::ShowReading(bool reading) {
    SendDlgItemMessageW(hwnd, IDC_ANALYSIS_PROGRESS, PBM_SETPOS, 0, 0);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_PROGRESS), reading ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_CANCEL), reading ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(hwnd, IDC_ANALYSIS_LOG), !reading);
}

void AnalysisWindow::Reset() {
    history.Clear();
    logHistory.reset();
    Say(L"Reset: collecting afresh from the port.");
    RefreshNow();
}

// The box always ends showing the reference in force, so what it says is what was measured from.
void AnalysisWindow::ApplyReference() {
    const std::string typed = Utf8FromWide(WindowString(GetDlgItem(hwnd, IDC_ANALYSIS_REFERENCE)));
    const ReferenceInput input = ParseReference(typed);
    if (!input.reference) {
        ShowReference();
        Say(WideFromUtf8(input.error + "; \"" + typed + "\" is not used, the last reference is kept."));
        return;
    }
    if (!ConfirmFarReference(*input.reference)) {
        ShowReference();
        Say(L"The last reference is kept.");
        return;
    }
    reference = *input.reference;
    ShowReference();
    Say(reference.mean ? L"Reference: the mean of the fixes." : L"Reference applied.");
    RefreshNow();
}

bool AnalysisWindow::ConfirmFarReference(const Reference& candidate) const {
    const PositionFigures aboutMean = ComputePositionFigures(Shown().Epochs(), Reference{});
    const double distance = DistanceFromMean(aboutMean, candidate);
    if (distance <= kFarReferenceMetres) {
        return true;
    }
    wchar_t question[200];
    swprintf(question, std::size(question),
             L"This reference lies %.1f km from the mean of the %lld fixes. Measure the "
             L"figures from it all the same?",
             distance / 1000, aboutMean.fixes);
    return MessageBoxW(hwnd, question, kFarReferenceTitle,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void AnalysisWindow::ShowReference() {
    SetDlgItemTextW(hwnd, IDC_ANALYSIS_REFERENCE, WideFromUtf8(ReferenceBoxText(reference)).c_str());
}

ReportSession AnalysisWindow::Session() const {
    ReportSession session;
    session.ttff = ShownTtff();
    if (logHistory) {
        session.version = logVersion;
        session.source = Utf8FromWide(logName);
        return session;
    }
    session.version =
        JoinVersions(Utf8FromWide(facts.coreVersion), Utf8FromWide(facts.firmwareVersion));
    session.source = facts.replay ? "a replayed recording" : Utf8FromWide(facts.port);
    session.rate = facts.baudRate == 0 ? "" : std::to_string(facts.baudRate) + " baud";
    return session;
}

// Beside the program, or in Documents\Stellwen where the program's folder cannot be written.
// Written by a worker from a copy of what the views show, so the window answers throughout and
// epochs that come meanwhile do not change the report under its writer.
void AnalysisWindow::ExportReport() {
    if (reportJob) {
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    auto job = std::make_unique<ReportJob>(
        ReportJob{Shown(), Session(), reference, OutputFolder(ProgramFolder()),
                  TimestampedName(L"report", now, L"")});
    job->moved = job->folder != ProgramFolder();
    EnableWindow(GetDlgItem(hwnd, IDC_ANALYSIS_EXPORT), FALSE);
    SendDlgItemMessageW(hwnd, IDC_ANALYSIS_PROGRESS, PBM_SETPOS, 0, 0);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_PROGRESS), SW_SHOW);
    Say(L"Writing the report...");
    reportJob = std::move(job);
    reportWriter = std::thread([target = hwnd, current = reportJob.get()] {
        ReportJob& work = *current;
        const std::wstring name = work.base + L".html";
        std::FILE* html =
            work.folder.empty() ? nullptr : _wfopen((work.folder + name).c_str(), L"wb");
        if (html != nullptr) {
            const SessionFigures figures = ComputeSessionFigures(work.history, work.reference);
            PostMessageW(target, UM_REPORT_PROGRESS, 30, 0);
            bool written = WriteReportHtml(html, work.session, work.history, figures);
            written = std::fclose(html) == 0 && written;
            PostMessageW(target, UM_REPORT_PROGRESS, 70, 0);
            std::FILE* csv = _wfopen((work.folder + work.base + L".csv").c_str(), L"wb");
            written = csv != nullptr && WriteReportCsv(csv, work.history, figures) && written;
            if (csv != nullptr) {
                written = std::fclose(csv) == 0 && written;
            }
            work.written = written;
        }
        PostMessageW(target, UM_REPORT_DONE, html != nullptr, 0);
    });
}

void AnalysisWindow::OnReportDone() {
    if (!reportJob) {
        return;
    }
    if (reportWriter.joinable()) {
        reportWriter.join();
    }
    const std::unique_ptr<ReportJob> done = std::move(reportJob);
    EnableWindow(GetDlgItem(hwnd, IDC_ANALYSIS_EXPORT), TRUE);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_PROGRESS), job ? SW_SHOW : SW_HIDE);
    if (done->folder.empty()) {
        Say(L"Could not write the report: neither the program's folder nor Documents can be "
            L"written.");
    } else if (!done->written) {
        Say(L"Could not write the report to " + done->folder + L".");
    } else {
        Say((done->moved ? L"The program's folder cannot be written. Report: " : L"Report: ") +
            done->folder + done->base + L".html and " + done->base + L".csv");
    }
}

void AnalysisWindow::StopReportWriter() {
    if (reportWriter.joinable()) {
        reportWriter.join();
    }
    reportJob.reset();
}

void AnalysisWindow::Say(const std::wstring& text) const {
    SetDlgItemTextW(hwnd, IDC_ANALYSIS_STATUS, text.c_str());
}
