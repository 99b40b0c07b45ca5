/*
 * Paints the comparison's two charts into a device context with GDI. The area is cleared to white
 * and split at its middle; Frame draws each half's frame, title and grid and returns the plot
 * rectangle and value range that Bars and Elevation then map into. The upper half gets one bar per
 * satellite and band, the lower the differences against elevation. Sizes are in 96-dpi pixels and
 * go through Scale for the window's dpi.
 */
#include "ComparisonPainter.h"

#include "analysis/SystemStyle.h"
#include "base/DpiScale.h"
#include "base/ScopedGdi.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr int kMargin = 8;     // 96-dpi pixels
constexpr int kAxisSpace = 36; // left of each plot, for the values
constexpr int kTitleSpace = 18;
// Points drawn against elevation at each paint, evenly picked from all.
constexpr size_t kWindowPoints = 3000;

// Unpacks the style's 0xRRGGBB value into a COLORREF, e.g. 0x1f77b4 becomes RGB(0x1f, 0x77, 0xb4).
COLORREF ColourOf(GnssSystem system) {
    const uint32_t rgb = StyleOf(system).colour;
    return RGB(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff);
}

void Text(HDC dc, int x, int y, const std::wstring& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

struct Plot {
    RECT frame;
    ValueRange y;
};

// The frame, the title and the y values every 5 dB-Hz.
Plot Frame(HDC dc, const RECT& area, const std::wstring& title, ValueRange y, int dpi) {
    // The plot is the area less the axis space on the left, the title space on top and the margin
    // at the right and bottom.
    const Plot plot{{area.left + Scale(kAxisSpace, dpi), area.top + Scale(kTitleSpace, dpi),
                     area.right - Scale(kMargin, dpi), area.bottom - Scale(kMargin, dpi)},
                    y};
    Text(dc, area.left + Scale(kMargin, dpi), area.top + 2, title);
    const ScopedGdiObject<HPEN> grid(CreatePen(PS_SOLID, 1, RGB(0xdd, 0xdd, 0xdd)));
    const ScopedSelection pen(dc, grid.Get());
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    // Lines every 5 from y.min, with half a step of slack so y.max is drawn despite rounding;
    // values are shown cut to whole numbers, right-aligned 3 pixels left of the frame and raised 7
    // to centre on their line.
    for (double value = y.min; value <= y.max + 2.5; value += 5) {
        const int at = static_cast<int>(MapToPixels(value, y, plot.frame.bottom, plot.frame.top));
        MoveToEx(dc, plot.frame.left, at, nullptr);
        LineTo(dc, plot.frame.right, at);
        Text(dc, plot.frame.left - Scale(3, dpi), at - Scale(7, dpi),
             std::to_wstring(static_cast<int>(value)));
    }
    // Alignment goes back to left and top, the state the title was drawn in.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // The hollow brush lets Rectangle draw only the border, over the ends of the grid lines.
    const ScopedSelection hollow(dc, GetStockObject(HOLLOW_BRUSH));
    const ScopedSelection black(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, plot.frame.left, plot.frame.top, plot.frame.right, plot.frame.bottom);
    return plot;
}

void Bars(HDC dc, const Plot& plot, const ComparisonFigures& figures) {
    const std::vector<DifferenceBar> bars = DifferenceBars(figures);
    if (bars.empty()) {
        return;
    }
    const double slot =
        static_cast<double>(plot.frame.right - plot.frame.left) / static_cast<double>(bars.size());
    const int zero = static_cast<int>(MapToPixels(0, plot.y, plot.frame.bottom, plot.frame.top));
    for (size_t i = 0; i < bars.size(); ++i) {
        const int top = static_cast<int>(MapToPixels(std::max(0.0, bars[i].difference), plot.y,
                                                     plot.frame.bottom, plot.frame.top));
        const int bottom = static_cast<int>(MapToPixels(std::min(0.0, bars[i].difference), plot.y,
                                                        plot.frame.bottom, plot.frame.top));
        // FillRect leaves out the right and bottom edges, so the +1 keeps the bar's last column
        // and a bottom at least one below top keeps a zero difference as a one-pixel bar.
        const RECT bar = {
            plot.frame.left + static_cast<LONG>(slot * (static_cast<double>(i) + 0.15)), top,
            plot.frame.left + static_cast<LONG>(slot * (static_cast<double>(i) + 0.85)) + 1,
            std::max(bottom, top + 1)};
        const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(ColourOf(bars[i].system)));
        FillRect(dc, &bar, brush.Get());
    }
    // The zero line goes over the bars so it stays visible across positive and negative ones.
    MoveToEx(dc, plot.frame.left, zero, nullptr);
    LineTo(dc, plot.frame.right, zero);
}

