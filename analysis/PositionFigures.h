// The accuracy figures of a session: the spread of its fixes around a reference point.
// A fix is an epoch the receiver marked valid. CEP50 is the median horizontal distance to the
// reference, CEP95 its 95th percentile (linear between ranks), 2DRMS twice the root mean square
// of the horizontal distances; sigmas are population standard deviations of each component.
#pragma once

#include "analysis/Geodesy.h"
#include "analysis/Reference.h"
#include "analysis/SessionHistory.h"

#include <optional>
#include <vector>

struct ErrorFigures {
    double cep50 = 0;
    double cep95 = 0;
    double drms2 = 0;
    double sigmaEast = 0;
    double sigmaNorth = 0;
    std::optional<double> sigmaUp; // none when no error had an up component
};

// up: NaN where the fix had no altitude.
ErrorFigures SummariseErrors(const std::vector<Enu>& errors);

// The value at a fraction (0 to 1) of the sorted values, linear between neighbouring ranks.
double Percentile(const std::vector<double>& sorted, double fraction);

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
