// "Start GPS" / "Close GPS": opens the chosen port at the chosen rate, or closes the open one;
// and what the Receiver window is told about the link.
#include "serial/PortLink.h"

#include "base/Messages.h"
#include "base/WindowObject.h"
#include "panel/ControlPanel.h"
#include "res/resource.h"
#include "serial/FreshStart.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr UINT kProgressEveryMs = 500;

// The selected entry's rate, or one typed into the box when it is a positive number.
DWORD ChosenBaudRate(HWND baudBox) {
    const LRESULT selected = SendMessageW(baudBox, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) {
        return static_cast<DWORD>(SendMessageW(baudBox, CB_GETITEMDATA, selected, 0));
    }
    wchar_t text[32] = {};
    GetWindowTextW(baudBox, text, static_cast<int>(std::size(text)));
    const long rate = wcstol(text, nullptr, 10);
    return rate > 0 ? static_cast<DWORD>(rate) : kDefaultBaudRate;
}

} // namespace

PortLink::PortLink(const WindowObject& owner, PortSession& session, ControlPanel& panel,
                   const FreshStart& fresh, const WindowObject* receiverWindow)
    : receiverWindow(receiverWindow), owner(owner), session(session), panel(panel), fresh(fresh) {}

LinkState PortLink::State() const {
    switch (job) {
    case Job::BaudSearch: return LinkState::Searching;
    case Job::Reopen: return LinkState::Reopening;
    case Job::None: break;
    }
    if (!session.IsOpen()) {
        return LinkState::Closed;
    }
    return session.ReplayOpen() ? LinkState::Replay : LinkState::Port;
}

// The selected entry's text, or what the user typed into the box when nothing is selected; cut at
// its first colon, which the replay entry ends with.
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
    if (session.IsOpen()) {
        fresh.BeginSession(session.ReplayOpen());
    } else {
        fresh.Begin();
    }
    if (session.ReplayOpen()) {
        gapsTold = session.pace.GapCount();
        SetTimer(owner.hwnd, TIMER_REPLAY_PROGRESS, kProgressEveryMs, nullptr);
    }
}

LRESULT PortLink::TogglePort() {
    panel.EnableControl(IDC_START, false);
    switch (State()) {
    case LinkState::Port:
    case LinkState::Replay:
    case LinkState::Reopening: return ClosePort();
    case LinkState::Searching: EndSearch(0); break; // a Start during the search opens as chosen
    case LinkState::Closed: break;
    }

    wchar_t portText[kPortTextLength] = {};
    ReadChosenPort(portText);
    const int opened =
        session.OpenPort(owner.hwnd, portText, ChosenBaudRate(panel.Control(IDC_BAUD)));
    if (opened) {
        wcscpy(openedPort, portText);
    }

    StartFresh();
    panel.portOpen = opened;
    panel.EnableControl(IDC_START, true);
    ReportLinkState();
    return opened;
}

LRESULT PortLink::ClosePort() {
    StopReopening();
    if (session.IsOpen()) {
        session.ClosePort();
    }
    fresh.End();
    if (session.tap != nullptr) {
        session.tap->SessionClosed();
    }
    panel.portOpen = 0;
    panel.EnableControl(IDC_START, true);
    ReportLinkState();
    return 1;
}

LRESULT PortLink::ReportLinkState() {
    LinkState told = State();
    if (told == LinkState::Searching || told == LinkState::Reopening) {
        told = LinkState::Closed;
    }
    TellReceiver(UM_LINK_STATE, static_cast<WPARAM>(told),
                 told == LinkState::Port ? session.BaudRate() : 0);
    return static_cast<LRESULT>(told);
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
    StopReopening();
    job = Job::None;
}
