/*
 * Keeps every ended epoch in a session history, and optionally a second history read from a
 * recorded log, then turns whichever one is shown into figures and charts for the selected tab and
 * paints them. Epochs, campaign results and session starts only mark the view stale through
 * Changed. The frame clock and RefreshWhenDue then decide when RefreshNow rebuilds the figures,
 * the charts and the figures box and repaints at once. A log is read on a worker thread that
 * reports by posted progress and done messages. OnLogDone joins the thread and puts the log's
 * history in place of the port's until Reset or a new session. ExportReport writes the shown
 * history as an HTML and a CSV report.
 */
#include "AnalysisWindow.h"

#include "analysis/ChartPainter.h"
#include "analysis/SampleAdapter.h"
#include "analysis/SystemStyle.h"
#include "base/DpiScale.h"
#include "base/Messages.h"
#include "base/OwnedDialogs.h"
#include "base/ScopedGdi.h"
#include "res/resource.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>

namespace {

// The tab index is cast straight to View, so these names must stay in the order of the View enum.
constexpr const wchar_t* kViewNames[] = {L"Signals", L"Sky", L"Position", L"Time to first fix"};
// Both lengths are layout pixels at 96 dpi and pass through Scale with the dialog's current dpi
// before use.
constexpr int kFiguresWidth = 230;
constexpr int kGap = 6;
// A long history takes a while to sum up: refresh at most once per this many refresh times.
constexpr DWORD kRefreshShare = 4;
// A session's charts change little from one epoch to the next, and the figures are read, not
// watched: while epochs stream in, at most two refreshes a second.
constexpr DWORD kRefreshEveryMs = 500;

std::wstring Widen(const std::string& utf8) {
    // With -1 as the length the count includes the terminator, so "ab" gives 3 and a string of 2
    // characters. An empty or unconvertible input gives 0 or 1 and an empty result.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(count > 0 ? count - 1 : 0, L'\0');
    if (count > 1) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), count);
    }
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    // Same sizing as Widen: the reported count includes the terminator, which is dropped from the
    // string's length.
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(count > 0 ? count - 1 : 0, '\0');
    if (count > 1) {
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), count, nullptr, nullptr);
    }
    return utf8;
}

