// The figures of a comparison, worked out once from its sums for the window, the page, the CSV
// and the JSON alike. Differences are A minus B, in dB-Hz.
#pragma once

#include "analysis/FixSpread.h"
#include "analysis/Reference.h"
#include "compare/Comparison.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The user's names of the two sources ("LC76G", "patch antenna").
using SourceNames = std::array<std::string, kSideCount>;

struct SatelliteDifference {
    GnssSystem system;
    int32_t number;
    const char* band; // "L1", "L5"...
    double meanCn0[kSideCount];
    double difference;
    long long samples;               // pairs in which both sent its C/N0
    std::optional<double> elevation; // mean over those pairs
};

struct SystemRow {
    GnssSystem system;
    int compared = 0; // satellites and bands both sources tracked
    long long samples = 0;
    std::optional<double> meanDifference; // over every sample of both
    int alone[kSideCount] = {};           // satellites only that source tracked
    double usedShare[kSideCount] = {};    // of the paired epochs, 0 to 1
};

struct SpreadFigures {
    Geodetic mean{};
    Geodetic reference{};
    ErrorFigures figures;
};

struct SourceFigures {
    long long epochs = 0;
    long long untimed = 0;
    long long paired = 0;
    long long unpaired = 0;
    long long fixes = 0;
    double fixRate = 0; // fixes over epochs, 0 to 1
    std::optional<int64_t> first, last;
    std::optional<SpreadFigures> aboutMean;      // none without a fix
    std::optional<SpreadFigures> aboutReference; // none without a typed reference or a fix
};

struct DistancePoint {
    int64_t time;  // milliseconds since 1970
    double metres; // horizontal, between the two sources' fixes
};

struct ComparisonFigures {
    long long pairs = 0;
    SourceFigures sources[kSideCount];
    std::vector<SatelliteDifference> satellites; // largest difference first
    std::vector<SystemRow> systems;       // the systems either source tracked in a pair
    std::array<std::optional<double>, kElevationBins> elevationMeans{}; // per 5 degrees
    std::vector<DistancePoint> distances; // pairs in which both had a fix
    std::optional<double> meanDistance, medianDistance, maxDistance;
};

// reference: the typed reference, or mean for none.
ComparisonFigures ComputeComparison(const Comparison& comparison, const Reference& reference);

enum class DifferenceColumn { System, Number, Band, MeanA, MeanB, Difference, Samples, Elevation };
void SortSatellites(std::vector<SatelliteDifference>& rows, DifferenceColumn column, bool descending);

// Why a comparison with no pair has none, in the sources' names ("no common time: A ends
// 10:02:11, B starts 11:40:00"); empty when it has pairs.
std::string NoPairsNote(const ComparisonFigures& figures, const SourceNames& names);

// "10:02:11.5" or, when withDate, "2026-12-13 10:02:11.5"; the fraction only when there is one.
std::string ReceiverTimeText(int64_t milliseconds, bool withDate);
