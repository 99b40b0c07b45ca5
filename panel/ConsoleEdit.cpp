// Creating the console, batching its repaints and emptying it.
#include "panel/ConsoleEdit.h"

#include "base/DpiScale.h"

#include <richedit.h>

namespace {

constexpr DWORD kConsoleStyle =
    WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY;
constexpr RECT kConsoleRect{20, 100, 20 + 530, 100 + 190};
// The text's height in pixels at 96 dpi.
constexpr int kConsoleTextHeight = 12;
constexpr int kTwipsPerInch = 1440;
// Up to here emptying in place takes no longer than making a new control (about 25 ms).
constexpr LRESULT kInPlaceClearLines = 200;

// A new console in the old one's place, with the focus if the old one had it; null, and the old
// one untouched, when none can be made. A new child goes last among its siblings, where the console
// already is, so tab and paint order stay.
HWND RenewConsoleEdit(HWND console) {
    HWND renewed = CreateConsoleEdit(GetParent(console));
    if (!renewed) {
        return nullptr;
    }
    const bool focused = GetFocus() == console;
    DestroyWindow(console);
    ShowWindow(renewed, SW_SHOW);
    if (focused) {
        SetFocus(renewed);
    }
    return renewed;
}

} // namespace

HWND CreateConsoleEdit(HWND panel) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panel, GWLP_HINSTANCE));
    const RECT rect = Scale(kConsoleRect, DpiOf(panel));
    HWND console = CreateWindowExW(0, L"RICHEDIT", L"RichEdit", kConsoleStyle, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, panel, nullptr,
                                   instance, nullptr);
    if (console) {
        SetWindowTextW(console, L""); // the control starts with its window name as text
        CHARFORMATW size{};
        size.cbSize = sizeof size;
        size.dwMask = CFM_SIZE;
        size.yHeight = ConsoleTextTwips(console, DpiOf(panel));
        SendMessageW(console, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&size));
        SendMessageW(console, WM_SETFOCUS, 0, 0);
    }
    return console;
}

// The control turns twips into pixels at its device context's dots per inch, which need not be
// the window's.
LONG ConsoleTextTwips(HWND console, int dpi) {
    const HDC dc = GetDC(console);
    const int contextDpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : kLayoutDpi;
    if (dc) {
        ReleaseDC(console, dc);
    }
    return MulDiv(Scale(kConsoleTextHeight, dpi), kTwipsPerInch, contextDpi);
}

void HoldConsolePaint(HWND console) {
    SendMessageW(console, WM_SETREDRAW, FALSE, 0);
}

void ShowConsoleFrame(HWND console) {
    SendMessageW(console, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(console, nullptr, TRUE);
    SendMessageW(console, EM_SCROLLCARET, 0, 0);
    // Paint now: the next line turns redraw off again before a queued paint would run.
    UpdateWindow(console);
}

HWND ReplaceConsoleText(HWND console, const wchar_t* text) {
    if (SendMessageW(console, EM_GETLINECOUNT, 0, 0) > kInPlaceClearLines) {
        if (HWND renewed = RenewConsoleEdit(console)) {
            console = renewed;
        }
    }
    SetWindowTextW(console, text);
    return console;
}