std::wstring WindowString(HWND window) {
    if (window == nullptr) {
        return {};
    }
    // The buffer is sized from the reported length, then cut to the characters actually copied,
    // which can be fewer. A null window gives an empty string, so a missing control reads as
    // empty.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A control anywhere below top, the main window's panel included; not the edit inside a
// drop-down list, which has identifier 1001 whatever list it belongs to.
HWND FindControl(HWND top, int id) {
    // The lambda captures nothing so that it converts to the enumeration callback; the search
    // state travels through the LPARAM instead.
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        top,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            // Sixteen characters hold "ComboBox"; a longer class name is cut short and so never
            // matches. Returning FALSE stops the walk at the first match, which covers all
            // descendants, not just direct children.
            wchar_t parentClass[16] = {};
            GetClassNameW(GetParent(child), parentClass, static_cast<int>(std::size(parentClass)));
            if (GetDlgCtrlID(child) == s->id && _wcsicmp(parentClass, L"ComboBox") != 0) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ProgramFolder() {
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path(module);
    // Keeps everything up to and including the last separator. With no separator, npos + 1 wraps
    // to 0 and the result is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Documents\Stellwen\, made when missing; empty when there is no Documents folder.
std::wstring DocumentsFolder() {
    wchar_t documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) {
        return {};
    }
    std::wstring folder = std::wstring(documents) + L"\\Stellwen";
    // The result is ignored: an existing folder makes this fail, and the path is still returned.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

// Charts side by side in rows of two, filling area.
RECT Cell(const RECT& area, size_t index, size_t count) {
    // For 4 charts in 800 by 600: 2 columns and 2 rows of 400 by 300, and index 3 lands at {400,
    // 300, 800, 600}. One chart fills the area. With 3, the third takes the left half of the
    // second row. The max guards the division when count is 0.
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
void SetTextHeld(HWND box, const wchar_t* text) {
    // Redraw is switched off only around the text change; the RedrawWindow afterwards only marks
    // the box and its frame for the next paint.
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SetWindowTextW(box, text);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

} // namespace

bool AnalysisWindow::CreateIn(HWND ownerWindow, const RECT& /*area*/) {
    // No window is made here; the dialog is created later, on IDM_ANALYSIS, with this owner.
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
    // The sender's results are read only during this call; SetTtffResults keeps its own copy in
    // the optional.
    SetTtffResults(*reinterpret_cast<const TtffResults*>(lParam));
    return true;
}

void AnalysisWindow::Open(HWND ownerWindow) {
    // An open window keeps the owner it was made with; only a fresh window takes the new one.
    if (hwnd == nullptr) {
        owner = ownerWindow;
    }
    OpenOwnedDialog(*this, IDD_ANALYSIS, ownerWindow);
}

LRESULT AnalysisWindow::HandleMessage(HWND /*window*/, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
    // Dialog procedure convention: TRUE marks a message as handled, FALSE leaves it to the default
    // dialog handling.
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: OnControl(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY:
        // Every notification is read as an NMHDR, but only a tab selection change is acted on.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) {
            OnViewChanged();
        }
        return TRUE;
    case WM_SIZE: OnSize(); return TRUE;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case WM_TIMER: OnFrame(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case UM_ANALYSIS_PROGRESS: OnLogProgress(wParam); return TRUE;
    case UM_ANALYSIS_DONE: OnLogDone(); return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_DESTROY:
        // The reader is stopped while the window still exists, so no worker outlives it.
        // Collecting goes on after the window closes.
        StopLogReader();
        frame.End(hwnd);
        return TRUE;
    case WM_NCDESTROY:
        // Cleared so that Changed, RefreshNow and StopLogReader skip window work while epochs keep
        // arriving with the window closed.
        hwnd = nullptr;
        scale.End();
        return FALSE;
    default: return FALSE;
    }
}

BOOL AnalysisWindow::OnInitDialog() {
    // Tabs go in kViewNames order. The selection comes from view, which survives a close, so a
    // reopened window shows the last tab.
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
    // Item data -1 marks "All systems"; every other item carries its GnssSystem index.
    SendMessageW(filterBox, CB_SETITEMDATA, 0, -1);
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const std::wstring label = Widen(StyleOf(static_cast<GnssSystem>(s)).label);
        // The index CB_ADDSTRING returns is used for the item data, so the pairing holds whether
        // or not the list sorts its items.
        const LRESULT index =
            SendMessageW(filterBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        SendMessageW(filterBox, CB_SETITEMDATA, index, s);
    }
    SendMessageW(filterBox, CB_SETCURSEL, 0, 0);
    SetDlgItemTextW(hwnd, IDC_ANALYSIS_REFERENCE, L"Mean");
    // Layout comes first so that ChartArea, used by the refresh, sees the tabs in place.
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
            // Only sets the flag: the worker stops at its own pace and still posts done, which
            // OnLogDone reports as cancelled.
            job->cancel = true;
        }
        break;
    case IDC_ANALYSIS_FILTER:
        if (notification == CBN_SELCHANGE) {
            const HWND filterBox = GetDlgItem(hwnd, IDC_ANALYSIS_FILTER);
            const LRESULT system = SendMessageW(filterBox, CB_GETITEMDATA,
                                                SendMessageW(filterBox, CB_GETCURSEL, 0, 0), 0);
            // -1 sets every system bit; a system index sets that bit alone, so only that system's
            // signals are charted.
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
        // Width and height are clamped to at least one pixel, so a very small window never gives a
        // negative size.
        MoveWindow(GetDlgItem(hwnd, id), left, top, std::max(right - left, 1L),
                   std::max(bottom - top, 1L), TRUE);
    };
    const auto topOf = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(hwnd, id), &r);
        // Window rectangles come in screen coordinates; mapping both corners gives the control's
        // place in this client area.
        MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const LONG gap = Scale(kGap, scale.Dpi());
    const RECT status = topOf(IDC_ANALYSIS_STATUS);
    place(IDC_ANALYSIS_STATUS, status.left, status.top, client.right - gap, status.bottom);
    const RECT views = topOf(IDC_ANALYSIS_VIEWS);
    place(IDC_ANALYSIS_VIEWS, views.left, views.top, client.right - gap, views.bottom);
    // The figures box takes a fixed-width column at the right, from below the tabs to the bottom
    // gap.
    place(IDC_ANALYSIS_FIGURES, client.right - gap - Scale(kFiguresWidth, scale.Dpi()),
          views.bottom + gap, client.right - gap, client.bottom - gap);
    // The whole client is invalidated because every chart cell changes size with the window.
    InvalidateRect(hwnd, nullptr, TRUE);
}

RECT AnalysisWindow::ChartArea() const {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT views{};
    GetWindowRect(GetDlgItem(hwnd, IDC_ANALYSIS_VIEWS), &views);
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&views), 2);
    const LONG gap = Scale(kGap, scale.Dpi());
    // At 96 dpi with a client 1000 wide, the charts end at 1000 - 12 - 230 = 758 and the figures
    // box starts at 764, one gap apart.
    return {gap, views.bottom + gap, client.right - 2 * gap - Scale(kFiguresWidth, scale.Dpi()),
            client.bottom - gap};
}

