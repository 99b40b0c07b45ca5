// "Analyse Log..." against the batch decoder over one log of 1,000,000 lines, in one run: the
// batch decoder's intake alone, the same handing each epoch's record to a writer that does
// nothing with it (what stellwen-replay does before it writes anything), and the analysis that
// reads the same lines into its history. Compare lines_per_s.
#include "ReplayHost.h"
#include "analysis/LogAnalysis.h"
#include "nmea/EpochRecord.h"
#include "nmea/LineAssembler.h"
#include "nmea/SentenceIntake.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr long long kLines = 1000000;

// The mixed log repeated up to kLines lines, written once to a temporary file.
const std::string& BigLog() {
    static const std::string path = [] {
        std::ifstream source(STELLWEN_MIXED_LOG, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(source, line);) {
            lines.push_back(line + "\n");
        }
        const std::string target = "/tmp/stellwen-analysis-bench.nmea";
        std::ofstream out(target, std::ios::binary);
        for (long long i = 0; i < kLines && !lines.empty(); ++i) {
            out << lines[static_cast<size_t>(i) % lines.size()];
        }
        return target;
    }();
    return path;
}

// Takes each record as a writer would and keeps nothing of it.
struct RecordSink final : EpochListener {
    void EpochEnded(const EpochRecord& record) override {
        satellites += static_cast<long long>(record.satellites.size());
    }
    long long satellites = 0;
};

struct BatchDecoder {
    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake{sky, host, host, &host};
    LineAssembler assembler;
};

void RunBatchDecoder(benchmark::State& state, bool records) {
    const std::string& path = BigLog();
    static unsigned char chunk[1 << 16];
    long long lines = 0;
    for (auto _ : state) {
        const auto decoder = std::make_unique<BatchDecoder>();
        ClearSkyData(decoder->sky);
        RecordSink sink;
        if (records) {
            decoder->intake.epochListener = &sink;
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        lines = 0;
        for (size_t count; (count = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            decoder->assembler.AddBytes(chunk, count, [&](const char16_t* line) {
                decoder->intake.ParseSentence(line);
                decoder->host.tick += ReplayHost::kTickPerLine;
                ++lines;
            });
        }
        std::fclose(file);
        decoder->intake.EndEpoch();
        benchmark::DoNotOptimize(decoder->intake.epochs);
        benchmark::DoNotOptimize(sink.satellites);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void AnalyseLogIntoHistory(benchmark::State& state) {
    const std::string& path = BigLog();
    long long lines = 0;
    long long epochs = 0;
    for (auto _ : state) {
        SessionHistory history;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        const std::atomic<bool> cancel{false};
        lines = AnalyseLog(file, history, cancel, [](long long) {}).lines;
        std::fclose(file);
        epochs = history.EpochsAdded();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["epochs"] = static_cast<double>(epochs);
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BatchDecoderIntake(benchmark::State& state) {
    RunBatchDecoder(state, false);
}

void BatchDecoderRecords(benchmark::State& state) {
    RunBatchDecoder(state, true);
}

BENCHMARK(BatchDecoderIntake)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BatchDecoderRecords)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalyseLogIntoHistory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
