// ParseSentence over a mixed GP, GL, GN and BD log of 12 lines an epoch.
#include "LineFile.h"
#include "ReplayHost.h"
#include "nmea/SentenceIntake.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void ParseMixedLog(benchmark::State& state) {
    const std::vector<std::u16string> lines = ReadLines(STELLWEN_MIXED_LOG);
    if (lines.empty()) {
        state.SkipWithError("cannot read " STELLWEN_MIXED_LOG);
        return;
    }
    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake(sky, host);
    const long before = allocations;
    for (auto _ : state) {
        for (const std::u16string& line : lines) {
            benchmark::DoNotOptimize(intake.ParseSentence(line.c_str()));
            host.tick += ReplayHost::kTickPerLine;
        }
    }
    const double totalLines = static_cast<double>(state.iterations()) * lines.size();
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["allocs_per_line"] = (allocations - before) / totalLines;
}
BENCHMARK(ParseMixedLog)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
