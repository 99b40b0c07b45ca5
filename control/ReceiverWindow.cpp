#include "control/ReceiverWindow.h"

#include "base/DpiScale.h"
#include "base/Messages.h"
#include "base/OwnedDialogs.h"
#include "base/WideText.h"
#include "control/CommandPresets.h"
#include "control/LogFile.h"
#include "control/ReceiverCommands.h"
#include "control/rules/AidingCommands.h"
#include "control/rules/CommandText.h"
#include "control/rules/EpoFile.h"
#include "control/rules/RestartKinds.h"
#include "control/rules/TtffReport.h"
#include "res/resource.h"

#include <commctrl.h>

#include <cwchar>
#include <iterator>
#include <memory>

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 250;
constexpr int kCommandLogWidthPx = 2400; // a long reply scrolls sideways

constexpr int kDefaultRestart = static_cast<int>(kColdRestart);
constexpr const wchar_t* kDefaultRuns = L"3";
constexpr const wchar_t* kDefaultTimeout = L"120";

// Factor 0 replays as fast as the lines are taken.
struct SpeedChoice {
    const wchar_t* text;
    WPARAM factor;
};
constexpr SpeedChoice kSpeedChoices[] = {
    {L"Max", 0}, {L"1x", 1}, {L"2x", 2}, {L"5x", 5}, {L"10x", 10}};

constexpr int kMaxRepeatSeconds = 3600;

constexpr const wchar_t* kNotSent = L"Nothing was sent: no port is open, or a replay is running.";

// The PC's clock as UNIX seconds (UTC).
int64_t PcUtc() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    constexpr int64_t kUnixEpochIn100ns = 116444736000000000;
    const int64_t ticks =
        static_cast<int64_t>(static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
    return (ticks - kUnixEpochIn100ns) / 10000000;
}

// The whole file, or nothing when it cannot be read.
bool ReadWholeFile(const wchar_t* path, std::string& bytes) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size{};
    // EPO files hold weeks of orbits in tens of kilobytes; anything far larger is not one.
    constexpr LONGLONG kLargestEpo = 16 << 20;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart <= kLargestEpo;
    if (read) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        read = bytes.empty() ||
               (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                got == bytes.size());
    }
    CloseHandle(file);
    return read;
}

int Selected(HWND box) {
    return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
}

// What the status says of the source the window's commands go to.
const wchar_t* SourceText(LinkState link) {
    switch (link) {
    case LinkState::Port: return L"Port open: commands go to the receiver.";
    case LinkState::Replay: return L"A replay is running: commands go nowhere.";
    case LinkState::Closed:
    case LinkState::Searching:
    case LinkState::Reopening: break;
    }
    return L"No port is open.";
}

} // namespace

void ReceiverWindow::Open(HWND ownerWindow) {
    if (hwnd == nullptr) {
        owner = ownerWindow;
    }
    OpenOwnedDialog(*this, IDD_RECEIVER, ownerWindow);
}

