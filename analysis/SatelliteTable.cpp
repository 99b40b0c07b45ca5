/*
 * Builds one row per satellite seen in a session from two sources: the bucket summaries of
 * SessionHistory::Tracks and the per-epoch Detail. Totals are summed in arrays indexed by Slot, so
 * rows come out in system and then number order. SortRows reorders the rows by any column, with a
 * -infinity key for missing values. CellText and ColumnTitle give the texts that TableText joins
 * into tab-separated lines.
 */
#include "SatelliteTable.h"

#include "analysis/SystemStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Cell text for a value that was never received.
constexpr char kNone[] = "-";

// Running sums for one satellite. cn0Min starts at 255 and cn0Max at 0, so the first real C/N0
// replaces both.
struct Totals {
    long long samples = 0;
    long long used = 0;
    long long cn0Samples = 0;
    long long trackedEpochs = 0;
    double cn0Sum = 0;
    int cn0Min = 255;
    int cn0Max = 0;
};

// Each system has 256 slots, one per possible number; system index 2 with number 5 is slot 517.
// SatelliteRows decodes a slot back with / 256 and % 256.
size_t Slot(GnssSystem system, uint8_t number) {
    return static_cast<size_t>(system) * 256 + number;
}

// The value a column sorts by; none sorts below every value.
double SortKey(const SatelliteRow& row, SatelliteColumn column) {
    // With -infinity, a missing value sorts first going up and last going down.
    constexpr double kMissing = -std::numeric_limits<double>::infinity();
    switch (column) {
    case SatelliteColumn::System: return static_cast<double>(row.system);
    case SatelliteColumn::Number: return row.number;
    case SatelliteColumn::Elevation: return row.hasDirection ? row.elevation : kMissing;
    case SatelliteColumn::Azimuth: return row.hasDirection ? row.azimuth : kMissing;
    case SatelliteColumn::Cn0Now: return row.cn0Now > 0 ? row.cn0Now : kMissing;
    case SatelliteColumn::Cn0Mean: return row.cn0Sent ? row.cn0Mean : kMissing;
    case SatelliteColumn::Cn0Min: return row.cn0Sent ? row.cn0Min : kMissing;
    case SatelliteColumn::Cn0Max: return row.cn0Sent ? row.cn0Max : kMissing;
    case SatelliteColumn::Tracked: return row.trackedShare;
    case SatelliteColumn::Used: return row.usedShare;
    }
    // Only reached for a value outside the enum.
    return 0;
}

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::vector<SatelliteRow> SatelliteRows(const SessionHistory& history) {
    // Three parallel arrays cover every possible satellite; seen marks the slots that get a row.
    std::vector<Totals> totals(kGnssSystemCount * 256);
    std::vector<SatelliteRow> bySlot(kGnssSystemCount * 256);
    std::vector<bool> seen(kGnssSystemCount * 256, false);
    for (const SatelliteTrack& track : history.Tracks()) {
        const size_t slot = Slot(track.system, track.number);
        seen[slot] = true;
        for (const TrackBucket& bucket : track.buckets) {
            Totals& t = totals[slot];
            t.samples += bucket.samples;
            t.used += bucket.usedSamples;
            t.cn0Samples += bucket.cn0Samples;
            t.trackedEpochs += bucket.cn0Samples;
            t.cn0Sum += bucket.cn0Sum;
            // Min and max come only from buckets that held a C/N0.
            if (bucket.cn0Samples > 0) {
                t.cn0Min = std::min<int>(t.cn0Min, bucket.minCn0);
                t.cn0Max = std::max<int>(t.cn0Max, bucket.maxCn0);
            }
            // Later buckets overwrite, so the last direction received wins.
            if (bucket.hasDirection) {
                bySlot[slot].hasDirection = true;
                bySlot[slot].elevation = bucket.elevation;
                bySlot[slot].azimuth = bucket.azimuth;
            }
        }
    }
    // A satellite heard on two signals comes twice in an epoch: its shares count the epoch once.
    std::vector<long long> countedIn(kGnssSystemCount * 256, -1);
    // trackedIn does the same per-epoch once-only check for epochs with a C/N0.
    std::vector<long long> trackedIn(kGnssSystemCount * 256, -1);
    // The index goes up before use and starts at 1, so the -1 in both arrays never matches an
    // epoch.
    long long epochIndex = 0;
    for (const DetailEpoch& epoch : history.Detail()) {
        ++epochIndex;
        for (const SatelliteSample& satellite : epoch.satellites) {
            const size_t slot = Slot(satellite.system, satellite.number);
            seen[slot] = true;
            Totals& t = totals[slot];
            // The first entry of a satellite in an epoch counts its sample, and its used flag
            // counts for the whole epoch.
            if (countedIn[slot] != epochIndex) {
                countedIn[slot] = epochIndex;
                ++t.samples;
                t.used += satellite.used;
            }
            if (satellite.cn0 > 0 && trackedIn[slot] != epochIndex) {
                trackedIn[slot] = epochIndex;
                ++t.trackedEpochs;
            }
            // Unlike the shares, the C/N0 figures take every entry, so both signals of a satellite
            // enter its mean, min and max.
            if (satellite.cn0 > 0) {
                ++t.cn0Samples;
                t.cn0Sum += satellite.cn0;
                t.cn0Min = std::min<int>(t.cn0Min, satellite.cn0);
                t.cn0Max = std::max<int>(t.cn0Max, satellite.cn0);
            }
            // Detail is read after Tracks, so a direction from it replaces one from a bucket.
            if (satellite.hasDirection) {
                bySlot[slot].hasDirection = true;
                bySlot[slot].elevation = satellite.elevation;
                bySlot[slot].azimuth = satellite.azimuth;
            }
        }
    }
    // The current values come from the last detail epoch; if a satellite appears twice there, its
    // later entry's C/N0 is kept.
    if (!history.Detail().empty()) {
        for (const SatelliteSample& satellite : history.Detail().back().satellites) {
            SatelliteRow& row = bySlot[Slot(satellite.system, satellite.number)];
            row.inViewNow = true;
            row.cn0Now = satellite.cn0;
        }
    }
    // The count is clamped to at least 1 so an empty session divides by 1. For example, 45 tracked
    // epochs of 60 give 0.75, shown as "75 %".
    const double epochs = static_cast<double>(std::max<long long>(history.EpochsAdded(), 1));
    std::vector<SatelliteRow> rows;
    for (size_t slot = 0; slot < seen.size(); ++slot) {
        if (!seen[slot]) {
            continue;
        }
        // The copy carries the direction and current values already set in bySlot.
        SatelliteRow row = bySlot[slot];
        const Totals& t = totals[slot];
        row.system = static_cast<GnssSystem>(slot / 256);
        row.number = static_cast<uint8_t>(slot % 256);
        row.cn0Sent = t.cn0Samples > 0;
        if (row.cn0Sent) {
            row.cn0Mean = t.cn0Sum / static_cast<double>(t.cn0Samples);
            row.cn0Min = t.cn0Min;
            row.cn0Max = t.cn0Max;
        }
        row.trackedShare = static_cast<double>(t.trackedEpochs) / epochs;
        row.usedShare = static_cast<double>(t.used) / epochs;
        rows.push_back(row);
    }
    return rows;
}

