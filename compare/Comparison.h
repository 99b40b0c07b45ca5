// Two sources side by side: the epochs of A and B, paired by receiver time, summed up as they
// come so that a day at 10 Hz keeps only what the figures need (per satellite and system sums,
// a row per pair, each source's fixes). The window and the batch decoder feed the same object.
#pragma once

#include "analysis/Geodesy.h"
#include "compare/EpochPairing.h"
#include "compare/ReceiverClock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// One source's side of a paired epoch, as the paired-epochs table shows it.
struct PairedSide {
    bool fix = false;
    double latitude = 0; // degrees; with fix only
    double longitude = 0;
    float altitude = 0; // metres above mean sea level; NaN: none
    uint8_t used = 0;   // satellites used
    std::array<uint16_t, kGnssSystemCount> meanCn0Tenths{}; // 0: no satellite of it sent one
};

struct PairedEpoch {
    int64_t time; // milliseconds since 1970
    PairedSide sides[kSideCount];
};

// One satellite on one band, over the paired epochs.
struct SatelliteSums {
    GnssSystem system;
    int32_t number;
    uint8_t band;
    double cn0Sum[kSideCount] = {};
    long long both = 0;               // pairs where both sent its C/N0
    long long alone[kSideCount] = {}; // pairs where only that source did
    double elevationSum = 0;          // over the pairs of both with an elevation
    long long elevationSamples = 0;
};

// The C/N0 difference (A minus B) of one satellite in one pair, against its elevation.
struct ElevationPoint {
    float elevation;
    float difference;
    GnssSystem system;
};

constexpr int kElevationBinDegrees = 5;
constexpr int kElevationBins = 90 / kElevationBinDegrees;

struct SourceSums {
    long long epochs = 0;
    long long untimed = 0; // no receiver time: never paired
    long long paired = 0;
    long long unpaired = 0;                              // timed, given up without a partner
    std::optional<int64_t> first, last;                  // receiver times, milliseconds since 1970
    std::vector<Geodetic> fixes;                         // height NaN: no altitude
    std::array<long long, kGnssSystemCount> usedPairs{}; // pairs in which it used the system
};

class Comparison final : PairListener {
public:
    // elevationPointLimit: past it the points kept so far are halved and later ones thinned
    // alike; the means per 5 degrees count every point.
    explicit Comparison(size_t elevationPointLimit = 1 << 18);

    void Add(Side side, const EpochRecord& record);
    // The comparison is over: epochs still waiting for a partner count as unpaired.
    void Finish();

    const SourceSums& Source(Side side) const { return sources[static_cast<int>(side)]; }
    long long Pairs() const { return static_cast<long long>(pairs.size()); }
    const std::vector<PairedEpoch>& PairedEpochs() const { return pairs; }
    const std::vector<SatelliteSums>& Satellites() const { return satellites; }
    const std::vector<ElevationPoint>& ElevationPoints() const { return points; }
    const std::array<double, kElevationBins>& ElevationDifferenceSums() const { return binSums; }
    const std::array<long long, kElevationBins>& ElevationSamples() const { return binSamples; }
    long long Waiting(Side side) const { return static_cast<long long>(pairing.Waiting(side)); }

private:
    void Paired(const TimedEpoch& a, const TimedEpoch& b) override;
    void Unpaired(Side side) override;
    SatelliteSums& SumsOf(uint32_t key, GnssSystem system, int32_t number, uint8_t band);
    void AddPoint(const ElevationPoint& point);

    EpochPairing pairing;
    ReceiverClock clocks[kSideCount];
    SourceSums sources[kSideCount];
    std::vector<PairedEpoch> pairs;
    std::vector<SatelliteSums> satellites;
    std::unordered_map<uint32_t, size_t> satelliteIndex;
    std::array<double, kElevationBins> binSums{};
    std::array<long long, kElevationBins> binSamples{};
    std::vector<ElevationPoint> points;
    size_t pointLimit;
    size_t pointStride = 1;
    size_t pointsOffered = 0;
};
