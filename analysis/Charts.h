// The charts of a session as data: series in their own units, built once from the history and
// drawn by both the window (GDI) and the report (SVG) through the same mapping to pixels.
#pragma once

#include "analysis/SessionFigures.h"
#include "analysis/SystemStyle.h"
#include "control/rules/TtffReport.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

enum class ChartKind {
    Lines,   // x: minutes since the session began; a NaN point breaks the line
    Dots,    // the same axes, each point on its own: a noisy series a line would smear
    Scatter, // equal scales on both axes, with circles about the origin
    Bars,    // one bar per series, its value the first point's y
    Sky,     // x: azimuth, y: elevation, in degrees
};

struct ChartPoint {
    double x;
    double y;
};

struct ChartSeries {
    std::string label; // "G05" for a satellite, "HDOP" ... for a quantity
    uint32_t colour;   // 0x00RRGGBB
    std::vector<ChartPoint> points;
    bool highlighted = false; // the satellite the user picked: drawn last and bold
    bool joined = false;      // in a chart of dots, this series is a line all the same
};

struct ChartCircle {
    std::string label;
    uint32_t colour;
    double radius;
};

struct KeyEntry {
    std::string label;
    uint32_t colour;
};

struct Chart {
    ChartKind kind = ChartKind::Lines;
    std::string title;
    std::string xLabel;
    std::string yLabel;
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    std::vector<ChartSeries> series;
    std::vector<ChartCircle> circles;
    std::vector<KeyEntry> key;
};

using SystemMask = std::bitset<kGnssSystemCount>;

// Each chart keeps at most this many points a series, evenly picked, so a day stays drawable.
constexpr size_t kMaxSeriesPoints = 1500;

// A line over time stops where no epoch came for this many times the session's usual epoch
// interval (three missed epochs and a half for slack), and where the epochs had no value: a gap
// in the data stays a gap in the chart.
constexpr double kGapIntervals = 4.5;

// The points cut into the runs a line joins, at the NaN breaks.
std::vector<std::vector<ChartPoint>> LineRuns(const std::vector<ChartPoint>& points);

Chart Cn0Chart(const SessionHistory& history, SystemMask systems);
Chart MeanCn0Chart(const SessionFigures& figures);
Chart SatelliteCountChart(const SessionHistory& history);
Chart DopChart(const SessionHistory& history);
Chart SkyChart(const SessionHistory& history);
// Every C/N0 sample of the session against the satellite's elevation, as dots coloured by system,
// and the mean of each 5 degrees of elevation as a line: how antenna and placement receive from
// low to high.
Chart Cn0ElevationChart(const SessionHistory& history);
constexpr double kElevationBand = 5; // degrees
Chart HorizontalErrorChart(const SessionFigures& figures);
Chart AltitudeErrorChart(const SessionHistory& history, const SessionFigures& figures);
// The campaign's minimum, median, mean and maximum; no bars before a run reached a fix.
Chart TtffChart(const TtffResults& results);


// Marks the series of that satellite, if the chart has one, and moves it last so it is drawn
// over the others.
void HighlightSatellite(Chart& chart, GnssSystem system, int number);

// The value written over a bar: "41.5", or "none" for a bar without a value (NaN).
std::string BarText(double value);

// Every chart of the report, in order.
std::vector<Chart> AllCharts(const SessionHistory& history, const SessionFigures& figures);

// Axes are labelled at round values, as many as fit this count, the same in the window and the
// report.
constexpr int kAxisTicks = 7;

struct AxisTick {
    double value;
    std::string text; // "0.2", "-4", "1000"
};

// The multiples of one step (1, 2 or 5 times a power of ten) from min to max, the smallest step
// that gives at most count of them.
std::vector<AxisTick> AxisTicks(double min, double max, int count = kAxisTicks);

// "5 minutes", "1 minute": the x axis's last tick with its unit.
std::string AxisEndText(const Chart& chart, const AxisTick& tick);

struct PlotRect {
    double left, top, right, bottom;
};

// Where a point of the chart falls in the plot rectangle (y grows downwards).
ChartPoint ToPixels(const Chart& chart, const PlotRect& plot, ChartPoint point);

struct ChartLabel {
    ChartPoint at; // pixels
    size_t series; // whose label
};

// A label's rectangle in pixels.
struct LabelBox {
    double left, top, right, bottom;
};

// Which labels to draw so that none covers another or anything already taken (the compass
// marks): earlier labels win.
std::vector<bool> PlaceLabels(const std::vector<LabelBox>& boxes,
                              const std::vector<LabelBox>& taken);

// Each sky track's label at its last point, its text widths[series] by height pixels drawn up and
// to the right of the point, without those that would cover another or a taken box.
std::vector<ChartLabel> SkyLabels(const Chart& chart, const PlotRect& plot,
                                  const std::vector<double>& widths, double height,
                                  const std::vector<LabelBox>& taken);
