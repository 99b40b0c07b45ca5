// Lower pane: paints the fix texts, the sky plot and the signal bars from the decoded state.
#pragma once

#include "base/DpiScale.h"
#include "base/FrameClock.h"
#include "base/Pane.h"
#include "base/WindowObject.h"
#include "nmea/SkyData.h"
#include "skyview/SkyGeometry.h"

class SkyView final : public WindowObject, public Pane {
public:
    SkyView();
    ~SkyView() override;

    int Create(HWND parent);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    void ClearSkyData();
    void InvalidateSkyView();

    bool CreateIn(HWND owner, const RECT& area) override;
    // At replay speed epochs come far faster than the screen shows them, and painting each would
    // starve the console: one repaint a frame.
    void OnEpoch() override;
    void Paint(HDC dc, const RECT& client) override;
    void Refresh() override;
    void SetDisplay(const DisplaySettings& settings) override;

    // The scale it paints at: its monitor's, which the main window passes on when that changes.
    void SetDpi(int dpi);

    SkyData data{};
    HBITMAP background = nullptr; // bitmap 102, loaded and freed by the main window

private:
    void OnInitDialog();
    void OnTimer(UINT_PTR id);
    void OnPaint(HWND window);
    struct Slot {
        POINT origin;
        BarGrid grid;
    };

    void PaintScene(HDC dc, const RECT& client);
    // The part of client that the parent window shows.
    RECT VisiblePart(const RECT& client) const;
    void DrawSatellite(HDC dc, const SatelliteRecord& record, int index, const Slot& place,
                       long offset, COLORREF passColor);
    void DrawBitmap(HDC dc, HBITMAP bitmap) const;

    HBRUSH whiteBrush = nullptr;
    HBRUSH greenBrush = nullptr;
    HBRUSH blueBrush = nullptr;
    HBRUSH secondBandBrush = nullptr; // the thin bar of a second band (L5, E5a, B2a ...)
    HPEN redPen = nullptr;
    HPEN bluePen = nullptr;
    HPEN greenPen = nullptr;
    FrameClock frame;
    DisplaySettings display;
    int dpi = kLayoutDpi;
};