// Ties go to slot order whichever way the sort runs, so the order is total and repeatable. Rows
// that all lack the value are therefore in system and number order.
void SortRows(std::vector<SatelliteRow>& rows, SatelliteColumn column, bool ascending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const SatelliteRow& a, const SatelliteRow& b) {
        const double keyA = SortKey(a, column);
        const double keyB = SortKey(b, column);
        if (keyA != keyB) {
            return ascending ? keyA < keyB : keyA > keyB;
        }
        return Slot(a.system, a.number) < Slot(b.system, b.number);
    });
}

// Titles are indexed by the enum value, so their order must follow SatelliteColumn.
const char* ColumnTitle(SatelliteColumn column) {
    static const char* const kTitles[kSatelliteColumnCount] = {
        "System",    "Number",   "Elevation \xc2\xb0", "Azimuth \xc2\xb0", "C/N0 now",
        "C/N0 mean", "C/N0 min", "C/N0 max",           "Tracked",          "Used"};
    return kTitles[static_cast<int>(column)];
}

std::string CellText(const SatelliteRow& row, SatelliteColumn column) {
    switch (column) {
    case SatelliteColumn::System: return StyleOf(row.system).label;
    case SatelliteColumn::Number: return std::to_string(row.number);
    case SatelliteColumn::Elevation:
        return row.hasDirection ? std::to_string(row.elevation) : kNone;
    case SatelliteColumn::Azimuth: return row.hasDirection ? std::to_string(row.azimuth) : kNone;
    case SatelliteColumn::Cn0Now:
        // The row shows a number when a C/N0 came in the last epoch, "not tracked" when the
        // satellite was in view then but had none, and "-" otherwise.
        return row.cn0Now > 0 ? std::to_string(row.cn0Now) : row.inViewNow ? "not tracked" : kNone;
    case SatelliteColumn::Cn0Mean: return row.cn0Sent ? Format("%.1f", row.cn0Mean) : kNone;
    case SatelliteColumn::Cn0Min: return row.cn0Sent ? std::to_string(row.cn0Min) : kNone;
    case SatelliteColumn::Cn0Max: return row.cn0Sent ? std::to_string(row.cn0Max) : kNone;
    // Shares are shown as whole percents; "%%" prints a literal percent sign.
    case SatelliteColumn::Tracked: return Format("%.0f %%", row.trackedShare * 100);
    case SatelliteColumn::Used: return Format("%.0f %%", row.usedShare * 100);
    }
    return {};
}

// line takes a function from column to text. It puts tabs between the cells and CR LF after the
// last one; the title line comes first.
std::string TableText(const std::vector<SatelliteRow>& rows) {
    std::string text;
    const auto line = [&](auto cell) {
        for (int c = 0; c < kSatelliteColumnCount; ++c) {
            text += cell(static_cast<SatelliteColumn>(c));
            text += c + 1 < kSatelliteColumnCount ? "\t" : "\r\n";
        }
    };
    line([](SatelliteColumn column) { return std::string(ColumnTitle(column)); });
    for (const SatelliteRow& row : rows) {
        line([&](SatelliteColumn column) { return CellText(row, column); });
    }
    return text;
}
