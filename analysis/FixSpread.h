// The accuracy figures of a set of fixes: their spread around a reference point. CEP50 is the
// median horizontal distance to the reference, CEP95 its 95th percentile (linear between ranks),
// 2DRMS twice the root mean square of the horizontal distances; sigmas are population standard
// deviations of each component.
#pragma once

#include "analysis/Geodesy.h"
#include "analysis/Reference.h"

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

struct FixSpread {
    long long fixes = 0;
    Geodetic mean{};          // height: the mean altitude
    bool hasAltitude = false; // some fix carried an altitude
    Geodetic reference{};     // the point the errors are measured from
    std::vector<Enu> errors;  // of each fix, in the order given
    ErrorFigures figures;
};

// fixes: height NaN where the fix had no altitude. Empty figures (fixes 0) for no fixes.
FixSpread SpreadOfFixes(const std::vector<Geodetic>& fixes, const Reference& reference);
