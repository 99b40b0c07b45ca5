// The layout is drawn in pixels of a 96-dpi screen; these scale it to the dots per inch of the
// monitor a window stands on.
#pragma once

#include <windows.h>

constexpr int kLayoutDpi = 96;

// x layout pixels at dpi, rounded half away from zero as MulDiv does.
constexpr int Scale(int x, int dpi) {
    const long long product = static_cast<long long>(x) * dpi;
    const long long half = kLayoutDpi / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / kLayoutDpi);
}

constexpr RECT Scale(const RECT& rect, int dpi) {
    return {Scale(rect.left, dpi), Scale(rect.top, dpi), Scale(rect.right, dpi),
            Scale(rect.bottom, dpi)};
}

// The window's dots per inch; the screen's for a null window or on systems that keep one
// setting for every monitor (before Windows 10 1607, older Wine).
int DpiOf(HWND window);

// Dialog units follow the dialog font's whole-pixel height and width, which do not grow in step
// with the dpi: at 144 dpi a control 142 units down sits 8 pixels above 1.5 times its 96-dpi place.
// Moves every child of dialog (and a top-level dialog's own client area) to its 96-dpi place
// times dpi/96. Call it first in WM_INITDIALOG, before any child is placed in pixels.
void MatchDialogToDpi(HWND dialog, int dpi);

// Moves and sizes every child of parent by toDpi/fromDpi, after a move to another monitor.
void RescaleChildren(HWND parent, int fromDpi, int toDpi);

// A copy of font, its height scaled by toDpi/fromDpi in whole points; the caller deletes it.
HFONT ScaledFont(HFONT font, int fromDpi, int toDpi);

// A dialog's children moved and sized by toDpi/fromDpi and given its font so scaled; returns that
// font, which the caller keeps while the dialog uses it and deletes after.
HFONT RescaleDialog(HWND dialog, int fromDpi, int toDpi);

// Where an owned window of width by height opens: beside neighbour, so that both can be seen,
// and inside the work area of neighbour's monitor.
RECT BesideWindow(HWND neighbour, int width, int height);
