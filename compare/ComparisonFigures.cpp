/*
 * Turns a finished Comparison into the figures that the table, charts, page and CSV show. These
 * are per-source counts, fix rate and spread, and per-satellite and per-system mean C/N0
 * differences. They also include mean differences per elevation bin and the distances between the
 * two sides' simultaneous fixes. The file also holds the satellite table's sort, the receiver-time
 * text and the note explaining why no epochs paired.
 */
#include "ComparisonFigures.h"

#include "analysis/TimeTexts.h"
#include "compare/SignalBand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>

namespace {

SpreadFigures SpreadAbout(const std::vector<Geodetic>& fixes, const Reference& reference) {
    const FixSpread spread = SpreadOfFixes(fixes, reference);
    return {spread.mean, spread.reference, spread.figures};
}

SourceFigures FiguresOf(const SourceSums& sums, const Reference& reference) {
    SourceFigures figures;
    figures.epochs = sums.epochs;
    figures.untimed = sums.untimed;
    figures.paired = sums.paired;
    figures.unpaired = sums.unpaired;
    figures.fixes = static_cast<long long>(sums.fixes.size());
    // The fix rate is taken over all epochs of the source, timed or not, and is 0 when it sent
    // none.
    figures.fixRate =
        sums.epochs > 0 ? static_cast<double>(figures.fixes) / static_cast<double>(sums.epochs) : 0;
    figures.first = sums.first;
    figures.last = sums.last;
    if (figures.fixes > 0) {
        figures.aboutMean = SpreadAbout(sums.fixes, Reference{});
        if (!reference.mean) {
            figures.aboutReference = SpreadAbout(sums.fixes, reference);
        }
    }
    return figures;
}

std::vector<SystemRow> SystemRows(const Comparison& comparison) {
    std::array<SystemRow, kGnssSystemCount> rows{};
    std::array<double, kGnssSystemCount> differenceSums{};
    std::array<bool, kGnssSystemCount> tracked{};
    for (const SatelliteSums& sums : comparison.Satellites()) {
        const int s = static_cast<int>(sums.system);
        tracked[s] = true;
        // A satellite counts as compared when at least one pair heard it on both sides. Otherwise
        // it counts as heard alone by A if A ever heard it alone, else by B.
        if (sums.both > 0) {
            ++rows[s].compared;
            rows[s].samples += sums.both;
            // Summing raw C/N0 over pairs weights the system mean by pairs: a satellite in 100
            // pairs weighs ten times one in 10.
            differenceSums[s] += sums.cn0Sum[0] - sums.cn0Sum[1];
        } else {
            ++rows[s].alone[sums.alone[0] > 0 ? 0 : 1];
        }
    }
    std::vector<SystemRow> shown;
    const double pairs = static_cast<double>(comparison.Pairs());
    for (int s = 0; s < kGnssSystemCount; ++s) {
        for (int side = 0; side < kSideCount; ++side) {
            const long long used = comparison.Source(static_cast<Side>(side)).usedPairs[s];
            // A system also shows when a source used it in some pair, even without a compared
            // satellite.
            tracked[s] = tracked[s] || used > 0;
            // This is the share of pairs in which each side used the system, and 0 when there are
            // no pairs.
            rows[s].usedShare[side] = pairs > 0 ? static_cast<double>(used) / pairs : 0;
        }
        if (!tracked[s]) {
            continue;
        }
        rows[s].system = static_cast<GnssSystem>(s);
        if (rows[s].samples > 0) {
            rows[s].meanDifference = differenceSums[s] / static_cast<double>(rows[s].samples);
        }
        shown.push_back(rows[s]);
    }
    return shown;
}

std::vector<SatelliteDifference> SatelliteRows(const Comparison& comparison) {
    std::vector<SatelliteDifference> rows;
    for (const SatelliteSums& sums : comparison.Satellites()) {
        // A satellite never heard by both sides in one pair has no difference and gets no row.
        if (sums.both == 0) {
            continue;
        }
        SatelliteDifference row{};
        row.system = sums.system;
        row.number = sums.number;
        row.band = BandName(sums.system, sums.band);
        const double samples = static_cast<double>(sums.both);
        row.meanCn0[0] = sums.cn0Sum[0] / samples;
        row.meanCn0[1] = sums.cn0Sum[1] / samples;
        // The difference is positive when A hears the satellite stronger.
        row.difference = row.meanCn0[0] - row.meanCn0[1];
        row.samples = sums.both;
        if (sums.elevationSamples > 0) {
            row.elevation = sums.elevationSum / static_cast<double>(sums.elevationSamples);
        }
        rows.push_back(row);
    }
    // The largest difference comes first, so A's strongest lead is on top.
    SortSatellites(rows, DifferenceColumn::Difference, true);
    return rows;
}

void AddDistances(const Comparison& comparison, ComparisonFigures& figures) {
    std::vector<double> sorted;
    double sum = 0;
    for (const PairedEpoch& pair : comparison.PairedEpochs()) {
        const PairedSide& a = pair.sides[0];
        const PairedSide& b = pair.sides[1];
        if (!a.fix || !b.fix) {
            continue;
        }
        // Heights are set to 0, so the distance is horizontal only, taken from the east and north
        // parts of the offset between the two fixes.
        const Enu offset = ToEnu({b.latitude, b.longitude, 0}, {a.latitude, a.longitude, 0});
        const double metres = std::hypot(offset.east, offset.north);
        figures.distances.push_back({pair.time, metres});
        sorted.push_back(metres);
        sum += metres;
    }
    // With no pair of two fixes, the mean, median and max are left as they were.
    if (sorted.empty()) {
        return;
    }
    // Percentile is given the sorted distances, and the last one is the maximum.
    std::sort(sorted.begin(), sorted.end());
    figures.meanDistance = sum / static_cast<double>(sorted.size());
    figures.medianDistance = Percentile(sorted, 0.5);
    figures.maxDistance = sorted.back();
}

} // namespace

