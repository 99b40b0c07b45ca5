// The receiver's last epoch counts when its stream goes quiet: a port that stops sending, a
// replay or a file that has ended. No next epoch comes to end it, so a silence longer than the
// receiver's cycle does.
#pragma once

#include <windows.h>

class SentenceIntake;
class WindowObject;

class EpochSilence {
public:
    EpochSilence(const WindowObject& owner, SentenceIntake& intake);

    // A line heard from the receiver (not the program's own in a recording).
    void LineHeard();
    // TIMER_EPOCH_SILENCE.
    void OnTimer();
    // The stream has ended (the port or the file closed): the epoch under way ends now.
    void StreamEnded();

private:
    void Stop();

    const WindowObject& owner;
    SentenceIntake& intake;
    DWORD lastLineTick = 0;
    bool watching = false;
};
