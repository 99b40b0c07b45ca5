#include "base/DialogScale.h"

DialogScale::~DialogScale() {
    End();
}

void DialogScale::Start(HWND dialog) {
    dpi = DpiOf(dialog);
    MatchDialogToDpi(dialog, dpi);
}

void DialogScale::Change(HWND dialog, int toDpi) {
    const HFONT previous = font;
    font = RescaleDialog(dialog, dpi, toDpi);
    if (previous) {
        DeleteObject(previous);
    }
    dpi = toDpi;
}

void DialogScale::Change(HWND dialog, int toDpi, const RECT& suggested) {
    Change(dialog, toDpi);
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogScale::End() {
    if (font) {
        DeleteObject(font);
        font = nullptr;
    }
}