// On a monitor of another scale: the frame Windows suggests, the controls and their font scaled.
void AnalysisWindow::OnDpiChanged(int newDpi, const RECT& suggested) {
    scale.Change(hwnd, newDpi, suggested);
    // Relays the controls with the new dpi, which also rescales the figures column and the gaps.
    OnSize();
}

void AnalysisWindow::OnViewChanged() {
    view = static_cast<View>(SendDlgItemMessageW(hwnd, IDC_ANALYSIS_VIEWS, TCM_GETCURSEL, 0, 0));
    // Only the signal charts take the system filter, so its list shows on that tab alone.
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_FILTER), view == View::Signals ? SW_SHOW : SW_HIDE);
    RefreshNow();
}

void AnalysisWindow::OnEpochEnded(const EpochRecord& record) {
    // Takes the same path as a sample from TakeEpoch.
    TakeEpoch(SampleFromRecord(record));
}

// A new port or replay: its epochs alone, in place of the last session's or a log's.
void AnalysisWindow::OnSessionStarted(bool replay) {
    // The log's history is dropped too, so Shown goes back to the port's history.
    history.Clear();
    // Source and rate are read from the panel at the start, so later panel changes do not alter
    // what the report says. A replay has no rate, and neither does an empty baud field.
    sessionSource = replay ? "a replayed recording" : PanelText(IDC_PORT);
    sessionRate = replay || PanelText(IDC_BAUD).empty() ? "" : PanelText(IDC_BAUD) + " baud";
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
    // Zero runs leaves the optional empty, which the figures show as no campaign having run.
    if (results.runs == 0) {
        ttff.reset();
    }
    Changed();
}

// The view follows the frame clock, not each line. While lines keep coming the frame's timer
// message waits behind them, so the frame often ends here rather than in OnFrame.
void AnalysisWindow::Changed() {
    // Set even with the window closed; RefreshNow, including the one on opening, is what clears
    // it.
    stale = true;
    if (hwnd != nullptr && frame.Change(hwnd)) {
        RefreshWhenDue();
    }
}

void AnalysisWindow::OnFrame() {
    // The timer ends the frame; a refresh follows only if something changed since the last one.
    frame.End(hwnd);
    if (stale) {
        RefreshWhenDue();
    }
}

// Too soon after the last refresh (half a second, or four times a long one's cost): wait a frame
// more. Shows at once only where no frame timer could be set.
void AnalysisWindow::RefreshWhenDue() {
    // A refresh that took 200 ms waits max(800, 500) = 800 ms; one of 50 ms waits 500 ms. The
    // unsigned subtraction stays right across a wrap of the tick count.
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
    // The figures are computed once and feed both the charts and the figures box.
    figures = ComputeSessionFigures(shown, reference);
    switch (view) {
    case View::Signals:
        // Four charts lay out in a two-by-two grid, Position's two side by side, and Sky and time
        // to first fix fill the area alone.
        charts = {Cn0Chart(shown, filter), MeanCn0Chart(figures), SatelliteCountChart(shown),
                  DopChart(shown)};
        break;
    case View::Sky: charts = {SkyChart(shown)}; break;
    case View::Position:
        charts = {HorizontalErrorChart(figures), AltitudeErrorChart(shown, figures)};
        break;
    // With no campaign the chart is built from empty results.
    case View::TimeToFirstFix: charts = {TtffChart(ttff.value_or(TtffResults{}))}; break;
    }
    ShowFigures();
    stale = false;
    const RECT area = ChartArea();
    // No erase: OnPaint fills the whole chart area itself, off screen.
    InvalidateRect(hwnd, &area, FALSE);
    // Painted here rather than when the queue runs dry, so the rest after a refresh also pays
    // for drawing the charts and the figures, which under Wine outweigh working them out.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    lastRefresh = ticks();
    // The cost runs from the start of the computation through the painting, and sets the next
    // wait.
    refreshCost = lastRefresh - start;
}

