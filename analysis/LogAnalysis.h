// Reads a recorded log whole into a session history at the core's speed: the lines go through
// replay's line reader (session recordings and plain logs alike) and the port's intake, but not
// through any window. The Analysis window
// runs it on a worker thread; the benchmark runs it beside the batch decoder.
#pragma once

#include "analysis/SessionHistory.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

struct LogAnalysisResult {
    enum class Outcome { Done, Cancelled, ReadError };
    Outcome outcome = Outcome::Done;
    long long lines = 0;
    std::string version; // the module's version replies in the log, if any
};

// progress: called with the bytes read so far after each chunk. cancel: checked between chunks.
LogAnalysisResult AnalyseLog(std::FILE* file, SessionHistory& history,
                             const std::atomic<bool>& cancel,
                             const std::function<void(long long bytesRead)>& progress);
