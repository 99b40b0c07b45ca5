// A time-to-first-fix test: restarts one after the other, each timed from the moment its
// command was written to the first line that reports a fix after one that reports none. Driven by
// the window with the tick count, so the sequence itself needs no clock and no port.
#pragma once

#include "control/rules/CommandText.h"

#include <cstdint>
#include <vector>

// What a line says about the fix. A valid RMC reports a fix of unknown dimension (Fix), a GSA
// its mode; Silent for lines that say nothing about it.
enum class FixReport { Silent, NoFix, Fix, Fix2D, Fix3D };
FixReport ReportedFix(const LeadingFields& fields);

struct TtffRun {
    uint32_t ms = 0; // from the restart written to the first fix, or to the timeout
    FixReport fix = FixReport::NoFix; // NoFix: the run timed out
};

class TtffTest {
public:
    // The fix must hold this long before the next restart goes out.
    static constexpr uint32_t kHoldMs = 3000;

    enum class Step { Wait, Restart, RunDone, Finished };

    // Returns Restart: the caller sends the first restart and reports it with RestartWritten.
    Step Start(int runs, uint32_t timeoutMs);
    void Stop() { running = false; }
    void RestartWritten(uint32_t nowMs);

    // What a received line reported. RunDone: runs().back() was just measured. A 2D/3D GSA
    // after the fix names its kind.
    Step OnFix(FixReport fix, uint32_t nowMs);
    // Restart when the fix has held long enough or the run timed out, Finished after the last.
    Step OnTick(uint32_t nowMs);

    bool Running() const { return running; }
    bool Measuring() const { return running && restartWritten && !fixSeen; }
    int RunNumber() const { return static_cast<int>(done.size()) + (fixSeen ? 0 : 1); }
    int RunCount() const { return total; }
    uint32_t ElapsedMs(uint32_t nowMs) const { return restartWritten ? nowMs - restartAt : 0; }
    const std::vector<TtffRun>& Runs() const { return done; }

private:
    Step NextRun();

    std::vector<TtffRun> done;
    int total = 0;
    uint32_t timeout = 0;
    uint32_t restartAt = 0;
    uint32_t holdFrom = 0;
    bool running = false;
    bool restartWritten = false;
    bool fixSeen = false;
    bool holding = false;
    bool restartSeen = false; // the module reported no fix since the restart
};