void AnalysisWindow::ShowFigures() {
    // The multi-line edit box needs CRLF line ends.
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
        // Systems that saw no satellite are left out of the list.
        if (system.satellites > 0) {
            char line[96];
            std::snprintf(line, sizeof line, "%s: mean C/N0 %.1f dB-Hz, %d satellites\r\n",
                          StyleOf(static_cast<GnssSystem>(s)).label, system.meanCn0,
                          system.satellites);
            text += line;
        }
    }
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
    // The text is built as UTF-8 because the labels are, and widened once at the end.
    SetTextHeld(GetDlgItem(hwnd, IDC_ANALYSIS_FIGURES), Widen(text).c_str());
}

void AnalysisWindow::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    const RECT area = ChartArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // An empty area still gets BeginPaint and EndPaint, which validate the update region.
    if (width > 0 && height > 0) {
        // Drawn off screen first, so a refresh does not flicker.
        const ScopedMemoryDc memory(CreateCompatibleDC(dc));
        const ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width, height));
        const ScopedSelection useBitmap(memory.Get(), bitmap.Get());
        // The dialog's font is selected into the memory DC so that text is measured and drawn in
        // the font the controls use.
        const ScopedSelection useFont(
            memory.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        // Charts are drawn at the origin of the bitmap, then copied to the area's place in the
        // window.
        const RECT local = {0, 0, width, height};
        FillRect(memory.Get(), &local, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        Paint(memory.Get(), local);
        BitBlt(dc, area.left, area.top, width, height, memory.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &paint);
}

void AnalysisWindow::Paint(HDC dc, const RECT& area) {
    for (size_t i = 0; i < charts.size(); ++i) {
        // Each chart gets the cell of its index, so the order of charts fixes their places.
        PaintChart(dc, charts[i], Cell(area, i, charts.size()), scale.Dpi());
    }
}

AnalysisWindow::~AnalysisWindow() {
    // Joins the worker before the members it uses are destroyed.
    StopLogReader();
}

void AnalysisWindow::ChooseLog() {
    wchar_t path[MAX_PATH] = {};
    if (ChooseLogFile(hwnd, L"Analyse Log", path)) {
        AnalyseLogFile(path);
    }
}

void AnalysisWindow::AnalyseLogFile(const std::wstring& path) {
    // Any earlier read is cancelled and joined first, so only one job and one thread exist.
    StopLogReader();
    // With no separator, npos + 1 is 0 and the whole path is the name.
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        Say(L"Could not open " + name + L".");
        return;
    }
    long long size = 0;
    // If the size cannot be found it stays 0, and every progress report then reads 100 percent.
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
                // For 2,500,000 of 10,000,000 bytes this gives 25. A message is posted only when
                // the percent changes, so at most about a hundred are posted.
                const int percent = size > 0 ? static_cast<int>(bytesRead * 100 / size) : 100;
                if (percent != shownPercent) {
                    shownPercent = percent;
                    PostMessageW(target, UM_ANALYSIS_PROGRESS, static_cast<WPARAM>(percent), 0);
                }
            });
        std::fclose(file);
        // Posted after the file is closed, so the join in OnLogDone waits only for the thread's
        // return.
        PostMessageW(target, UM_ANALYSIS_DONE, 0, 0);
    });
}

void AnalysisWindow::OnLogProgress(WPARAM percent) {
    SendDlgItemMessageW(hwnd, IDC_ANALYSIS_PROGRESS, PBM_SETPOS, percent, 0);
}

void AnalysisWindow::OnLogDone() {
    // A done message that arrives after StopLogReader has already dropped its job finds no job and
    // is ignored.
    if (!job) {
        return;
    }
    if (reader.joinable()) {
        reader.join();
    }
    ShowReading(false);
    const std::unique_ptr<LogJob> done = std::move(job);
    const std::wstring lines = std::to_wstring(done->result.lines);
    // A cancelled or failed read leaves logHistory as it was, so the views keep showing what they
    // showed.
    switch (done->result.outcome) {
    case LogAnalysisResult::Outcome::Cancelled:
        Say(L"Cancelled: the views keep what they showed.");
        return;
    case LogAnalysisResult::Outcome::ReadError:
        Say(L"Could not read " + done->name + L" to its end: it went away or cannot be read.");
        return;
    case LogAnalysisResult::Outcome::Done: break;
    }
    // The log's history replaces any earlier log's and is shown in place of the port's until Reset
    // or a new session.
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
    // Order matters: the flag lets the worker stop early, the join waits for it, and only then may
    // the job be freed.
    if (job) {
        job->cancel = true;
    }
    if (reader.joinable()) {
        reader.join();
    }
    job.reset();
    // Also called from the destructor after the window is gone, when there are no controls to
    // update.
    if (hwnd != nullptr) {
        ShowReading(false);
    }
}

