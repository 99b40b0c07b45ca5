#include "base/FrameClock.h"

bool FrameClock::Change(HWND pane) {
    if (open) {
        if (ticks() - start < kFrameMs) {
            return false;
        }
        End(pane);
        return true;
    }
    start = ticks();
    open = SetTimer(pane, kFrameTimer, kFrameMs, nullptr) != 0;
    return !open;
}

void FrameClock::End(HWND pane) {
    if (open) {
        KillTimer(pane, kFrameTimer);
        open = false;
    }
}
