// The comparison's charts as data in their own units, drawn by the window (GDI) and the page
// (SVG) through the same mapping: the per-satellite differences as bars grouped by system, the
// difference against elevation, the distance between the two fixes over time.
#pragma once

#include "compare/ComparisonFigures.h"

#include <string>
#include <vector>

struct DifferenceBar {
    GnssSystem system;
    std::string label; // "GPS 5 L1"
    double difference; // dB-Hz, A minus B
};

// Grouped by system, then by number and band.
std::vector<DifferenceBar> DifferenceBars(const ComparisonFigures& figures);

struct ValueRange {
    double min;
    double max;
};

// A range about zero, in whole steps of 5 dB-Hz, that holds every bar and point; at least +-5.
ValueRange DifferenceRange(const ComparisonFigures& figures, const Comparison& comparison);

struct TimePoint {
    double minutes; // since the first pair with both fixes
    double metres;
};

// At most maxPoints, evenly picked, so a day stays drawable.
std::vector<TimePoint> DistanceSeries(const ComparisonFigures& figures, size_t maxPoints);

// The points of the difference against elevation, at most maxPoints, evenly picked: a day of
// them would take a page or a window's paint seconds to draw.
std::vector<ElevationPoint> ElevationSample(const Comparison& comparison, size_t maxPoints);

// Where a value lands between two pixel edges (first at min, last at max).
double MapToPixels(double value, ValueRange range, double first, double last);
