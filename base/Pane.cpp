// Placing a child pane, shared by the shell's panel and every child pane.
#include "base/Pane.h"

void PlaceChild(HWND child, HWND parent, const RECT& area) {
    SetParent(child, parent);
    MoveWindow(child, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    ShowWindow(child, SW_SHOW);
}
