#include "control/ReceiverWindow.h"

#include "base/DpiScale.h"
#include "base/Messages.h"
#include "control/CommandPresets.h"
#include "control/CommandText.h"
#include "control/TtffReport.h"
#include "res/resource.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 250;
constexpr int kCommandLogWidthPx = 2400; // a long reply scrolls sideways

// Restarts in wParam order of UM_RESTART.
constexpr const wchar_t* kRestartChoices[] = {L"Hot", L"Warm", L"Cold", L"Full Cold"};
constexpr const char* kRestartCsvNames[] = {"hot", "warm", "cold", "full cold"};
constexpr int kDefaultRestart = 2;
constexpr const wchar_t* kDefaultRuns = L"3";
constexpr const wchar_t* kDefaultTimeout = L"120";

constexpr const wchar_t* kSpeedChoices[] = {L"Max", L"1x", L"2x", L"5x", L"10x"};
constexpr WPARAM kSpeedFactors[] = {0, 1, 2, 5, 10};

constexpr int kMaxRepeatSeconds = 3600;

constexpr const wchar_t* kNotSent = L"Nothing was sent: no port is open, or a replay is running.";

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

std::u16string Utf16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

template <size_t N> void FillChoices(HWND box, const wchar_t* const (&choices)[N], int selected) {
    for (const wchar_t* choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The panel's hidden fields feed the repeated sentence and the log file; the main window's
// handlers of those controls read them there.
HWND PanelOf(HWND owner) {
    HWND child = nullptr;
    while ((child = FindWindowExW(owner, child, L"#32770", nullptr)) != nullptr) {
        if (GetDlgItem(child, IDC_CUSTOM) != nullptr) {
            return child;
        }
    }
    return nullptr;
}

int Selected(HWND box) {
    return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
}

std::wstring SecondsText(double seconds) {
    wchar_t text[32] = {};
    swprintf(text, std::size(text), L"%.1f s", seconds);
    return text;
}

} // namespace

void ReceiverWindow::Open(HWND ownerWindow) {
    if (hwnd != nullptr) {
        if (IsIconic(hwnd)) {
            ShowWindow(hwnd, SW_RESTORE);
        }
        SetForegroundWindow(hwnd);
        BringWindowToTop(hwnd);
        return;
    }
    owner = ownerWindow;
    const HWND window = CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(IDD_RECEIVER), owner,
                                           ObjectDialogProc, reinterpret_cast<LPARAM>(this));
    if (window != nullptr) {
        // Beside the main window rather than over its console and sky view.
        RECT frame{};
        GetWindowRect(window, &frame);
        const RECT place = BesideWindow(owner, frame.right - frame.left, frame.bottom - frame.top);
        SetWindowPos(window, nullptr, place.left, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(window, SW_SHOW);
    }
}

LRESULT ReceiverWindow::HandleMessage(HWND /*window*/, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: hwnd = nullptr; return FALSE;
    case WM_TIMER: OnTick(); return TRUE;
    case UM_COMMAND_WRITTEN:
        OnCommandWritten(reinterpret_cast<const wchar_t*>(lParam));
        return TRUE;
    case UM_RECEIVER_LINE: OnLine(reinterpret_cast<const wchar_t*>(lParam)); return TRUE;
    case UM_LINK_STATE: OnLinkState(wParam); return TRUE;
    case UM_BAUD_FOUND: OnBaudFound(wParam); return TRUE;
    case UM_REPLAY_PROGRESS: OnReplayProgress(wParam, lParam); return TRUE;
    case UM_RECEIVER_NOTICE: Say(reinterpret_cast<const wchar_t*>(lParam)); return TRUE;
    default: return FALSE;
    }
}

