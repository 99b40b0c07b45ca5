#include "Charts.h"

#include "analysis/SystemStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kInViewColour = 0x1f77b4;
constexpr uint32_t kUsedColour = 0x2ca02c;
constexpr uint32_t kPdopColour = 0xd62728;
constexpr uint32_t kFixColour = 0x1f77b4;
constexpr uint32_t kCep50Colour = 0x2ca02c;
constexpr uint32_t kCep95Colour = 0xd62728;
constexpr uint32_t kTtffColours[] = {0x2ca02c, 0x1f77b4, 0x9467bd, 0xd62728};
constexpr double kSecondsPerMinute = 60;
constexpr double kCn0Ceiling = 60; // dB-Hz: receivers rarely report more

double StartOf(const SessionHistory& history) {
    return history.Epochs().empty() ? 0 : history.Epochs().front().time;
}

double Minutes(double time, double start) {
    return (time - start) / kSecondsPerMinute;
}

// Evenly picked points, the first and the last always among them.
std::vector<ChartPoint> Thinned(std::vector<ChartPoint> points) {
    if (points.size() <= kMaxSeriesPoints) {
        return points;
    }
    std::vector<ChartPoint> kept;
    kept.reserve(kMaxSeriesPoints);
    const size_t last = points.size() - 1;
    for (size_t i = 0; i < kMaxSeriesPoints; ++i) {
        kept.push_back(points[i * last / (kMaxSeriesPoints - 1)]);
    }
    return kept;
}

// Each chart over time spans at least a minute, so one epoch does not make a zero-width axis.
void SetTimeAxis(Chart& chart, const SessionHistory& history) {
    chart.xLabel = "minutes";
    chart.xMin = 0;
    chart.xMax = history.Epochs().empty()
                     ? 1
                     : std::max(1.0, Minutes(history.Epochs().back().time, StartOf(history)));
}

double RoundUp(double value, double step) {
    return std::ceil(value / step) * step;
}

// A value within a billionth of a step of a multiple counts as that multiple.
constexpr double kTickSlack = 1e-9;

double FirstMultiple(double min, double step) {
    return std::ceil(min / step - kTickSlack);
}

double LastMultiple(double max, double step) {
    return std::floor(max / step + kTickSlack);
}

// 1, 2 or 5 times a power of ten, from the one below the count-th part of the range upwards.
double TickStep(double min, double max, int count) {
    const double base = std::pow(10.0, std::floor(std::log10((max - min) / count)));
    for (double scale = 1;; scale *= 10) {
        for (const double multiple : {1.0, 2.0, 5.0}) {
            const double step = base * scale * multiple;
            if (LastMultiple(max, step) - FirstMultiple(min, step) + 1 <= count) {
                return step;
            }
        }
    }
}

std::string TickText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// One series a satellite, in the order the satellites were first met.
class SeriesBySatellite {
public:
    explicit SeriesBySatellite(SystemMask systems) : systems(systems) { index.fill(-1); }

    void Add(GnssSystem system, uint8_t number, ChartPoint point) {
        if (!systems.test(static_cast<size_t>(system))) {
            return;
        }
        int& slot = index[static_cast<size_t>(system) * 256 + number];
        if (slot < 0) {
            slot = static_cast<int>(series.size());
            series.push_back({SatelliteLabel(system, number), StyleOf(system).colour, {}});
            seenSystems.set(static_cast<size_t>(system));
        }
        series[slot].points.push_back(point);
    }

    // The series thinned, and a key entry for each system met.
    void MoveInto(Chart& chart) {
        for (ChartSeries& one : series) {
            one.points = Thinned(std::move(one.points));
        }
        chart.series = std::move(series);
        for (int s = 0; s < kGnssSystemCount; ++s) {
            if (seenSystems.test(s)) {
                const SystemStyle& style = StyleOf(static_cast<GnssSystem>(s));
                chart.key.push_back({style.label, style.colour});
            }
        }
    }

private:
    SystemMask systems;
    SystemMask seenSystems;
    std::array<int, kGnssSystemCount * 256> index;
    std::vector<ChartSeries> series;
};

} // namespace

