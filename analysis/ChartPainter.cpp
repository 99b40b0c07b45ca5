/*
 * Draws one Chart into a rectangle of a device context, with every length given in layout pixels
 * at 96 dpi and scaled by Metrics. PaintChart writes the title and lays out the colour key, which
 * may wrap into rows that push the plot down. It then works out the plot rectangle, which the
 * helpers map data points into with ToPixels. By chart kind, it then draws either axes or a sky
 * grid, followed by lines, dots or bars, and for the sky, track labels that avoid each other and
 * the compass marks. Pens, brushes and fonts are scoped objects, so each is deselected and freed
 * before the helper returns.
 */
#include "ChartPainter.h"

#include "base/DpiScale.h"
#include "base/ScopedGdi.h"
#include "base/WideText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kFrame = RGB(0x88, 0x88, 0x88);
constexpr COLORREF kGrid = RGB(0xbb, 0xbb, 0xbb);
constexpr COLORREF kInk = RGB(0x22, 0x22, 0x22);
// Layout pixels at 96 dpi, turned into device pixels by Metrics.
constexpr int kTitleHeight = 18;
constexpr int kMargin = 8;
constexpr int kAxisWidth = 34;
constexpr int kUnitWidth = 14; // the turned unit left of the axis values
constexpr int kSkyInset = 12;

// The chart's lengths in pixels at the dots per inch of the window it is drawn for.
struct Metrics {
    int dpi;
    // The integer form uses Scale. The fractional form keeps the exact ratio, so 7.0 at 144 dpi
    // gives 10.5.
    int Px(int layoutPixels) const { return Scale(layoutPixels, dpi); }
    double Px(double layoutPixels) const { return layoutPixels * dpi / 96.0; }
};

COLORREF ToColorref(uint32_t rgb) {
    // Takes 0xRRGGBB, as in 0x3366CC, and gives RGB(0x33, 0x66, 0xCC), since a COLORREF holds red
    // in its low byte.
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

void Text(HDC dc, int x, int y, const std::string& text, COLORREF colour = kInk) {
    const std::wstring wide = WideFromUtf8(text);
    SetTextColor(dc, colour);
    // Drawn in the DC's current font and background mode; PaintChart makes the background
    // transparent.
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

int TextWidth(HDC dc, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

POINT Pixel(const Chart& chart, const PlotRect& plot, ChartPoint point) {
    const ChartPoint p = ToPixels(chart, plot, point);
    // Pixel coordinates are truncated toward zero.
    return {static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
}

void Ring(HDC dc, const Metrics& m, POINT centre, int radius, COLORREF colour) {
    const ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, m.Px(1), colour));
    const ScopedSelection usePen(dc, pen.Get());
    const ScopedSelection noFill(dc, GetStockObject(NULL_BRUSH));
    // Ellipse leaves out its right and bottom edges, so the +1 gives a circle 2r+1 across centred
    // on centre. The null brush leaves the inside unfilled, so rings never cover what was drawn
    // before them.
    Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1);
}

int KeyEntryWidth(HDC dc, const Metrics& m, const KeyEntry& entry) {
    // The 20 pixels cover the 8-pixel swatch and the space around it.
    return m.Px(20) + TextWidth(dc, entry.label);
}

// Where each key entry's swatch ends: beside the title while entries fit there, then in rows
// below it, each within the chart's width, so the key never runs into the plot or the next chart.
struct KeyLayout {
    std::vector<POINT> at;
    int rowsBelowTitle = 0;
};

KeyLayout LayOutKey(HDC dc, const Metrics& m, const Chart& chart, const RECT& area) {
    KeyLayout layout;
    // Each stored x is where an entry's swatch ends: the swatch is drawn left of it and the label
    // right of it.
    const int rowLeft = area.left + m.Px(kMargin + 8);
    const int right = area.right - m.Px(kMargin);
    int x = area.left + m.Px(kMargin + 24) + TextWidth(dc, chart.title);
    int row = 0;
    for (const KeyEntry& entry : chart.key) {
        const int width = KeyEntryWidth(dc, m, entry);
        // An entry wraps only when it is not already at the start of a row, so one wider than the
        // chart gets a row to itself. At 96 dpi, with right at 392 and x at 372, an 80-wide entry
        // gives 444 > 392 and starts row 1 at 16.
        if (x + width - m.Px(8) > right && x != rowLeft) {
            ++row;
            x = rowLeft;
        }
        layout.at.push_back({x, area.top + row * m.Px(kTitleHeight)});
        x += width;
    }
    layout.rowsBelowTitle = row;
    return layout;
}

void Key(HDC dc, const Metrics& m, const Chart& chart, const KeyLayout& layout) {
    for (size_t i = 0; i < chart.key.size(); ++i) {
        const KeyEntry& entry = chart.key[i];
        const POINT at = layout.at[i];
        Text(dc, at.x + m.Px(2), at.y + m.Px(2), entry.label, ToColorref(entry.colour));
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToColorref(entry.colour)));
        // The swatch is an 8-pixel square that ends at the stored x, 6 pixels down.
        const RECT swatch = {at.x - m.Px(8), at.y + m.Px(6), at.x, at.y + m.Px(14)};
        FillRect(dc, &swatch, brush.Get());
    }
}

