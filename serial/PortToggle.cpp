// "Start GPS" / "Close GPS": opens the chosen port at the chosen rate, or closes the open one;
// and what the Receiver window is told about the link.
#include "serial/PortLink.h"

#include "base/Messages.h"
#include "base/WindowObject.h"
#include "nmea/SentenceIntake.h"
#include "panel/ControlPanel.h"
#include "res/AppTitle.h"
#include "res/resource.h"
#include "skyview/SkyView.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr UINT kProgressEveryMs = 500;

enum LinkState : WPARAM { kLinkClosed = 0, kLinkPort = 1, kLinkReplay = 2 };

// A rate typed into the baud box is used as typed when it is a positive number.
DWORD TypedBaudRate(HWND baudBox) {
    wchar_t text[32] = {};
    GetWindowTextW(baudBox, text, static_cast<int>(std::size(text)));
    const long rate = wcstol(text, nullptr, 10);
    return rate > 0 ? static_cast<DWORD>(rate) : kDefaultBaudRate;
}

} // namespace

PortLink::PortLink(const WindowObject& owner, PortSession& session, ControlPanel& panel,
                   SkyView& skyView, SentenceIntake& intake, const WindowObject* receiverWindow)
    : receiverWindow(receiverWindow), owner(owner), session(session), panel(panel),
      skyView(skyView), intake(intake) {}

// The selected entry's text, or what the user typed into the box when nothing is selected; cut at
// its first colon, so "Log File:" becomes "Log File".
void PortLink::ReadChosenPort(wchar_t (&text)[kPortTextLength]) const {
    const HWND portBox = panel.Control(IDC_PORT);
    text[0] = 0;
    const LRESULT selected = SendMessageW(portBox, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) {
        GetWindowTextW(portBox, text, kPortTextLength);
    } else {
        const LRESULT length = SendMessageW(portBox, CB_GETLBTEXTLEN, selected, 0);
        if (length >= 0 && length < kPortTextLength) {
            SendMessageW(portBox, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
        }
    }
    if (wchar_t* colon = wcschr(text, L':')) {
        *colon = 0;
    }
}

void PortLink::StartFresh() {
    intake.RestartFirstFixClock();
    SetWindowTextW(owner.hwnd, kAppTitle);
    if (session.ReplayOpen()) {
        gapsTold = session.pace.GapCount();
        SetTimer(owner.hwnd, TIMER_REPLAY_PROGRESS, kProgressEveryMs, nullptr);
    }
}

LRESULT PortLink::TogglePort() {
    panel.EnableControl(IDC_START, false);
    if (Searching()) {
        EndSearch(0); // a Start during the search opens the port as chosen
    } else if (session.IsOpen() || Reopening()) {
        StopReopening();
        if (session.IsOpen()) {
            session.ClosePort();
        }
        if (session.tap != nullptr) {
            session.tap->SessionClosed();
        }
        panel.portOpen = 0;
        panel.EnableControl(IDC_START, true);
        ReportLinkState();
        return 1;
    }

    wchar_t portText[kPortTextLength] = {};
    ReadChosenPort(portText);
    skyView.ClearSkyData();

    const HWND baudBox = panel.Control(IDC_BAUD);
    const LRESULT baudIndex = SendMessageW(baudBox, CB_GETCURSEL, 0, 0);
    const int opened = baudIndex == CB_ERR
                           ? session.OpenPortAtRate(owner.hwnd, portText, TypedBaudRate(baudBox))
                           : session.OpenPort(owner.hwnd, portText, static_cast<int>(baudIndex));
    if (opened) {
        wcscpy(openedPort, portText);
    }

    StartFresh();
    panel.portOpen = opened;
    panel.EnableControl(IDC_START, true);
    ReportLinkState();
    return opened;
}

LRESULT PortLink::ReportLinkState() {
    WPARAM state = kLinkClosed;
    if (session.IsOpen() && !Searching()) {
        state = session.ReplayOpen() ? kLinkReplay : kLinkPort;
    }
    TellReceiver(UM_LINK_STATE, state, state == kLinkPort ? session.BaudRate() : 0);
    return static_cast<LRESULT>(state);
}

void PortLink::TellReceiver(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (receiverWindow != nullptr && receiverWindow->hwnd != nullptr) {
        PostMessageW(receiverWindow->hwnd, message, wParam, lParam);
    }
}

void PortLink::Notice(const wchar_t* text) const {
    if (receiverWindow != nullptr && receiverWindow->hwnd != nullptr) {
        SendMessageW(receiverWindow->hwnd, UM_RECEIVER_NOTICE, 0, reinterpret_cast<LPARAM>(text));
    }
}

void PortLink::OnTimer(UINT_PTR timer) {
    switch (timer) {
    case TIMER_BAUD_SEARCH: OnSearchTimer(); break;
    case TIMER_REOPEN: TryReopen(); break;
    case TIMER_REPLAY_PROGRESS: OnProgressTimer(); break;
    default: break;
    }
}

void PortLink::OnDestroy() {
    KillTimer(owner.hwnd, TIMER_BAUD_SEARCH);
    KillTimer(owner.hwnd, TIMER_REPLAY_PROGRESS);
    searchIndex = -1;
    StopReopening();
}