void AnalysisWindow::ShowReading(bool reading) {
    // The bar goes back to zero on both start and end, so a new read never starts from the last
    // one's position.
    SendDlgItemMessageW(hwnd, IDC_ANALYSIS_PROGRESS, PBM_SETPOS, 0, 0);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_PROGRESS), reading ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hwnd, IDC_ANALYSIS_CANCEL), reading ? SW_SHOW : SW_HIDE);
    // The Log button is disabled while reading, so a second read cannot start from it.
    EnableWindow(GetDlgItem(hwnd, IDC_ANALYSIS_LOG), !reading);
}

void AnalysisWindow::Reset() {
    // The port's collected history goes too, not only the log's.
    history.Clear();
    logHistory.reset();
    Say(L"Reset: collecting afresh from the port.");
    RefreshNow();
}

void AnalysisWindow::ApplyReference() {
    const ReferenceInput input =
        ParseReference(Utf8(WindowString(GetDlgItem(hwnd, IDC_ANALYSIS_REFERENCE))));
    // On a parse error the old reference stays in force, and the parser's message goes to the
    // status line.
    if (!input.reference) {
        Say(Widen(input.error + "; the last reference is kept."));
        return;
    }
    reference = *input.reference;
    // A reference marked mean is taken from the fixes themselves.
    Say(reference.mean ? L"Reference: the mean of the fixes." : L"Reference applied.");
    RefreshNow();
}

ReportSession AnalysisWindow::Session() const {
    ReportSession session;
    // An analysed log's report holds what came from that log: the campaign belongs to the port.
    if (logHistory) {
        // A log's report carries only its version and name: no campaign, port or rate.
        session.version = logVersion;
        session.source = Utf8(logName);
        return session;
    }
    session.ttff = ttff;
    const std::string core = PanelText(IDC_CORE_VERSION);
    const std::string firmware = PanelText(IDC_FW_VERSION);
    // Core "1.2" and firmware "3.4" give "1.2 / 3.4"; if one is empty, the other stands alone.
    session.version = core.empty() || firmware.empty() ? core + firmware : core + " / " + firmware;
    session.source = sessionSource;
    session.rate = sessionRate;
    return session;
}

// Beside the program, or in Documents\Stellwen where the program's folder cannot be written.
void AnalysisWindow::ExportReport() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::wstring base =
        Widen(ReportBaseName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond));
    std::wstring folder = ProgramFolder();
    // The HTML is tried first in the program's folder. Only if it cannot be opened is the
    // Documents folder used, and the CSV follows the HTML into the same folder.
    std::FILE* html = _wfopen((folder + base + L".html").c_str(), L"wb");
    bool moved = false;
    if (html == nullptr) {
        folder = DocumentsFolder();
        moved = true;
        html = folder.empty() ? nullptr : _wfopen((folder + base + L".html").c_str(), L"wb");
    }
    if (html == nullptr) {
        Say(L"Could not write the report: neither the program's folder nor Documents can be "
            L"written.");
        return;
    }
    const SessionHistory& shown = Shown();
    // Figures are computed afresh from the shown history with the current reference.
    const SessionFigures current = ComputeSessionFigures(shown, reference);
    bool written = WriteReportHtml(html, Session(), shown, current);
    // Each close is checked, because buffered writes can fail only when the file is closed; any
    // failure makes the whole report count as failed.
    written = std::fclose(html) == 0 && written;
    std::FILE* csv = _wfopen((folder + base + L".csv").c_str(), L"wb");
    written = csv != nullptr && WriteReportCsv(csv, shown, current) && written;
    if (csv != nullptr) {
        written = std::fclose(csv) == 0 && written;
    }
    if (!written) {
        Say(L"Could not write the report to " + folder + L".");
        return;
    }
    Say((moved ? L"The program's folder cannot be written. Report: " : L"Report: ") + folder +
        base + L".html and " + base + L".csv");
}

std::string AnalysisWindow::PanelText(int id) const {
    // Searches the owner's descendants; a control that is not found reads as an empty string.
    return Utf8(WindowString(FindControl(owner, id)));
}

void AnalysisWindow::Say(const std::wstring& text) const {
    // The single status line: each message replaces the last.
    SetDlgItemTextW(hwnd, IDC_ANALYSIS_STATUS, text.c_str());
}