BOOL ReceiverWindow::OnInitDialog() {
    MatchDialogToDpi(hwnd, DpiOf(hwnd));
    FillChoices(GetDlgItem(hwnd, IDC_TTFF_RESTART), kRestartChoices, kDefaultRestart);
    FillChoices(GetDlgItem(hwnd, IDC_REPLAY_SPEED), kSpeedChoices, replaySpeedIndex);
    const HWND presets = GetDlgItem(hwnd, IDC_PRESET);
    for (size_t i = 0; i < kCommandPresetCount; ++i) {
        SendMessageW(presets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCommandPresets[i].name));
    }
    SetDlgItemTextW(hwnd, IDC_TTFF_RUNS, kDefaultRuns);
    SetDlgItemTextW(hwnd, IDC_TTFF_TIMEOUT, kDefaultTimeout);
    CheckDlgButton(hwnd, IDC_REOPEN, reopen ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd, IDC_AUTO_REPEAT, repeating ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd, IDC_KEEP_LOG, logging ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(hwnd, IDC_LOG_FILE_NAME), !logging);
    EnableWindow(GetDlgItem(hwnd, IDC_LOG_MOD), !logging);
    SetDlgItemTextW(hwnd, IDC_REPLAY_PAUSE, replayPaused ? L"Res&ume" : L"Pa&use");
    EnableWindow(GetDlgItem(hwnd, IDC_REPLAY_STEP), replayPaused);

    const HWND log = GetDlgItem(hwnd, IDC_COMMAND_LOG);
    SendMessageW(log, LB_SETHORIZONTALEXTENT, Scale(kCommandLogWidthPx, DpiOf(hwnd)), 0);
    commandLog.Attach(log);
    link = Link::Unknown;
    SetTimer(hwnd, kTickTimer, kTickMs, nullptr);
    // Asks the main window for the state of its link, which it posts back.
    PostMessageW(owner, UM_LINK_STATE, 0, 0);
    return TRUE;
}

void ReceiverWindow::OnCommand(int id, int notification) {
    switch (id) {
    case IDC_HOT_START:
    case IDC_WARM_START:
    case IDC_RECEIVER_COLD_START:
    case IDC_FULL_COLD_START: Restart(id - IDC_HOT_START); break;
    case IDC_TTFF_RUN: StartTtff(); break;
    case IDC_TTFF_STOP: StopTtff(L"Test stopped."); break;
    case IDC_SEND_COMMAND: SendTyped(); break;
    // Enter in the command field sends it; elsewhere it does nothing.
    case IDOK:
        if (GetFocus() == GetDlgItem(hwnd, IDC_COMMAND_TEXT)) {
            SendTyped();
        }
        break;
    case IDC_PRESET: ShowPresetInfo(); break;
    case IDC_SEND_PRESET: SendPreset(); break;
    case IDC_AUTO_REPEAT: SetAutoRepeat(); break;
    case IDC_KEEP_LOG: SetLogFile(); break;
    case IDC_FIND_BAUD: FindBaudRate(); break;
    case IDC_REOPEN: SetReopen(); break;
    case IDC_REPLAY_SPEED:
        if (notification == CBN_SELCHANGE) {
            SetReplaySpeed();
        }
        break;
    case IDC_REPLAY_PAUSE: TogglePause(); break;
    case IDC_REPLAY_STEP: PostMessageW(owner, UM_REPLAY_STEP, 0, 0); break;
    case IDCANCEL: OnClose(); break;
    default: break;
    }
}

void ReceiverWindow::OnClose() {
    DestroyWindow(hwnd);
}

// A test cannot go on without its window; the file keeps the runs done.
void ReceiverWindow::OnDestroy() {
    KillTimer(hwnd, kTickTimer);
    StopTtff(L"Test stopped: the window closed.");
}

void ReceiverWindow::OnTick() {
    const DWORD now = GetTickCount();
    commandLog.Tick(now);
    if (ttff.Running()) {
        TakeTtffStep(ttff.OnTick(now));
        ShowTtffProgress();
    }
}

void ReceiverWindow::OnCommandWritten(const wchar_t* sentence) {
    const DWORD now = GetTickCount();
    commandLog.Written(sentence, now);
    if (ttffRestartInFlight) {
        ttff.RestartWritten(now);
    }
}

void ReceiverWindow::OnLine(const wchar_t* line) {
    commandLog.Received(line);
    if (ttff.Running()) {
        TakeTtffStep(ttff.OnLine(reinterpret_cast<const char16_t*>(line), GetTickCount()));
    }
}

void ReceiverWindow::OnLinkState(WPARAM state) {
    switch (state) {
    case 0: link = Link::Closed; break;
    case 1: link = Link::Port; break;
    case 2: link = Link::Replay; break;
    default: link = Link::Unknown; break;
    }
    if (link != Link::Port && ttff.Running()) {
        StopTtff(L"Test stopped: the port closed.");
    }
}

void ReceiverWindow::OnBaudFound(WPARAM rate) {
    EnableWindow(GetDlgItem(hwnd, IDC_FIND_BAUD), TRUE);
    if (rate == 0) {
        Say(L"Nothing answered at any rate.");
        return;
    }
    Say(L"The module answers at " + std::to_wstring(rate) + L" baud; the port is open at it.");
}