LRESULT ReceiverWindow::HandleMessage(HWND /*window*/, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_DESTROY:
        RememberOwnedDialogPlace(IDD_RECEIVER, hwnd);
        OnDestroy();
        return TRUE;
    case WM_NCDESTROY:
        hwnd = nullptr;
        scale.End();
        return FALSE;
    case WM_TIMER: OnTick(); return TRUE;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case UM_COMMAND_WRITTEN:
        OnCommandWritten(reinterpret_cast<const wchar_t*>(lParam), static_cast<DWORD>(wParam));
        return TRUE;
    case UM_RECEIVER_LINE:
        OnLine(*reinterpret_cast<const LineReading*>(lParam), static_cast<DWORD>(wParam));
        return TRUE;
    case UM_LINK_STATE: OnLinkState(wParam); return TRUE;
    case UM_BAUD_FOUND: OnBaudFound(wParam); return TRUE;
    case UM_REPLAY_PROGRESS: OnReplayProgress(wParam, lParam); return TRUE;
    case UM_RECEIVER_NOTICE:
        OnNotice(wParam, reinterpret_cast<const wchar_t*>(lParam));
        return TRUE;
    case UM_EPO_PROGRESS: OnEpoProgress(wParam, lParam); return TRUE;
    case UM_EPO_DONE: {
        const std::unique_ptr<EpoUploadOutcome> outcome(
            reinterpret_cast<EpoUploadOutcome*>(lParam));
        OnEpoDone(*outcome);
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL ReceiverWindow::OnInitDialog() {
    scale.Start(hwnd);
    const HWND restarts = GetDlgItem(hwnd, IDC_TTFF_RESTART);
    for (const RestartKind& restart : kRestartKinds) {
        SendMessageW(restarts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(restart.name));
    }
    SendMessageW(restarts, CB_SETCURSEL, kDefaultRestart, 0);
    const HWND speeds = GetDlgItem(hwnd, IDC_REPLAY_SPEED);
    for (const SpeedChoice& speed : kSpeedChoices) {
        const LRESULT entry =
            SendMessageW(speeds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(speed.text));
        SendMessageW(speeds, CB_SETITEMDATA, static_cast<WPARAM>(entry), speed.factor);
    }
    SendMessageW(speeds, CB_SETCURSEL, static_cast<WPARAM>(replaySpeedIndex), 0);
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
    SendMessageW(log, LB_SETHORIZONTALEXTENT, Scale(kCommandLogWidthPx, scale.Dpi()), 0);
    commandLog.Attach(log);
    ttff.Attach(hwnd, owner);
    link.reset();
    SetTimer(hwnd, kTickTimer, kTickMs, nullptr);
    // Asks the main window for the state of its link, which it posts back.
    PostMessageW(owner, UM_LINK_STATE, 0, 0);
    return TRUE;
}

// On a monitor of another scale: the frame Windows suggests, the controls and their font scaled.
void ReceiverWindow::OnDpiChanged(int newDpi, const RECT& suggested) {
    scale.Change(hwnd, newDpi, suggested);
    SendDlgItemMessageW(hwnd, IDC_COMMAND_LOG, LB_SETHORIZONTALEXTENT,
                        Scale(kCommandLogWidthPx, newDpi), 0);
}

void ReceiverWindow::OnCommand(int id, int notification) {
    switch (id) {
    case IDC_HOT_START:
    case IDC_WARM_START:
    case IDC_RECEIVER_COLD_START:
    case IDC_FULL_COLD_START: Restart(id - IDC_HOT_START); break;
    case IDC_TTFF_RUN: StartTtff(); break;
    case IDC_TTFF_STOP: ttff.Stop(L"Test stopped."); break;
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
    case IDC_RECORD_SESSION: ToggleRecording(); break;
    case IDC_AID_TIME: SendTimeAid(); break;
    case IDC_AID_POSITION: SendPositionAid(); break;
    case IDC_LOAD_EPO: LoadEpo(); break;
    case IDC_CLEAR_EPO: ClearEpo(); break;
    case IDC_EPO_CANCEL: PostMessageW(owner, UM_EPO_CANCEL, 0, 0); break;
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
    ttff.Stop(L"Test stopped: the window closed.");
    if (uploading) {
        PostMessageW(owner, UM_EPO_CANCEL, 0, 0);
        uploading = false;
    }
    recorder.Stop();
    recordingShown = false;
}

void ReceiverWindow::OnTick() {
    const DWORD now = GetTickCount();
    commandLog.Tick(now);
    ttff.OnTick(now);
}

void ReceiverWindow::OnCommandWritten(const wchar_t* sentence, DWORD writtenMs) {
    commandLog.Written(sentence, writtenMs);
    ttff.OnWritten(writtenMs);
}

void ReceiverWindow::OnLine(const LineReading& line, DWORD cameMs) {
    speaksPair = speaksPair || line.speaksPair;
    if (line.answers) {
        commandLog.Answered(line.reply);
    }
    ttff.OnFix(line.fix, cameMs);
}

void ReceiverWindow::OnLinkState(WPARAM state) {
    link.reset();
    if (state <= static_cast<WPARAM>(LinkState::Replay)) {
        link = static_cast<LinkState>(state);
    }
    // A note of the link gives way once the link has moved on: the status names the new source.
    if (statusLink && link && *link != *statusLink) {
        Say(SourceText(*link));
        statusLink = link;
    }
    if (link != LinkState::Port && ttff.Running()) {
        ttff.Stop(L"Test stopped: the port closed.");
    }
    ShowRecording();
}

void ReceiverWindow::ToggleRecording() {
    if (recorder.Recording()) {
        recorder.Stop();
        ShowRecording();
        return;
    }
    const std::wstring folder = OutputFolder(preferredFolder);
    if (folder.empty() || !recorder.Start(folder)) {
        Say(L"Could not make a session file beside the program or in Documents.");
        return;
    }
    ShowRecording();
    Say(L"Recording to " + recorder.Path());
}

void ReceiverWindow::ShowRecording() {
    const bool recording = recorder.Recording();
    if (recording == recordingShown) {
        return;
    }
    recordingShown = recording;
    SetDlgItemTextW(hwnd, IDC_RECORD_SESSION, recording ? L"Stop Recording" : L"Record Session");
    if (!recording) {
        Say(L"Session recorded in " + recorder.Path());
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
    Say(Wide(kRestartKinds[kind].name) + L" start sent.");
}

void ReceiverWindow::SendTyped() {
    if (!LinkReady()) {
        return;
    }
    std::u16string sentence;
    switch (FrameCommand(AsUtf16(Text(IDC_COMMAND_TEXT)), sentence)) {
    case FrameOutcome::Empty: Say(L"Type a command first, for example PMTK605."); return;
    case FrameOutcome::TooLong:
        Say(L"Too long: a command has at most " + std::to_wstring(kMaxCommandLength) +
            L" characters with its $ and checksum.");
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
    const bool wanted = IsDlgButtonChecked(hwnd, IDC_AUTO_REPEAT) == BST_CHECKED;
    CheckDlgButton(hwnd, IDC_AUTO_REPEAT, BST_UNCHECKED);
    if (!wanted) {
        SendMessageW(owner, UM_AUTO_SEND_OFF, 0, 0);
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
    if (FrameCommand(AsUtf16(Text(IDC_COMMAND_TEXT)), sentence) != FrameOutcome::Framed) {
        Say(L"Type the command to repeat first (at most " + std::to_wstring(kMaxCommandLength) +
            L" characters).");
        return;
    }
    const std::wstring text = Wide(sentence);
    const RepeatRequest request{text.c_str(), seconds};
    SendMessageW(owner, UM_AUTO_SEND_ON, 0, reinterpret_cast<LPARAM>(&request));
    repeating = true;
    CheckDlgButton(hwnd, IDC_AUTO_REPEAT, BST_CHECKED);
    Say(L"Repeating " + text + L" every " + std::to_wstring(seconds) + L" s.");
}

void ReceiverWindow::SetLogFile() {
    const bool wanted = IsDlgButtonChecked(hwnd, IDC_KEEP_LOG) == BST_CHECKED;
    CheckDlgButton(hwnd, IDC_KEEP_LOG, BST_UNCHECKED);
    logging = false;
    const std::wstring name = Text(IDC_LOG_FILE_NAME);
    if (wanted && name.empty()) {
        Say(L"Type a name for the log file first.");
        return;
    }
    if (wanted) {
        const std::wstring snrOffset = Text(IDC_LOG_MOD);
        const LogRequest request{name.c_str(), snrOffset.c_str()};
        logging = SendMessageW(owner, UM_LOG_OPEN, 0, reinterpret_cast<LPARAM>(&request)) != 0;
        Say(logging ? L"Logging to " + name + L"_log.txt beside the program."
                    : L"Could not make " + name + L"_log.txt.");
    } else {
        SendMessageW(owner, UM_LOG_CLOSE, 0, 0);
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
    if (link == LinkState::Replay) {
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
    const HWND speeds = GetDlgItem(hwnd, IDC_REPLAY_SPEED);
    const int index = Selected(speeds);
    if (index < 0) {
        return;
    }
    replaySpeedIndex = index;
    PostMessageW(owner, UM_REPLAY_SPEED, SendMessageW(speeds, CB_GETITEMDATA, index, 0), 0);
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
    const int restart = Selected(GetDlgItem(hwnd, IDC_TTFF_RESTART));
    ttff.Start(runs, static_cast<uint32_t>(timeout) * 1000,
               static_cast<size_t>(restart < 0 ? kDefaultRestart : restart),
               OutputFolder(preferredFolder));
}

bool ReceiverWindow::LinkReady() {
    if (link == LinkState::Closed) {
        Say(L"No port is open: open one with Start GPS first.");
        return false;
    }
    if (link == LinkState::Replay) {
        Say(L"A replay is running: commands go nowhere.");
        return false;
    }
    return true;
}

int ReceiverWindow::ReadCountField(int id, int limit, const wchar_t* label) {
    const int count = ReadCount(AsUtf16(Text(id)), limit);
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

void ReceiverWindow::OnNotice(WPARAM told, const wchar_t* text) {
    Say(text);
    statusLink = static_cast<LinkState>(told);
}

void ReceiverWindow::Say(const std::wstring& text) {
    statusLink.reset();
    SetDlgItemTextW(hwnd, IDC_RECEIVER_STATUS, text.c_str());
}

std::wstring ReceiverWindow::Text(int id) const {
    const HWND control = GetDlgItem(hwnd, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void ReceiverWindow::SendTimeAid() {
    if (!LinkReady()) {
        return;
    }
    const std::u16string sentence = TimeAidSentence(PcUtc(), speaksPair);
    Say(SendSentence(sentence) ? L"Sent the PC's UTC time: " + Wide(sentence) : kNotSent);
}

void ReceiverWindow::SendPositionAid() {
    AidPosition position;
    const std::wstring typed = Text(IDC_AID_POSITION_TEXT);
    if (typed.empty()) {
        if (SendMessageW(owner, UM_LAST_FIX, 0, reinterpret_cast<LPARAM>(&position)) == 0) {
            Say(L"No fix seen yet: type the position as lat, lon, alt.");
            return;
        }
        SetDlgItemTextW(hwnd, IDC_AID_POSITION_TEXT, Wide(AidPositionText(position)).c_str());
    } else if (!ReadAidPosition(Utf16(typed), position)) {
        Say(L"Type the position as lat, lon, alt in degrees and metres, e.g. 52.52, 13.405, 48.");
        return;
    }
    if (!LinkReady()) {
        return;
    }
    bool sent = true;
    for (const std::u16string& sentence : PositionAidSentences(position, PcUtc(), speaksPair)) {
        sent = sent && SendSentence(sentence);
    }
    Say(sent ? L"Sent the position " + Wide(AidPositionText(position)) + L" with the PC's UTC time."
             : kNotSent);
}

void ReceiverWindow::ClearEpo() {
    if (uploading) {
        Say(L"An EPO upload runs: cancel it first.");
        return;
    }
    if (!LinkReady()) {
        return;
    }
    Say(SendSentence(std::u16string(kClearEpoSentence)) ? L"Asked the module to clear its EPO."
                                                        : kNotSent);
}

void ReceiverWindow::LoadEpo() {
    if (uploading) {
        Say(L"An EPO upload runs already.");
        return;
    }
    if (!LinkReady()) {
        return;
    }
    wchar_t path[MAX_PATH] = {};
    if (!ChooseEpoFile(hwnd, path)) {
        return;
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        Say(L"Could not read " + std::wstring(path) + L".");
        return;
    }
    const int64_t now = PcUtc();
    const EpoSummary epo = ReadEpo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::wstring words = Wide(EpoSummaryWords(epo, now));
    // A file the module could not use goes nowhere.
    if (epo.problem != EpoProblem::None || EpoCurrencyAt(epo, now) == EpoCurrency::OutOfDate) {
        Say(words + L". Nothing was sent.");
        return;
    }
    epoRecords = bytes;
    const EpoUploadRequest request{&epoRecords, epo.recordBytes};
    if (SendMessageW(owner, UM_EPO_UPLOAD, 0, reinterpret_cast<LPARAM>(&request)) == 0) {
        Say(kNotSent);
        return;
    }
    ShowUploading(true);
    Say(words + L". Uploading...");
}

void ReceiverWindow::ShowUploading(bool on) {
    uploading = on;
    EnableWindow(GetDlgItem(hwnd, IDC_EPO_CANCEL), on);
    EnableWindow(GetDlgItem(hwnd, IDC_LOAD_EPO), !on);
    SendDlgItemMessageW(hwnd, IDC_EPO_PROGRESS, PBM_SETPOS, 0, 0);
}

void ReceiverWindow::OnEpoProgress(WPARAM acknowledged, LPARAM packets) {
    const HWND bar = GetDlgItem(hwnd, IDC_EPO_PROGRESS);
    SendMessageW(bar, PBM_SETRANGE32, 0, packets);
    SendMessageW(bar, PBM_SETPOS, acknowledged, 0);
}

void ReceiverWindow::OnEpoDone(const EpoUploadOutcome& outcome) {
    ShowUploading(false);
    epoRecords.clear();
    const std::wstring resends =
        outcome.resends == 0 ? L"" : L" (" + std::to_wstring(outcome.resends) + L" resent)";
    switch (outcome.phase) {
    case EpoUpload::Phase::Done:
        SendDlgItemMessageW(hwnd, IDC_EPO_PROGRESS, PBM_SETPOS, 0x7FFFFFFF, 0);
        Say(L"EPO uploaded" + resends + L"; the module says: " +
            (outcome.storeKnown ? Wide(EpoStoreWords(outcome.store)) : L"nothing to $PMTK607."));
        return;
    case EpoUpload::Phase::Cancelled:
        Say(L"EPO upload cancelled; the module is back in NMEA at its baud rate.");
        return;
    default:
        if (outcome.portLost) {
            Say(L"EPO upload ended: the port closed or went away.");
            return;
        }
        Say(L"EPO upload failed: " + Wide(outcome.failure) +
            L". The module was told to go back to NMEA at its baud rate.");
        return;
    }
}
