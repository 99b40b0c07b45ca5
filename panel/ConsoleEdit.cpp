// Creating the console and batching its repaints.
#include "panel/ConsoleEdit.h"

#include <richedit.h>

namespace {

constexpr DWORD kConsoleStyle =
    WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY;
constexpr RECT kConsoleRect{20, 100, 20 + 530, 100 + 190};

} // namespace

HWND CreateConsoleEdit(HWND panel) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panel, GWLP_HINSTANCE));
    return CreateWindowExW(0, L"RICHEDIT", L"RichEdit", kConsoleStyle, kConsoleRect.left,
                           kConsoleRect.top, kConsoleRect.right - kConsoleRect.left,
                           kConsoleRect.bottom - kConsoleRect.top, panel, nullptr, instance,
                           nullptr);
}

void InsertConsoleText(HWND console, const wchar_t* text) {
    SendMessageW(console, WM_SETREDRAW, FALSE, 0);
    SendMessageW(console, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

void ShowConsoleFrame(HWND console) {
    SendMessageW(console, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(console, nullptr, TRUE);
    SendMessageW(console, EM_SCROLLCARET, 0, 0);
}
