// A comparison over a simulated day: two sources at 10 Hz for 24 hours with 64 satellites in view
// each, one 2 dB-Hz below the other. Reports the heap the comparison holds afterwards, the
// process's peak, and how long the figures take; the bound is 400 MB.
#include "compare/ComparisonFigures.h"

#include "SimulatedSky.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>

namespace {

constexpr int kEpochsPerSecond = 10;
constexpr long long kDayEpochs = 24LL * 3600 * kEpochsPerSecond;
// 1000 / 10 = 100 ms per epoch.
constexpr int32_t kMillisecondsPerEpoch = 1000 / kEpochsPerSecond;
constexpr double kMegabyte = 1024.0 * 1024.0;

// Unlike the analysis benchmark's version, the number is stored unnarrowed.
std::vector<SatelliteInView> Constellation() {
    std::vector<SatelliteInView> satellites;
    for (const SatelliteGroup& group : kSimulatedSky) {
        for (int i = 0; i < group.count; ++i) {
            SatelliteInView satellite;
            satellite.system = group.system;
            satellite.number = group.first + i;
            satellites.push_back(satellite);
        }
    }
    return satellites;
}

// Each epoch record goes to side A, then to side B with every cn0 lowered by 2. The held heap is
// measured after Finish, and the figures are timed separately.
void SimulatedDayOfTwo(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = HeapBytes();
        Comparison comparison;
        EpochRecord record;
        record.satellites = Constellation();
        for (long long e = 0; e < kDayEpochs; ++e) {
            // Since e < 864,000, day is always 0 here, so the date stays on the 13th.
            const long long day = e / (86400LL * kEpochsPerSecond);
            record.date = CalendarDate{2026, 12, static_cast<int32_t>(13 + day)};
            record.timeOfDay =
                static_cast<int32_t>(e % (86400LL * kEpochsPerSecond)) * kMillisecondsPerEpoch;
            record.fix = true;
            // A receiver wandering a few metres about one point.
            record.latitude = 48.1 + 2e-5 * std::sin(static_cast<double>(e) * 0.001);
            record.longitude = 11.5 + 3e-5 * std::cos(static_cast<double>(e) * 0.0007);
            record.altitude = 520 + 4 * std::sin(static_cast<double>(e) * 0.0003);
            for (size_t s = 0; s < record.satellites.size(); ++s) {
                SatelliteInView& satellite = record.satellites[s];
                const double phase = static_cast<double>(e) * 1e-5 + static_cast<double>(s);
                satellite.cn0 = static_cast<int32_t>(30 + 15 * std::fabs(std::sin(phase)));
                satellite.used = s % 3 != 0;
                satellite.elevation = static_cast<int32_t>(5 + 80 * std::fabs(std::sin(phase)));
                satellite.azimuth = static_cast<int32_t>(std::fmod(phase * 57.3, 360));
            }
            comparison.Add(Side::A, record);
            for (SatelliteInView& satellite : record.satellites) {
                *satellite.cn0 -= 2;
            }
            comparison.Add(Side::B, record);
        }
        // held is measured after Finish, so it reflects the comparison in its finished state.
        comparison.Finish();
        const size_t held = HeapBytes() - before;
        const auto figuresStart = std::chrono::steady_clock::now();
        // Timed apart from the loop that fills the comparison.
        const ComparisonFigures figures = ComputeComparison(comparison, Reference{});
        const std::chrono::duration<double> figuresSeconds =
            std::chrono::steady_clock::now() - figuresStart;
        benchmark::DoNotOptimize(figures.systems.front().meanDifference);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // The number of pairs the comparison formed from the two sides' records.
        state.counters["pairs"] = static_cast<double>(comparison.Pairs());
        // Reads the first entry of systems, reporting 0 when it has no mean difference.
        state.counters["gps_difference_dBHz"] = figures.systems.front().meanDifference.value_or(0);
        state.counters["held_MB"] = static_cast<double>(held) / kMegabyte;
        // On Linux ru_maxrss is in kilobytes, hence × 1024.
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) * 1024 / kMegabyte;
        state.counters["figures_s"] = figuresSeconds.count();
    }
}
// A single run of the full day; the counters describe that one run.
BENCHMARK(SimulatedDayOfTwo)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
