// What the user does with the link to the receiver, and what the Receiver window is told of it:
// the Start/Close toggle, the search for the module's baud rate, reopening a port whose device
// went away, and the pace of a replay.
#pragma once

#include "serial/LinkState.h"
#include "serial/PortSession.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

class ControlPanel;
class FreshStart;
class WindowObject;

class PortLink {
public:
    PortLink(const WindowObject& owner, PortSession& session, ControlPanel& panel,
             const FreshStart& fresh, const WindowObject* receiverWindow);

    // "Start GPS" / "Close GPS" of the panel: opens the chosen port at the chosen rate, or closes
    // the open one (or stops a search or the attempts to reopen).
    LRESULT TogglePort();
    // Posts UM_LINK_STATE to the Receiver window; returns the state told (Closed, Port, Replay).
    LRESULT ReportLinkState();
    void OnTimer(UINT_PTR timer);
    void OnDestroy();

    // Tries the rates that modules use on the panel's port until one brings a sentence with a
    // right checksum; the port stays open at that rate.
    LRESULT FindBaudRate();
    LRESULT SetReopen(bool on);
    LRESULT OnPortLost(LONG generation);
    void OnDeviceArrival();

    LRESULT SetReplaySpeed(WPARAM factor);
    LRESULT PauseReplay(bool paused);
    LRESULT StepReplay();

    // The search and the reopening are the link's own jobs; otherwise the session's port says.
    LinkState State() const;

    // Told of the link's state, the baud found, the replay's progress and notices while its
    // window exists.
    const WindowObject* receiverWindow = nullptr;

private:
    enum class Job { None, BaudSearch, Reopen };

    void ReadChosenPort(wchar_t (&text)[kPortTextLength]) const;
    LRESULT ClosePort();
    // What a Start does once a port or file is open (or failed to): the fresh start, and the
    // progress of a replay.
    void StartFresh();
    void TellReceiver(UINT message, WPARAM wParam, LPARAM lParam) const;
    // told: the link's state the notice describes, as ReportLinkState tells it.
    void Notice(const wchar_t* text, LinkState told) const;

    void TryRate();
    void OnSearchTimer();
    void EndSearch(DWORD rate);
    void SelectBaudRate(DWORD rate);

    void StopReopening();
    void TryReopen();

    void OnProgressTimer();

    const WindowObject& owner;
    PortSession& session;
    ControlPanel& panel;
    const FreshStart& fresh;

    Job job = Job::None;
    wchar_t openedPort[kPortTextLength] = {}; // the text of the COM port opened last
    wchar_t searchPort[kPortTextLength] = {};
    size_t searchIndex = 0; // the rate under trial while a search runs
    DWORD searchTicks = 0;

    bool reopenOn = true;
    DWORD reopenRate = 0;

    uint32_t gapsTold = 0;
};
