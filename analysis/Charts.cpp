#include "Charts.h"

#include "analysis/SystemStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kInViewColour = 0x1f77b4;
constexpr uint32_t kUsedColour = 0x2ca02c;
constexpr uint32_t kPdopColour = 0xd62728;
constexpr uint32_t kFixColour = 0x1f77b4;
constexpr uint32_t kMeanColour = 0x222222;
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

// Evenly picked points, the first and the last always among them; a break between two picked
// points is kept.
std::vector<ChartPoint> Thinned(std::vector<ChartPoint> points) {
    if (points.size() <= kMaxSeriesPoints) {
        return points;
    }
    std::vector<ChartPoint> kept;
    kept.reserve(kMaxSeriesPoints + kMaxSeriesPoints / 4);
    const size_t last = points.size() - 1;
    size_t previous = 0;
    for (size_t i = 0; i < kMaxSeriesPoints; ++i) {
        const size_t at = i * last / (kMaxSeriesPoints - 1);
        const bool broken = std::any_of(points.begin() + static_cast<std::ptrdiff_t>(previous),
                                        points.begin() + static_cast<std::ptrdiff_t>(at),
                                        [](const ChartPoint& p) { return std::isnan(p.y); });
        if (broken && !kept.empty() && !std::isnan(kept.back().y)) {
            kept.push_back({points[at].x, std::nan("")});
        }
        kept.push_back(points[at]);
        previous = at + 1;
    }
    return kept;
}

// The usual time between epochs, in minutes: the median step.
double UsualStep(const SessionHistory& history) {
    const std::vector<HistoryEpoch>& epochs = history.Epochs();
    std::vector<double> steps;
    const size_t stride = std::max<size_t>(1, epochs.size() / 4096);
    for (size_t i = stride; i < epochs.size(); i += stride) {
        const double step = epochs[i].time - epochs[i - 1].time;
        if (step > 0) {
            steps.push_back(step);
        }
    }
    if (steps.empty()) {
        return 1 / kSecondsPerMinute;
    }
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                     steps.end());
    return steps[steps.size() / 2] / kSecondsPerMinute;
}

// A break (NaN) wherever consecutive points lie further apart in time than gap.
std::vector<ChartPoint> BrokenAtGaps(const std::vector<ChartPoint>& points, double gap) {
    std::vector<ChartPoint> broken;
    broken.reserve(points.size());
    for (const ChartPoint& point : points) {
        if (!broken.empty() && point.x - broken.back().x > gap && !std::isnan(broken.back().y)) {
            broken.push_back({point.x, std::nan("")});
        }
        broken.push_back(point);
    }
    return broken;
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

    // gap: how far in x this point may lie from the satellite's last one and still be joined to
    // it (the larger of the two points' allowances); infinite where nothing breaks.
    void Add(GnssSystem system, uint8_t number, ChartPoint point,
             double gap = std::numeric_limits<double>::infinity()) {
        if (!systems.test(static_cast<size_t>(system))) {
            return;
        }
        int& slot = index[static_cast<size_t>(system) * 256 + number];
        if (slot < 0) {
            slot = static_cast<int>(series.size());
            series.push_back({SatelliteLabel(system, number), StyleOf(system).colour, {}});
            lastGap.push_back(gap);
            seenSystems.set(static_cast<size_t>(system));
        }
        std::vector<ChartPoint>& points = series[slot].points;
        if (!points.empty() && point.x - points.back().x > std::max(gap, lastGap[slot])) {
            points.push_back({point.x, std::nan("")});
        }
        points.push_back(point);
        lastGap[slot] = gap;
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
    std::vector<double> lastGap;
};

// Every how many recent epochs a chart takes one: a chart has no use for more points than it
// keeps, and building all of an hour at 10 Hz first would cost tens of megabytes each refresh.
size_t DetailStride(const SessionHistory& history) {
    return std::max<size_t>(1, (history.Detail().size() + kMaxSeriesPoints - 1) / kMaxSeriesPoints);
}

} // namespace

