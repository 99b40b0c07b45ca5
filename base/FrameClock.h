// At most one repaint a 50 ms frame, for a pane that changes far faster than the screen shows
// (the console at replay speed, the sky view once an epoch). The first change opens a frame and
// the frame's timer shows every change made within it.
#pragma once

#include "base/WindowObject.h"

class FrameClock {
public:
    static constexpr UINT kFrameMs = 50;

    // A change to show on pane. True when the pane must show it now: no timer could be set, or
    // the frame is over while its timer message still waits behind the changes that keep coming.
    // False when the frame's end (kFrameTimer on pane) will show it.
    bool Change(HWND pane);
    // Closes the open frame: its timer fired, or the pane shows everything by other means.
    void End(HWND pane);

    // The tick count that times the frames; tests hold it still to see a frame from inside.
    DWORD(WINAPI* ticks)() = GetTickCount;

private:
    bool open = false;
    DWORD start = 0; // tick count at the frame's first change
};
