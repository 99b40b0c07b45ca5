// "Start GPS" / "Close GPS": opens the chosen port at the chosen rate, or closes the open one.
#include "serial/PortSession.h"

#include "nmea/SentenceIntake.h"
#include "panel/ControlPanel.h"
#include "res/AppTitle.h"
#include "res/resource.h"
#include "skyview/SkyView.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr int kPortTextLength = 256;

// The selected entry's text, or what the user typed into the box when nothing is selected.
void ReadPortText(HWND portBox, wchar_t (&text)[kPortTextLength]) {
    const LRESULT selected = SendMessageW(portBox, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) {
        GetWindowTextW(portBox, text, kPortTextLength);
        return;
    }
    const LRESULT length = SendMessageW(portBox, CB_GETLBTEXTLEN, selected, 0);
    if (length >= 0 && length < kPortTextLength) {
        SendMessageW(portBox, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
    }
}

// A rate typed into the baud box is used as typed when it is a positive number.
DWORD TypedBaudRate(HWND baudBox) {
    wchar_t text[32] = {};
    GetWindowTextW(baudBox, text, static_cast<int>(std::size(text)));
    const long rate = wcstol(text, nullptr, 10);
    return rate > 0 ? static_cast<DWORD>(rate) : kDefaultBaudRate;
}

} // namespace

LRESULT PortSession::TogglePort(HWND owner) {
    panel.EnableControl(IDC_START, false);
    if (IsOpen()) {
        ClosePort();
        panel.portOpen = 0;
        panel.EnableControl(IDC_START, true);
        return 1;
    }

    wchar_t portText[kPortTextLength] = {};
    ReadPortText(panel.Control(IDC_PORT), portText);
    if (wchar_t* colon = wcschr(portText, L':')) {
        *colon = 0; // "Log File:" becomes "Log File"
    }
    skyView.ClearSkyData();

    const HWND baudBox = panel.Control(IDC_BAUD);
    const LRESULT baudIndex = SendMessageW(baudBox, CB_GETCURSEL, 0, 0);
    const int opened = baudIndex == CB_ERR ? OpenPortAtRate(owner, portText, TypedBaudRate(baudBox))
                                           : OpenPort(owner, portText, static_cast<int>(baudIndex));

    intake.RestartFirstFixClock();
    SetWindowTextW(owner, kAppTitle);
    panel.portOpen = opened;
    panel.EnableControl(IDC_START, true);
    return opened;
}
