// gpssim: a simulated receiver for the end-to-end tests, the demo and the benchmark.
// See `gpssim --help` for its options.
#include "Options.h"
#include "Simulator.h"

int main(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) {
        return exitCode;
    }
    Simulator simulator(options);
    return options.output.empty() ? simulator.RunOnLine() : simulator.WriteReplayFile();
}
