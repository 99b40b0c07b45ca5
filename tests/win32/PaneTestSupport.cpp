// Host window, pumping and pixel capture for the pane tests.
#include "PaneTestSupport.h"

#include "base/ScopedGdi.h"
#include "tests/win32/DibPixels.h"
#include "tests/win32/MessagePump.h"

#include <algorithm>

namespace {

constexpr wchar_t kHostClass[] = L"StellwenPaneTestHost";

void RegisterHostClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kHostClass;
    RegisterClassExW(&windowClass); // a second registration fails harmlessly
}

Pixels ReadPixels(HDC source, int width, int height) {
    const std::vector<COLORREF> colors = ReadDibPixels(source, 0, 0, width, height);
    Pixels pixels(width, height);
    for (int y = 0; y < height && !colors.empty(); ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.At(x, y) = colors[static_cast<size_t>(y) * width + x];
        }
    }
    return pixels;
}

} // namespace

HostWindow::HostWindow(int width, int height) {
    RegisterHostClass();
    window = CreateWindowExW(0, kHostClass, L"Pane test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                             height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    Pump();
}

HostWindow::~HostWindow() {
    DestroyWindow(window);
}

void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        DrainMessages();
        if (ms) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    } while (GetTickCount() - start < ms);
}

int Pixels::CountIn(const RECT& rect, COLORREF color) const {
    int count = 0;
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, height); ++y) {
        for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, width); ++x) {
            count += At(x, y) == color;
        }
    }
    return count;
}

RECT Pixels::BoundsOf(const RECT& rect, COLORREF color) const {
    RECT bounds{rect.right, rect.bottom, rect.left, rect.top};
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, height); ++y) {
        for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, width); ++x) {
            if (At(x, y) == color) {
                bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                          std::max<LONG>(bounds.right, x + 1),
                          std::max<LONG>(bounds.bottom, y + 1)};
            }
        }
    }
    return bounds.left < bounds.right ? bounds : RECT{};
}

std::vector<bool> Pixels::MaskOf(const RECT& rect, COLORREF color) const {
    std::vector<bool> mask;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            mask.push_back(At(x, y) == color);
        }
    }
    return mask;
}

Pixels Capture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    Pixels pixels = ReadPixels(dc, client.right, client.bottom);
    ReleaseDC(window, dc);
    return pixels;
}

std::vector<bool> TextMask(const std::vector<PlacedText>& texts, const RECT& region, UINT format) {
    HDC screen = GetDC(nullptr);
    const ScopedMemoryDc memory(CreateCompatibleDC(screen));
    const ScopedGdiObject<HBITMAP> bitmap(
        CreateCompatibleBitmap(screen, region.right, region.bottom));
    ReleaseDC(nullptr, screen);
    const ScopedSelection selection(memory.Get(), bitmap.Get());
    const RECT whole{0, 0, region.right, region.bottom};
    FillRect(memory.Get(), &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory.Get(), TRANSPARENT);
    for (const PlacedText& placed : texts) {
        RECT rect = placed.rect;
        DrawTextW(memory.Get(), placed.text, -1, &rect, format);
    }
    return ReadPixels(memory.Get(), region.right, region.bottom).MaskOf(region, RGB(0, 0, 0));
}
