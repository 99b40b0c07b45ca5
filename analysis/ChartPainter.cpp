#include "ChartPainter.h"

#include "base/DpiScale.h"
#include "base/ScopedGdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kFrame = RGB(0x88, 0x88, 0x88);
constexpr COLORREF kGrid = RGB(0xbb, 0xbb, 0xbb);
constexpr COLORREF kInk = RGB(0x22, 0x22, 0x22);
constexpr int kTitleHeight = 18;
constexpr int kMargin = 8;
constexpr int kAxisWidth = 34;
constexpr int kLabelSpacing = 18;
constexpr int kSkyInset = 12;

// The chart's lengths in pixels at the dots per inch of the window it is drawn for.
struct Metrics {
    int dpi;
    int Px(int layoutPixels) const { return Scale(layoutPixels, dpi); }
};

COLORREF ToColorref(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

void Text(HDC dc, int x, int y, const std::string& text, COLORREF colour = kInk) {
    const std::wstring wide(text.begin(), text.end());
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

int TextWidth(HDC dc, const std::string& text) {
    const std::wstring wide(text.begin(), text.end());
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

POINT Pixel(const Chart& chart, const PlotRect& plot, ChartPoint point) {
    const ChartPoint p = ToPixels(chart, plot, point);
    return {static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
}

void Ring(HDC dc, const Metrics& m, POINT centre, int radius, COLORREF colour) {
    const ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, m.Px(1), colour));
    const ScopedSelection usePen(dc, pen.Get());
    const ScopedSelection noFill(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1);
}

int KeyEntryWidth(HDC dc, const Metrics& m, const KeyEntry& entry) {
    return m.Px(20) + TextWidth(dc, entry.label);
}

int KeyWidth(HDC dc, const Metrics& m, const Chart& chart) {
    int width = 0;
    for (const KeyEntry& entry : chart.key) {
        width += KeyEntryWidth(dc, m, entry);
    }
    return width;
}

// Each entry's swatch ends at x, its label follows.
void Key(HDC dc, const Metrics& m, const Chart& chart, int x, int top) {
    for (const KeyEntry& entry : chart.key) {
        Text(dc, x + m.Px(2), top + m.Px(2), entry.label, ToColorref(entry.colour));
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToColorref(entry.colour)));
        const RECT swatch = {x - m.Px(8), top + m.Px(6), x, top + m.Px(14)};
        FillRect(dc, &swatch, brush.Get());
        x += KeyEntryWidth(dc, m, entry);
    }
}

void Lines(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    for (const ChartSeries& series : chart.series) {
        if (series.points.empty()) {
            continue;
        }
        std::vector<POINT> pixels;
        pixels.reserve(series.points.size());
        for (const ChartPoint& point : series.points) {
            pixels.push_back(Pixel(chart, plot, point));
        }
        const ScopedGdiObject<HPEN> pen(
            CreatePen(PS_SOLID, m.Px(series.highlighted ? 3 : 1), ToColorref(series.colour)));
        const ScopedSelection usePen(dc, pen.Get());
        if (pixels.size() == 1) {
            pixels.push_back({pixels[0].x + 1, pixels[0].y});
        }
        Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
    }
}

void Dots(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    for (const ChartSeries& series : chart.series) {
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToColorref(series.colour)));
        for (const ChartPoint& point : series.points) {
            const POINT p = Pixel(chart, plot, point);
            const RECT dot = {p.x - m.Px(1), p.y - m.Px(1), p.x + m.Px(2), p.y + m.Px(2)};
            FillRect(dc, &dot, brush.Get());
        }
    }
    const POINT centre = Pixel(chart, plot, {0, 0});
    for (const ChartCircle& circle : chart.circles) {
        const POINT edge = Pixel(chart, plot, {circle.radius, 0});
        Ring(dc, m, centre, std::max(1, static_cast<int>(edge.x - centre.x)),
             ToColorref(circle.colour));
    }
}

void Bars(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    for (const ChartSeries& series : chart.series) {
        const ChartPoint value = series.points.front();
        const bool none = std::isnan(value.y);
        const POINT top = Pixel(chart, plot, {value.x + 0.2, none ? 0 : value.y});
        const POINT base = Pixel(chart, plot, {value.x + 0.8, 0});
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToColorref(series.colour)));
        const RECT bar = {top.x, top.y, base.x, base.y};
        FillRect(dc, &bar, brush.Get());
        Text(dc, top.x, top.y - m.Px(14), BarText(value.y));
    }
}

void SkyGrid(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    const POINT centre = Pixel(chart, plot, {0, 90});
    for (const int elevation : {0, 30, 60}) {
        const POINT edge = Pixel(chart, plot, {0, static_cast<double>(elevation)});
        Ring(dc, m, centre, static_cast<int>(centre.y - edge.y), kGrid);
    }
    static const char* const kDirections[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const POINT at = Pixel(chart, plot, {90.0 * i, -6});
        Text(dc, at.x - m.Px(4), at.y - m.Px(7), kDirections[i]);
    }
}

