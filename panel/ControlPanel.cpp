// The upper pane: lists the ports and baud rates, turns every button and check box into a private
// message to the main window and shows what the answers mean.
#include "panel/ControlPanel.h"

#include "base/DpiScale.h"
#include "base/Messages.h"
#include "base/PortChoices.h"
#include "panel/ComPorts.h"
#include "panel/ConsoleEdit.h"
#include "res/resource.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// How many ports the start-up discovery listed; the hidden scan lists no more than that.
BYTE PortCount = 0;

constexpr const wchar_t* kFilterFields[] = {L"Speed", L"Height"};
constexpr const wchar_t* kFilterOperators[] = {L"=", L">", L"<"};

constexpr const wchar_t* kNoPortText = L"No Com Port Find!!";
constexpr const wchar_t* kReceiverDescription = L"GPS Receiver";
constexpr const wchar_t* kStartText = L"Start GPS";
constexpr const wchar_t* kCloseText = L"Close GPS";
constexpr const wchar_t* kPortError = L"ComPort ERROR!!";
constexpr const wchar_t* kResetError = L"Reset ERROR!!";
constexpr const wchar_t* kSendError = L"Send ERROR!!";

// Placement of the two lists in pixels; the heights include the dropped list.
constexpr RECT kPortListRect{100, 0, 100 + 440, 0 + 140};
constexpr RECT kBaudListRect{100, 30, 100 + 140, 30 + 110};

constexpr int kResetButtons[] = {IDC_COLD_START, IDC_FACTORY_RESET};
constexpr int kPortCommands[] = {IDC_VTG,      IDC_POWER_SAVE, IDC_WAAS,  IDC_GET_VERSION,
                                 IDC_GPS_ONLY, IDC_SEND,       IDC_CUSTOM};
constexpr int kPortLists[] = {IDC_PORT, IDC_BAUD};
constexpr int kVersionFields[] = {IDC_CORE_VERSION, IDC_FW_VERSION, IDC_P_VERSION};