// Each run between breaks is a line of its own; a run of one point is a dot.
// joinedOnly: only the series a chart of dots draws as lines.
void Lines(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot,
           bool joinedOnly = false) {
    for (const ChartSeries& series : chart.series) {
        if (joinedOnly && !series.joined) {
            continue;
        }
        const ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID,
                                                  m.Px(series.highlighted || series.joined ? 3 : 1),
                                                  ToColorref(series.colour)));
        const ScopedSelection usePen(dc, pen.Get());
        for (const std::vector<ChartPoint>& run : LineRuns(series.points)) {
            std::vector<POINT> pixels;
            pixels.reserve(run.size() + 1);
            for (const ChartPoint& point : run) {
                pixels.push_back(Pixel(chart, plot, point));
            }
            if (pixels.size() == 1) {
                // Polyline draws nothing for a single point, so a lone point gets a second one a
                // pixel to the right.
                pixels.push_back({pixels[0].x + 1, pixels[0].y});
            }
            Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
        }
    }
}

void Dots(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    for (const ChartSeries& series : chart.series) {
        if (series.joined) {
            continue;
        }
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToColorref(series.colour)));
        for (const ChartPoint& point : series.points) {
            // Points without a value are skipped, not drawn at zero.
            if (std::isnan(point.y)) {
                continue;
            }
            const POINT p = Pixel(chart, plot, point);
            // At 96 dpi, a 3 by 3 pixel square around the point.
            const RECT dot = {p.x - m.Px(1), p.y - m.Px(1), p.x + m.Px(2), p.y + m.Px(2)};
            FillRect(dc, &dot, brush.Get());
        }
    }
    const POINT centre = Pixel(chart, plot, {0, 0});
    for (const ChartCircle& circle : chart.circles) {
        // The ring's pixel radius is the x distance from the origin to (radius, 0), at least 1
        // pixel.
        const POINT edge = Pixel(chart, plot, {circle.radius, 0});
        Ring(dc, m, centre, std::max(1, static_cast<int>(edge.x - centre.x)),
             ToColorref(circle.colour));
    }
}

void Bars(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    for (const ChartSeries& series : chart.series) {
        // Each series is one bar from its first point, so every series must hold at least one
        // point.
        const ChartPoint value = series.points.front();
        const bool none = std::isnan(value.y);
        // The bar spans x + 0.2 to x + 0.8: the middle 60 percent of its unit slot. A missing
        // value gives a bar of no height at the baseline, while its text is still written.
        const POINT top = Pixel(chart, plot, {value.x + 0.2, none ? 0 : value.y});
        const POINT base = Pixel(chart, plot, {value.x + 0.8, 0});
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ToColorref(series.colour)));
        const RECT bar = {top.x, top.y, base.x, base.y};
        FillRect(dc, &bar, brush.Get());
        Text(dc, top.x, top.y - m.Px(14), BarText(value.y));
    }
}

// The compass marks just outside the horizon, each centred on its direction.
std::vector<LabelBox> CompassBoxes(HDC dc, const Metrics& m, const Chart& chart,
                                   const PlotRect& plot) {
    static const char* const kDirections[] = {"N", "E", "S", "W"};
    std::vector<LabelBox> boxes;
    for (int i = 0; i < 4; ++i) {
        // Azimuth steps of 90 degrees at elevation -6, just beyond the horizon ring.
        const POINT at = Pixel(chart, plot, {90.0 * i, -6});
        const double half = TextWidth(dc, kDirections[i]) / 2.0;
        // Each box is centred on its point and 14 layout pixels tall.
        boxes.push_back({at.x - half, at.y - m.Px(7.0), at.x + half, at.y + m.Px(7.0)});
    }
    return boxes;
}

void SkyGrid(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    // Elevation 90 is the zenith, the centre of every ring.
    const POINT centre = Pixel(chart, plot, {0, 90});
    for (const int elevation : {0, 30, 60}) {
        const POINT edge = Pixel(chart, plot, {0, static_cast<double>(elevation)});
        // The radius is the vertical distance from the zenith to the ring's point at azimuth 0.
        Ring(dc, m, centre, static_cast<int>(centre.y - edge.y), kGrid);
    }
    static const char* const kDirections[] = {"N", "E", "S", "W"};
    const std::vector<LabelBox> boxes = CompassBoxes(dc, m, chart, plot);
    // Same order as CompassBoxes, so boxes[i] holds the place for kDirections[i].
    for (int i = 0; i < 4; ++i) {
        Text(dc, static_cast<int>(boxes[i].left), static_cast<int>(boxes[i].top), kDirections[i]);
    }
}

// Track labels give way to each other and to the compass marks.
void Labels(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    std::vector<double> widths;
    for (const ChartSeries& series : chart.series) {
        // The widths are indexed like the series, which is how SkyLabels refers back through
        // label.series.
        widths.push_back(TextWidth(dc, series.label));
    }
    const int height = m.Px(13);
    for (const ChartLabel& label :
         SkyLabels(chart, plot, widths, height, CompassBoxes(dc, m, chart, plot))) {
        const ChartSeries& series = chart.series[label.series];
        // The text sits 3 pixels right of its point and just above it, one label height plus 3
        // pixels up.
        Text(dc, static_cast<int>(label.at.x) + m.Px(3),
             static_cast<int>(label.at.y) - m.Px(3) - height, series.label,
             ToColorref(series.colour));
    }
}