void ReceiverWindow::OnReplayProgress(WPARAM percent, LPARAM secondsOfDay) {
    std::wstring text = std::to_wstring(percent) + L"% read";
    if (secondsOfDay >= 0) {
        wchar_t clock[16] = {};
        swprintf(clock, std::size(clock), L", %02ld:%02ld:%02ld",
                 static_cast<long>(secondsOfDay / 3600), static_cast<long>(secondsOfDay / 60 % 60),
                 static_cast<long>(secondsOfDay % 60));
        text += clock;
    }
    SetDlgItemTextW(hwnd, IDC_REPLAY_PROGRESS, text.c_str());
}

void ReceiverWindow::Restart(int kind) {
    if (ttff.Running()) {
        Say(L"A TTFF test is running: stop it first.");
        return;
    }
    if (!LinkReady()) {
        return;
    }
    if (SendMessageW(owner, UM_RESTART, static_cast<WPARAM>(kind), 0) == 0) {
        Say(kNotSent);
        return;
    }
    Say(std::wstring(kRestartChoices[kind]) + L" start sent.");
}

void ReceiverWindow::SendTyped() {
    if (!LinkReady()) {
        return;
    }
    std::u16string sentence;
    switch (FrameCommand(Utf16(Text(IDC_COMMAND_TEXT)), sentence)) {
    case FrameOutcome::Empty: Say(L"Type a command first, for example PMTK605."); return;
    case FrameOutcome::TooLong:
        Say(L"Too long: a command has at most 253 characters with its $ and checksum.");
        return;
    case FrameOutcome::Framed: break;
    }
    Say(SendSentence(sentence) ? L"Sent " + Wide(sentence) : kNotSent);
}

void ReceiverWindow::ShowPresetInfo() {
    const int index = Selected(GetDlgItem(hwnd, IDC_PRESET));
    const bool chosen = index >= 0 && static_cast<size_t>(index) < kCommandPresetCount;
    SetDlgItemTextW(hwnd, IDC_PRESET_INFO, chosen ? kCommandPresets[index].description : L"");
}

void ReceiverWindow::SendPreset() {
    const int index = Selected(GetDlgItem(hwnd, IDC_PRESET));
    if (index < 0 || static_cast<size_t>(index) >= kCommandPresetCount) {
        Say(L"Choose a preset first.");
        return;
    }
    if (!LinkReady()) {
        return;
    }
    const CommandPreset& preset = kCommandPresets[index];
    bool sent = true;
    if (preset.message != 0) {
        sent = SendMessageW(owner, preset.message, 0, 0) != 0;
    }
    for (const char16_t* body : preset.bodies) {
        if (body != nullptr && sent) {
            sent = SendSentence(WithChecksum(body));
        }
    }
    Say(sent ? std::wstring(preset.name) + L": sent." : kNotSent);
}

void ReceiverWindow::SetAutoRepeat() {
    const HWND panel = PanelOf(owner);
    const bool wanted = IsDlgButtonChecked(hwnd, IDC_AUTO_REPEAT) == BST_CHECKED;
    CheckDlgButton(hwnd, IDC_AUTO_REPEAT, BST_UNCHECKED);
    if (!wanted || panel == nullptr) {
        SendMessageW(owner, UM_AUTO_SEND_OFF, 0, 0);
        CheckDlgButton(panel, IDC_AUTO, BST_UNCHECKED);
        repeating = false;
        Say(L"Repeat stopped.");
        return;
    }
    std::u16string sentence;
    const int seconds = ReadCountField(IDC_REPEAT_SECONDS, kMaxRepeatSeconds, L"Repeat every:");
    if (seconds == 0) {
        return;
    }
    if (!LinkReady()) {
        return;
    }
    if (FrameCommand(Utf16(Text(IDC_COMMAND_TEXT)), sentence) != FrameOutcome::Framed) {
        Say(L"Type the command to repeat first (at most 253 characters).");
        return;
    }
    SetDlgItemTextW(panel, IDC_CUSTOM, Wide(sentence).c_str());
    SetDlgItemTextW(panel, IDC_INTERVAL, std::to_wstring(seconds).c_str());
    CheckDlgButton(panel, IDC_AUTO, BST_CHECKED);
    SendMessageW(owner, UM_AUTO_SEND_ON, 0, 0);
    repeating = true;
    CheckDlgButton(hwnd, IDC_AUTO_REPEAT, BST_CHECKED);
    Say(L"Repeating " + Wide(sentence) + L" every " + std::to_wstring(seconds) + L" s.");
}

