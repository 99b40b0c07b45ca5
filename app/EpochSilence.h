// Ends the receiver's epoch under way once the line has been quiet for longer than the
// receiver's cycle, so the last epoch of a port or replay that stops counts without waiting for
// a next one that never comes.
#pragma once

#include "base/WindowObject.h"

class SentenceIntake;

class EpochSilence {
public:
    EpochSilence(const WindowObject& owner, SentenceIntake& intake);

    // After each line the intake took: the timer is set once an epoch, not once a line.
    void LineTaken();
    void OnTimer();

private:
    // Half a cycle beyond the cycle: the lines of one epoch come in a burst at its start.
    DWORD QuietMs() const;

    const WindowObject& owner;
    SentenceIntake& intake;
    DWORD lastLineTick = 0;
    long long timedEpoch = -1; // the epoch the timer was set for; -1: none
};