Chart Cn0Chart(const SessionHistory& history, SystemMask systems) {
    Chart chart;
    chart.title = "C/N0 of each satellite";
    chart.yLabel = "dB-Hz";
    SetTimeAxis(chart, history);
    chart.yMax = kCn0Ceiling;
    const double start = StartOf(history);
    const double bucketMinutes = history.Limits().bucketSeconds / kSecondsPerMinute;
    SeriesBySatellite bySatellite(systems);
    for (const SatelliteTrack& track : history.Tracks()) {
        for (const TrackBucket& bucket : track.buckets) {
            if (bucket.cn0Samples > 0) {
                bySatellite.Add(track.system, track.number,
                                {Minutes(bucket.start, start) + bucketMinutes / 2,
                                 bucket.cn0Sum / static_cast<double>(bucket.cn0Samples)},
                                bucketMinutes * 1.5);
            }
        }
    }
    const std::deque<DetailEpoch>& detail = history.Detail();
    const size_t stride = DetailStride(history);
    const double gap = kGapIntervals * UsualStep(history) * static_cast<double>(stride);
    for (size_t i = 0; i < detail.size(); i += stride) {
        for (const SatelliteSample& satellite : detail[i].satellites) {
            if (satellite.cn0 > 0) {
                bySatellite.Add(
                    satellite.system, satellite.number,
                    {Minutes(detail[i].time, start), static_cast<double>(satellite.cn0)}, gap);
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
        chart.key.push_back({style.label, style.colour});
        if (!system.cn0Sent) {
            // A bar of nothing: the painters say "none" where a zero bar would mislead.
            chart.series.push_back({style.label, style.colour, {{x, std::nan("")}}});
            continue;
        }
        chart.series.push_back({style.label, style.colour, {{x, system.meanCn0}}});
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
            // An epoch without the value breaks the line.
            if (!std::isnan(value) || (!points.empty() && !std::isnan(points.back().y))) {
                points.push_back({Minutes(epoch.time, start), value});
            }
            if (!std::isnan(value)) {
                most = std::max(most, value);
            }
        }
        chart.series.push_back({quantity.label, quantity.colour,
                                Thinned(BrokenAtGaps(points, kGapIntervals * UsualStep(history)))});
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
    const std::deque<DetailEpoch>& detail = history.Detail();
    for (size_t i = 0; i < detail.size(); i += DetailStride(history)) {
        for (const SatelliteSample& satellite : detail[i].satellites) {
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

Chart Cn0ElevationChart(const SessionHistory& history) {
    Chart chart;
    chart.kind = ChartKind::Dots;
    chart.title = "C/N0 against elevation";
    chart.xLabel = "\xc2\xb0";
    chart.yLabel = "dB-Hz";
    chart.xMax = 90;
    chart.yMax = kCn0Ceiling;
    constexpr int kBands = static_cast<int>(90 / kElevationBand);
    std::array<double, kBands + 1> sum{};
    std::array<long long, kBands + 1> count{};
    std::array<std::vector<ChartPoint>, kGnssSystemCount> bySystem;
    const auto take = [&](GnssSystem system, int elevation, double cn0, long long samples) {
        if (elevation < 0 || elevation > 90) {
            return;
        }
        const int band = static_cast<int>(elevation / kElevationBand);
        sum[band] += cn0 * static_cast<double>(samples);
        count[band] += samples;
        bySystem[static_cast<size_t>(system)].push_back({static_cast<double>(elevation), cn0});
        chart.yMax = std::max(chart.yMax, RoundUp(cn0, 10));
    };
    // Older samples as each minute's mean at the minute's last elevation.
    for (const SatelliteTrack& track : history.Tracks()) {
        for (const TrackBucket& bucket : track.buckets) {
            if (bucket.cn0Samples > 0 && bucket.hasDirection) {
                take(track.system, bucket.elevation,
                     bucket.cn0Sum / static_cast<double>(bucket.cn0Samples), bucket.cn0Samples);
            }
        }
    }
    const std::deque<DetailEpoch>& detail = history.Detail();
    const size_t stride = DetailStride(history);
    for (size_t i = 0; i < detail.size(); i += stride) {
        for (const SatelliteSample& satellite : detail[i].satellites) {
            if (satellite.cn0 > 0 && satellite.hasDirection) {
                take(satellite.system, satellite.elevation, satellite.cn0,
                     static_cast<long long>(stride));
            }
        }
    }
    for (int s = 0; s < kGnssSystemCount; ++s) {
        if (!bySystem[s].empty()) {
            const SystemStyle& style = StyleOf(static_cast<GnssSystem>(s));
            chart.series.push_back({style.label, style.colour, Thinned(std::move(bySystem[s]))});
            chart.key.push_back({style.label, style.colour});
        }
    }
    ChartSeries mean{"Mean per 5\xc2\xb0", kMeanColour, {}, false, true};
    for (int band = 0; band <= kBands; ++band) {
        mean.points.push_back(
            {std::min(90.0, (band + 0.5) * kElevationBand),
             count[band] > 0 ? sum[band] / static_cast<double>(count[band]) : std::nan("")});
    }
    if (!chart.series.empty()) {
        chart.key.push_back({mean.label, mean.colour});
        chart.series.push_back(std::move(mean));
    }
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
    chart.kind = ChartKind::Dots;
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

std::vector<std::vector<ChartPoint>> LineRuns(const std::vector<ChartPoint>& points) {
    std::vector<std::vector<ChartPoint>> runs(1);
    for (const ChartPoint& point : points) {
        if (std::isnan(point.y)) {
            if (!runs.back().empty()) {
                runs.emplace_back();
            }
            continue;
        }
        runs.back().push_back(point);
    }
    if (runs.back().empty()) {
        runs.pop_back();
    }
    return runs;
}

std::string AxisEndText(const Chart& chart, const AxisTick& tick) {
    if (chart.xLabel == "minutes" && tick.value == 1) {
        return tick.text + " minute";
    }
    return tick.text + " " + chart.xLabel;
}

void HighlightSatellite(Chart& chart, GnssSystem system, int number) {
    const std::string label = SatelliteLabel(system, number);
    const auto found = std::find_if(chart.series.begin(), chart.series.end(),
                                    [&](const ChartSeries& one) { return one.label == label; });
    if (found == chart.series.end()) {
        return;
    }
    found->highlighted = true;
    std::rotate(found, found + 1, chart.series.end());
}

std::string BarText(double value) {
    if (std::isnan(value)) {
        return "none";
    }
    char text[24];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::vector<Chart> AllCharts(const SessionHistory& history, const SessionFigures& figures) {
    return {Cn0Chart(history, SystemMask().set()),
            MeanCn0Chart(figures),
            SatelliteCountChart(history),
            DopChart(history),
            SkyChart(history),
            Cn0ElevationChart(history),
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
    case ChartKind::Dots:
    case ChartKind::Bars: break;
    }
    return ToLinearPixels(chart, plot, point);
}

namespace {

bool Overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// How far up and right of its point a sky label starts.
constexpr double kLabelOffset = 3;

} // namespace

std::vector<bool> PlaceLabels(const std::vector<LabelBox>& boxes,
                              const std::vector<LabelBox>& taken) {
    std::vector<bool> shown(boxes.size(), false);
    std::vector<LabelBox> placed = taken;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const LabelBox& other) {
            return Overlap(other, boxes[i]);
        });
        if (!crowded) {
            shown[i] = true;
            placed.push_back(boxes[i]);
        }
    }
    return shown;
}

std::vector<ChartLabel> SkyLabels(const Chart& chart, const PlotRect& plot,
                                  const std::vector<double>& widths, double height,
                                  const std::vector<LabelBox>& taken) {
    std::vector<ChartPoint> anchors;
    std::vector<LabelBox> boxes;
    for (size_t i = 0; i < chart.series.size(); ++i) {
        const ChartPoint at = ToPixels(chart, plot, chart.series[i].points.back());
        anchors.push_back(at);
        boxes.push_back({at.x + kLabelOffset, at.y - kLabelOffset - height,
                         at.x + kLabelOffset + widths[i], at.y - kLabelOffset});
    }
    const std::vector<bool> shown = PlaceLabels(boxes, taken);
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
