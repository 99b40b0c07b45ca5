/*
 * Writes a session report as one HTML page: a fixed head with its style sheet, the session table,
 * the position, signal and time-to-first-fix tables, then one inline SVG per chart from AllCharts.
 * Every byte goes through Html, a HtmlWriter that adds Row. Text writes markup as it is, Escaped
 * writes data and Printf writes formatted numbers. Svg chooses the canvas and plot rectangle by
 * chart kind. It then draws the title, the key, the frame (sky rings or axes), the data marks and,
 * for sky charts, the satellite labels. That order matters, because SVG paints later elements over
 * earlier ones.
 */
#include "Report.h"

#include "analysis/Charts.h"
#include "analysis/SystemStyle.h"

#include <cmath>

namespace {

// Canvas of line, bar and dot charts in SVG units; the viewBox matches it, so one unit is one
// pixel.
constexpr double kWidth = 640;
constexpr double kHeight = 320;
// Sky charts get a square canvas, so the rings stay circular.
constexpr double kSkySide = 420;
// The margins hold the y tick texts, which end 5 units left of the frame, and under the plot the x
// tick texts at 15 and the x title at 30 units below the frame.
constexpr PlotRect kLinePlot = {56, 40, kWidth - 16, kHeight - 36};
// Sky plot is 360 by 360 units, with 50 units above it for the title and the key at y 30.
constexpr PlotRect kSkyPlot = {30, 50, kSkySide - 30, kSkySide - 10};

// The body is left open here; WriteReportHtml closes it after the last chart.
constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Receiver session report</title>
<style>
body{font-family:sans-serif;margin:1.5em;color:#222}
table{border-collapse:collapse;margin-bottom:1em}
th,td{border:1px solid #bbb;padding:2px 8px;text-align:left}
svg{display:block;margin:1em 0;border:1px solid #ddd}
</style></head><body>
<h1>Receiver session report</h1>
)";

// Everything written is routed through the one HtmlWriter, so the file is touched in page order.
class Html : public HtmlWriter {
public:
    using HtmlWriter::HtmlWriter;

    // The label and the value are escaped; only the fixed cell markup is written raw.
    void Row(std::string_view label, std::string_view value) {
        Text("<tr><th>");
        Escaped(label);
        Text("</th><td>");
        Escaped(value);
        Text("</td></tr>\n");
    }
};

// The format must take exactly one double; output longer than 63 characters is cut off by
// snprintf.
std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// With no epoch, figures.start stays 0, so the start row says "no epoch" instead of showing the
// 1970 date. A missing version reads "not received", and an empty rate leaves its row out.
void SessionTable(Html& html, const ReportSession& session, const SessionFigures& figures) {
    html.Text("<h2>Session</h2>\n<table>\n");
    html.Row("Module version", session.version.empty() ? "not received" : session.version);
    html.Row("Source", session.source);
    if (!session.rate.empty()) {
        html.Row("Rate", session.rate);
    }
    html.Row("Start", figures.epochs > 0 ? UtcText(figures.start) : "no epoch");
    html.Row("Length", DurationText(figures.length));
    html.Row("Epochs", std::to_string(figures.epochs));
    html.Text("</table>\n");
}

void FigureTables(Html& html, const ReportSession& session, const SessionFigures& figures) {
    html.Text("<h2>Position</h2>\n<table>\n");
    for (const FigureLine& line : PositionLines(figures)) {
        html.Row(line.label, line.value);
    }
    html.Text("</table>\n<h2>Signals</h2>\n<table>\n<tr><th>System</th><th>Mean C/N0</th>"
              "<th>Satellites</th></tr>\n");
    // Systems without a satellite get no row. The string from Number lives until the end of the
    // Printf statement, so its c_str stays valid while Printf reads it.
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const SystemFigures& system = figures.systems[s];
        if (system.satellites > 0) {
            html.Printf("<tr><td>%s</td><td>%s</td><td>%d</td></tr>\n",
                        StyleOf(static_cast<GnssSystem>(s)).label,
                        system.cn0Sent ? Number("%.1f dB-Hz", system.meanCn0).c_str()
                                       : "no C/N0 sent",
                        system.satellites);
        }
    }
    html.Text("</table>\n<h2>Time to first fix</h2>\n<table>\n");
    // An empty optional means no time-to-first-fix campaign ran; its table then has a single row.
    if (!session.ttff) {
        html.Row("Runs", "no campaign ran");
    } else {
        const TtffResults& ttff = *session.ttff;
        html.Row("Runs",
                 std::to_string(ttff.runs) + " (" + std::to_string(ttff.fixes) + " with a fix)");
        // The summary exists only over runs with a fix, so with zero fixes only the run count is
        // shown.
        if (ttff.fixes > 0) {
            html.Row("Minimum", Number("%.1f s", ttff.summary.minimum));
            html.Row("Median", Number("%.1f s", ttff.summary.median));
            html.Row("Mean", Number("%.1f s", ttff.summary.mean));
            html.Row("Maximum", Number("%.1f s", ttff.summary.maximum));
        }
    }
    html.Text("</table>\n");
}

// Only the low 24 bits are kept, so 0xff1f77b4 prints as "#1f77b4".
void Colour(Html& html, uint32_t colour) {
    html.Printf("#%06x", colour & 0xffffffu);
}

// A polyline a run between breaks.
void Polyline(Html& html, const Chart& chart, const PlotRect& plot, const ChartSeries& series) {
    // LineRuns splits the points at breaks; each run becomes its own polyline, so gaps are not
    // bridged.
    for (const std::vector<ChartPoint>& run : LineRuns(series.points)) {
        html.Text("<polyline fill=\"none\" stroke-width=\"1.2\" stroke=\"");
        Colour(html, series.colour);
        html.Text("\" points=\"");
        for (const ChartPoint& point : run) {
            const ChartPoint pixel = ToPixels(chart, plot, point);
            html.Printf("%.1f,%.1f ", pixel.x, pixel.y);
        }
        // A polyline with a single point draws nothing, so a lone point is repeated 1 unit to the
        // right: (100, 50) gives "100.0,50.0 101.0,50.0".
        if (run.size() == 1) {
            const ChartPoint pixel = ToPixels(chart, plot, run.front());
            html.Printf("%.1f,%.1f", pixel.x + 1, pixel.y);
        }
        html.Text("\"/>\n");
    }
}

// The fill colour sits on the group, so each point is a bare circle of radius 1.5. Points whose y
// is NaN are skipped.
void Dots(Html& html, const Chart& chart, const PlotRect& plot, const ChartSeries& series) {
    html.Text("<g fill=\"");
    Colour(html, series.colour);
    html.Text("\">");
    for (const ChartPoint& point : series.points) {
        if (std::isnan(point.y)) {
            continue;
        }
        const ChartPoint pixel = ToPixels(chart, plot, point);
        html.Printf("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1.5\"/>", pixel.x, pixel.y);
    }
    html.Text("</g>\n");
}

// Each series is one bar, taken from its first point. The bar spans x + 0.2 to x + 0.8, so x = 2
// covers 2.2 to 2.8, and its text sits centred over it, 4 units above the top. A NaN value draws a
// bar of zero height, still labelled by BarText.
void Bars(Html& html, const Chart& chart, const PlotRect& plot) {
    for (const ChartSeries& series : chart.series) {
        const ChartPoint value = series.points.front();
        const ChartPoint top =
            ToPixels(chart, plot, {value.x + 0.2, std::isnan(value.y) ? 0 : value.y});
        const ChartPoint base = ToPixels(chart, plot, {value.x + 0.8, 0});
        html.Printf("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"", top.x,
                    top.y, base.x - top.x, base.y - top.y);
        Colour(html, series.colour);
        html.Text("\"/><text x=\"");
        html.Printf("%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>\n", (top.x + base.x) / 2,
                    top.y - 4, BarText(value.y).c_str());
    }
}

// Frame, y ticks and axis titles; the y title is turned −90° about (12, middle of the plot).
void Axes(Html& html, const Chart& chart, const PlotRect& plot) {
    html.Printf("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                "stroke=\"#888\"/>\n",
                plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top);
    // Round values as in the window, each with a short mark on the frame.
    for (const AxisTick& tick : AxisTicks(chart.yMin, chart.yMax)) {
        // Only the pixel y of the tick is needed; xMin just supplies a valid x.
        const double y = ToPixels(chart, plot, {chart.xMin, tick.value}).y;
        html.Printf("<path d=\"M%.1f %.1fh3\" stroke=\"#bbb\"/><text x=\"%.1f\" y=\"%.1f\" "
                    "text-anchor=\"end\">%s</text>",
                    plot.left - 3, y, plot.left - 5, y + 4, tick.text.c_str());
    }
    // Bar charts get no x ticks.
    if (chart.kind != ChartKind::Bars) {
        for (const AxisTick& tick : AxisTicks(chart.xMin, chart.xMax)) {
            const double x = ToPixels(chart, plot, {tick.value, chart.yMin}).x;
            html.Printf("<path d=\"M%.1f %.1fv3\" stroke=\"#bbb\"/><text x=\"%.1f\" y=\"%.1f\" "
                        "text-anchor=\"middle\">%s</text>",
                        x, plot.bottom, x, plot.bottom + 15, tick.text.c_str());
        }
    }
    html.Printf("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">", (plot.left + plot.right) / 2,
                plot.bottom + 30);
    html.Escaped(chart.xLabel);
    html.Printf("</text><text x=\"12\" y=\"%.1f\" transform=\"rotate(-90 12 %.1f)\" "
                "text-anchor=\"middle\">",
                (plot.top + plot.bottom) / 2, (plot.top + plot.bottom) / 2);
    html.Escaped(chart.yLabel);
    html.Text("</text>\n");
}

// Indexed by i, where the letter sits at azimuth 90 × i.
constexpr const char* kDirections[] = {"N", "E", "S", "W"};
constexpr double kLabelHeight = 10;   // at font-size 10
constexpr double kCharacterWidth = 6; // an estimate: the browser picks the font

// Boxes 10 wide and 14 high around the compass letters, at the same places SkyGrid draws them.
// They are passed to SkyLabels as areas the satellite labels must avoid.
std::vector<LabelBox> CompassBoxes(const Chart& chart, const PlotRect& plot) {
    std::vector<LabelBox> boxes;
    for (int i = 0; i < 4; ++i) {
        const ChartPoint at = ToPixels(chart, plot, {90.0 * i, -8});
        boxes.push_back({at.x - 5, at.y - 7, at.x + 5, at.y + 7});
    }
    return boxes;
}

// Rings are drawn at elevations 0, 30 and 60. Each radius is the pixel distance from the centre
// (elevation 90) to that elevation at azimuth 0. Compass letters sit at elevation −8, just outside
// the horizon ring, and are moved 5 units down to sit near the middle of the text.
void SkyGrid(Html& html, const Chart& chart, const PlotRect& plot) {
    const ChartPoint centre = ToPixels(chart, plot, {0, 90});
    for (const int elevation : {0, 30, 60}) {
        const ChartPoint edge = ToPixels(chart, plot, {0, static_cast<double>(elevation)});
        html.Printf("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#bbb\"/>",
                    centre.x, centre.y, centre.y - edge.y);
    }
    for (int i = 0; i < 4; ++i) {
        const ChartPoint at = ToPixels(chart, plot, {90.0 * i, -8});
        html.Printf("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>", at.x, at.y + 5,
                    kDirections[i]);
    }
    html.Text("\n");
}

// Label widths are estimated as 6 units per character, so "G12" is taken as 18 wide. SkyLabels
// returns a place and a series index for each label it keeps; the text is set 3 right and 3 up
// from that place.
void Labels(Html& html, const Chart& chart, const PlotRect& plot) {
    std::vector<double> widths;
    for (const ChartSeries& series : chart.series) {
        widths.push_back(kCharacterWidth * static_cast<double>(series.label.size()));
    }
    for (const ChartLabel& label :
         SkyLabels(chart, plot, widths, kLabelHeight, CompassBoxes(chart, plot))) {
        html.Printf("<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\">", label.at.x + 3,
                    label.at.y - 3);
        html.Escaped(chart.series[label.series].label);
        html.Text("</text>");
    }
    html.Text("\n");
}

// Circles are centred on data point (0, 0). The pixel radius is the x distance to (radius, 0).
void Circles(Html& html, const Chart& chart, const PlotRect& plot) {
    const ChartPoint centre = ToPixels(chart, plot, {0, 0});
    for (const ChartCircle& circle : chart.circles) {
        const ChartPoint edge = ToPixels(chart, plot, {circle.radius, 0});
        html.Printf("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke-width=\"1.5\" "
                    "stroke=\"",
                    centre.x, centre.y, edge.x - centre.x);
        Colour(html, circle.colour);
        html.Text("\"/>\n");
    }
}

// The key is laid out right to left from 12 units inside the right edge, right-aligned, going
// through the entries in reverse so the first entry ends up leftmost. Each entry moves x left by
// 22 + 8 per character, so "GPS" moves it 46 units.
void Key(Html& html, const Chart& chart, double width) {
    double x = width - 12;
    for (auto entry = chart.key.rbegin(); entry != chart.key.rend(); ++entry) {
        html.Printf("<text x=\"%.1f\" y=\"30\" text-anchor=\"end\" fill=\"", x);
        Colour(html, entry->colour);
        html.Text("\">\u25a0 ");
        html.Escaped(entry->label);
        html.Text("</text>");
        x -= 22 + 8.0 * static_cast<double>(entry->label.size());
    }
    html.Text("\n");
}

void Svg(Html& html, const Chart& chart) {
    const bool sky = chart.kind == ChartKind::Sky;
    const double width = sky ? kSkySide : kWidth;
    const double height = sky ? kSkySide : kHeight;
    const PlotRect plot = sky ? kSkyPlot : kLinePlot;
    html.Printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                "viewBox=\"0 0 %g %g\" role=\"img\" font-size=\"12\"><title>",
                width, height, width, height);
    html.Escaped(chart.title);
    html.Text("</title>\n<text x=\"8\" y=\"16\" font-weight=\"bold\">");
    html.Escaped(chart.title);
    html.Text("</text>\n");
    Key(html, chart, width);
    // The first switch draws the frame and the second the marks, so data paints over grid lines.
    switch (chart.kind) {
    case ChartKind::Sky: SkyGrid(html, chart, plot); break;
    case ChartKind::Bars:
    case ChartKind::Lines:
    case ChartKind::Dots:
    case ChartKind::Scatter: Axes(html, chart, plot); break;
    }
    switch (chart.kind) {
    case ChartKind::Bars: Bars(html, chart, plot); break;
    // Joined series are drawn as lines, the rest as dots; the circles come after all series.
    case ChartKind::Dots:
    case ChartKind::Scatter:
        for (const ChartSeries& series : chart.series) {
            if (series.joined) {
                Polyline(html, chart, plot, series);
            } else {
                Dots(html, chart, plot, series);
            }
        }
        Circles(html, chart, plot);
        break;
    case ChartKind::Lines:
    case ChartKind::Sky:
        for (const ChartSeries& series : chart.series) {
            // Series without points are skipped.
            if (!series.points.empty()) {
                Polyline(html, chart, plot, series);
            }
        }
        break;
    }
    // Labels come last so no mark covers them.
    if (sky) {
        Labels(html, chart, plot);
    }
    html.Text("</svg>\n");
}

} // namespace

