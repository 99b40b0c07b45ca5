/*
 * Accumulates the A/B comparison as epochs arrive. Add counts each epoch and its fix, stamps it
 * with that side's receiver clock and passes timed epochs to the pairing. The pairing calls back
 * Paired or Unpaired. Paired stores one compact row per pair and merges the two epochs' heard
 * satellites into per-satellite sums, elevation bins and a thinned list of elevation points.
 * Finish must be called once the input ends, so that epochs still waiting for a partner are
 * counted as unpaired.
 */
#include "Comparison.h"

#include "compare/SignalBand.h"

#include <algorithm>
#include <cmath>

namespace {

struct Heard {
    uint32_t key;
    const SatelliteInView* satellite;
    uint8_t band;
};

// The satellites of an epoch that sent a C/N0, sorted by system, band and number, so two
// epochs are matched in one pass.
std::vector<Heard> HeardSatellites(const EpochRecord& record) {
    std::vector<Heard> heard;
    heard.reserve(record.satellites.size());
    for (const SatelliteInView& satellite : record.satellites) {
        // Satellites without a positive C/N0 are dropped, and so are numbers outside 0..0xFFFF,
        // because the number takes the key's low 16 bits.
        if (!satellite.cn0 || *satellite.cn0 <= 0 || satellite.number < 0 ||
            satellite.number > 0xFFFF) {
            continue;
        }
        const uint8_t band = BandOf(satellite.system, satellite.signal);
        // The key orders by system, then band, then number, so sorting by it gives the order that
        // the one-pass merge in Paired relies on.
        const uint32_t key = static_cast<uint32_t>(satellite.system) << 24 |
                             static_cast<uint32_t>(band) << 16 |
                             static_cast<uint32_t>(satellite.number);
        heard.push_back({key, &satellite, band});
    }
    std::sort(heard.begin(), heard.end(),
              [](const Heard& a, const Heard& b) { return a.key < b.key; });
    return heard;
}

bool UsedSystem(const EpochRecord& record, int system) {
    // A reported per-system used count wins; the satellites' used flags are consulted only when
    // there is none.
    if (record.usedBySystem[system]) {
        return *record.usedBySystem[system] > 0;
    }
    return std::any_of(
        record.satellites.begin(), record.satellites.end(),
        [&](const SatelliteInView& s) { return s.used && static_cast<int>(s.system) == system; });
}

PairedSide SideOf(const EpochRecord& record) {
    PairedSide side;
    side.fix = record.fix && record.latitude && record.longitude;
    if (side.fix) {
        side.latitude = *record.latitude;
        side.longitude = *record.longitude;
    }
    side.altitude = record.altitude ? static_cast<float>(*record.altitude) : std::nanf("");
    int used = 0;
    for (int s = 0; s < kGnssSystemCount; ++s) {
        used += record.usedBySystem[s].value_or(0);
    }
    // The receiver's own used count wins over the per-system sum, and the result is capped at 255
    // to fit the byte.
    side.used = static_cast<uint8_t>(std::min(255, record.satellitesUsed.value_or(used)));
    std::array<int, kGnssSystemCount> sums{}, counts{};
    for (const SatelliteInView& satellite : record.satellites) {
        if (satellite.cn0 && *satellite.cn0 > 0) {
            sums[static_cast<int>(satellite.system)] += *satellite.cn0;
            ++counts[static_cast<int>(satellite.system)];
        }
    }
    for (int s = 0; s < kGnssSystemCount; ++s) {
        if (counts[s] > 0) {
            // The mean is kept in tenths, rounded: C/N0 of 40, 41 and 43 give 124 * 10 / 3 =
            // 413.3, stored as 413 and shown as 41.3.
            side.meanCn0Tenths[s] = static_cast<uint16_t>(std::lround(sums[s] * 10.0 / counts[s]));
        }
    }
    return side;
}

} // namespace

Comparison::Comparison(size_t elevationPointLimit)
    : pairing(*this), pointLimit(std::max<size_t>(elevationPointLimit, 2)) {}

void Comparison::Add(Side side, const EpochRecord& record) {
    SourceSums& source = sources[static_cast<int>(side)];
    ++source.epochs;
    // Fixes are kept whether or not the epoch has a receiver time, so the spread covers every fix
    // the source sent.
    if (record.fix && record.latitude && record.longitude) {
        source.fixes.push_back({*record.latitude, *record.longitude,
                                record.altitude ? *record.altitude : std::nan("")});
    }
    const std::optional<int64_t> time = clocks[static_cast<int>(side)].TimeOf(record);
    if (!time) {
        ++source.untimed;
        return;
    }
    // first and last span only timed epochs; value_or lets the first time seed both.
    source.first = std::min(source.first.value_or(*time), *time);
    source.last = std::max(source.last.value_or(*time), *time);
    pairing.Add(side, {*time, record});
}