Chart Cn0Chart(const SessionHistory& history, SystemMask systems) {
    Chart chart;
    chart.title = "C/N0 of each satellite";
    chart.yLabel = "dB-Hz";
    SetTimeAxis(chart, history);
    chart.yMax = kCn0Ceiling;
    const double start = StartOf(history);
    const double halfBucket = history.Limits().bucketSeconds / 2;
    SeriesBySatellite bySatellite(systems);
    for (const SatelliteTrack& track : history.Tracks()) {
        for (const TrackBucket& bucket : track.buckets) {
            if (bucket.cn0Samples > 0) {
                bySatellite.Add(track.system, track.number,
                                {Minutes(bucket.start + halfBucket, start),
                                 bucket.cn0Sum / static_cast<double>(bucket.cn0Samples)});
            }
        }
    }
    for (const DetailEpoch& epoch : history.Detail()) {
        for (const SatelliteSample& satellite : epoch.satellites) {
            if (satellite.cn0 > 0) {
                bySatellite.Add(satellite.system, satellite.number,
                                {Minutes(epoch.time, start), static_cast<double>(satellite.cn0)});
                chart.yMax = std::max(chart.yMax, RoundUp(satellite.cn0, 10));
            }
        }
    }
    bySatellite.MoveInto(chart);
    return chart;
}

Chart MeanCn0Chart(const SessionFigures& figures) {
    Chart chart;
    chart.kind = ChartKind::Bars;
    chart.title = "Mean C/N0 per system";
    chart.yLabel = "dB-Hz";
    chart.yMax = kCn0Ceiling;
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const SystemFigures& system = figures.systems[s];
        if (system.satellites == 0) {
            continue;
        }
        const SystemStyle& style = StyleOf(static_cast<GnssSystem>(s));
        const double x = static_cast<double>(chart.series.size());
        chart.series.push_back({style.label, style.colour, {{x, system.meanCn0}}});
        chart.key.push_back({style.label, style.colour});
        chart.yMax = std::max(chart.yMax, RoundUp(system.meanCn0, 10));
    }
    chart.xMax = std::max<double>(1, static_cast<double>(chart.series.size()));
    return chart;
}

Chart TtffChart(const TtffResults& results) {
    Chart chart;
    chart.kind = ChartKind::Bars;
    chart.title = "Time to first fix, " + std::to_string(results.runs) + " runs";
    chart.yLabel = "s";
    chart.yMax = 10;
    if (results.fixes == 0) {
        return chart;
    }
    const std::pair<const char*, double> bars[] = {{"Min", results.summary.minimum},
                                                   {"Median", results.summary.median},
                                                   {"Mean", results.summary.mean},
                                                   {"Max", results.summary.maximum}};
    for (size_t i = 0; i < std::size(bars); ++i) {
        const auto& [label, seconds] = bars[i];
        chart.series.push_back({label, kTtffColours[i], {{static_cast<double>(i), seconds}}});
        chart.key.push_back({label, kTtffColours[i]});
        chart.yMax = std::max(chart.yMax, RoundUp(seconds, 10));
    }
    chart.xMax = static_cast<double>(chart.series.size());
    return chart;
}

namespace {

// A number each epoch record holds; NaN where the epoch had none.
struct EpochQuantity {
    const char* label;
    uint32_t colour;
    double (*value)(const HistoryEpoch&);
};

// One line per quantity over the session; the scale reaches the greatest value rounded up to
// step, and at least floor.
Chart QuantityChart(const SessionHistory& history, const char* title, const char* yLabel,
                    std::initializer_list<EpochQuantity> quantities, double step, double floor) {
    Chart chart;
    chart.title = title;
    chart.yLabel = yLabel;
    SetTimeAxis(chart, history);
    const double start = StartOf(history);
    double most = 0;
    for (const EpochQuantity& quantity : quantities) {
        std::vector<ChartPoint> points;
        for (const HistoryEpoch& epoch : history.Epochs()) {
            const double value = quantity.value(epoch);
            if (!std::isnan(value)) {
                points.push_back({Minutes(epoch.time, start), value});
                most = std::max(most, value);
            }
        }
        chart.series.push_back({quantity.label, quantity.colour, Thinned(std::move(points))});
        chart.key.push_back({quantity.label, quantity.colour});
    }
    chart.yMax = std::max(floor, RoundUp(most, step));
    return chart;
}

} // namespace

