// A tiny chart that is no part of the program, for the pane seam's tests. It takes the shape the
// Analysis window will have: a window of its own that the main window owns, showing what the last
// epoch signal left in the decoded state (one bar for the satellites in view, one for those of
// them used in the fix).
#pragma once

#include "base/Pane.h"
#include "base/ScopedGdi.h"
#include "base/WindowObject.h"
#include "nmea/SkyData.h"

class EpochChart final : public WindowObject, public Pane {
public:
    static constexpr const wchar_t* kClassName = L"StellwenTestEpochChart";
    static constexpr int kBarWidth = 10;
    static constexpr int kPixelsPerSatellite = 2;
    static constexpr COLORREF kInViewColor = RGB(0, 0, 0);
    static constexpr COLORREF kUsedColor = RGB(0, 0, 255);
    // Shows the chart, as a menu item would show an owned window.
    static constexpr int kShowCommand = 49001;

    explicit EpochChart(const SkyData& sky) : sky(sky) {}
    ~EpochChart() override {
        if (hwnd) {
            DestroyWindow(hwnd);
        }
    }

    bool CreateIn(HWND owner, const RECT&) override {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ObjectWindowProc;
        windowClass.hInstance = AppInstance;
        windowClass.lpszClassName = kClassName;
        RegisterClassExW(&windowClass); // fails harmlessly when a test before made it
        return CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Epochs", WS_POPUP | WS_CAPTION, 0, 0,
                               120, 120, owner, nullptr, AppInstance, this) != nullptr;
    }

    void OnEpoch() override {
        inView = 0;
        used = 0;
        for (const SatelliteTable* table :
             {&sky.satellites, &sky.beidouSatellites, &sky.galileoSatellites, &sky.qzssSatellites,
              &sky.navicSatellites}) {
            for (const SatelliteRecord& record : *table) {
                inView += record.inView != 0;
                used += record.inView != 0 && record.used != 0;
            }
        }
        Refresh();
    }

    void Paint(HDC dc, const RECT& client) override {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawBar(dc, client, 0, inView, kInViewColor);
        DrawBar(dc, client, 1, used, kUsedColor);
    }

    void Refresh() override {
        if (hwnd) {
            InvalidateRect(hwnd, nullptr, FALSE);
        }
    }

    bool OnCommand(int command) override {
        if (command != kShowCommand) {
            return false;
        }
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        return true;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override {
        switch (message) {
        case WM_PAINT: OnPaint(window); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
        }
    }

private:
    static void DrawBar(HDC dc, const RECT& client, int column, int count, COLORREF color) {
        const int left = client.left + column * kBarWidth;
        const RECT bar{left, client.bottom - count * kPixelsPerSatellite, left + kBarWidth,
                       client.bottom};
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(color));
        FillRect(dc, &bar, brush.Get());
    }

    void OnPaint(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        Paint(dc, client);
        EndPaint(window, &paint);
    }

    const SkyData& sky;
    int inView = 0;
    int used = 0;
};