// The unit up the left edge, read from below as on paper.
void VerticalText(HDC dc, int x, int middle, const std::string& text) {
    LOGFONTW font{};
    // Only the angle of the current font changes; its face and size are kept.
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    // 900 tenths of a degree turn the text 90 degrees counter-clockwise, so it reads from the
    // bottom up.
    font.lfEscapement = font.lfOrientation = 900;
    const ScopedGdiObject<HFONT> turned(CreateFontIndirectW(&font));
    const ScopedSelection useFont(dc, turned.Get());
    // Rotated text runs upward from its start point, so starting half its length below the middle
    // centres it.
    Text(dc, x, middle + TextWidth(dc, text) / 2, text);
}

// Round values up the left side; along the bottom too, where the last one carries the unit and
// those it would cover are left out.
void Axes(HDC dc, const Metrics& m, const Chart& chart, const PlotRect& plot) {
    const ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, m.Px(1), kFrame));
    const ScopedSelection usePen(dc, pen.Get());
    const ScopedSelection noFill(dc, GetStockObject(NULL_BRUSH));
    // Rectangle also leaves out its right and bottom edges, hence the +1 on each.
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
        // Each value ends 2 pixels left of its tick and is raised 7 pixels to sit centred on the
        // line.
        Text(dc, static_cast<int>(plot.left) - tickLength - m.Px(2) - TextWidth(dc, tick.text),
             at.y - m.Px(7), tick.text);
    }
    if (chart.kind == ChartKind::Bars) {
        // Bar charts get values on the vertical axis only.
        return;
    }
    std::vector<AxisTick> ticks = AxisTicks(chart.xMin, chart.xMax);
    // The last value is replaced by AxisEndText's text, so AxisTicks must return at least one
    // tick.
    ticks.back().text = AxisEndText(chart, ticks.back());
    const int bottom = static_cast<int>(plot.bottom);
    // The last text is centred on its tick but pulled left to end at the plot's right edge. With
    // the tick at 500, text 60 wide and the plot ending at 500, it spans 440 to 500.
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
        // A 20-wide label at 440 needs 440 + 20 + 6 < 440 and is left out; at 390 it ends at 416
        // and is drawn.
        if (last || left + TextWidth(dc, tick.text) + m.Px(6) < lastLeft) {
            Text(dc, left, bottom + tickLength, tick.text);
        }
    }
}

} // namespace

void PaintChart(HDC dc, const Chart& chart, const RECT& area, int dpi) {
    const Metrics m{dpi};
    // A transparent background keeps text from blanking out the grid, the series and the key
    // behind it.
    SetBkMode(dc, TRANSPARENT);
    Text(dc, area.left + m.Px(kMargin), area.top + m.Px(2), chart.title);
    const KeyLayout key = LayOutKey(dc, m, chart, area);
    Key(dc, m, chart, key);
    const int keyRows = key.rowsBelowTitle * m.Px(kTitleHeight);
    const bool sky = chart.kind == ChartKind::Sky;
    const int unitColumn = sky || chart.yLabel.empty() ? 0 : kUnitWidth;
    // At 96 dpi in {0, 0, 400, 300}, a line chart with a unit and one key row gets a plot of {56,
    // 22, 392, 280}. The left side leaves room for the unit and the values, and the bottom for the
    // values along it. A sky chart is inset by the same amount on every side to make room for the
    // compass marks.
    const PlotRect plot = {
        static_cast<double>(area.left +
                            m.Px(sky ? kMargin + kSkyInset : unitColumn + kAxisWidth + kMargin)),
        static_cast<double>(area.top + keyRows + m.Px(kTitleHeight + (sky ? kSkyInset : 4))),
        static_cast<double>(area.right - m.Px(kMargin + (sky ? kSkyInset : 0))),
        static_cast<double>(area.bottom - m.Px(sky ? kMargin + kSkyInset : kTitleHeight + 2))};
    // Below 10 pixels either way, only the title and the key are drawn.
    if (plot.right - plot.left < m.Px(10) || plot.bottom - plot.top < m.Px(10)) {
        return;
    }
    if (unitColumn > 0) {
        VerticalText(dc, area.left + m.Px(2), static_cast<int>((plot.top + plot.bottom) / 2),
                     chart.yLabel);
    }
    // Axes or the grid come first, so the series are drawn over them. On charts of dots, the
    // joined series are then drawn as lines over the dots.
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
    case ChartKind::Dots:
    case ChartKind::Scatter:
        Axes(dc, m, chart, plot);
        Dots(dc, m, chart, plot);
        Lines(dc, m, chart, plot, true);
        break;
    case ChartKind::Bars:
        Axes(dc, m, chart, plot);
        Bars(dc, m, chart, plot);
        break;
    }
}