ComparisonFigures ComputeComparison(const Comparison& comparison, const Reference& reference) {
    ComparisonFigures figures;
    figures.pairs = comparison.Pairs();
    for (int side = 0; side < kSideCount; ++side) {
        figures.sources[side] = FiguresOf(comparison.Source(static_cast<Side>(side)), reference);
    }
    figures.satellites = SatelliteRows(comparison);
    figures.systems = SystemRows(comparison);
    // Bins with no sample keep their default mean.
    for (int bin = 0; bin < kElevationBins; ++bin) {
        const long long samples = comparison.ElevationSamples()[bin];
        if (samples > 0) {
            figures.elevationMeans[bin] =
                comparison.ElevationDifferenceSums()[bin] / static_cast<double>(samples);
        }
    }
    AddDistances(comparison, figures);
    return figures;
}

void SortSatellites(std::vector<SatelliteDifference>& rows, DifferenceColumn column, bool descending) {
    const auto less = [column](const SatelliteDifference& a, const SatelliteDifference& b) {
        switch (column) {
        case DifferenceColumn::System: return a.system < b.system;
        case DifferenceColumn::Number: return a.number < b.number;
        case DifferenceColumn::Band: return std::strcmp(a.band, b.band) < 0;
        case DifferenceColumn::MeanA: return a.meanCn0[0] < b.meanCn0[0];
        case DifferenceColumn::MeanB: return a.meanCn0[1] < b.meanCn0[1];
        case DifferenceColumn::Difference: return a.difference < b.difference;
        case DifferenceColumn::Samples: return a.samples < b.samples;
        // A satellite without an elevation sorts as -1, below every real elevation.
        case DifferenceColumn::Elevation: return a.elevation.value_or(-1) < b.elevation.value_or(-1);
        }
        return false;
    };
    // Ties keep the satellites in system, number and band order.
    std::sort(rows.begin(), rows.end(), [](const SatelliteDifference& a, const SatelliteDifference& b) {
        return std::make_tuple(a.system, a.number, std::string_view(a.band)) <
               std::make_tuple(b.system, b.number, std::string_view(b.band));
    });
    std::stable_sort(rows.begin(), rows.end(), [&](const SatelliteDifference& a, const SatelliteDifference& b) {
        // Descending swaps the arguments rather than negating less, so equal rows stay not-less
        // both ways and keep their identity order.
        return descending ? less(b, a) : less(a, b);
    });
}

std::string ReceiverTimeText(int64_t milliseconds, bool withDate) {
    // Seconds are floored rather than truncated, so a negative time keeps a fraction from 0 to
    // 999: -1500 ms gives -2 s and 500 ms.
    const int64_t seconds = milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000;
    const int fraction = static_cast<int>(milliseconds - seconds * 1000);
    const std::tm broken = UtcCalendar(seconds);
    char text[48];
    const int length = withDate
                           ? std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
                                           broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday,
                                           broken.tm_hour, broken.tm_min, broken.tm_sec)
                           : std::snprintf(text, sizeof text, "%02d:%02d:%02d", broken.tm_hour,
                                           broken.tm_min, broken.tm_sec);
    std::string shown(text, static_cast<size_t>(length));
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%03d", fraction);
        std::string tail = digits;
        // Trailing zeros are dropped: 120 ms shows as .12 and 500 ms as .5.
        while (tail.back() == '0') {
            tail.pop_back();
        }
        shown += tail;
    }
    return shown;
}

std::string NoPairsNote(const ComparisonFigures& figures, const SourceNames& names) {
    if (figures.pairs > 0) {
        return {};
    }
    const SourceFigures& a = figures.sources[0];
    const SourceFigures& b = figures.sources[1];
    for (int side = 0; side < kSideCount; ++side) {
        // The causes are checked in order: first a side with no timed epoch, then spans that do
        // not overlap, then the overlap case.
        if (!figures.sources[side].first) {
            return "no common time: " + names[side] +
                   (figures.sources[side].epochs == 0 ? " sent no epoch"
                                                      : " sent no date and time");
        }
    }
    // The spans are disjoint when one ends before the other starts; aFirst means A ends first.
    const bool aFirst = *a.last < *b.first;
    if (aFirst || *b.last < *a.first) {
        const int earlier = aFirst ? 0 : 1;
        const int later = 1 - earlier;
        const int64_t end = *figures.sources[earlier].last;
        const int64_t start = *figures.sources[later].first;
        // The date is shown only when the end and the start fall on different days, counted in
        // whole days of 86400000 ms.
        const bool withDate = end / 86400000 != start / 86400000;
        return "no common time: " + names[earlier] + " ends " + ReceiverTimeText(end, withDate) +
               ", " + names[later] + " starts " + ReceiverTimeText(start, withDate);
    }
    return "no common time: " + names[0] + " and " + names[1] +
           " overlap, but no epoch of one has the other's time to the millisecond";
}
