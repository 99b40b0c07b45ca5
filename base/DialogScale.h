// A dialog's scale: matched to its monitor when it opens, and redone with a font of its own
// when it moves to a monitor of another scale.
#pragma once

#include "base/DpiScale.h"

#include <windows.h>

class DialogScale {
public:
    DialogScale() = default;
    DialogScale(const DialogScale&) = delete;
    DialogScale& operator=(const DialogScale&) = delete;
    ~DialogScale();

    // In WM_INITDIALOG, before any child is placed in pixels.
    void Start(HWND dialog);
    // Moves and sizes the children to toDpi and gives them a font so scaled.
    void Change(HWND dialog, int toDpi);
    // The same for WM_DPICHANGED, then the dialog takes the frame Windows suggests.
    void Change(HWND dialog, int toDpi, const RECT& suggested);
    // Once the children that used the font are gone.
    void End();
    int Dpi() const { return dpi; }

private:
    int dpi = kLayoutDpi;
    HFONT font = nullptr; // made for a monitor the dialog moved to
};
