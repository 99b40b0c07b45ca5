// The replay's pace on a held clock: how long each speed waits between epochs, how a late epoch
// is caught up, and pause and step.
#include "serial/ReplayPace.h"

#include <gtest/gtest.h>

namespace {

ReplayClock::Pace Epoch(uint32_t afterMs) {
    ReplayClock::Pace pace;
    pace.opensEpoch = true;
    pace.afterMs = afterMs;
    return pace;
}

TEST(ReplayPace, EachSpeedDividesTheRecordedTimeBetweenEpochs) {
    struct Case {
        uint32_t factor;
        DWORD waitMs; // for epochs recorded 1,000 ms apart
    };
    const Case cases[] = {{0, 0}, {1, 1000}, {2, 500}, {5, 200}, {10, 100}};
    const ReplayClock::Pace second = Epoch(1000);
    // Near the end of the tick count's range, so the schedule crosses its wrap.
    constexpr DWORD kStart = 0xFFFFFE00u;
    for (const Case& c : cases) {
        ReplayPace pace;
        pace.Begin(1000);
        pace.SetSpeed(c.factor);
        EXPECT_EQ(pace.WaitBeforeEpoch(second, kStart), 0u) << "the first epoch goes at once";
        pace.Release(second, kStart);
        DWORD due = kStart;
        for (int epoch = 0; epoch < 3; ++epoch) {
            EXPECT_EQ(pace.WaitBeforeEpoch(second, due), c.waitMs) << c.factor << "x";
            due += c.waitMs;
            if (c.waitMs > 0) {
                EXPECT_EQ(pace.WaitBeforeEpoch(second, due - 1), 1u) << c.factor << "x";
            }
            EXPECT_EQ(pace.WaitBeforeEpoch(second, due), 0u) << c.factor << "x";
            pace.Release(second, due);
        }
    }
}

TEST(ReplayPace, ALateEpochKeepsTheScheduleUpToASecondBehindAndStartsItAgainBeyond) {
    const ReplayClock::Pace second = Epoch(1000);
    struct Case {
        DWORD lateMs;     // how long after it was due the epoch went
        DWORD nextWaitMs; // then the wait for the next, released at once
    };
    const Case cases[] = {
        {0, 1000},    {400, 600}, // catches up: the next keeps to the schedule
        {1000, 0},                // as far behind as it may be and still catch up
        {1001, 1000},             // too far: the schedule starts again from this epoch
        {5000, 1000},
    };
    for (const Case& c : cases) {
        ReplayPace pace;
        pace.Begin(1000);
        pace.SetSpeed(1);
        pace.Release(second, 10000);
        const DWORD released = 11000 + c.lateMs;
        EXPECT_EQ(pace.WaitBeforeEpoch(second, released), 0u) << c.lateMs;
        pace.Release(second, released);
        EXPECT_EQ(pace.WaitBeforeEpoch(second, released), c.nextWaitMs) << c.lateMs;
    }

    // At 2x the half-second schedule is the one kept.
    ReplayPace pace;
    pace.Begin(1000);
    pace.SetSpeed(2);
    pace.Release(second, 0);
    pace.Release(second, 700);
    EXPECT_EQ(pace.WaitBeforeEpoch(second, 700), 300u);
}

TEST(ReplayPace, PauseHoldsEveryEpochAndEachStepLetsOneThrough) {
    const ReplayClock::Pace second = Epoch(1000);
    ReplayPace pace;
    pace.Begin(1000);
    pace.SetSpeed(0);
    pace.SetPaused(true);
    EXPECT_EQ(pace.WaitBeforeEpoch(second, 0), INFINITE);
    pace.Step();
    pace.Step();
    for (const DWORD now : {100u, 200u}) {
        EXPECT_EQ(pace.WaitBeforeEpoch(second, now), 0u) << now;
        pace.Release(second, now);
    }
    EXPECT_EQ(pace.WaitBeforeEpoch(second, 300), INFINITE) << "two steps, two epochs";

    // Resuming at 1x times the next epoch from the last step, not from before the pause.
    pace.SetSpeed(1);
    pace.SetPaused(false);
    EXPECT_EQ(pace.WaitBeforeEpoch(second, 300), 900u);
    // Steps given before the pause do not carry into it.
    pace.Step();
    pace.SetPaused(true);
    EXPECT_EQ(pace.WaitBeforeEpoch(second, 300), INFINITE);
}

} // namespace
