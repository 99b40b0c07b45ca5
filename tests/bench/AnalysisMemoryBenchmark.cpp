// The analysis history over a simulated day: 24 hours at 10 Hz with 64 satellites in view.
// Reports the heap it holds afterwards, the process's peak, and how long the figures take.
#include "analysis/SessionFigures.h"

#include "SimulatedSky.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>

namespace {

// Every derived value follows from this rate: a day is 864,000 epochs and consecutive timestamps
// are 0.1 s apart.
constexpr int kEpochsPerSecond = 10;
// 24 × 3600 × 10 = 864,000; the LL suffix keeps the product in long long.
constexpr long long kDayEpochs = 24LL * 3600 * kEpochsPerSecond;
constexpr double kStart = 1765584000; // 2025-12-13 00:00 UTC
// Converts byte counts to binary megabytes (1,048,576 bytes) for the counters.
constexpr double kMegabyte = 1024.0 * 1024.0;

// Builds one sample per satellite of kSimulatedSky, 64 in all. Numbers are narrowed to uint8_t,
// which the largest, GLONASS 80, fits. Signal fields are left for each epoch to fill.
std::vector<SatelliteSample> Constellation() {
    std::vector<SatelliteSample> satellites;
    for (const SatelliteGroup& group : kSimulatedSky) {
        for (int i = 0; i < group.count; ++i) {
            SatelliteSample satellite;
            satellite.system = group.system;
            satellite.number = static_cast<uint8_t>(group.first + i);
            satellite.hasDirection = true;
            satellites.push_back(satellite);
        }
    }
    return satellites;
}

void SimulatedDay(benchmark::State& state) {
    for (auto _ : state) {
        // Taken before the history and the sample exist, so held counts both the history and the
        // sample's satellite vector.
        const size_t before = HeapBytes();
        SessionHistory history;
        EpochSample sample;
        // The satellite list is built once and rewritten in place each epoch, so Add receives the
        // same object 864,000 times.
        sample.satellites = Constellation();
        for (long long e = 0; e < kDayEpochs; ++e) {
            // For e = 15, the time is kStart + 1.5 s.
            const double time = kStart + static_cast<double>(e) / kEpochsPerSecond;
            sample.utcSeconds = time;
            sample.fix = true;
            // A receiver wandering a few metres about one point.
            sample.latitude = 48.1 + 2e-5 * std::sin(static_cast<double>(e) * 0.001);
            sample.longitude = 11.5 + 3e-5 * std::cos(static_cast<double>(e) * 0.0007);
            sample.altitude = 520 + 4 * std::sin(static_cast<double>(e) * 0.0003);
            sample.hdop = 0.8;
            sample.pdop = 1.4;
            for (size_t s = 0; s < sample.satellites.size(); ++s) {
                SatelliteSample& satellite = sample.satellites[s];
                // Offsetting the phase by the satellite's index desynchronises the satellites.
                // Over the day the phase advances only 8.64 rad, so cn0 stays in 30–45 and
                // elevation in 5–85.
                const double phase = static_cast<double>(e) * 1e-5 + static_cast<double>(s);
                satellite.cn0 = static_cast<uint8_t>(30 + 15 * std::fabs(std::sin(phase)));
                // Indices 0, 3, … 63 are unused, so 42 of the 64 satellites count as used.
                satellite.used = s % 3 != 0;
                satellite.elevation = static_cast<int8_t>(5 + 80 * std::fabs(std::sin(phase)));
                satellite.azimuth = static_cast<uint16_t>(std::fmod(phase * 57.3, 360));
            }
            history.Add(sample);
        }
        // HeapBytes includes mmapped blocks as well as the in-use arena, so large buffers are
        // counted too.
        const size_t held = HeapBytes() - before;
        const auto figuresStart = std::chrono::steady_clock::now();
        // Timed on its own, so figures_s excludes the filling loop.
        const SessionFigures figures = ComputeSessionFigures(history, Reference{});
        const std::chrono::duration<double> figuresSeconds =
            std::chrono::steady_clock::now() - figuresStart;
        benchmark::DoNotOptimize(figures.position.figures.cep95);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["epochs"] = static_cast<double>(history.EpochsAdded());
        state.counters["held_MB"] = static_cast<double>(held) / kMegabyte;
        // On Linux ru_maxrss is in kilobytes, hence × 1024 before converting to megabytes.
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) * 1024 / kMegabyte;
        state.counters["figures_s"] = figuresSeconds.count();
    }
}
// One iteration: the day is filled once and each counter holds that single run's value.
BENCHMARK(SimulatedDay)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