void MoveControl(HWND control, const RECT& rect) {
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

int AddEntry(HWND list, const wchar_t* text) {
    return static_cast<int>(SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void Select(HWND list, int position) {
    SendMessageW(list, CB_SETCURSEL, position, 0);
}

} // namespace

ControlPanel::ControlPanel() = default;

ControlPanel::~ControlPanel() = default;

void ControlPanel::Rescale(int toDpi) {
    scale.Change(hwnd, toDpi);
    consoleGlue.Rescale(toDpi);
}

int ControlPanel::Create(HWND parent) {
    return CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(IDD_CONTROL_PANEL), parent,
                              ObjectDialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

LRESULT ControlPanel::HandleMessage(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(); return TRUE;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_DESTROY: return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ControlPanel::OnInitDialog() {
    console = nullptr;
    PortCount = 0;
    scale.Start(hwnd);
    HWND portList = Control(IDC_PORT);
    HWND baudList = Control(IDC_BAUD);
    MoveControl(portList, Scale(kPortListRect, scale.Dpi()));
    MoveControl(baudList, Scale(kBaudListRect, scale.Dpi()));
    SendMessageW(baudList, CB_RESETCONTENT, 0, 0);
    SendMessageW(portList, CB_RESETCONTENT, 0, 0);

    for (const DWORD rate : BaudRates) {
        const int entry = AddEntry(baudList, std::to_wstring(rate).c_str());
        SendMessageW(baudList, CB_SETITEMDATA, entry, rate);
        if (rate == kDefaultBaudRate) {
            Select(baudList, entry);
        }
    }
    for (const wchar_t* field : kFilterFields) {
        AddEntry(Control(IDC_FILTER_FIELD), field);
    }
    for (const wchar_t* op : kFilterOperators) {
        AddEntry(Control(IDC_FILTER_OP), op);
    }

    for (const ComPort& port : FindComPorts(hwnd)) {
        AddEntry(portList, port.friendlyName.c_str());
        ++PortCount;
    }
    AddEntry(portList, kReplayEntry);
    Select(portList, 0);

    InitCommonControls();
    LoadLibraryW(L"RICHED32.DLL"); // stays loaded for the life of the process
    console = CreateConsoleEdit(hwnd);
    if (!console) {
        return;
    }
    ShowWindow(console, SW_SHOW);
    consoleGlue.Attach();
}

void ControlPanel::OnCommand(int id) {
    switch (id) {
    case IDC_START: OnStart(); break;
    case IDC_COLD_START: OnReset(UM_COLD_START); break;
    case IDC_FACTORY_RESET: OnReset(UM_FACTORY_RESET); break;
    case IDC_SEND: OnSend(); break;
    case IDC_GET_VERSION: Ask(UM_GET_VERSION); break;
    case IDC_GPS_ONLY: Ask(UM_GPS_ONLY); break;
    case IDC_VTG: PostCheckBox(IDC_VTG, UM_VTG_ON); break;
    case IDC_POWER_SAVE: PostCheckBox(IDC_POWER_SAVE, UM_POWER_SAVE_ON); break;
    case IDC_WAAS: PostCheckBox(IDC_WAAS, UM_WAAS_ON); break;
    case IDC_LOG: PostCheckBox(IDC_LOG, UM_LOG_OPEN); break;
    case IDC_AUTO: PostCheckBox(IDC_AUTO, UM_AUTO_SEND_ON); break;
    case IDC_SCAN: OnScanButton(); break;
    default: break;
    }
}

void ControlPanel::OnTimer(UINT_PTR id) {
    if (id != kFrameTimer) {
        return;
    }
    consoleGlue.EndFrame();
}

void ControlPanel::OnPaint(HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
}

LRESULT ControlPanel::Ask(UINT message) const {
    return SendMessageW(owner, message, 0, 0);
}

void ControlPanel::OnStart() {
    if (!Ask(UM_TOGGLE_PORT)) {
        SetConsoleText(kPortError);
        return;
    }
    ShowPortState(portOpen != 0);
}

void ControlPanel::OnReset(UINT message) {
    if (!Ask(message)) {
        SetConsoleText(kResetError);
    }
    SetControlText(IDC_FW_VERSION, L"");
    SetControlText(IDC_P_VERSION, L"");
}

void ControlPanel::OnSend() {
    if (!Ask(UM_SEND_CUSTOM)) {
        SetConsoleText(kSendError);
    }
}

// An auto check box has already toggled when the click arrives; the switch-off message is always
// the one after the switch-on message.
void ControlPanel::PostCheckBox(int id, UINT switchOn) const {
    const bool checked = SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    PostMessageW(owner, checked ? switchOn : switchOn + 1, 0, 0);
}

void ControlPanel::ShowPortState(bool open) {
    if (open) {
        for (int id : kVersionFields) {
            SetControlText(id, L"");
        }
        SetConsoleText(L"");
        SendMessageW(console, WM_SETFOCUS, 0, 0);
    }
    EnableControls(kResetButtons, open);
    EnableControl(IDC_SCAN, !open);
    SetControlText(IDC_START, open ? kCloseText : kStartText);
    EnableControls(kPortCommands, open);
    EnableControls(kPortLists, !open);
}

template <size_t N> void ControlPanel::EnableControls(const int (&ids)[N], bool enable) const {
    for (int id : ids) {
        EnableControl(id, enable);
    }
}

void ControlPanel::OnScanButton() {
    EnableControl(IDC_START, false);
    EnableControl(IDC_SCAN, false);
    ScanPorts();
    EnableControl(IDC_SCAN, true);
    EnableControl(IDC_START, true);
}

void ControlPanel::ScanPorts() {
    if (portOpen || scanBusy) {
        return;
    }
    EnableControl(IDC_START, false);
    scanBusy = 1;
    RebuildPortList();
    scanBusy = 0;
    EnableControl(IDC_START, true);
}

// Lists at most as many ports as the start-up found, as "port  description"; a receiver that
// describes itself as one is preselected and ends the list.
void ControlPanel::RebuildPortList() {
    HWND portList = Control(IDC_PORT);
    SendMessageW(portList, CB_RESETCONTENT, 0, 0);
    if (PortCount == 0) {
        SetWindowTextW(portList, kNoPortText);
        return;
    }
    const std::vector<ComPort> ports = FindComPorts(hwnd);
    for (size_t i = 0; i < ports.size() && i < PortCount; ++i) {
        const std::wstring entry = ports[i].portName + L"  " + ports[i].description;
        const int position = AddEntry(portList, entry.c_str());
        if (ports[i].description == kReceiverDescription) {
            Select(portList, position);
            return;
        }
    }
    AddEntry(portList, kReplayEntry);
    Select(portList, 0);
}

void ControlPanel::SetConsoleColor(COLORREF color) {
    consoleGlue.SetColor(color);
}

void ControlPanel::AppendToConsole(const wchar_t* text) {
    consoleGlue.Append(text);
}

int ControlPanel::ConsoleLineCount() const {
    return consoleGlue.LineCount();
}

void ControlPanel::SetConsoleText(const wchar_t* text) {
    consoleGlue.SetText(text);
}