Chart SatelliteCountChart(const SessionHistory& history) {
    return QuantityChart(
        history, "Satellites in view and used", "satellites",
        {{"In view", kInViewColour,
          [](const HistoryEpoch& e) { return static_cast<double>(e.inView); }},
         {"Used", kUsedColour, [](const HistoryEpoch& e) { return static_cast<double>(e.used); }}},
        5, 10);
}

Chart DopChart(const SessionHistory& history) {
    return QuantityChart(
        history, "HDOP and PDOP", "DOP",
        {{"HDOP", kInViewColour, [](const HistoryEpoch& e) { return static_cast<double>(e.hdop); }},
         {"PDOP", kPdopColour, [](const HistoryEpoch& e) { return static_cast<double>(e.pdop); }}},
        1, 2);
}

Chart SkyChart(const SessionHistory& history) {
    Chart chart;
    chart.kind = ChartKind::Sky;
    chart.title = "Sky tracks";
    chart.xMax = 360;
    chart.yMax = 90;
    SeriesBySatellite bySatellite(SystemMask().set());
    for (const SatelliteTrack& track : history.Tracks()) {
        for (const TrackBucket& bucket : track.buckets) {
            if (bucket.hasDirection) {
                bySatellite.Add(
                    track.system, track.number,
                    {static_cast<double>(bucket.azimuth), static_cast<double>(bucket.elevation)});
            }
        }
    }
    for (const DetailEpoch& epoch : history.Detail()) {
        for (const SatelliteSample& satellite : epoch.satellites) {
            if (satellite.hasDirection) {
                bySatellite.Add(satellite.system, satellite.number,
                                {static_cast<double>(satellite.azimuth),
                                 static_cast<double>(satellite.elevation)});
            }
        }
    }
    bySatellite.MoveInto(chart);
    return chart;
}

Chart HorizontalErrorChart(const SessionFigures& figures) {
    Chart chart;
    chart.kind = ChartKind::Scatter;
    chart.title = "Horizontal error";
    chart.xLabel = "east (m)";
    chart.yLabel = "north (m)";
    const PositionFigures& position = figures.position;
    std::vector<ChartPoint> points;
    double extent = 1;
    for (const Enu& error : position.errors) {
        points.push_back({error.east, error.north});
        extent = std::max({extent, std::fabs(error.east), std::fabs(error.north)});
    }
    if (position.fixes > 0) {
        extent = std::max(extent, position.figures.cep95);
        chart.circles = {{"CEP50", kCep50Colour, position.figures.cep50},
                         {"CEP95", kCep95Colour, position.figures.cep95}};
        chart.key = {{"Fixes", kFixColour}, {"CEP50", kCep50Colour}, {"CEP95", kCep95Colour}};
    }
    extent *= 1.1;
    chart.xMin = chart.yMin = -extent;
    chart.xMax = chart.yMax = extent;
    chart.series = {{"Fixes", kFixColour, Thinned(std::move(points))}};
    return chart;
}

Chart AltitudeErrorChart(const SessionHistory& history, const SessionFigures& figures) {
    Chart chart;
    chart.title = "Altitude error";
    chart.yLabel = "up (m)";
    SetTimeAxis(chart, history);
    const double start = StartOf(history);
    const PositionFigures& position = figures.position;
    std::vector<ChartPoint> points;
    double extent = 1;
    for (size_t i = 0; i < position.errors.size(); ++i) {
        const double up = position.errors[i].up;
        if (!std::isnan(up)) {
            points.push_back({Minutes(history.Epochs()[position.fixEpochs[i]].time, start), up});
            extent = std::max(extent, std::fabs(up));
        }
    }
    chart.yMin = -RoundUp(extent, 1);
    chart.yMax = RoundUp(extent, 1);
    chart.series = {{"Up", kFixColour, Thinned(std::move(points))}};
    chart.key = {{"Up", kFixColour}};
    return chart;
}

