// The search for the module's baud rate: each rate that modules use, until a sentence with a right
// checksum arrives or the rate's time is up; the port stays open at the rate found.
#include "serial/PortLink.h"

#include "base/Messages.h"
#include "base/WindowObject.h"
#include "panel/ControlPanel.h"
#include "res/resource.h"

#include <cwchar>
#include <iterator>
#include <string>

namespace {

// The likeliest first.
constexpr DWORD kSearchRates[] = {9600, 115200, 38400, 57600, 4800, 19200, 230400, 460800, 921600};
constexpr DWORD kRateTrialMs = 2500;
constexpr UINT kSearchTickMs = 100;

} // namespace

LRESULT PortLink::FindBaudRate() {
    wchar_t portText[kPortTextLength] = {};
    ReadChosenPort(portText);
    const LinkState state = State();
    if (state == LinkState::Searching || state == LinkState::Replay || portText[0] == 0 ||
        IsReplayEntry(portText)) {
        TellReceiver(UM_BAUD_FOUND, 0, 0);
        return 0;
    }
    StopReopening();
    if (session.IsOpen()) {
        session.ClosePort();
        panel.portOpen = 0;
        panel.ShowPortState(false);
    }
    wcscpy(searchPort, portText);
    job = Job::BaudSearch;
    searchIndex = 0;
    ReportLinkState();
    TryRate();
    return 1;
}

void PortLink::TryRate() {
    // A port that cannot be opened answers at no rate.
    if (!session.OpenPort(owner.hwnd, searchPort, kSearchRates[searchIndex])) {
        EndSearch(0);
        return;
    }
    searchTicks = GetTickCount();
    SetTimer(owner.hwnd, TIMER_BAUD_SEARCH, kSearchTickMs, nullptr);
}

void PortLink::OnSearchTimer() {
    if (State() != LinkState::Searching) {
        KillTimer(owner.hwnd, TIMER_BAUD_SEARCH);
        return;
    }
    if (session.ValidLines() > 0) {
        EndSearch(kSearchRates[searchIndex]);
        return;
    }
    if (GetTickCount() - searchTicks < kRateTrialMs) {
        return;
    }
    if (++searchIndex == std::size(kSearchRates)) {
        EndSearch(0);
        return;
    }
    TryRate();
}

void PortLink::EndSearch(DWORD rate) {
    KillTimer(owner.hwnd, TIMER_BAUD_SEARCH);
    job = Job::None;
    if (rate == 0) {
        session.ClosePortNow();
    } else {
        wcscpy(openedPort, searchPort);
        SelectBaudRate(rate);
        StartFresh();
        panel.portOpen = 1;
        panel.ShowPortState(true);
    }
    TellReceiver(UM_BAUD_FOUND, rate, 0);
    ReportLinkState();
}

// A rate outside the list goes into the box as typed text, which the toggle reads as such.
void PortLink::SelectBaudRate(DWORD rate) {
    const HWND baudBox = panel.Control(IDC_BAUD);
    const LRESULT count = SendMessageW(baudBox, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        if (static_cast<DWORD>(SendMessageW(baudBox, CB_GETITEMDATA, entry, 0)) == rate) {
            SendMessageW(baudBox, CB_SETCURSEL, entry, 0);
            return;
        }
    }
    SendMessageW(baudBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(baudBox, std::to_wstring(rate).c_str());
}
