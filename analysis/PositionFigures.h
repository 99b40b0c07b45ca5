// The accuracy figures of a session: the spread of its fixes around a reference point.
// A fix is an epoch the receiver marked valid.
#pragma once

#include "analysis/FixSpread.h"
#include "analysis/SessionHistory.h"

#include <optional>
#include <vector>

struct PositionFigures {
    long long fixes = 0;
    Geodetic mean{};               // height: the mean altitude
    bool hasAltitude = false;      // some fix carried an altitude
    Geodetic reference{};          // the point the errors are measured from
    std::vector<Enu> errors;       // of each fix, in the order of the epochs
    std::vector<size_t> fixEpochs; // the index in the history of each error's epoch
    ErrorFigures figures;
};

// Empty figures (fixes 0) when the session has no fix.
PositionFigures ComputePositionFigures(const std::vector<HistoryEpoch>& epochs,
                                       const Reference& reference);

// Metres in a straight line from the mean of the fixes to a typed reference at the mean altitude;
// 0 for the mean itself or a session without a fix.
double DistanceFromMean(const PositionFigures& figures, const Reference& reference);
