// ParseSentence over a mixed GP, GL, GN and BD log of 12 lines an epoch.
#include "CountingAllocator.h"
#include "LineFile.h"
#include "ReplayHost.h"
#include "nmea/SentenceIntake.h"

#include <benchmark/benchmark.h>

namespace {

// Skips with an error when the log yields no lines, so that per-line figures are never divided by
// zero.
void ParseMixedLog(benchmark::State& state) {
    const std::vector<std::u16string> lines = ReadLines(STELLWEN_MIXED_LOG);
    if (lines.empty()) {
        state.SkipWithError("cannot read " STELLWEN_MIXED_LOG);
        return;
    }
    SkyData sky{};
    ReplayHost host;
    // The same host fills both host roles the intake takes.
    SentenceIntake intake(sky, host, host);
    // One pass outside the timed loop, whose own bookkeeping may allocate.
    const long before = AllocationCount();
    for (const std::u16string& line : lines) {
        intake.ParseSentence(line.c_str());
        // The tick keeps advancing through this pass and every timed pass, so it never goes back
        // when the log repeats.
        host.tick += ReplayHost::kTickPerLine;
    }
    // Only the untimed pass is counted; divided by the line count below, it gives allocations per
    // line.
    const long allocations = AllocationCount() - before;

    for (auto _ : state) {
        for (const std::u16string& line : lines) {
            benchmark::DoNotOptimize(intake.ParseSentence(line.c_str()));
            host.tick += ReplayHost::kTickPerLine;
        }
    }
    // An invariant rate is lines × iterations ÷ time; kInvert turns it into seconds per line.
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["allocs_per_line"] = static_cast<double>(allocations) / lines.size();
}
// Ten repetitions, reporting only their aggregates such as mean and median.
BENCHMARK(ParseMixedLog)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
