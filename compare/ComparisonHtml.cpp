/*
 * Writes one standalone HTML page for a comparison: a heading, the no-pairs note when there is
 * one, three tables built from the computed figures, then up to three inline SVG charts. Table
 * rows all go through Html::Cells, and the charts share the fixed 720 by 320 layout set by the
 * constants below. The two difference charts take one value range from DifferenceRange. Every
 * helper writes straight to the same writer in the order WriteComparisonHtml calls it.
 */
#include "ComparisonOutput.h"

#include "analysis/HtmlText.h"
#include "analysis/SystemStyle.h"
#include "compare/ComparisonCharts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The plot area inside each chart runs from 56 to 704 across and 30 to 280 down, leaving room for
// the y values on the left, the title above and the x labels and axis name below.
constexpr double kWidth = 720;
constexpr double kHeight = 320;
constexpr double kLeft = 56, kTop = 30, kRight = kWidth - 16, kBottom = kHeight - 40;
// Point counts handed to DistanceSeries and ElevationSample, which choose the points the page
// draws.
constexpr size_t kDistancePoints = 1500;
constexpr size_t kPagePoints = 4000;

constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Receiver comparison</title>
<style>
body{font-family:sans-serif;margin:1.5em;color:#222}
table{border-collapse:collapse;margin-bottom:1em}
th,td{border:1px solid #bbb;padding:2px 8px;text-align:left}
td.n{text-align:right}
svg{display:block;margin:1em 0;border:1px solid #ddd}
</style></head><body>
)";

class Html : public HtmlWriter {
public:
    using HtmlWriter::HtmlWriter;

    // Writes one table row, wrapping each cell in tag (th for headers, td otherwise) and escaping
    // its text, so a name holding < or & shows as typed.
    void Cells(const char* tag, std::initializer_list<std::string> cells) {
        Text("<tr>");
        for (const std::string& cell : cells) {
            Printf("<%s>", tag);
            Escaped(cell);
            Printf("</%s>", tag);
        }
        Text("</tr>\n");
    }
};

std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Optional(const char* format, const std::optional<double>& value) {
    return value ? Number(format, *value) : std::string("none");
}

std::string Colour(GnssSystem system) {
    return Number("#%06x", StyleOf(system).colour);
}

std::string TimeOrNone(const std::optional<int64_t>& time) {
    return time ? ReceiverTimeText(*time, true) + " UTC" : std::string("none");
}

// Writes the CEP50, CEP95 and 2DRMS rows for both sources about one point; spread picks which
// member of SourceFigures (aboutMean or aboutReference) the rows read and the lambda's member
// pointer picks the figure, so one helper serves both blocks. A side without figures shows "no
// fix" while the other side's value still appears.
void SpreadRows(Html& html, const char* about, const SourceFigures (&sources)[kSideCount],
                std::optional<SpreadFigures> SourceFigures::*spread) {
    const auto figure = [&](int side, double ErrorFigures::*value) {
        const std::optional<SpreadFigures>& figures = sources[side].*spread;
        return figures ? Number("%.2f m", figures->figures.*value) : std::string("no fix");
    };
    html.Cells("td", {std::string("CEP50 ") + about, figure(0, &ErrorFigures::cep50),
                      figure(1, &ErrorFigures::cep50)});
    html.Cells("td", {std::string("CEP95 ") + about, figure(0, &ErrorFigures::cep95),
                      figure(1, &ErrorFigures::cep95)});
    html.Cells("td", {std::string("2DRMS ") + about, figure(0, &ErrorFigures::drms2),
                      figure(1, &ErrorFigures::drms2)});
}

// Each row written by both has a label then side 0's and side 1's values, in the same order as the
// header of names.
void SourcesTable(Html& html, const ComparisonFigures& figures, const SourceNames& names) {
    const SourceFigures(&sources)[kSideCount] = figures.sources;
    const auto both = [&](const char* label, auto value) {
        html.Cells("td", {label, value(sources[0]), value(sources[1])});
    };
    html.Text("<h2>Sources</h2>\n<table>\n");
    html.Cells("th", {"", names[0], names[1]});
    both("Epochs", [](const SourceFigures& s) { return std::to_string(s.epochs); });
    both("Paired", [](const SourceFigures& s) { return std::to_string(s.paired); });
    both("Unpaired", [](const SourceFigures& s) { return std::to_string(s.unpaired); });
    both("Without time", [](const SourceFigures& s) { return std::to_string(s.untimed); });
    both("First", [](const SourceFigures& s) { return TimeOrNone(s.first); });
    both("Last", [](const SourceFigures& s) { return TimeOrNone(s.last); });
    both("Fixes", [](const SourceFigures& s) { return std::to_string(s.fixes); });
    both("Fix rate", [](const SourceFigures& s) { return Number("%.1f %%", s.fixRate * 100); });
    SpreadRows(html, "about its own mean", sources, &SourceFigures::aboutMean);
    // The typed-reference rows appear only when at least one side has figures about it; the
    // coordinates in their labels come from side 0 if it has them, else side 1.
    if (sources[0].aboutReference || sources[1].aboutReference) {
        const SpreadFigures& typed =
            sources[0].aboutReference ? *sources[0].aboutReference : *sources[1].aboutReference;
        const std::string about = "about " + Number("%.6f", typed.reference.latitude) + ", " +
                                  Number("%.6f", typed.reference.longitude) + " (typed)";
        SpreadRows(html, about.c_str(), sources, &SourceFigures::aboutReference);
    }
    html.Text("</table>\n<h2>Distance between the fixes</h2>\n<table>\n");
    // Counts only pairs in which both sources had a fix, so it can be smaller than the pair count
    // in the summary line.
    html.Cells("td", {"Pairs with both fixes", std::to_string(figures.distances.size())});
    html.Cells("td", {"Mean", Optional("%.2f m", figures.meanDistance)});
    html.Cells("td", {"Median", Optional("%.2f m", figures.medianDistance)});
    html.Cells("td", {"Largest", Optional("%.2f m", figures.maxDistance)});
    html.Text("</table>\n");
}

// One row per entry of figures.systems; shares from 0 to 1 are shown in percent, so 0.873 reads
// 87.3 % of pairs.
void SystemsTable(Html& html, const ComparisonFigures& figures, const SourceNames& names) {
    html.Text("<h2>Systems</h2>\n<table>\n");
    html.Cells("th", {"System", "Mean difference", "Compared", names[0] + " only",
                      names[1] + " only", names[0] + " used it", names[1] + " used it"});
    for (const SystemRow& row : figures.systems) {
        html.Cells("td", {StyleOf(row.system).label, Optional("%+.2f dB-Hz", row.meanDifference),
                          std::to_string(row.compared), std::to_string(row.alone[0]),
                          std::to_string(row.alone[1]),
                          Number("%.1f %% of pairs", row.usedShare[0] * 100),
                          Number("%.1f %% of pairs", row.usedShare[1] * 100)});
    }
    html.Text("</table>\n");
}

// The difference keeps its sign, e.g. +2.4 dB-Hz when the first source heard that satellite
// stronger.
void SatellitesTable(Html& html, const ComparisonFigures& figures, const SourceNames& names) {
    html.Text("<h2>Satellites seen by both</h2>\n<table>\n");
    html.Cells("th",
               {"Satellite", "Band", names[0], names[1], "Difference", "Pairs", "Mean elevation"});
    for (const SatelliteDifference& row : figures.satellites) {
        html.Cells("td",
                   {SatelliteLabel(row.system, row.number), row.band,
                    Number("%.1f dB-Hz", row.meanCn0[0]), Number("%.1f dB-Hz", row.meanCn0[1]),
                    Number("%+.1f dB-Hz", row.difference), std::to_string(row.samples),
                    Optional("%.0f\u00b0", row.elevation)});
    }
    html.Text("</table>\n");
}

// The title goes both into the SVG's <title>, the chart's accessible name, and as bold visible
// text at the top left, escaped each time.
void SvgOpen(Html& html, const std::string& title) {
    html.Printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                "viewBox=\"0 0 %g %g\" role=\"img\" font-size=\"12\"><title>",
                kWidth, kHeight, kWidth, kHeight);
    html.Escaped(title);
    html.Text("</title>\n<text x=\"8\" y=\"16\" font-weight=\"bold\">");
    html.Escaped(title);
    html.Text("</text>\n");
}

// The frame, the y axis's values and both axes' names.
void Frame(Html& html, ValueRange y, double step, const std::string& xName,
           const std::string& yName) {
    html.Printf("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" "
                "stroke=\"#888\"/>\n",
                kLeft, kTop, kRight - kLeft, kBottom - kTop);
    // Grid lines and values run from y.min upward by step; the half-step slack keeps the line at
    // y.max despite rounding in the repeated sums, so -10 to 10 with step 5 gives -10, -5, 0, 5
    // and 10. Each value sits 5 units left of the frame and 4 below its line so it centres on it.
    for (double value = y.min; value <= y.max + step / 2; value += step) {
        const double at = MapToPixels(value, y, kBottom, kTop);
        html.Printf("<path d=\"M%g %.1fH%g\" stroke=\"#eee\"/><text x=\"%g\" y=\"%.1f\" "
                    "text-anchor=\"end\">%g</text>\n",
                    kLeft, at, kRight, kLeft - 5, at + 4, value);
    }
    html.Printf("<text x=\"%g\" y=\"%g\" text-anchor=\"middle\">", (kLeft + kRight) / 2,
                kHeight - 6);
    html.Escaped(xName);
    // The y name is turned a quarter turn anticlockwise about its own anchor at x 12, centred on
    // the plot's height.
    html.Printf("</text><text x=\"12\" y=\"%g\" transform=\"rotate(-90 12 %g)\" "
                "text-anchor=\"middle\">",
                (kTop + kBottom) / 2, (kTop + kBottom) / 2);
    html.Escaped(yName);
    html.Text("</text>\n");
}

void BarChart(Html& html, const ComparisonFigures& figures, ValueRange range,
              const std::string& yName) {
    const std::vector<DifferenceBar> bars = DifferenceBars(figures);
    SvgOpen(html, "C/N0 difference per satellite, by system");
    Frame(html, range, 5, "satellite and band", yName);
    const double zero = MapToPixels(0, range, kBottom, kTop);
    // With 24 bars the 648-unit plot gives slots of 27 units; each bar starts 0.15 into its slot
    // and takes 0.7 of it, 18.9 units, leaving gaps between neighbours.
    const double slot = bars.empty() ? 0 : (kRight - kLeft) / static_cast<double>(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        // Taking the larger and smaller of the difference and zero makes a positive bar rise from
        // the zero line and a negative one hang below it.
        const double top = MapToPixels(std::max(0.0, bars[i].difference), range, kBottom, kTop);
        const double bottom = MapToPixels(std::min(0.0, bars[i].difference), range, kBottom, kTop);
        // The height of at least 0.5 keeps a bar for a zero or tiny difference visible.
        html.Printf("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\">"
                    "<title>",
                    kLeft + slot * (static_cast<double>(i) + 0.15), top, slot * 0.7,
                    std::max(0.5, bottom - top), Colour(bars[i].system).c_str());
        html.Escaped(bars[i].label + Number(": %+.1f dB-Hz", bars[i].difference));
        html.Text("</title></rect>\n");
    }
    html.Printf("<path d=\"M%g %.1fH%g\" stroke=\"#444\"/>\n", kLeft, zero, kRight);
    // The systems' names under their groups.
    for (size_t i = 0; i < bars.size(); ++i) {
        // A label is written wherever the system changes from the previous bar, so each run of
        // bars of one system is named once, under its first bar.
        if (i == 0 || bars[i].system != bars[i - 1].system) {
            html.Printf("<text x=\"%.1f\" y=\"%g\" fill=\"%s\">%s</text>\n",
                        kLeft + slot * static_cast<double>(i) + 2, kBottom + 14,
                        Colour(bars[i].system).c_str(), StyleOf(bars[i].system).label);
        }
    }
    html.Text("</svg>\n");
}

// Draws the sampled per-pair differences as faint dots coloured by system, then the means per
// elevation bin as thick black strokes written after, hence over, the dots.
void ElevationChart(Html& html, const Comparison& comparison, const ComparisonFigures& figures,
                    ValueRange range, const std::string& yName) {
    const ValueRange elevation = {0, 90};
    SvgOpen(html, "C/N0 difference against elevation (points, and the mean per 5\u00b0)");
    Frame(html, range, 5, "elevation (\u00b0)", yName);
    for (int degrees = 0; degrees <= 90; degrees += 15) {
        const double x = MapToPixels(degrees, elevation, kLeft, kRight);
        html.Printf("<text x=\"%.1f\" y=\"%g\" text-anchor=\"middle\">%d</text>", x, kBottom + 15,
                    degrees);
    }
    for (const ElevationPoint& point : ElevationSample(comparison, kPagePoints)) {
        html.Printf("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1.5\" fill=\"%s\" opacity=\"0.5\"/>",
                    MapToPixels(point.elevation, elevation, kLeft, kRight),
                    MapToPixels(point.difference, range, kBottom, kTop),
                    Colour(point.system).c_str());
    }
    html.Text("\n<g stroke=\"#000\" stroke-width=\"2.5\">");
    // Bin b spans b·kElevationBinDegrees to (b+1)·kElevationBinDegrees, so at 5 degrees a bin, bin
    // 3 runs from 15 to 20; bins without a mean leave a gap.
    for (int bin = 0; bin < kElevationBins; ++bin) {
        if (figures.elevationMeans[bin]) {
            const double y = MapToPixels(*figures.elevationMeans[bin], range, kBottom, kTop);
            html.Printf("<path d=\"M%.1f %.1fH%.1f\"/>",
                        MapToPixels(bin * kElevationBinDegrees, elevation, kLeft, kRight), y,
                        MapToPixels((bin + 1) * kElevationBinDegrees, elevation, kLeft, kRight));
        }
    }
    html.Text("</g>\n</svg>\n");
}

// Writes nothing when DistanceSeries returns no point.
void DistanceChart(Html& html, const ComparisonFigures& figures, const SourceNames& names) {
    const std::vector<TimePoint> series = DistanceSeries(figures, kDistancePoints);
    if (series.empty()) {
        return;
    }
    // The y axis rounds the largest distance up to a multiple of its leading power of ten: 37.2 m
    // gives a step of 10 and an axis of 0 to 40 m, while 0.4 m or no maximum becomes 1 m with step
    // 1.
    const double largest = std::max(1.0, figures.maxDistance.value_or(1));
    const double step = std::pow(10, std::floor(std::log10(largest)));
    const ValueRange metres = {0, std::ceil(largest / step) * step};
    // The x axis ends at the last point's minutes but never below one second, so a single pair at
    // minute zero still maps across a range of non-zero width.
    const ValueRange minutes = {0, std::max(series.back().minutes, 1.0 / 60)};
    SvgOpen(html, "Distance between " + names[0] + "'s and " + names[1] + "'s fixes");
    Frame(html, metres, step, "minutes since the first pair of fixes", "metres");
    html.Text("<g fill=\"#1f77b4\">");
    for (const TimePoint& point : series) {
        html.Printf("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1.3\"/>",
                    MapToPixels(point.minutes, minutes, kLeft, kRight),
                    MapToPixels(point.metres, metres, kBottom, kTop));
    }
    // The end of the x axis, with one decimal, is the only x value written, under the frame's
    // right corner.
    html.Printf("</g>\n<text x=\"%g\" y=\"%g\" text-anchor=\"end\">%.1f</text>\n</svg>\n", kRight,
                kBottom + 15, minutes.max);
}

} // namespace

