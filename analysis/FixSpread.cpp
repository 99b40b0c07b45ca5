#include "FixSpread.h"

#include <algorithm>
#include <cmath>

namespace {

struct Spread {
    double sum = 0;
    double sumSquares = 0;
    long long count = 0;

    void Add(double value) {
        sum += value;
        sumSquares += value * value;
        ++count;
    }
    double Mean() const { return sum / static_cast<double>(count); }
    double Deviation() const {
        const double mean = Mean();
        return std::sqrt(std::max(0.0, sumSquares / static_cast<double>(count) - mean * mean));
    }
};

// Longitudes are averaged as offsets from the first fix, so a session across 180 degrees does
// not average to the other side of the earth.
double WrapDegrees(double degrees) {
    while (degrees > 180) {
        degrees -= 360;
    }
    while (degrees <= -180) {
        degrees += 360;
    }
    return degrees;
}

} // namespace

double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) {
        return 0;
    }
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (rank - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

ErrorFigures SummariseErrors(const std::vector<Enu>& errors) {
    ErrorFigures figures;
    if (errors.empty()) {
        return figures;
    }
    std::vector<double> distances;
    distances.reserve(errors.size());
    Spread east, north, up;
    double sumSquares = 0;
    for (const Enu& error : errors) {
        const double squared = error.east * error.east + error.north * error.north;
        distances.push_back(std::sqrt(squared));
        sumSquares += squared;
        east.Add(error.east);
        north.Add(error.north);
        if (!std::isnan(error.up)) {
            up.Add(error.up);
        }
    }
    std::sort(distances.begin(), distances.end());
    figures.cep50 = Percentile(distances, 0.5);
    figures.cep95 = Percentile(distances, 0.95);
    figures.drms2 = 2 * std::sqrt(sumSquares / static_cast<double>(errors.size()));
    figures.sigmaEast = east.Deviation();
    figures.sigmaNorth = north.Deviation();
    if (up.count > 0) {
        figures.sigmaUp = up.Deviation();
    }
    return figures;
}

FixSpread SpreadOfFixes(const std::vector<Geodetic>& fixes, const Reference& reference) {
    FixSpread result;
    result.fixes = static_cast<long long>(fixes.size());
    if (fixes.empty()) {
        return result;
    }
    Spread latitude, longitude, altitude;
    const double firstLongitude = fixes.front().longitude;
    for (const Geodetic& fix : fixes) {
        latitude.Add(fix.latitude);
        longitude.Add(WrapDegrees(fix.longitude - firstLongitude));
        if (!std::isnan(fix.height)) {
            altitude.Add(fix.height);
        }
    }
    result.hasAltitude = altitude.count > 0;
    result.mean = {latitude.Mean(), WrapDegrees(longitude.Mean() + firstLongitude),
                   result.hasAltitude ? altitude.Mean() : 0};
    result.reference = result.mean;
    if (!reference.mean) {
        result.reference = {reference.latitude, reference.longitude,
                            reference.altitude.value_or(result.mean.height)};
    }
    result.errors.reserve(fixes.size());
    for (const Geodetic& fix : fixes) {
        const bool hasAltitude = !std::isnan(fix.height);
        Enu error =
            ToEnu({fix.latitude, fix.longitude, hasAltitude ? fix.height : result.reference.height},
                  result.reference);
        if (!hasAltitude) {
            error.up = std::nan("");
        }
        result.errors.push_back(error);
    }
    result.figures = SummariseErrors(result.errors);
    return result;
}
