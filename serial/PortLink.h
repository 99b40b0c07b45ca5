// What the user does with the link to the receiver, and what the Receiver window is told of it:
// the Start/Close toggle, the search for the module's baud rate, reopening a port whose device
// went away, and the pace of a replay.
#pragma once

#include "serial/PortSession.h"

#include <windows.h>

#include <cstdint>

class ControlPanel;
class SentenceIntake;
class SkyView;
class WindowObject;

class PortLink {
public:
    PortLink(const WindowObject& owner, PortSession& session, ControlPanel& panel, SkyView& skyView,
             SentenceIntake& intake, const WindowObject* receiverWindow);

    // "Start GPS" / "Close GPS" of the panel: opens the chosen port at the chosen rate, or closes
    // the open one (or stops a search or the attempts to reopen).
    LRESULT TogglePort();
    // Posts UM_LINK_STATE to the Receiver window; returns the state (0 closed, 1 port, 2 replay).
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

    bool Searching() const { return searchIndex >= 0; }
    bool Reopening() const { return reopenPending; }

    // Told of the link's state, the baud found, the replay's progress and notices while its
    // window exists.
    const WindowObject* receiverWindow = nullptr;

private:
    void ReadChosenPort(wchar_t (&text)[kPortTextLength]) const;
    // What a Start does once a port or file is open: a fresh sky view, title and first-fix clock.
    void StartFresh();
    void TellReceiver(UINT message, WPARAM wParam, LPARAM lParam) const;
    void Notice(const wchar_t* text) const;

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
    SkyView& skyView;
    SentenceIntake& intake;

    wchar_t openedPort[kPortTextLength] = {}; // the text of the COM port opened last
    wchar_t searchPort[kPortTextLength] = {};
    int searchIndex = -1; // the rate under trial; -1 when no search runs
    DWORD searchTicks = 0;

    bool reopenOn = true;
    bool reopenPending = false;
    DWORD reopenRate = 0;

    uint32_t gapsTold = 0;
};
