// The main window's shell: creation and placement of the panes, the menu and accelerator
// commands, timers, device arrivals and the dispatch of every private message.
#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/PaneTable.h"
#include "base/DpiScale.h"
#include "base/Messages.h"
#include "res/resource.h"

#include <dbt.h>

LONG Initialising = 0;
BYTE SettlePending = 0;

namespace {

// Fixed receiver command sentences, checksums included.
constexpr const wchar_t* kColdStartSentence = L"$PMTK103*30";
constexpr const wchar_t* kFactoryResetSentence = L"$PMTK104*37";
constexpr const wchar_t* kGpsOnlySentence = L"$PMTK353,1,0,0,0,0*2A";
constexpr const wchar_t* kPowerSaveOnSentence = L"$PSRF150,0,300,1000,1*10";
constexpr const wchar_t* kPowerSaveOffSentence = L"$PSRF150,0,1000,1000,0*23";
constexpr const wchar_t* kWaasOnSentence = L"$PSRF151,01*0F";
constexpr const wchar_t* kWaasOffSentence = L"$PSRF151,00*0E";
constexpr const wchar_t* kVtgOnSentence = L"$PSRF103,05,00,01,01*20";
constexpr const wchar_t* kVtgOffSentence = L"$PSRF103,05,00,00,01*21";

constexpr int kMainWindowWidth = 580;
constexpr int kMainWindowHeight = 600;
constexpr int kStringCapacity = 512;
constexpr UINT kSettleMilliseconds = 2000;
// A new device needs a moment before it can be opened.
constexpr DWORD kArrivalPauseMilliseconds = 500;
constexpr COLORREF kSentLineColor = 0x808000; // teal: the program's own, apart from the receiver's
constexpr COLORREF kNoteLineColor = 0x800000; // dark blue, as the port notices

// The panes cover the client area themselves; painting only validates.
LRESULT PaintNothing(HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
}

} // namespace

MainWindow::MainWindow(PaneRows extraPanes) {
    const PaneSources sources{skyView, skyView.data, intake.fixValues};
    panes.Attach(ProgramPanes(), sources);
    panes.Attach(extraPanes, sources);
    intake.epochListener = &host;
}

int MainWindow::Create(HINSTANCE instance, int showCommand) {
    AppInstance = instance;
    wchar_t className[kStringCapacity] = {};
    wchar_t title[kStringCapacity] = {};
    LoadStringW(instance, IDS_APP_TITLE, className, kStringCapacity);
    LoadStringW(instance, IDS_APP_TITLE, title, kStringCapacity);
    RegisterWindowClass(instance, className);
    // Until the window exists only the screen's dots per inch are known.
    const int dpi = DpiOf(nullptr);
    const HWND window =
        CreateWindowExW(0, className, title, WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                        Scale(kMainWindowWidth, dpi), Scale(kMainWindowHeight, dpi), nullptr,
                        nullptr, instance, this);
    if (!window) {
        return 0;
    }
    panel.owner = window;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

void MainWindow::RegisterWindowClass(HINSTANCE instance, const wchar_t* className) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ObjectWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_STELLWEN));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam)); return 0;
    case WM_PAINT: return PaintNothing(window);
    case WM_WININICHANGE: return 0;
    case WM_NOTIFY: return 0;
    case WM_HELP: return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_DEVICECHANGE: OnDeviceChange(wParam); return TRUE;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;

    case UM_TOGGLE_PORT: return link.TogglePort();
    case UM_COLD_START: return commands.ResetReceiver(IDC_COLD_START, kColdStartSentence, nullptr);
    case UM_NMEA_LINE: return OnNmeaLine(reinterpret_cast<const char16_t*>(wParam), lParam);
    case UM_POWER_SAVE_ON: return commands.SendFixedCommand(kPowerSaveOnSentence);
    case UM_POWER_SAVE_OFF: return commands.SendFixedCommand(kPowerSaveOffSentence);
    case UM_WAAS_ON: return commands.SendFixedCommand(kWaasOnSentence);
    case UM_WAAS_OFF: return commands.SendFixedCommand(kWaasOffSentence);
    case UM_VTG_ON: return commands.SendFixedCommand(kVtgOnSentence);
    case UM_VTG_OFF: return commands.SendFixedCommand(kVtgOffSentence);
    case UM_GET_VERSION: return commands.OnGetVersion();
    case UM_LOG_OPEN:
        return ShowLogState(log.OnLogOpen(reinterpret_cast<const LogRequest*>(lParam)));
    case UM_LOG_CLOSE: return ShowLogState(log.OnLogClose());
    case UM_SEND_CUSTOM: return commands.OnSendCustom();
    case UM_AUTO_SEND_ON:
        return ShowLogState(commands.OnAutoSendOn(reinterpret_cast<const RepeatRequest*>(lParam)));
    case UM_AUTO_SEND_OFF: return commands.OnAutoSendOff();
    case UM_FACTORY_RESET:
        return commands.ResetReceiver(IDC_FACTORY_RESET, kFactoryResetSentence, nullptr);
    // A GPS-only switch restarts the receiver with a cold start.
    case UM_GPS_ONLY:
        return commands.ResetReceiver(IDC_GPS_ONLY, kGpsOnlySentence, kColdStartSentence);
    case UM_RECEIVER_SEND: return receiver.Send(reinterpret_cast<const wchar_t*>(lParam));
    case UM_RESTART: return receiver.Restart(wParam);
    case UM_FIND_BAUD: return link.FindBaudRate();
    case UM_SET_REOPEN: return link.SetReopen(wParam != 0);
    case UM_REPLAY_SPEED: return link.SetReplaySpeed(wParam);
    case UM_REPLAY_PAUSE: return link.PauseReplay(wParam != 0);
    case UM_REPLAY_STEP: return link.StepReplay();
    case UM_LINK_STATE: return link.ReportLinkState();
    case UM_PORT_LOST: return link.OnPortLost(static_cast<LONG>(wParam));
    case UM_SESSION_STARTED: panes.SessionStarted(wParam != 0); return 0;
    case UM_TTFF_RESULTS: panes.Deliver(message, wParam, lParam); return 0;

    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT MainWindow::OnCreate() {
    Initialising = 1;
    RECT client{};
    GetClientRect(hwnd, &client);
    skyView.background = LoadBitmapW(AppInstance, MAKEINTRESOURCEW(IDB_SKY));

    if (!panel.Create(hwnd)) {
        return -1;
    }
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    dpi = DpiOf(hwnd);
    const int panelHeight = height / 2 + Scale(30, dpi);
    PlaceChild(panel.hwnd, hwnd, {0, 0, width, panelHeight});

    // As tall as the whole client area: only its upper part is visible.
    if (!panes.Create(hwnd, {0, panelHeight, width, panelHeight + height})) {
        return -1;
    }

    Initialising = 0;
    return 0;
}