// Replaces the five characters that have a meaning in HTML markup and attributes. Bytes below
// 0x20, tab and newline among them, are dropped. Bytes of 0x80 and above pass through, so UTF-8
// text is kept. The reserve is only a lower bound, since each entity is longer than its character.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default:
            // Control characters are not allowed in an HTML page.
            if (static_cast<unsigned char>(c) >= 0x20) {
                escaped += c;
            }
            break;
        }
    }
    return escaped;
}

bool WriteReportHtml(std::FILE* file, const ReportSession& session, const SessionHistory& history,
                     const SessionFigures& figures) {
    Html html(file);
    html.Text(kHead);
    SessionTable(html, session, figures);
    FigureTables(html, session, figures);
    html.Text("<h2>Charts</h2>\n");
    // Each chart becomes one SVG, in the order AllCharts returns them.
    for (const Chart& chart : AllCharts(history, figures)) {
        Svg(html, chart);
    }
    html.Text("</body></html>\n");
    // The result of the whole write is what Finish reports.
    return html.Finish();
}

// With one part empty, the other is returned alone: ("1.2", "") gives "1.2". Both present gives
// "1.2 / 3.4", and both empty gives "".
std::string JoinVersions(const std::string& core, const std::string& firmware) {
    return core.empty() || firmware.empty() ? core + firmware : core + " / " + firmware;
}
