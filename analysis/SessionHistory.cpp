#include "SessionHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

float Compact(const std::optional<double>& value) {
    return value ? static_cast<float>(*value) : kNone;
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
    detail.clear();
    tracks.clear();
    trackIndex.fill(-1);
    systems = {};
}

void SessionHistory::Add(const EpochSample& sample) {
    if (sample.utcSeconds) {
        // Epochs before the receiver knew the date take the first time it gives, so the
        // session does not seem to begin in 1970.
        if (!timeKnown) {
            for (HistoryEpoch& earlier : epochs) {
                earlier.time = *sample.utcSeconds;
            }
            for (DetailEpoch& earlier : detail) {
                earlier.time = *sample.utcSeconds;
            }
            timeKnown = true;
        }
        lastTime = *sample.utcSeconds;
    }
    HistoryEpoch record{lastTime,
                        sample.latitude,
                        sample.longitude,
                        Compact(sample.altitude),
                        Compact(sample.hdop),
                        Compact(sample.pdop),
                        sample.fix,
                        0,
                        0,
                        {}};
    std::array<double, kGnssSystemCount> cn0Sum{};
    std::array<int, kGnssSystemCount> cn0Count{};
    for (const SatelliteSample& satellite : sample.satellites) {
        const size_t system = static_cast<size_t>(satellite.system);
        record.inView += record.inView < UINT8_MAX;
        record.used += satellite.used && record.used < UINT8_MAX;
        systems[system].seen.set(satellite.number);
        if (satellite.cn0 > 0) {
            cn0Sum[system] += satellite.cn0;
            ++cn0Count[system];
            systems[system].cn0Sum += satellite.cn0;
            ++systems[system].cn0Samples;
        }
    }
    for (size_t s = 0; s < cn0Sum.size(); ++s) {
        if (cn0Count[s] > 0) {
            record.meanCn0Tenths[s] =
                static_cast<uint16_t>(std::lround(cn0Sum[s] * 10 / cn0Count[s]));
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

double MeanCn0(const SystemTotals& totals) {
    return totals.cn0Samples > 0 ? totals.cn0Sum / static_cast<double>(totals.cn0Samples) : 0;
}