void MainWindow::OnDestroy() {
    KillTimer(hwnd, TIMER_DEVICE_SETTLE);
    KillTimer(hwnd, TIMER_EPOCH_SILENCE);
    link.OnDestroy();
    DeleteObject(skyView.background);
    if (session.IsOpen()) {
        session.ClosePort();
    }
    if (LogFileHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(LogFileHandle);
    }
    PostQuitMessage(0);
}

// Moved to a monitor of another scale: the frame Windows suggests, then the panes, their controls
// and fonts at the new scale.
void MainWindow::OnDpiChanged(int newDpi, const RECT& suggested) {
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    panel.Rescale(newDpi);
    skyView.SetDpi(newDpi);
    dpi = newDpi;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int panelHeight = client.bottom / 2 + Scale(30, dpi);
    MoveWindow(panel.hwnd, 0, 0, client.right, panelHeight, TRUE);
    MoveWindow(skyView.hwnd, 0, panelHeight, client.right, client.bottom, TRUE);
}

// A click activation leaves the panes alone.
void MainWindow::OnActivate(int state) {
    if (state == WA_ACTIVE && Initialising == 0) {
        panes.Refresh();
    }
}

void MainWindow::OnCommand(int command) {
    switch (command) {
    case IDM_RECEIVER: receiver.Open(hwnd); break;
    case IDM_ABOUT: AboutDialog{hwnd}; break;
    case IDM_EXIT: OnExitCommand(); break;
    default: panes.Command(command); break;
    }
}

// The intake takes every line and tells the Receiver window of each.
// A replayed recording's own lines are shown, never decoded: what the program had written, marked
// "> ", and what had happened to the port, marked "# ".
LRESULT MainWindow::OnNmeaLine(const char16_t* line, LPARAM recorded) {
    if (recorded != kRecordedHeard) {
        panel.SetConsoleColor(recorded == kRecordedSent ? kSentLineColor : kNoteLineColor);
        const std::wstring text =
            (recorded == kRecordedSent ? L"> " : L"# ") +
            std::wstring(line, line + std::char_traits<char16_t>::length(line)) + L"\r\n";
        panel.AppendToConsole(text.c_str());
        return 0;
    }
    const LRESULT taken = intake.ParseSentence(line);
    silence.LineTaken();
    return taken;
}

// Opening and closing the log, and Auto (which reads "Mod:" again), may change the shown ratios;
// the offset counts only while a log is open.
LRESULT MainWindow::ShowLogState(LRESULT result) {
    panes.SetDisplay({LogFileHandle != INVALID_HANDLE_VALUE ? SnrOffset : 0});
    return result;
}

void MainWindow::OnExitCommand() {
    if (Initialising) {
        return;
    }
    KillTimer(hwnd, TIMER_DEVICE_SETTLE);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void MainWindow::OnTimer(UINT_PTR timer) {
    switch (timer) {
    case TIMER_DEVICE_SETTLE: OnSettleTimer(); break;
    case TIMER_AUTO_SEND: commands.OnAutoSendTimer(); break;
    case TIMER_BAUD_SEARCH:
    case TIMER_REOPEN:
    case TIMER_REPLAY_PROGRESS: link.OnTimer(timer); break;
    case TIMER_EPOCH_SILENCE: silence.OnTimer(); break;
    default: break;
    }
}

void MainWindow::OnSettleTimer() {
    KillTimer(hwnd, TIMER_DEVICE_SETTLE);
    SettlePending = 0;
}

// The port list is not rebuilt here; the settle period only keeps a burst of arrivals (a
// bridge that enumerates several interfaces) to one timer.
void MainWindow::OnDeviceChange(WPARAM event) {
    if (Initialising || event != DBT_DEVICEARRIVAL) {
        return;
    }
    Sleep(kArrivalPauseMilliseconds);
    link.OnDeviceArrival();
    if (SettlePending) {
        return;
    }
    SettlePending = 1;
    SetTimer(hwnd, TIMER_DEVICE_SETTLE, kSettleMilliseconds, nullptr);
}
