// Lower pane: paints the fix texts, the sky plot and the signal bars from the decoded state.
#pragma once

#include "app/WindowObject.h"
#include "panel/FrameClock.h"
#include "skyview/SkyData.h"

class SkyView final : public WindowObject {
public:
    SkyView();
    ~SkyView() override;

    int Create(HWND parent);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    void ClearSkyData();
    void InvalidateSkyView();
    // The intake asks for a repaint once an epoch; at replay speed epochs come far faster than
    // the screen shows them, and painting each would starve the console.
    void InvalidateWithinFrame();
    // Paints the whole pane into dc; WM_PAINT and the tests (through a memory DC) share it.
    void Paint(HDC dc, const RECT& client);

    SkyData data{};
    HBITMAP background = nullptr; // bitmap 102, loaded and freed by the main window

private:
    void OnInitDialog();
    void OnTimer(UINT_PTR id);
    void OnPaint(HWND window);
    void PaintScene(HDC dc, const RECT& client);
    void DrawSatellite(HDC dc, const SatelliteRecord& record, int index, POINT slot, long offset,
                       COLORREF passColor);
    static void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, DWORD rop);

    HBRUSH whiteBrush = nullptr;
    HBRUSH greenBrush = nullptr;
    HBRUSH blueBrush = nullptr;
    HPEN redPen = nullptr;
    HPEN bluePen = nullptr;
    HPEN greenPen = nullptr;
    FrameClock frame;
};
