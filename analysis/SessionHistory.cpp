#include "SessionHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

float Compact(const std::optional<double>& value) {
    return value ? static_cast<float>(*value) : kNone;
}

// An optional enumeration in a byte: its value plus one, 0 when absent.
template <typename Enumeration> uint8_t OneBased(const std::optional<Enumeration>& value) {
    return value ? static_cast<uint8_t>(static_cast<int>(*value) + 1) : 0;
}

size_t TrackSlot(GnssSystem system, uint8_t number) {
    return static_cast<size_t>(system) * 256 + number;
}

} // namespace

SessionHistory::SessionHistory(HistoryLimits limits) : limits(limits) {
    Clear();
}

void SessionHistory::Clear() {
    epochs.clear();
    epochsAdded = 0;
    lastTime = 0;
    timeKnown = false;
    clock.Reset();
    detail.clear();
    tracks.clear();
    trackIndex.fill(-1);
    systems = {};
}

void SessionHistory::Add(const EpochSample& sample) {
    const bool wasDated = clock.Dated();
    if (const std::optional<double> time = clock.Place(sample.utcSeconds, sample.timeOfDay)) {
        // Epochs before the receiver gave a time take the first one it gives, so the session
        // does not seem to begin in 1970.
        if (!timeKnown) {
            Shift(*time, true);
            timeKnown = true;
        } else if (!wasDated && clock.Dated()) {
            // Epochs timed by their time of day alone move to the first date given, before it.
            double shift = std::floor(*time / kDaySeconds) * kDaySeconds;
            while (lastTime + shift > *time) {
                shift -= kDaySeconds;
            }
            Shift(shift, false);
        }
        lastTime = *time;
    }
    HistoryEpoch record{lastTime,
                        sample.latitude,
                        sample.longitude,
                        Compact(sample.altitude),
                        Compact(sample.geoidSeparation),
                        Compact(sample.speed),
                        Compact(sample.course),
                        Compact(sample.hdop),
                        Compact(sample.pdop),
                        Compact(sample.vdop),
                        sample.fix,
                        OneBased(sample.kind),
                        OneBased(sample.quality),
                        0,
                        0,
                        static_cast<int16_t>(sample.satellitesUsed
                                                 ? std::clamp(*sample.satellitesUsed, 0, 999)
                                                 : -1),
                        {}};
    std::array<Cn0Totals, kGnssSystemCount> epochCn0{};
    // A satellite heard on several signals counts once in view.
    std::array<std::bitset<256>, kGnssSystemCount> counted;
    for (const SatelliteSample& satellite : sample.satellites) {
        const size_t system = static_cast<size_t>(satellite.system);
        SystemTotals& totals = systems[system];
        if (!counted[system].test(satellite.number)) {
            counted[system].set(satellite.number);
            record.inView += record.inView < UINT8_MAX;
            record.used += satellite.used && record.used < UINT8_MAX;
        }
        totals.seen.set(satellite.number);
        if (satellite.cn0 > 0) {
            for (Cn0Totals* sum :
                 {&epochCn0[system], &totals.cn0, &totals.bands[satellite.signal % kSignalIds]}) {
                sum->sum += satellite.cn0;
                ++sum->samples;
            }
        }
    }
    for (size_t s = 0; s < epochCn0.size(); ++s) {
        if (epochCn0[s].samples > 0) {
            record.meanCn0Tenths[s] = static_cast<uint16_t>(std::lround(MeanCn0(epochCn0[s]) * 10));
        }
    }
    if (epochs.size() >= limits.epochCapacity) {
        Thin();
    }
    epochs.push_back(record);
    ++epochsAdded;
    detail.push_back({lastTime, sample.satellites});
    while (detail.size() > limits.detailEpochs) {
        Fold(detail.front());
        detail.pop_front();
    }
}

void SessionHistory::Shift(double seconds, bool replace) {
    for (HistoryEpoch& earlier : epochs) {
        earlier.time = replace ? seconds : earlier.time + seconds;
    }
    for (DetailEpoch& earlier : detail) {
        earlier.time = replace ? seconds : earlier.time + seconds;
    }
}

void SessionHistory::Fold(const DetailEpoch& epoch) {
    for (const SatelliteSample& satellite : epoch.satellites) {
        int32_t& index = trackIndex[TrackSlot(satellite.system, satellite.number)];
        if (index < 0) {
            index = static_cast<int32_t>(tracks.size());
            tracks.push_back({satellite.system, satellite.number, {}});
        }
        std::vector<TrackBucket>& buckets = tracks[index].buckets;
        const double start = std::floor(epoch.time / limits.bucketSeconds) * limits.bucketSeconds;
        if (buckets.empty() || buckets.back().start != start) {
            buckets.push_back({start, 0, 0, 0, 0, UINT8_MAX, 0, false, 0, 0});
        }
        TrackBucket& bucket = buckets.back();
        ++bucket.samples;
        bucket.usedSamples += satellite.used;
        if (satellite.cn0 > 0) {
            bucket.cn0Sum += satellite.cn0;
            ++bucket.cn0Samples;
            bucket.minCn0 = std::min(bucket.minCn0, satellite.cn0);
            bucket.maxCn0 = std::max(bucket.maxCn0, satellite.cn0);
        }
        if (satellite.hasDirection) {
            bucket.hasDirection = true;
            bucket.elevation = satellite.elevation;
            bucket.azimuth = satellite.azimuth;
        }
    }
}

// Keeps every second record of the older half so memory stays bounded; the figures then weigh
// the older epochs less.
void SessionHistory::Thin() {
    const size_t half = epochs.size() / 2;
    size_t kept = 0;
    for (size_t i = 0; i < half; i += 2) {
        epochs[kept++] = epochs[i];
    }
    epochs.erase(epochs.begin() + static_cast<std::ptrdiff_t>(kept),
                 epochs.begin() + static_cast<std::ptrdiff_t>(half));
}

double MeanCn0(const Cn0Totals& totals) {
    return totals.samples > 0 ? totals.sum / static_cast<double>(totals.samples) : 0;
}
