// What the analysis remembers of a session. Every epoch is kept as a small record (position,
// DOPs, counts, mean C/N0 per system); the satellites themselves are kept in full for the recent
// epochs and folded into per-satellite buckets of a fixed length before that, so a day at 10 Hz
// with 64 satellites stays within a bounded size.
#pragma once

#include "analysis/EpochClock.h"
#include "analysis/EpochSample.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct HistoryEpoch {
    // Seconds since 1970 UTC with the fraction; the previous epoch's when the sample had none,
    // the first one received for epochs before it.
    double time;
    double latitude;
    double longitude;
    float altitude;        // NaN: none, as for every float below
    float geoidSeparation; // metres
    float speed;           // metres per second
    float course;          // degrees
    float hdop;
    float pdop;
    float vdop;
    bool fix;
    uint8_t kind;    // FixKind plus one; 0: no GSA said
    uint8_t quality; // FixQuality plus one; 0: none received
    uint8_t inView;  // distinct satellites, whatever their signals
    uint8_t used;
    int16_t reportedUsed; // the receiver's own count of satellites used; -1: none
    std::array<uint16_t, kGnssSystemCount> meanCn0Tenths; // 0: no satellite of the system tracked
};

struct DetailEpoch {
    double time;
    std::vector<SatelliteSample> satellites;
};

// One satellite over one bucket of older history.
struct TrackBucket {
    double start;
    float cn0Sum;        // over the samples with a C/N0
    uint32_t cn0Samples; // samples with a C/N0
    uint32_t samples;
    uint32_t usedSamples;
    uint8_t minCn0;
    uint8_t maxCn0;
    bool hasDirection; // the last direction received in the bucket
    int8_t elevation;
    uint16_t azimuth;
};

struct SatelliteTrack {
    GnssSystem system;
    uint8_t number;
    std::vector<TrackBucket> buckets; // oldest first
};

struct Cn0Totals {
    double sum = 0;
    long long samples = 0;
};

// The NMEA 4.10 signal IDs are one hexadecimal digit; 0 stands for a set that named none.
constexpr int kSignalIds = 16;

struct SystemTotals {
    Cn0Totals cn0;                             // every signal
    std::array<Cn0Totals, kSignalIds> bands{}; // by signal ID
    std::bitset<256> seen;                     // by shown number
};

struct HistoryLimits {
    size_t detailEpochs = 36000;    // an hour at 10 Hz keeps every satellite sample
    double bucketSeconds = 60;      // older samples, per satellite and minute
    size_t epochCapacity = 1 << 20; // past this, the older half keeps every second record
};

class SessionHistory {
public:
    explicit SessionHistory(HistoryLimits limits = {});

    void Add(const EpochSample& sample);
    void Clear();

    // In time order; after thinning, the older ones are every second epoch.
    const std::vector<HistoryEpoch>& Epochs() const { return epochs; }
    long long EpochsAdded() const { return epochsAdded; }
    const std::deque<DetailEpoch>& Detail() const { return detail; }
    const std::vector<SatelliteTrack>& Tracks() const { return tracks; }
    const std::array<SystemTotals, kGnssSystemCount>& Systems() const { return systems; }
    const HistoryLimits& Limits() const { return limits; }

    // Whether some epoch gave a date; without one the times count from 1970-01-01 by the time of
    // day alone.
    bool Dated() const { return clock.Dated(); }

private:
    static constexpr double kDaySeconds = 86400;

    // Every epoch so far to seconds (replace), or moved by them.
    void Shift(double seconds, bool replace);
    void Fold(const DetailEpoch& epoch);
    void Thin();

    HistoryLimits limits;
    std::vector<HistoryEpoch> epochs;
    long long epochsAdded = 0;
    double lastTime = 0;
    bool timeKnown = false;
    EpochClock clock;
    std::deque<DetailEpoch> detail;
    std::vector<SatelliteTrack> tracks;
    std::array<int32_t, kGnssSystemCount * 256> trackIndex{};
    std::array<SystemTotals, kGnssSystemCount> systems;
};

// Mean over the samples with a C/N0; 0 when there were none.
double MeanCn0(const Cn0Totals& totals);
