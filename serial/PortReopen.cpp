// Reopening a port whose device went away (an unplugged USB bridge): every second, and at once
// when a device arrives, at the same port and rate, until it opens or the user closes.
#include "serial/PortLink.h"

#include "base/WindowObject.h"
#include "panel/ControlPanel.h"

namespace {

constexpr UINT kReopenEveryMs = 1000;
constexpr const wchar_t* kLostText = L"GPS port lost: reopening it every second...\r\n";
constexpr const wchar_t* kBackText = L"GPS port back: reading again.\r\n";
constexpr uint32_t kNoticeColor = 0x800000; // dark blue, apart from the receiver's lines

} // namespace

LRESULT PortLink::SetReopen(bool on) {
    reopenOn = on;
    if (!on && State() == LinkState::Reopening) {
        StopReopening();
        panel.portOpen = 0;
        panel.ShowPortState(false);
        ReportLinkState();
    }
    return 1;
}

LRESULT PortLink::OnPortLost(LONG generation) {
    if (!reopenOn || generation != session.Generation() || State() != LinkState::Port) {
        return 0;
    }
    reopenRate = session.BaudRate();
    session.ClosePortNow();
    job = Job::Reopen;
    panel.SetConsoleColor(kNoticeColor);
    panel.AppendToConsole(kLostText);
    Notice(kLostText, LinkState::Closed);
    SetTimer(owner.hwnd, TIMER_REOPEN, kReopenEveryMs, nullptr);
    ReportLinkState();
    return 1;
}

void PortLink::OnDeviceArrival() {
    if (State() == LinkState::Reopening) {
        TryReopen();
    }
}

void PortLink::TryReopen() {
    if (State() != LinkState::Reopening || !session.OpenPort(owner.hwnd, openedPort, reopenRate)) {
        return;
    }
    StopReopening();
    panel.SetConsoleColor(kNoticeColor);
    panel.AppendToConsole(kBackText);
    Notice(kBackText, LinkState::Port);
    ReportLinkState();
}

void PortLink::StopReopening() {
    KillTimer(owner.hwnd, TIMER_REOPEN);
    if (job == Job::Reopen) {
        job = Job::None;
    }
}
