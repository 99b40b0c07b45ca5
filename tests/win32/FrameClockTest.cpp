// The frame clock of the console and the sky view: a change waits for its frame's end, and a
// change after the frame's time ends it at once while the timer message still waits.
#include "base/FrameClock.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kWaitLimitMs = 2000;

class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override { DestroyWindow(pane); }

    // Takes the frame timer's message off the queue once it comes; false when none came in time.
    bool FrameTimerFired() const {
        const ULONGLONG end = GetTickCount64() + kWaitLimitMs;
        MSG message;
        while (GetTickCount64() < end) {
            if (PeekMessageW(&message, pane, WM_TIMER, WM_TIMER, PM_REMOVE) &&
                message.wParam == kFrameTimer) {
                return true;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
        }
        return false;
    }

    // The UI thread busy with lines: no message is handled until the frame's time is over.
    static void StayBusyPastTheFrame() {
        const ULONGLONG end = GetTickCount64() + FrameClock::kFrameMs + 20;
        while (GetTickCount64() < end) {
        }
    }

    HWND pane = nullptr;
    FrameClock clock;
};

TEST_F(FrameClockTest, ChangesWaitForTheEndOfTheirFrame) {
    EXPECT_FALSE(clock.Change(pane)) << "the first change opens a frame";
    EXPECT_FALSE(clock.Change(pane)) << "a change within the frame joins it";
    ASSERT_TRUE(FrameTimerFired());
    clock.End(pane);
    EXPECT_FALSE(clock.Change(pane)) << "after the end a change opens the next frame";
    EXPECT_TRUE(FrameTimerFired());
}

TEST_F(FrameClockTest, AChangeAfterTheFrameTimeEndsTheFrameAtOnce) {
    ASSERT_FALSE(clock.Change(pane));
    StayBusyPastTheFrame();
    EXPECT_TRUE(clock.Change(pane)) << "the waiting timer message must not hold the frame";
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, pane, WM_TIMER, WM_TIMER, PM_REMOVE))
        << "the ended frame's timer is gone";
    EXPECT_FALSE(clock.Change(pane)) << "the next change opens a new frame";
}

} // namespace