void Comparison::Finish() {
    pairing.Finish();
}

void Comparison::Unpaired(Side side) {
    ++sources[static_cast<int>(side)].unpaired;
}

SatelliteSums& Comparison::SumsOf(uint32_t key, GnssSystem system, int32_t number, uint8_t band) {
    // try_emplace adds the next vector index only for a new key, so a satellite keeps its slot;
    // the returned reference holds until the next satellite is added.
    const auto [where, added] = satelliteIndex.try_emplace(key, satellites.size());
    if (added) {
        SatelliteSums sums;
        sums.system = system;
        sums.number = number;
        sums.band = band;
        satellites.push_back(sums);
    }
    return satellites[where->second];
}

void Comparison::AddPoint(const ElevationPoint& point) {
    // Only every pointStride-th offered point is considered, while pointsOffered counts all of
    // them.
    if (pointsOffered++ % pointStride != 0) {
        return;
    }
    // When the list is full, the even-indexed points are kept and the stride doubles, so the list
    // stays evenly thinned. With a limit of 4, the fifth offer leaves points 0 and 2 and adds 4.
    // After that only even offers pass, until offer 8 halves the list again.
    if (points.size() >= pointLimit) {
        size_t kept = 0;
        for (size_t i = 0; i < points.size(); i += 2) {
            points[kept++] = points[i];
        }
        points.resize(kept);
        pointStride *= 2;
    }
    points.push_back(point);
}

void Comparison::Paired(const TimedEpoch& a, const TimedEpoch& b) {
    const EpochRecord* records[kSideCount] = {&a.record, &b.record};
    PairedEpoch row;
    // The pair takes A's receiver time.
    row.time = a.time;
    for (int s = 0; s < kSideCount; ++s) {
        ++sources[s].paired;
        row.sides[s] = SideOf(*records[s]);
        for (int system = 0; system < kGnssSystemCount; ++system) {
            sources[s].usedPairs[system] += UsedSystem(*records[s], system);
        }
    }
    pairs.push_back(row);

    const std::vector<Heard> heardA = HeardSatellites(a.record);
    const std::vector<Heard> heardB = HeardSatellites(b.record);
    auto itA = heardA.begin();
    auto itB = heardB.begin();
    // This is one pass over two key-sorted lists, where a key on both sides is a satellite both
    // sources heard. A keys 1 and 3 against B keys 3 and 4 give 1 alone in A, 3 in both, and 4
    // alone in B.
    while (itA != heardA.end() || itB != heardB.end()) {
        const bool takeA = itB == heardB.end() || (itA != heardA.end() && itA->key <= itB->key);
        const bool takeB = itA == heardA.end() || (itB != heardB.end() && itB->key <= itA->key);
        const Heard& heard = takeA ? *itA : *itB;
        SatelliteSums& sums =
            SumsOf(heard.key, heard.satellite->system, heard.satellite->number, heard.band);
        if (takeA && takeB) {
            const int cn0A = *itA->satellite->cn0;
            const int cn0B = *itB->satellite->cn0;
            sums.cn0Sum[0] += cn0A;
            sums.cn0Sum[1] += cn0B;
            ++sums.both;
            // A's elevation is preferred; B's is used only when A sent none.
            const std::optional<int32_t> elevation =
                itA->satellite->elevation ? itA->satellite->elevation : itB->satellite->elevation;
            if (elevation && *elevation >= 0 && *elevation <= 90) {
                sums.elevationSum += *elevation;
                ++sums.elevationSamples;
                // Bins are 5 degrees wide; 90 degrees would fall in bin 18, so it is folded into
                // the last bin, 17.
                const int bin = std::min(*elevation / kElevationBinDegrees, kElevationBins - 1);
                // The bin sums take every matched pair with an elevation before AddPoint thins, so
                // the per-bin means are not thinned.
                binSums[bin] += cn0A - cn0B;
                ++binSamples[bin];
                AddPoint({static_cast<float>(*elevation), static_cast<float>(cn0A - cn0B),
                          heard.satellite->system});
            }
        } else {
            ++sums.alone[takeA ? 0 : 1];
        }
        if (takeA) {
            ++itA;
        }
        if (takeB) {
            ++itB;
        }
    }
}
