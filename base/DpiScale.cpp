// Where the dots per inch come from: GetDpiForWindow where the system has it, the screen's
// device context elsewhere.
#include "base/DpiScale.h"

#include "base/ScopedGdi.h"

#include <algorithm>

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

GetDpiForWindowFunction FindGetDpiForWindow() {
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<GetDpiForWindowFunction>(
                      reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
                : nullptr;
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : kLayoutDpi;
}

// A dialog's base units as the dialog manager takes them from its font: the average width of the
// letters and the font's height.
SIZE BaseUnitsOf(HFONT font) {
    constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SIZE letters{};
    GetTextExtentPoint32W(screen, kLetters, 52, &letters);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

RECT ChildRect(HWND child, HWND parent) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A combo box's window rectangle has its closed height, while the height it is given sets its
// list: its dropped height goes with it so that the list grows too. Wine's dropped rectangle is
// the list alone, Windows' the list and the box, which leaves a list a line longer.
RECT HeightWithList(HWND child, RECT rect) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    // Its answer is no measure of success: Wine answers 0 (CB_OKAY), Windows TRUE.
    if (lstrcmpiW(className, L"ComboBox") == 0) {
        RECT dropped{};
        SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        rect.bottom += dropped.bottom - dropped.top;
    }
    return rect;
}

void MoveChild(HWND child, const RECT& rect) {
    SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each child rectangle scaled by its own factor for x and for y.
void ScaleChildren(HWND parent, SIZE numerator, SIZE denominator) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = HeightWithList(child, ChildRect(child, parent));
        MoveChild(child, {MulDiv(rect.left, numerator.cx, denominator.cx),
                          MulDiv(rect.top, numerator.cy, denominator.cy),
                          MulDiv(rect.right, numerator.cx, denominator.cx),
                          MulDiv(rect.bottom, numerator.cy, denominator.cy)});
    }
}

} // namespace

void MatchDialogToDpi(HWND dialog, int dpi) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    const int fontDpi = DpiOf(nullptr);
    // The template gives whole points; through them the 96-dpi height comes out as the dialog
    // manager makes it (at 192 dpi, 27 pixels halved would round to 14 where 10 points are 13).
    LOGFONTW description{};
    GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT), sizeof description,
               &description);
    const int points = MulDiv(description.lfHeight, 72, fontDpi);
    description.lfHeight = MulDiv(points, kLayoutDpi, 72);
    description.lfWidth = 0;
    const ScopedGdiObject<HFONT> layoutFont(CreateFontIndirectW(&description));
    const SIZE layoutUnits = BaseUnitsOf(layoutFont.Get());
    const SIZE numerator{layoutUnits.cx * dpi, layoutUnits.cy * dpi};
    const SIZE denominator{units.right * kLayoutDpi, units.bottom * kLayoutDpi};
    if (numerator.cx == denominator.cx && numerator.cy == denominator.cy) {
        return;
    }
    ScaleChildren(dialog, numerator, denominator);
    if (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) {
        return;
    }
    RECT client{};
    GetClientRect(dialog, &client);
    RECT frame{0, 0, MulDiv(client.right, numerator.cx, denominator.cx),
               MulDiv(client.bottom, numerator.cy, denominator.cy)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RescaleChildren(HWND parent, int fromDpi, int toDpi) {
    ScaleChildren(parent, {toDpi, toDpi}, {fromDpi, fromDpi});
}

HFONT ScaledFont(HFONT font, int fromDpi, int toDpi) {
    LOGFONTW description{};
    GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT), sizeof description,
               &description);
    // Through whole points, as a font made at toDpi from its template would be: 8 points are 11
    // pixels at 96 dpi and 21 at 192, where 11 doubled is a pixel taller than its label.
    const int points = MulDiv(description.lfHeight, 72, fromDpi);
    description.lfHeight = MulDiv(points, toDpi, 72);
    description.lfWidth = MulDiv(description.lfWidth, toDpi, fromDpi);
    return CreateFontIndirectW(&description);
}

HFONT RescaleDialog(HWND dialog, int fromDpi, int toDpi) {
    RescaleChildren(dialog, fromDpi, toDpi);
    const auto current = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    const HFONT font = ScaledFont(current, fromDpi, toDpi);
    const auto fontParameter = reinterpret_cast<WPARAM>(font);
    SendMessageW(dialog, WM_SETFONT, fontParameter, FALSE);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, fontParameter, TRUE);
    }
    return font;
}

int DpiOf(HWND window) {
    static const GetDpiForWindowFunction getDpiForWindow = FindGetDpiForWindow();
    if (window && getDpiForWindow) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    return ScreenDpi();
}

RECT BesideWindow(HWND neighbour, int width, int height) {
    RECT next{};
    GetWindowRect(neighbour, &next);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(neighbour, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Right of the neighbour when there is room, else left of it, else against the work area's
    // right edge; never above or left of the work area.
    int left = next.right;
    if (left + width > work.right) {
        left = next.left - width >= work.left ? next.left - width : work.right - width;
    }
    left = std::max<LONG>(left, work.left);
    const LONG top = std::max<LONG>(work.top, std::min<LONG>(next.top, work.bottom - height));
    return {left, top, left + width, top + height};
}
