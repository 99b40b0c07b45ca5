// The pace of a replay as the user sets it (speed, pause, step) and how far the replay has come.
// The UI thread sets it; the reader thread waits in HoldEpoch, so the window never blocks.
#pragma once

#include "nmea/ReplayClock.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

class ReplayPace {
public:
    // UI thread. factor 0: as fast as the window takes the lines; else 1, 2, 5, 10 ...
    void SetSpeed(uint32_t factor);
    void SetPaused(bool paused);
    // Lets one epoch through while paused.
    void Step();
    // A replay opens: nothing read yet, of fileBytes in all.
    void Begin(uint64_t fileBytes);
    // Wakes a waiting reader, which then looks at its session again.
    void Wake();

    // Reader thread: waits until the epoch that pace opens is due, or a line inside an epoch
    // whose recorded wait pace gives, or until stillCurrent() no longer holds; returns
    // stillCurrent().
    template <typename StillCurrent>
    bool HoldEpoch(const ReplayClock::Pace& pace, StillCurrent stillCurrent);
    // Reader thread: bytes taken from the file so far, and the recording's time of day.
    void Progress(uint64_t bytesRead, int32_t secondsOfDay);

    // HoldEpoch's rules at the tick now, so that tests can hold the clock. Milliseconds until
    // the epoch is due; 0 when it may go; INFINITE while paused.
    DWORD WaitBeforeEpoch(const ReplayClock::Pace& pace, DWORD now);
    // The epoch goes at now: the next is due afterMs / speed after this one was due.
    void Release(const ReplayClock::Pace& pace, DWORD now);

    int PercentRead() const;
    int32_t SecondsOfDay() const { return secondsOfDay; }
    // The last gap that was shortened, in seconds, and how many there have been.
    uint32_t LastGapSeconds() const { return lastGapSeconds; }
    uint32_t GapCount() const { return gapCount; }

private:
    // How long the reader may wait at once before it looks at its session again.
    static constexpr DWORD kLongestWaitMs = 100;
    // A replay that fell further behind than this restarts its schedule instead of hurrying.
    static constexpr DWORD kLongestCatchUpMs = 1000;

    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    uint32_t speed = 0;    // under lock
    bool paused = false;   // under lock
    uint32_t steps = 0;    // epochs let through while paused; under lock
    DWORD releasedAt = 0;  // tick at which the last epoch went; reader only
    bool released = false; // an epoch has gone since Begin; reader only

    std::atomic<uint64_t> fileBytes{0};
    std::atomic<uint64_t> bytesRead{0};
    std::atomic<int32_t> secondsOfDay{-1};
    std::atomic<uint32_t> lastGapSeconds{0};
    std::atomic<uint32_t> gapCount{0};
};

template <typename StillCurrent>
bool ReplayPace::HoldEpoch(const ReplayClock::Pace& pace, StillCurrent stillCurrent) {
    if (!pace.opensEpoch && pace.afterMs == 0) {
        return stillCurrent();
    }
    if (pace.gapMs != 0) {
        lastGapSeconds = pace.gapMs / 1000;
        ++gapCount;
    }
    AcquireSRWLockExclusive(&lock);
    for (;;) {
        const bool current = stillCurrent();
        const DWORD now = GetTickCount();
        const DWORD wait = current ? WaitBeforeEpoch(pace, now) : 0;
        if (wait == 0) {
            if (current) {
                Release(pace, now);
            }
            ReleaseSRWLockExclusive(&lock);
            return current;
        }
        SleepConditionVariableSRW(&changed, &lock, wait < kLongestWaitMs ? wait : kLongestWaitMs,
                                  0);
    }
}
