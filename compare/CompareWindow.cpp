#include "CompareWindow.h"

#include "analysis/SystemStyle.h"
#include "base/DpiScale.h"
#include "base/Messages.h"
#include "base/OwnedDialogs.h"
#include "base/ScopedGdi.h"
#include "compare/ComparisonOutput.h"
#include "compare/ComparisonPainter.h"
#include "compare/RecordedEpochs.h"
#include "base/OutputFolder.h"
#include "base/WideText.h"
#include "panel/ComPorts.h"
#include "res/resource.h"
#include "base/PortChoices.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kGap = 4;           // 96-dpi pixels between the parts
constexpr UINT kRefreshMs = 1000; // live figures, once a second
constexpr DWORD kDefaultCompareRate = 115200;

// The source box's entries besides the ports, as item data.
constexpr LRESULT kChooseFile = -1;
constexpr LRESULT kMainPort = -2;
constexpr LRESULT kChosenFile = -3;

struct SideControls {
    int name, source, baud;
};
constexpr SideControls kSideControls[kSideCount] = {
    {IDC_COMPARE_NAME_A, IDC_COMPARE_SOURCE_A, IDC_COMPARE_BAUD_A},
    {IDC_COMPARE_NAME_B, IDC_COMPARE_SOURCE_B, IDC_COMPARE_BAUD_B},
};

struct Column {
    const wchar_t* title;
    int width; // 96-dpi pixels
    DifferenceColumn sorts;
};
constexpr Column kColumns[] = {
    {L"Satellite", 74, DifferenceColumn::Number},
    {L"Band", 40, DifferenceColumn::Band},
    {L"A", 44, DifferenceColumn::MeanA},
    {L"B", 44, DifferenceColumn::MeanB},
    {L"A\u2212B", 48, DifferenceColumn::Difference},
    {L"Pairs", 48, DifferenceColumn::Samples},
    {L"Elev.", 40, DifferenceColumn::Elevation},
};

