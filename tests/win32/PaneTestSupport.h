// Support for the pane tests: a host window for the panes, pumping, and pixels read back from a
// window into a DIB for comparison with reference renderings.
#pragma once

#include <windows.h>

#include <vector>

// A plain visible top-level window at the screen's top-left for panes to live in.
class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Get() const { return window; }

private:
    HWND window;
};

// Handles every message waiting for this thread, for at least ms milliseconds.
void Pump(DWORD ms = 0);

class Pixels {
public:
    Pixels(int width, int height) : width(width), height(height), colors(width * height) {}

    COLORREF At(int x, int y) const { return colors[y * width + x]; }
    COLORREF& At(int x, int y) { return colors[y * width + x]; }
    int CountIn(const RECT& rect, COLORREF color) const;
    // The smallest rectangle holding every pixel of color inside rect; empty when there is none.
    RECT BoundsOf(const RECT& rect, COLORREF color) const;
    // The pixels of color inside rect as a mask, for comparing text drawn in a colour.
    std::vector<bool> MaskOf(const RECT& rect, COLORREF color) const;

    const int width;
    const int height;

private:
    std::vector<COLORREF> colors;
};

// What the window shows now, read from its device context.
Pixels Capture(HWND window);

struct PlacedText {
    const wchar_t* text;
    RECT rect;
};

// Reference rendering: the texts drawn black on white with the stock font of a fresh memory
// context, each into its rectangle, and masked to region like MaskOf.
std::vector<bool> TextMask(const std::vector<PlacedText>& texts, const RECT& region, UINT format);
