// The lower pane: fix texts, the sky plot with a mark per satellite in view and the signal bars,
// painted off-screen and copied to the window in one go so that it never flickers.
#include "skyview/SkyView.h"

#include "base/DpiScale.h"
#include "base/ScopedGdi.h"
#include "base/WideText.h"
#include "res/resource.h"
#include "skyview/SkyGeometry.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kGrey = RGB(119, 119, 119);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kSecondBand = RGB(255, 128, 0);
constexpr COLORREF kGalileoColor = RGB(0, 128, 0);
constexpr COLORREF kQzssColor = RGB(128, 0, 128);
constexpr COLORREF kNavicColor = RGB(160, 96, 0);

// Outlines the plot's place when the picture failed to load.
constexpr RECT kPictureFrame{0, 0, 155, 155};

struct SatellitePass {
    SatelliteTable SkyData::*table;
    int first;
    int last;
    COLORREF color;
    const wchar_t* name; // in the key
};

// GPS, then SBAS and GLONASS, BeiDou, and the systems of today's receivers, each in its own
// label colour; one slot counter runs across all passes.
constexpr SatellitePass kPasses[] = {
    {&SkyData::satellites, 0, 32, kBlack, L"GPS"},
    {&SkyData::satellites, 33, 255, kCyan, L"SBAS, GLONASS"},
    {&SkyData::beidouSatellites, 0, 255, kGrey, L"BeiDou"},
    {&SkyData::galileoSatellites, 0, 255, kGalileoColor, L"Galileo"},
    {&SkyData::qzssSatellites, 0, 255, kQzssColor, L"QZSS"},
    {&SkyData::navicSatellites, 0, 255, kNavicColor, L"NavIC"},
};

// The key names the label colours under the latitude and longitude, left of the bars.
constexpr int kKeyLeft = 5;
constexpr int kKeyTop = 176;
constexpr int kKeyColumnWidth = 105;
constexpr int kKeyRowHeight = 16;
constexpr int kKeyColumns = 3;

RECT KeyRect(int entry) {
    const int left = kKeyLeft + kKeyColumnWidth * (entry % kKeyColumns);
    const int top = kKeyTop + kKeyRowHeight * (entry / kKeyColumns);
    return {left, top, left + kKeyColumnWidth, top + kKeyRowHeight};
}

// A satellite takes a slot when it is in view or used in the fix.
bool HasSlot(const SatelliteRecord& record) {
    return (record.inView | record.used) != 0;
}

int CountSlots(const SkyData& data) {
    int count = 0;
    for (const SatellitePass& pass : kPasses) {
        const SatelliteTable& table = data.*pass.table;
        for (int index = pass.first; index <= pass.last; ++index) {
            count += HasSlot(table[index]);
        }
    }
    return count;
}

void DrawNumber(HDC dc, const wchar_t* format, int value, RECT rect, UINT flags) {
    wchar_t text[12];
    std::swprintf(text, sizeof text / sizeof text[0], format, value);
    DrawTextW(dc, text, -1, &rect, flags);
}

void DrawTextIn(HDC dc, const wchar_t* text, RECT rect) {
    DrawTextW(dc, text, -1, &rect, DT_VCENTER);
}

} // namespace

SkyView::SkyView() {
    ClearSkyData();
}

SkyView::~SkyView() {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(whiteBrush), static_cast<HGDIOBJ>(greenBrush),
                           static_cast<HGDIOBJ>(blueBrush), static_cast<HGDIOBJ>(secondBandBrush),
                           static_cast<HGDIOBJ>(redPen), static_cast<HGDIOBJ>(bluePen),
                           static_cast<HGDIOBJ>(greenPen)}) {
        if (object) {
            DeleteObject(object);
        }
    }
}