std::vector<Chart> AllCharts(const SessionHistory& history, const SessionFigures& figures) {
    return {Cn0Chart(history, SystemMask().set()),
            MeanCn0Chart(figures),
            SatelliteCountChart(history),
            DopChart(history),
            SkyChart(history),
            HorizontalErrorChart(figures),
            AltitudeErrorChart(history, figures)};
}

namespace {

ChartPoint ToLinearPixels(const Chart& chart, const PlotRect& plot, ChartPoint point) {
    return {plot.left +
                (point.x - chart.xMin) / (chart.xMax - chart.xMin) * (plot.right - plot.left),
            plot.bottom -
                (point.y - chart.yMin) / (chart.yMax - chart.yMin) * (plot.bottom - plot.top)};
}

} // namespace

ChartPoint ToPixels(const Chart& chart, const PlotRect& plot, ChartPoint point) {
    const double width = plot.right - plot.left;
    const double height = plot.bottom - plot.top;
    switch (chart.kind) {
    case ChartKind::Sky: {
        const double radius = std::min(width, height) / 2;
        const double distance = (90 - point.y) / 90 * radius;
        const double angle = point.x * kPi / 180;
        return {plot.left + width / 2 + distance * std::sin(angle),
                plot.top + height / 2 - distance * std::cos(angle)};
    }
    case ChartKind::Scatter: {
        // Metres east and north keep one scale: a square in the middle of the plot.
        const double side = std::min(width, height);
        const PlotRect square = {plot.left + (width - side) / 2, plot.top + (height - side) / 2,
                                 plot.left + (width + side) / 2, plot.top + (height + side) / 2};
        return ToLinearPixels(chart, square, point);
    }
    case ChartKind::Lines:
    case ChartKind::Bars: break;
    }
    return ToLinearPixels(chart, plot, point);
}

std::vector<bool> PlaceLabels(const std::vector<ChartPoint>& anchors, double spacing) {
    std::vector<bool> shown(anchors.size(), false);
    std::vector<ChartPoint> placed;
    for (size_t i = 0; i < anchors.size(); ++i) {
        const ChartPoint& anchor = anchors[i];
        const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const ChartPoint& p) {
            return std::hypot(p.x - anchor.x, p.y - anchor.y) < spacing;
        });
        if (!crowded) {
            shown[i] = true;
            placed.push_back(anchor);
        }
    }
    return shown;
}

std::vector<ChartLabel> SkyLabels(const Chart& chart, const PlotRect& plot, double spacing) {
    std::vector<ChartPoint> anchors;
    for (const ChartSeries& series : chart.series) {
        anchors.push_back(ToPixels(chart, plot, series.points.back()));
    }
    const std::vector<bool> shown = PlaceLabels(anchors, spacing);
    std::vector<ChartLabel> labels;
    for (size_t i = 0; i < anchors.size(); ++i) {
        if (shown[i]) {
            labels.push_back({anchors[i], i});
        }
    }
    return labels;
}

std::vector<AxisTick> AxisTicks(double min, double max, int count) {
    if (!(max > min) || count < 1) {
        return {{min, TickText(min)}};
    }
    const double step = TickStep(min, max, count);
    std::vector<AxisTick> ticks;
    for (double k = FirstMultiple(min, step); k <= LastMultiple(max, step); ++k) {
        // The first k may be -0, which would read "-0"; a multiple a hair beyond the range is its
        // end.
        const double value = k == 0 ? 0 : std::clamp(k * step, min, max);
        ticks.push_back({value, TickText(value)});
    }
    return ticks;
}
