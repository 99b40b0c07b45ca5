// A view of the decoded state that plugs into the shell. The shell makes it in its window from a
// row of the pane table and tells it of each new epoch; the pane reads the decoded state it was
// built with and paints into any device context, so a test needs no shell and no screen.
#pragma once

#include <windows.h>

#include <cstdint>

struct EpochRecord;

// Choices of the shell about how values are shown, which are no part of the decoded state.
struct DisplaySettings {
    // Added to each shown signal-to-noise ratio: the "Mod:" offset while a log is open, else 0.
    int32_t snrOffset = 0;
};

class Pane {
public:
    virtual ~Pane() = default;

    // Makes the pane's window: a child of owner placed in area, or a window of its own that owner
    // owns, which leaves area alone. False when no window was made.
    virtual bool CreateIn(HWND owner, const RECT& area) = 0;
    // The decoded state has taken a new epoch's lines.
    virtual void OnEpoch() = 0;
    // An epoch has ended: record holds the receiver's numbers of that epoch alone.
    virtual void OnEpochEnded(const EpochRecord& /*record*/) {}
    // A port was opened or a replay started; a reopen after the device came back is no new one.
    virtual void OnSessionStarted(bool /*replay*/) {}
    // Paints the whole pane into dc; the pane's own WM_PAINT and the tests share it.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    // Shows the current state at the next paint.
    virtual void Refresh() = 0;
    // A pane that shows no signal ratios has no use for the settings.
    virtual void SetDisplay(const DisplaySettings&) {}
    // A menu or accelerator command that the main window leaves to its panes, such as the one
    // that shows an owned window. True when it was this pane's.
    virtual bool OnCommand(int) { return false; }
    // A private message of the main window that is meant for a pane, such as results another
    // owned window reports. True when it was this pane's.
    virtual bool OnMessage(UINT, WPARAM, LPARAM) { return false; }
};

// Makes child a visible child of parent that covers area.
void PlaceChild(HWND child, HWND parent, const RECT& area);
