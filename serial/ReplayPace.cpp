#include "serial/ReplayPace.h"

void ReplayPace::SetSpeed(uint32_t factor) {
    AcquireSRWLockExclusive(&lock);
    speed = factor;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&changed);
}

void ReplayPace::SetPaused(bool pause) {
    AcquireSRWLockExclusive(&lock);
    paused = pause;
    steps = 0;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&changed);
}

void ReplayPace::Step() {
    AcquireSRWLockExclusive(&lock);
    if (paused) {
        ++steps;
    }
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&changed);
}

void ReplayPace::Begin(uint64_t bytes) {
    AcquireSRWLockExclusive(&lock);
    released = false;
    ReleaseSRWLockExclusive(&lock);
    fileBytes = bytes;
    bytesRead = 0;
    secondsOfDay = -1;
}

void ReplayPace::Wake() {
    WakeAllConditionVariable(&changed);
}

void ReplayPace::Progress(uint64_t bytes, int32_t seconds) {
    bytesRead = bytes;
    secondsOfDay = seconds;
}

int ReplayPace::PercentRead() const {
    const uint64_t size = fileBytes;
    const uint64_t read = bytesRead;
    if (size == 0 || read >= size) {
        return 100;
    }
    return static_cast<int>(read * 100 / size);
}

DWORD ReplayPace::WaitBeforeEpoch(const ReplayClock::Pace& pace, DWORD now) {
    // A step lets a whole epoch through, the lines inside it without their waits.
    if (paused) {
        return !pace.opensEpoch || steps > 0 ? 0 : INFINITE;
    }
    if (speed == 0 || !released) {
        return 0;
    }
    const DWORD due = releasedAt + pace.afterMs / speed;
    const LONG early = static_cast<LONG>(due - now);
    return early > 0 ? static_cast<DWORD>(early) : 0;
}

// Keeps to the recording's schedule while it can, so small delays do not add up.
void ReplayPace::Release(const ReplayClock::Pace& pace, DWORD now) {
    if (paused) {
        steps -= pace.opensEpoch ? 1 : 0;
        releasedAt = now;
    } else {
        const DWORD due = released && speed != 0 ? releasedAt + pace.afterMs / speed : now;
        releasedAt =
            static_cast<LONG>(now - due) > static_cast<LONG>(kLongestCatchUpMs) ? now : due;
    }
    released = true;
}