void Elevation(HDC dc, const Plot& plot, const ComparisonFigures& figures,
               const Comparison& comparison, int dpi) {
    const ValueRange degrees = {0, 90};
    // The means first, so the points they stand for stay in sight above them.
    {
        const ScopedGdiObject<HPEN> thick(CreatePen(PS_SOLID, Scale(3, dpi), RGB(0, 0, 0)));
        const ScopedSelection pen(dc, thick.Get());
        for (int bin = 0; bin < kElevationBins; ++bin) {
            if (!figures.elevationMeans[bin]) {
                continue;
            }
            const int y = static_cast<int>(MapToPixels(*figures.elevationMeans[bin], plot.y,
                                                       plot.frame.bottom, plot.frame.top));
            MoveToEx(dc,
                     static_cast<int>(MapToPixels(bin * kElevationBinDegrees, degrees,
                                                  plot.frame.left, plot.frame.right)),
                     y, nullptr);
            LineTo(dc,
                   static_cast<int>(MapToPixels((bin + 1) * kElevationBinDegrees, degrees,
                                                plot.frame.left, plot.frame.right)),
                   y);
        }
    }
    // Half the mark's side, at least one pixel; at 1 each mark is a 3-pixel square.
    const int dot = std::max(1, Scale(1, dpi));
    // One brush per system, made when the first point of that system is drawn and reused for the
    // rest, instead of one per point.
    std::array<std::optional<ScopedGdiObject<HBRUSH>>, kGnssSystemCount> brushes;
    for (const ElevationPoint& point : ElevationSample(comparison, kWindowPoints)) {
        const int x = static_cast<int>(
            MapToPixels(point.elevation, degrees, plot.frame.left, plot.frame.right));
        const int y = static_cast<int>(
            MapToPixels(point.difference, plot.y, plot.frame.bottom, plot.frame.top));
        const RECT mark = {x - dot, y - dot, x + dot + 1, y + dot + 1};
        std::optional<ScopedGdiObject<HBRUSH>>& brush = brushes[static_cast<int>(point.system)];
        if (!brush) {
            brush.emplace(CreateSolidBrush(ColourOf(point.system)));
        }
        FillRect(dc, &mark, brush->Get());
    }
}

} // namespace

// Both halves use one range from DifferenceRange, so a given height means the same difference in
// each; difference is the text added to both titles.
void PaintComparisonCharts(HDC dc, const RECT& area, const ComparisonFigures& figures,
                           const Comparison& comparison, const std::wstring& difference, int dpi) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The transparent background keeps text from painting boxes over the grid.
    SetBkMode(dc, TRANSPARENT);
    const ValueRange range = DifferenceRange(figures, comparison);
    const LONG middle = (area.top + area.bottom) / 2;
    const RECT upper = {area.left, area.top, area.right, middle};
    const RECT lower = {area.left, middle, area.right, area.bottom};
    Bars(dc,
         Frame(dc, upper, L"Difference per satellite, by system (" + difference + L")", range, dpi),
         figures);
    Elevation(dc,
              Frame(dc, lower, L"Difference against elevation 0-90\u00b0 (" + difference + L")",
                    range, dpi),
              figures, comparison, dpi);
}