void ReceiverWindow::SetLogFile() {
    const HWND panel = PanelOf(owner);
    const bool wanted = IsDlgButtonChecked(hwnd, IDC_KEEP_LOG) == BST_CHECKED;
    CheckDlgButton(hwnd, IDC_KEEP_LOG, BST_UNCHECKED);
    logging = false;
    if (wanted && Text(IDC_LOG_FILE_NAME).empty()) {
        Say(L"Type a name for the log file first.");
        return;
    }
    if (panel == nullptr) {
        return;
    }
    if (wanted) {
        SetDlgItemTextW(panel, IDC_LOG_NAME, Text(IDC_LOG_FILE_NAME).c_str());
        SetDlgItemTextW(panel, IDC_SNR_OFFSET, Text(IDC_LOG_MOD).c_str());
        CheckDlgButton(panel, IDC_LOG, BST_CHECKED);
        SendMessageW(owner, UM_LOG_OPEN, 0, 0);
        // The handler unchecks the panel's box when the file cannot be made.
        logging = IsDlgButtonChecked(panel, IDC_LOG) == BST_CHECKED;
        Say(logging ? L"Logging to " + Text(IDC_LOG_FILE_NAME) + L"_log.txt beside the program."
                    : L"Could not make " + Text(IDC_LOG_FILE_NAME) + L"_log.txt.");
    } else {
        SendMessageW(owner, UM_LOG_CLOSE, 0, 0);
        CheckDlgButton(panel, IDC_LOG, BST_UNCHECKED);
        Say(L"Log file closed.");
    }
    CheckDlgButton(hwnd, IDC_KEEP_LOG, logging ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(hwnd, IDC_LOG_FILE_NAME), !logging);
    EnableWindow(GetDlgItem(hwnd, IDC_LOG_MOD), !logging);
}

void ReceiverWindow::FindBaudRate() {
    if (ttff.Running()) {
        Say(L"A TTFF test is running: stop it first.");
        return;
    }
    if (link == Link::Replay) {
        Say(L"A replay is running: close it first.");
        return;
    }
    EnableWindow(GetDlgItem(hwnd, IDC_FIND_BAUD), FALSE);
    Say(L"Searching for the baud rate...");
    PostMessageW(owner, UM_FIND_BAUD, 0, 0);
}

void ReceiverWindow::SetReopen() {
    reopen = IsDlgButtonChecked(hwnd, IDC_REOPEN) == BST_CHECKED;
    PostMessageW(owner, UM_SET_REOPEN, reopen ? 1 : 0, 0);
}

void ReceiverWindow::SetReplaySpeed() {
    const int index = Selected(GetDlgItem(hwnd, IDC_REPLAY_SPEED));
    if (index < 0 || index >= static_cast<int>(std::size(kSpeedFactors))) {
        return;
    }
    replaySpeedIndex = index;
    PostMessageW(owner, UM_REPLAY_SPEED, kSpeedFactors[index], 0);
}

void ReceiverWindow::TogglePause() {
    replayPaused = !replayPaused;
    SetDlgItemTextW(hwnd, IDC_REPLAY_PAUSE, replayPaused ? L"Res&ume" : L"Pa&use");
    EnableWindow(GetDlgItem(hwnd, IDC_REPLAY_STEP), replayPaused);
    PostMessageW(owner, UM_REPLAY_PAUSE, replayPaused ? 1 : 0, 0);
}

void ReceiverWindow::StartTtff() {
    if (ttff.Running()) {
        Say(L"A TTFF test is already running: stop it or wait for its end.");
        return;
    }
    const int runs = ReadCountField(IDC_TTFF_RUNS, kMaxRuns, L"Runs:");
    const int timeout =
        runs == 0 ? 0 : ReadCountField(IDC_TTFF_TIMEOUT, kMaxTimeoutSeconds, L"Timeout (s):");
    if (timeout == 0) {
        return;
    }
    if (!LinkReady()) {
        return;
    }
    ttffRestart = Selected(GetDlgItem(hwnd, IDC_TTFF_RESTART));
    if (ttffRestart < 0) {
        ttffRestart = kDefaultRestart;
    }
    SendDlgItemMessageW(hwnd, IDC_TTFF_RESULTS, LB_RESETCONTENT, 0, 0);
    SetDlgItemTextW(hwnd, IDC_TTFF_SUMMARY, L"");
    runsRecorded = 0;
    SYSTEMTIME start{};
    GetLocalTime(&start);
    csv.Name(start);
    EnableWindow(GetDlgItem(hwnd, IDC_TTFF_STOP), TRUE);
    Say(L"");
    TakeTtffStep(ttff.Start(runs, static_cast<uint32_t>(timeout) * 1000));
}

void ReceiverWindow::StopTtff(const wchar_t* why) {
    if (!ttff.Running()) {
        return;
    }
    ttff.Stop();
    EndTtff(why);
}

