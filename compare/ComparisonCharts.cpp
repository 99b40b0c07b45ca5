/*
 * Turns the comparison figures into chart data. It builds per-satellite difference bars, a
 * symmetric value range shared by the difference charts, and evenly thinned distance and elevation
 * series. It also gives the linear mapping from a value to pixels.
 */
#include "ComparisonCharts.h"

#include "analysis/SystemStyle.h"

#include <algorithm>
#include <cmath>
#include <tuple>

std::vector<DifferenceBar> DifferenceBars(const ComparisonFigures& figures) {
    std::vector<SatelliteDifference> rows = figures.satellites;
    // Sorting by system ascending groups the bars; SortSatellites breaks ties by number and band.
    SortSatellites(rows, DifferenceColumn::System, false);
    std::vector<DifferenceBar> bars;
    bars.reserve(rows.size());
    for (const SatelliteDifference& row : rows) {
        bars.push_back(
            {row.system, SatelliteLabel(row.system, row.number) + " " + row.band, row.difference});
    }
    return bars;
}

ValueRange DifferenceRange(const ComparisonFigures& figures, const Comparison& comparison) {
    double largest = 5;
    for (const SatelliteDifference& row : figures.satellites) {
        largest = std::max(largest, std::fabs(row.difference));
    }
    for (const ElevationPoint& point : comparison.ElevationPoints()) {
        largest = std::max(largest, std::fabs(static_cast<double>(point.difference)));
    }
    // The range is rounded up to a multiple of 5: a largest difference of 7.2 gives -10..10.
    const double edge = std::ceil(largest / 5) * 5;
    return {-edge, edge};
}

std::vector<TimePoint> DistanceSeries(const ComparisonFigures& figures, size_t maxPoints) {
    std::vector<TimePoint> series;
    const std::vector<DistancePoint>& all = figures.distances;
    if (all.empty() || maxPoints == 0) {
        return series;
    }
    // The step is the size over maxPoints, rounded up: 1000 distances with 300 allowed give a step
    // of 4 and 250 points.
    const size_t step = (all.size() + maxPoints - 1) / maxPoints;
    const int64_t start = all.front().time;
    for (size_t i = 0; i < all.size(); i += step) {
        series.push_back({static_cast<double>(all[i].time - start) / 60000.0, all[i].metres});
    }
    return series;
}

std::vector<ElevationPoint> ElevationSample(const Comparison& comparison, size_t maxPoints) {
    const std::vector<ElevationPoint>& points = comparison.ElevationPoints();
    if (maxPoints == 0) {
        return {};
    }
    // The step is at least 1, so an empty list cannot leave the loop stepping by 0.
    const size_t step = std::max<size_t>(1, (points.size() + maxPoints - 1) / maxPoints);
    std::vector<ElevationPoint> picked;
    picked.reserve(points.size() / step + 1);
    for (size_t i = 0; i < points.size(); i += step) {
        picked.push_back(points[i]);
    }
    return picked;
}

double MapToPixels(double value, ValueRange range, double first, double last) {
    // An empty or reversed range maps every value to first instead of dividing by zero or by a
    // negative span.
    if (range.max <= range.min) {
        return first;
    }
    return first + (value - range.min) / (range.max - range.min) * (last - first);
}