bool WriteComparisonHtml(std::FILE* file, const Comparison& comparison,
                         const ComparisonFigures& figures, const SourceNames& names) {
    Html html(file);
    html.Text(kHead);
    html.Text("<h1>");
    html.Escaped(names[0] + " against " + names[1]);
    html.Text("</h1>\n");
    const std::string note = NoPairsNote(figures, names);
    if (!note.empty()) {
        html.Text("<p><strong>");
        html.Escaped(note);
        html.Text("</strong></p>\n");
    }
    html.Text("<p>Epochs are paired by the receivers' own times to the millisecond; C/N0 "
              "differences are ");
    html.Escaped(names[0] + " minus " + names[1]);
    html.Printf(" over %lld paired epochs.</p>\n", figures.pairs);
    SourcesTable(html, figures, names);
    SystemsTable(html, figures, names);
    SatellitesTable(html, figures, names);
    // One range serves both difference charts so the same height means the same dB-Hz in each.
    const ValueRange range = DifferenceRange(figures, comparison);
    const std::string yName = names[0] + " \u2212 " + names[1] + " (dB-Hz)";
    BarChart(html, figures, range, yName);
    ElevationChart(html, comparison, figures, range, yName);
    DistanceChart(html, figures, names);
    html.Text("</body></html>\n");
    return html.Finish();
}