std::wstring ControlText(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring Format(const wchar_t* format, double value) {
    wchar_t text[64];
    std::swprintf(text, std::size(text), format, value);
    return text;
}

std::wstring FileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

CompareWindow::CompareWindow() = default;

CompareWindow::~CompareWindow() {
    if (hwnd != nullptr) {
        DestroyWindow(hwnd);
    }
    if (reader.joinable()) {
        reader.join();
    }
}

bool CompareWindow::CreateIn(HWND ownerWindow, const RECT& /*area*/) {
    owner = ownerWindow;
    return true;
}

bool CompareWindow::OnCommand(int command) {
    if (command != IDM_COMPARE) {
        return false;
    }
    Open(owner);
    return true;
}

void CompareWindow::Open(HWND ownerWindow) {
    if (hwnd == nullptr) {
        owner = ownerWindow;
    }
    OpenOwnedDialog(*this, IDD_COMPARE, ownerWindow);
}

LRESULT CompareWindow::HandleMessage(HWND /*window*/, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: OnControl(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: OnNotify(*reinterpret_cast<const NMHDR*>(lParam)); return TRUE;
    case WM_SIZE: OnSize(); return TRUE;
    case WM_DPICHANGED:
        scale.Change(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        OnSize();
        return TRUE;
    case WM_TIMER: OnTimer(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case UM_COMPARE_DONE: OnFilesDone(); return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_DESTROY:
        // The ports this window opened close with it; a file job finishes on its own.
        Stop();
        if (reader.joinable()) {
            reader.join();
        }
        return TRUE;
    case WM_NCDESTROY:
        hwnd = nullptr;
        scale.End();
        return FALSE;
    default: return FALSE;
    }
}

BOOL CompareWindow::OnInitDialog() {
    scale.Start(hwnd);
    for (int side = 0; side < kSideCount; ++side) {
        SetDlgItemTextW(hwnd, kSideControls[side].name, WideFromUtf8(names[side]).c_str());
        FillSources(side);
        const HWND baud = GetDlgItem(hwnd, kSideControls[side].baud);
        for (const DWORD rate : BaudRates) {
            const LRESULT index = SendMessageW(
                baud, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(rate).c_str()));
            SendMessageW(baud, CB_SETITEMDATA, index, rate);
            if (rate == kDefaultCompareRate) {
                SendMessageW(baud, CB_SETCURSEL, index, 0);
            }
        }
    }
    SetDlgItemTextW(hwnd, IDC_COMPARE_REFERENCE, L"Mean");
    const HWND table = GetDlgItem(hwnd, IDC_COMPARE_SATELLITES);
    SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(kColumns[i].title);
        column.cx = Scale(kColumns[i].width, scale.Dpi());
        SendMessageW(table, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    Say(L"Choose two sources, name them, and press Start.");
    OnSize();
    Show();
    return TRUE;
}

// The ports present now, the main window's port, and a recorded file.
void CompareWindow::FillSources(int side) {
    const HWND box = GetDlgItem(hwnd, kSideControls[side].source);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    const auto add = [&](const std::wstring& text, LRESULT data) {
        const LRESULT index =
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(box, CB_SETITEMDATA, index, data);
        return index;
    };
    if (sources[side].kind == SourceKind::File) {
        SendMessageW(box, CB_SETCURSEL, add(L"File: " + FileName(sources[side].text), kChosenFile),
                     0);
    }
    add(L"Main window's port", kMainPort);
    const std::vector<ComPort> ports = FindComPorts(hwnd);
    for (size_t i = 0; i < ports.size(); ++i) {
        add(ports[i].friendlyName, static_cast<LRESULT>(i));
    }
    add(L"Log File...", kChooseFile);
}

void CompareWindow::OnSourceChosen(int side) {
    const HWND box = GetDlgItem(hwnd, kSideControls[side].source);
    const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    const LRESULT data = SendMessageW(box, CB_GETITEMDATA, index, 0);
    Source& source = sources[side];
    switch (data) {
    case kChooseFile: {
        wchar_t path[MAX_PATH] = {};
        if (ChooseLogFile(hwnd, L"Recorded file to compare", path)) {
            source = {SourceKind::File, path, 0};
        }
        FillSources(side);
        break;
    }
    case kMainPort: source = {SourceKind::MainPort, L"", 0}; break;
    case kChosenFile: break;
    default: {
        std::wstring text(static_cast<size_t>(SendMessageW(box, CB_GETLBTEXTLEN, index, 0)) + 1,
                          L'\0');
        text.resize(static_cast<size_t>(
            SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
        source = {SourceKind::Port, text, 0};
        break;
    }
    }
}

void CompareWindow::OnControl(int id, int notification) {
    switch (id) {
    case IDC_COMPARE_SOURCE_A:
    case IDC_COMPARE_SOURCE_B:
        if (notification == CBN_SELCHANGE) {
            OnSourceChosen(id == IDC_COMPARE_SOURCE_A ? 0 : 1);
        }
        break;
    case IDC_COMPARE_START: StartOrStop(); break;
    case IDC_COMPARE_EXPORT: Say(ExportComparison()); break;
    case IDCANCEL: DestroyWindow(hwnd); break;
    default: break;
    }
}

void CompareWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_COMPARE_SATELLITES || header.code != LVN_COLUMNCLICK) {
        return;
    }
    const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
    if (column < 0 || column >= static_cast<int>(std::size(kColumns))) {
        return;
    }
    const DifferenceColumn chosen = kColumns[column].sorts;
    sortDescending = chosen == sortColumn ? !sortDescending : true;
    sortColumn = chosen;
    ShowTable();
}

bool CompareWindow::Running() const {
    return live[0] || live[1] || mainPortSide[0] || mainPortSide[1];
}

void CompareWindow::StartOrStop() {
    if (Running()) {
        Stop();
        Say(L"Stopped: the figures hold what came.");
        return;
    }
    Start();
}

void CompareWindow::ReadNamesAndReference() {
    for (int side = 0; side < kSideCount; ++side) {
        const std::string name = Utf8FromWide(ControlText(hwnd, kSideControls[side].name));
        names[side] = name.empty() ? std::string(side == 0 ? "A" : "B") : name;
    }
    const ReferenceInput input = ParseReference(Utf8FromWide(ControlText(hwnd, IDC_COMPARE_REFERENCE)));
    reference = input.reference ? *input.reference : Reference{};
}

void CompareWindow::Start() {
    if (job) {
        return;
    }
    ReadNamesAndReference();
    const bool files[kSideCount] = {sources[0].kind == SourceKind::File,
                                    sources[1].kind == SourceKind::File};
    if (sources[0].kind == SourceKind::None || sources[1].kind == SourceKind::None) {
        Say(L"Choose a source for both A and B.");
        return;
    }
    if (files[0] && files[1]) {
        CompareFiles(sources[0].text, sources[1].text);
        return;
    }
    if (files[0] != files[1]) {
        Say(L"A recorded file is compared with another recorded file, a live port with another "
            L"live port.");
        return;
    }
    comparison = std::make_unique<Comparison>();
    for (int side = 0; side < kSideCount; ++side) {
        if (sources[side].kind == SourceKind::MainPort) {
            mainPortSide[side] = true;
            continue;
        }
        const HWND baud = GetDlgItem(hwnd, kSideControls[side].baud);
        const DWORD rate = static_cast<DWORD>(
            SendMessageW(baud, CB_GETITEMDATA, SendMessageW(baud, CB_GETCURSEL, 0, 0), 0));
        live[side] = std::make_unique<LiveSource>(
            static_cast<Side>(side),
            [this](Side from, const EpochRecord& record) { TakeEpoch(from, record); },
            [this](Side from) { SourceStopped(from); });
        if (!live[side]->Open(sources[side].text, rate)) {
            Say(L"Could not open " + sources[side].text + L".");
            Stop();
            return;
        }
    }
    SetDlgItemTextW(hwnd, IDC_COMPARE_START, L"&Stop");
    SetTimer(hwnd, TIMER_COMPARE_REFRESH, kRefreshMs, nullptr);
    Say(L"Comparing " + WideFromUtf8(names[0]) + L" with " + WideFromUtf8(names[1]) + L" as their epochs come.");
    Show();
}

void CompareWindow::Stop() {
    for (int side = 0; side < kSideCount; ++side) {
        if (live[side]) {
            live[side]->Close();
        }
        mainPortSide[side] = false;
    }
    if (hwnd != nullptr) {
        KillTimer(hwnd, TIMER_COMPARE_REFRESH);
        SetDlgItemTextW(hwnd, IDC_COMPARE_START, L"&Start");
    }
    if (comparison) {
        comparison->Finish();
    }
    live[0].reset();
    live[1].reset();
    if (hwnd != nullptr) {
        Show();
    }
}

void CompareWindow::CompareFiles(const std::wstring& fileA, const std::wstring& fileB) {
    if (job || Running()) {
        return;
    }
    if (hwnd != nullptr) {
        ReadNamesAndReference();
    }
    sources[0] = {SourceKind::File, fileA, 0};
    sources[1] = {SourceKind::File, fileB, 0};
    job = std::make_unique<FileJob>();
    job->paths[0] = fileA;
    job->paths[1] = fileB;
    if (reader.joinable()) {
        reader.join();
    }
    const HWND window = hwnd;
    FileJob* const work = job.get();
    reader = std::thread([work, window] {
        std::FILE* files[kSideCount] = {_wfopen(work->paths[0].c_str(), L"rb"),
                                        _wfopen(work->paths[1].c_str(), L"rb")};
        if (files[0] != nullptr && files[1] != nullptr) {
            const auto a = std::make_unique<RecordedEpochs>(files[0]);
            const auto b = std::make_unique<RecordedEpochs>(files[1]);
            work->comparison = std::make_unique<Comparison>();
            CompareStreams(*a, *b, *work->comparison);
            if (a->ReadError() || b->ReadError()) {
                work->error = "could not read " + std::string(a->ReadError() ? "A" : "B");
            }
        } else {
            work->error = "could not open " + std::string(files[0] == nullptr ? "A" : "B");
        }
        for (std::FILE* file : files) {
            if (file != nullptr) {
                std::fclose(file);
            }
        }
        PostMessageW(window, UM_COMPARE_DONE, 0, 0);
    });
    if (hwnd != nullptr) {
        Say(L"Reading " + FileName(fileA) + L" and " + FileName(fileB) + L"...");
    }
}

void CompareWindow::OnFilesDone() {
    if (reader.joinable()) {
        reader.join();
    }
    const std::unique_ptr<FileJob> done = std::move(job);
    if (!done) {
        return;
    }
    if (!done->error.empty()) {
        Say(WideFromUtf8(done->error) + L".");
        return;
    }
    comparison = std::move(done->comparison);
    Show();
    const std::string note = NoPairsNote(figures, names);
    Say(note.empty()
            ? L"Compared " + FileName(done->paths[0]) + L" with " + FileName(done->paths[1]) + L"."
            : WideFromUtf8(note));
}

void CompareWindow::OnEpochEnded(const EpochRecord& record) {
    for (int side = 0; side < kSideCount; ++side) {
        if (mainPortSide[side]) {
            TakeEpoch(static_cast<Side>(side), record);
        }
    }
}

void CompareWindow::TakeEpoch(Side side, const EpochRecord& record) {
    if (comparison) {
        comparison->Add(side, record);
    }
}

void CompareWindow::SourceStopped(Side side) {
    Say(WideFromUtf8(names[static_cast<int>(side)]) + L" stopped: its side is kept, the other goes on.");
}

void CompareWindow::OnTimer() {
    Show();
}

void CompareWindow::Show() {
    figures = comparison ? ComputeComparison(*comparison, reference) : ComparisonFigures{};
    if (hwnd == nullptr) {
        return;
    }
    ShowTable();
    ShowFigures();
    const RECT area = ChartArea();
    InvalidateRect(hwnd, &area, FALSE);
}

void CompareWindow::ShowTable() {
    const HWND table = GetDlgItem(hwnd, IDC_COMPARE_SATELLITES);
    for (int side = 0; side < kSideCount; ++side) {
        const std::wstring title = WideFromUtf8(names[side]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<wchar_t*>(title.c_str());
        SendMessageW(table, LVM_SETCOLUMNW, 2 + side, reinterpret_cast<LPARAM>(&column));
    }
    std::vector<SatelliteDifference> rows = figures.satellites;
    SortSatellites(rows, sortColumn, sortDescending);
    SendMessageW(table, WM_SETREDRAW, FALSE, 0);
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SatelliteDifference& row = rows[i];
        const std::wstring cells[] = {WideFromUtf8(SatelliteLabel(row.system, row.number)),
                                      WideFromUtf8(row.band),
                                      Format(L"%.1f", row.meanCn0[0]),
                                      Format(L"%.1f", row.meanCn0[1]),
                                      Format(L"%+.1f", row.difference),
                                      std::to_wstring(row.samples),
                                      row.elevation ? Format(L"%.0f\u00b0", *row.elevation)
                                                    : std::wstring(L"-")};
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(cells[0].c_str());
        SendMessageW(table, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < static_cast<int>(std::size(cells)); ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<wchar_t*>(cells[c].c_str());
            SendMessageW(table, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(table, WM_SETREDRAW, TRUE, 0);
}

void CompareWindow::ShowFigures() {
    std::wstring text;
    const std::string note = NoPairsNote(figures, names);
    if (comparison && !note.empty()) {
        text += WideFromUtf8(note) + L"\r\n\r\n";
    }
    text += L"Paired epochs: " + std::to_wstring(figures.pairs) + L"\r\n";
    for (int side = 0; side < kSideCount; ++side) {
        const SourceFigures& source = figures.sources[side];
        text += L"\r\n" + WideFromUtf8(names[side]) + L": " + std::to_wstring(source.epochs) +
                L" epochs, " + std::to_wstring(source.unpaired) + L" unpaired, fix rate " +
                Format(L"%.1f %%", source.fixRate * 100) + L"\r\n";
        if (source.aboutMean) {
            const ErrorFigures& about = source.aboutMean->figures;
            text += L"  about its mean: CEP50 " + Format(L"%.2f m", about.cep50) + L", CEP95 " +
                    Format(L"%.2f m", about.cep95) + L", 2DRMS " + Format(L"%.2f m", about.drms2) +
                    L"\r\n";
        }
        if (source.aboutReference) {
            const ErrorFigures& about = source.aboutReference->figures;
            text += L"  about the reference: CEP50 " + Format(L"%.2f m", about.cep50) +
                    L", CEP95 " + Format(L"%.2f m", about.cep95) + L", 2DRMS " +
                    Format(L"%.2f m", about.drms2) + L"\r\n";
        }
    }
    if (figures.meanDistance) {
        text += L"\r\nDistance between the fixes: mean " +
                Format(L"%.2f m", *figures.meanDistance) + L", largest " +
                Format(L"%.2f m", figures.maxDistance.value_or(0)) + L"\r\n";
    }
    for (const SystemRow& row : figures.systems) {
        text += L"\r\n" + WideFromUtf8(StyleOf(row.system).label) + L": " +
                (row.meanDifference ? Format(L"%+.2f dB-Hz", *row.meanDifference)
                                    : std::wstring(L"no satellite of both")) +
                L", " + std::to_wstring(row.alone[0]) + L" " + WideFromUtf8(names[0]) + L" only, " +
                std::to_wstring(row.alone[1]) + L" " + WideFromUtf8(names[1]) + L" only; used " +
                Format(L"%.0f %%", row.usedShare[0] * 100) + L" / " +
                Format(L"%.0f %%", row.usedShare[1] * 100) + L" of pairs";
    }
    SetDlgItemTextW(hwnd, IDC_COMPARE_FIGURES, text.c_str());
}

// The controls above keep their place; the table, the figures and the charts follow the window.
void CompareWindow::OnSize() {
    RECT client{};
    GetClientRect(hwnd, &client);
    const LONG gap = Scale(kGap, scale.Dpi());
    RECT table{};
    GetWindowRect(GetDlgItem(hwnd, IDC_COMPARE_SATELLITES), &table);
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&table), 2);
    const LONG middle = table.top + (client.bottom - table.top) / 2;
    MoveWindow(GetDlgItem(hwnd, IDC_COMPARE_SATELLITES), table.left, table.top,
               table.right - table.left, std::max(middle - table.top - gap, 1L), TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_COMPARE_FIGURES), table.left, middle, table.right - table.left,
               std::max(client.bottom - gap - middle, 1L), TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

RECT CompareWindow::ChartArea() const {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT table{};
    GetWindowRect(GetDlgItem(hwnd, IDC_COMPARE_SATELLITES), &table);
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&table), 2);
    const LONG gap = Scale(kGap, scale.Dpi());
    return {table.right + gap, table.top, std::max(client.right - gap, table.right + gap + 1),
            std::max(client.bottom - gap, table.top + 1)};
}

void CompareWindow::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(hwnd, &paint);
    const ScopedSelection font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    Paint(dc, ChartArea());
    EndPaint(hwnd, &paint);
}

void CompareWindow::Paint(HDC dc, const RECT& area) {
    const Comparison empty;
    PaintComparisonCharts(dc, area, figures, comparison ? *comparison : empty,
                          WideFromUtf8(names[0]) + L" \u2212 " + WideFromUtf8(names[1]) + L", dB-Hz",
                          scale.Dpi());
}

// Beside the program, or in Documents\Stellwen where the program's folder cannot be written.
std::wstring CompareWindow::ExportComparison() {
    if (!comparison) {
        return L"Nothing to export yet: start a comparison first.";
    }
    const std::wstring folder = OutputFolder(ProgramFolder());
    if (folder.empty()) {
        return L"Could not export: neither the program's folder nor Documents can be written.";
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::wstring base = TimestampedName(L"comparison", now, L"");
    const ComparisonFigures current = ComputeComparison(*comparison, reference);
    const auto write = [&](const wchar_t* suffix, auto writer) {
        std::FILE* file = _wfopen((folder + base + suffix).c_str(), L"wb");
        if (file == nullptr) {
            return false;
        }
        const bool written = writer(file);
        return std::fclose(file) == 0 && written;
    };
    const bool written =
        write(L".html",
              [&](std::FILE* file) {
                  return WriteComparisonHtml(file, *comparison, current, names);
              }) &&
        write(L"_epochs.csv",
              [&](std::FILE* file) { return WritePairedEpochsCsv(file, *comparison, names); }) &&
        write(L"_satellites.csv",
              [&](std::FILE* file) { return WriteSatellitesCsv(file, current, names); });
    if (!written) {
        return L"Could not write the comparison to " + folder + L".";
    }
    return L"Comparison: " + folder + base + L".html, " + base + L"_epochs.csv and " + base +
           L"_satellites.csv";
}

void CompareWindow::Say(const std::wstring& text) const {
    if (hwnd != nullptr) {
        SetDlgItemTextW(hwnd, IDC_COMPARE_STATUS, text.c_str());
    }
}