void Labels(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    for (const ChartLabel& label : SkyLabels(chart, plot, m.Px(kLabelSpacing))) {
        const ChartSeries& series = chart.series[label.series];
        Text(dc, static_cast<int>(label.at.x) + m.Px(3), static_cast<int>(label.at.y) - m.Px(14),
             series.label, ToColorref(series.colour));
    }
}

// Round values up the left side; along the bottom too, where the last one carries the unit and
// those it would cover are left out.
void Axes(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    const ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, m.Px(1), kFrame));
    const ScopedSelection usePen(dc, pen.Get());
    const ScopedSelection noFill(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, static_cast<int>(plot.left), static_cast<int>(plot.top),
              static_cast<int>(plot.right) + 1, static_cast<int>(plot.bottom) + 1);
    // The marks lighter than the frame, which stays the plot's edge.
    const ScopedGdiObject<HPEN> tickPen(CreatePen(PS_SOLID, m.Px(1), kGrid));
    const ScopedSelection useTickPen(dc, tickPen.Get());
    const int tickLength = m.Px(3);
    for (const AxisTick& tick : AxisTicks(chart.yMin, chart.yMax)) {
        const POINT at = Pixel(chart, plot, {chart.xMin, tick.value});
        MoveToEx(dc, static_cast<int>(plot.left) - tickLength, at.y, nullptr);
        LineTo(dc, static_cast<int>(plot.left), at.y);
        Text(dc, static_cast<int>(plot.left) - tickLength - m.Px(2) - TextWidth(dc, tick.text),
             at.y - m.Px(7), tick.text);
    }
    if (chart.kind == ChartKind::Bars) {
        return;
    }
    std::vector<AxisTick> ticks = AxisTicks(chart.xMin, chart.xMax);
    ticks.back().text += " " + chart.xLabel;
    const int bottom = static_cast<int>(plot.bottom);
    const int lastRight =
        std::min(static_cast<int>(Pixel(chart, plot, {ticks.back().value, chart.yMin}).x) +
                     TextWidth(dc, ticks.back().text) / 2,
                 static_cast<int>(plot.right));
    const int lastLeft = lastRight - TextWidth(dc, ticks.back().text);
    for (const AxisTick& tick : ticks) {
        const int x = Pixel(chart, plot, {tick.value, chart.yMin}).x;
        MoveToEx(dc, x, bottom, nullptr);
        LineTo(dc, x, bottom + tickLength);
        const bool last = &tick == &ticks.back();
        const int left = last ? lastLeft : x - TextWidth(dc, tick.text) / 2;
        if (last || left + TextWidth(dc, tick.text) + m.Px(6) < lastLeft) {
            Text(dc, left, bottom + tickLength, tick.text);
        }
    }
}

} // namespace

void PaintChart(HDC dc, const Chart& chart, const RECT& area, int dpi) {
    const Metrics m{dpi};
    SetBkMode(dc, TRANSPARENT);
    Text(dc, area.left + m.Px(kMargin), area.top + m.Px(2), chart.title);
    // Beside the title where it fits, else on a row of its own below it.
    const int besideTitle = area.left + m.Px(kMargin + 24) + TextWidth(dc, chart.title);
    const bool keyBelow = besideTitle + KeyWidth(dc, m, chart) > area.right;
    const int keyRow = keyBelow ? m.Px(kTitleHeight) : 0;
    Key(dc, m, chart, keyBelow ? area.left + m.Px(kMargin + 8) : besideTitle, area.top + keyRow);
    const bool sky = chart.kind == ChartKind::Sky;
    const PlotRect plot = {
        static_cast<double>(area.left + m.Px(sky ? kMargin + kSkyInset : kAxisWidth + kMargin)),
        static_cast<double>(area.top + keyRow + m.Px(kTitleHeight + (sky ? kSkyInset : 4))),
        static_cast<double>(area.right - m.Px(kMargin + (sky ? kSkyInset : 0))),
        static_cast<double>(area.bottom - m.Px(sky ? kMargin + kSkyInset : kTitleHeight + 2))};
    if (plot.right - plot.left < m.Px(10) || plot.bottom - plot.top < m.Px(10)) {
        return;
    }
    switch (chart.kind) {
    case ChartKind::Sky:
        SkyGrid(dc, m, chart, plot);
        Lines(dc, m, chart, plot);
        Labels(dc, m, chart, plot);
        break;
    case ChartKind::Lines:
        Axes(dc, m, chart, plot);
        Lines(dc, m, chart, plot);
        break;
    case ChartKind::Scatter:
        Axes(dc, m, chart, plot);
        Dots(dc, m, chart, plot);
        break;
    case ChartKind::Bars:
        Axes(dc, m, chart, plot);
        Bars(dc, m, chart, plot);
        break;
    }
}