int SkyView::Create(HWND parent) {
    return CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(IDD_SKY_VIEW), parent, ObjectDialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

LRESULT SkyView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_PAINT: OnPaint(window); return 0;
    case WM_INITDIALOG: OnInitDialog(); return 1;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_ERASEBKGND: return 1; // the paint covers every pixel
    case WM_COMMAND: return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void SkyView::ClearSkyData() {
    ::ClearSkyData(data);
}

void SkyView::InvalidateSkyView() {
    if (hwnd == nullptr) {
        return; // a null window would invalidate every window on the screen
    }
    RECT client;
    GetClientRect(hwnd, &client);
    InvalidateRect(hwnd, &client, FALSE);
}

bool SkyView::CreateIn(HWND owner, const RECT& area) {
    if (!Create(owner)) {
        return false;
    }
    PlaceChild(hwnd, owner, area);
    return true;
}

void SkyView::OnEpoch() {
    if (frame.Change(hwnd)) {
        InvalidateSkyView();
    }
}

void SkyView::Refresh() {
    InvalidateSkyView();
}

// Takes effect at the next paint, as the offset always has.
void SkyView::SetDisplay(const DisplaySettings& settings) {
    display = settings;
}

void SkyView::OnTimer(UINT_PTR id) {
    if (id != kFrameTimer) {
        return;
    }
    frame.End(hwnd);
    InvalidateSkyView();
}

void SkyView::OnInitDialog() {
    whiteBrush = CreateSolidBrush(kWhite);
    greenBrush = CreateSolidBrush(kGreen);
    blueBrush = CreateSolidBrush(kBlue);
    secondBandBrush = CreateSolidBrush(kSecondBand);
    SetDpi(DpiOf(hwnd));
    InvalidateSkyView();
}

void SkyView::SetDpi(int newDpi) {
    dpi = newDpi;
    for (HPEN* pen : {&bluePen, &redPen, &greenPen}) {
        if (*pen) {
            DeleteObject(*pen);
        }
    }
    bluePen = CreatePen(PS_DASH, Scale(2, dpi), kBlue);
    redPen = CreatePen(PS_DASH, Scale(2, dpi), kRed);
    greenPen = CreatePen(PS_DASH, Scale(2, dpi), kGreen);
}

void SkyView::OnPaint(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(dc, client);
    EndPaint(window, &paint);
}

void SkyView::Paint(HDC dc, const RECT& client) {
    const ScopedMemoryDc memory(CreateCompatibleDC(dc));
    const ScopedGdiObject<HBITMAP> bitmap(
        CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top));
    const ScopedSelection selection(memory.Get(), bitmap.Get());
    PaintScene(memory.Get(), client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
}

void SkyView::PaintScene(HDC dc, const RECT& client) {
    SetBkMode(dc, TRANSPARENT);
    // The stock font already suits the screen's scale; a monitor of another scale needs its own.
    const int screenDpi = DpiOf(nullptr);
    const ScopedGdiObject<HFONT> font(dpi != screenDpi ? ScaledFont(nullptr, screenDpi, dpi)
                                                       : nullptr);
    const ScopedSelection fontSelection(dc, font.Get());
    FillRect(dc, &client, whiteBrush);
    for (const LabelText& label : kLabelTexts) {
        DrawTextIn(dc, label.text, Scale(label.rect, dpi));
    }
    const auto texts = FixTextsInOrder(data.fixTexts);
    for (size_t i = 0; i < texts.size(); ++i) {
        DrawTextIn(dc, AsWide(texts[i]), Scale(kFixTextRects[i], dpi));
    }
    if (background) {
        DrawBitmap(dc, background);
    } else {
        const RECT frame = Scale(kPictureFrame, dpi);
        FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    for (int entry = 0; entry < static_cast<int>(std::size(kPasses)); ++entry) {
        SetTextColor(dc, kPasses[entry].color);
        DrawTextIn(dc, kPasses[entry].name, Scale(KeyRect(entry), dpi));
    }
    const long offset = display.snrOffset;
    const RECT visible = VisiblePart(client);
    // The grid is laid out in 96-dpi pixels, so it is given the visible part in those.
    const BarGrid grid = GridFor(CountSlots(data), MulDiv(visible.right, kLayoutDpi, dpi),
                                 MulDiv(visible.bottom, kLayoutDpi, dpi));
    int slot = 0;
    for (const SatellitePass& pass : kPasses) {
        SetTextColor(dc, pass.color);
        const SatelliteTable& table = data.*pass.table;
        for (int index = pass.first; index <= pass.last; ++index) {
            if (HasSlot(table[index])) {
                const Slot place{SlotOrigin(slot++, grid), grid};
                DrawSatellite(dc, table[index], index, place, offset, pass.color);
            }
        }
    }
}

RECT SkyView::VisiblePart(const RECT& client) const {
    RECT visible = client;
    HWND parent = hwnd ? GetParent(hwnd) : nullptr;
    if (parent == nullptr) {
        return visible;
    }
    // The main window shows only the pane's upper part; the bars must stand there.
    RECT parentClient;
    GetClientRect(parent, &parentClient);
    MapWindowPoints(parent, hwnd, reinterpret_cast<POINT*>(&parentClient), 2);
    IntersectRect(&visible, &visible, &parentClient);
    return visible;
}

void SkyView::DrawSatellite(HDC dc, const SatelliteRecord& record, int index, const Slot& place,
                            long offset, COLORREF passColor) {
    const POINT slot = place.origin;
    const BarGrid& grid = place.grid;
    const SignalStyle style = SignalStyleOf(record);
    const int shown = ShownSnr(record, offset);
    HPEN pen = redPen;
    if (style == SignalStyle::Used) {
        const RECT bar = Scale(BarRect(slot, shown, grid), dpi);
        FillRect(dc, &bar, blueBrush);
        pen = bluePen;
    } else if (style == SignalStyle::Tracked) {
        const RECT bar = Scale(BarRect(slot, shown, grid), dpi);
        const RECT inside = Scale(BarInside(slot, shown, grid), dpi);
        FillRect(dc, &bar, greenBrush);
        FillRect(dc, &inside, whiteBrush);
        pen = greenPen;
    } else if (style == SignalStyle::Unplaced) {
        const RECT bar = Scale(UnplacedBarRect(slot, grid), dpi);
        FrameRect(dc, &bar, blueBrush);
    }
    if (record.secondSnr > 0) {
        const RECT band = Scale(SecondBandRect(slot, ShownSecondSnr(record, offset), grid), dpi);
        FillRect(dc, &band, secondBandBrush);
    }

    // No satellites-in-view line gave it a place on the plot.
    if (style != SignalStyle::Unplaced) {
        const RECT mark = Scale(MarkBox(record), dpi);
        const ScopedSelection selection(dc, pen);
        Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
        DrawNumber(dc, L"%02d", index, mark, DT_CENTER | DT_VCENTER);
    }

    if ((style == SignalStyle::Used || style == SignalStyle::Tracked) && grid.showsValues) {
        SetTextColor(dc, kMagenta);
        DrawNumber(dc, L"%d", shown, Scale(SignalNumberRect(slot), dpi), 0);
        SetTextColor(dc, passColor);
    }
    DrawNumber(dc, L"%02d", index, Scale(LabelRect(slot, grid), dpi), 0);
}

// At the top-left corner; at another scale than 96 dpi smoothed rather than blocky.
void SkyView::DrawBitmap(HDC dc, HBITMAP bitmap) const {
    const ScopedMemoryDc memory(CreateCompatibleDC(dc));
    const ScopedSelection selection(memory.Get(), bitmap);
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    if (dpi == kLayoutDpi) {
        BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory.Get(), 0, 0, SRCCOPY);
        return;
    }
    const int previousMode = SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, Scale(size.bmWidth, dpi), Scale(size.bmHeight, dpi), memory.Get(), 0, 0,
               size.bmWidth, size.bmHeight, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}
