#include "PositionFigures.h"

#include <cmath>

PositionFigures ComputePositionFigures(const std::vector<HistoryEpoch>& epochs,
                                       const Reference& reference) {
    PositionFigures result;
    std::vector<Geodetic> fixes;
    for (size_t i = 0; i < epochs.size(); ++i) {
        const HistoryEpoch& epoch = epochs[i];
        if (epoch.fix) {
            result.fixEpochs.push_back(i);
            fixes.push_back({epoch.latitude, epoch.longitude, epoch.altitude});
        }
    }
    FixSpread spread = SpreadOfFixes(fixes, reference);
    result.fixes = spread.fixes;
    result.mean = spread.mean;
    result.hasAltitude = spread.hasAltitude;
    result.reference = spread.reference;
    result.errors = std::move(spread.errors);
    result.figures = spread.figures;
    return result;
}

double DistanceFromMean(const PositionFigures& figures, const Reference& reference) {
    if (reference.mean || figures.fixes == 0) {
        return 0;
    }
    const Enu offset =
        ToEnu({reference.latitude, reference.longitude, figures.mean.height}, figures.mean);
    return std::sqrt(offset.east * offset.east + offset.north * offset.north +
                     offset.up * offset.up);
}
