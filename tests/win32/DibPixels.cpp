#include "tests/win32/DibPixels.h"

#include "base/ScopedGdi.h"

std::vector<COLORREF> ReadDibPixels(HDC source, int x, int y, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const ScopedGdiObject<HBITMAP> section(
        CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bits) {
        return {};
    }
    const ScopedMemoryDc memory(CreateCompatibleDC(source));
    const ScopedSelection selection(memory.Get(), section.Get());
    BitBlt(memory.Get(), 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();

    // A 32-bit DIB holds 0x00RRGGBB, a COLORREF 0x00BBGGRR.
    const auto* raw = static_cast<const DWORD*>(bits);
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF);
    }
    return pixels;
}