void ReceiverWindow::EndTtff(const wchar_t* why) {
    RecordRuns();
    csv.Close();
    EnableWindow(GetDlgItem(hwnd, IDC_TTFF_STOP), FALSE);
    SetDlgItemTextW(hwnd, IDC_TTFF_PROGRESS, L"");
    std::wstring text = why;
    if (runsRecorded > 0) {
        text += L" Runs written to " + csv.Path();
    }
    Say(text);
}

void ReceiverWindow::TakeTtffStep(TtffTest::Step step) {
    switch (step) {
    case TtffTest::Step::Wait: break;
    case TtffTest::Step::RunDone: ShowTtffProgress(); break;
    case TtffTest::Step::Restart:
        RecordRuns();
        SendTtffRestart();
        break;
    case TtffTest::Step::Finished: EndTtff(L"Test finished."); break;
    }
}

void ReceiverWindow::SendTtffRestart() {
    ttffRestartInFlight = true;
    const LRESULT written = SendMessageW(owner, UM_RESTART, static_cast<WPARAM>(ttffRestart), 0);
    ttffRestartInFlight = false;
    if (written == 0) {
        StopTtff(runsRecorded == 0 ? L"Test not started: no port is open, or a replay is running."
                                   : L"Test stopped: the restart could not be written.");
        return;
    }
    ttff.RestartWritten(GetTickCount()); // kept when the written sentence was seen already
    ShowTtffProgress();
}

void ReceiverWindow::RecordRuns() {
    const std::vector<TtffRun>& runs = ttff.Runs();
    bool written = true;
    for (; runsRecorded < runs.size(); ++runsRecorded) {
        const TtffRun& run = runs[runsRecorded];
        const int number = static_cast<int>(runsRecorded) + 1;
        const std::wstring time = Widen(Seconds(run.ms)) + L" s";
        const std::wstring text =
            L"Run " + std::to_wstring(number) + L": " +
            (run.fix == FixKind::NoFix
                 ? L"no fix in " + time
                 : time + L", " + (run.fix == FixKind::Fix3D ? L"3D" : L"2D"));
        SendDlgItemMessageW(hwnd, IDC_TTFF_RESULTS, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
        written = csv.Append(CsvRow(number, kRestartCsvNames[ttffRestart], run)) && written;
    }
    if (!written) {
        Say(L"Could not write " + csv.Path());
    }
    ShowSummary();
}

void ReceiverWindow::ShowTtffProgress() {
    if (!ttff.Running()) {
        return;
    }
    const DWORD now = GetTickCount();
    std::wstring text = L"Run " + std::to_wstring(ttff.RunNumber()) + L" of " +
                        std::to_wstring(ttff.RunCount()) + L": ";
    if (ttff.Measuring()) {
        text += std::to_wstring(ttff.ElapsedMs(now) / 1000) + L" s since the restart";
    } else if (!ttff.Runs().empty()) {
        text += L"fix after " + Widen(Seconds(ttff.Runs().back().ms)) + L" s, holding it";
    }
    SetDlgItemTextW(hwnd, IDC_TTFF_PROGRESS, text.c_str());
}

void ReceiverWindow::ShowSummary() {
    TtffSummary summary;
    std::wstring text;
    if (Summarise(ttff.Runs(), summary)) {
        text = L"Min " + SecondsText(summary.minimum) + L"   Median " +
               SecondsText(summary.median) + L"   Mean " + SecondsText(summary.mean) + L"   Max " +
               SecondsText(summary.maximum);
    } else if (!ttff.Runs().empty()) {
        text = L"No run reached a fix.";
    }
    SetDlgItemTextW(hwnd, IDC_TTFF_SUMMARY, text.c_str());
}

bool ReceiverWindow::LinkReady() {
    switch (link) {
    case Link::Closed: Say(L"No port is open: open one with Start GPS first."); return false;
    case Link::Replay: Say(L"A replay is running: commands go nowhere."); return false;
    default: return true;
    }
}

int ReceiverWindow::ReadCountField(int id, int limit, const wchar_t* label) {
    const int count = ReadCount(Utf16(Text(id)), limit);
    if (count == 0) {
        Say(std::wstring(label) + L" type a whole number from 1 to " + std::to_wstring(limit) +
            L".");
    }
    return count;
}

bool ReceiverWindow::SendSentence(const std::u16string& sentence) {
    const std::wstring text = Wide(sentence);
    return SendMessageW(owner, UM_RECEIVER_SEND, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

void ReceiverWindow::Say(const std::wstring& text) const {
    SetDlgItemTextW(hwnd, IDC_RECEIVER_STATUS, text.c_str());
}

std::wstring ReceiverWindow::Text(int id) const {
    const HWND control = GetDlgItem(hwnd, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}
