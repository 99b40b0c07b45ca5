#include "app/EpochSilence.h"

#include "nmea/SentenceIntake.h"

EpochSilence::EpochSilence(const WindowObject& owner, SentenceIntake& intake)
    : owner(owner), intake(intake) {}

DWORD EpochSilence::QuietMs() const {
    return static_cast<DWORD>(intake.CycleMs()) * 3 / 2;
}

void EpochSilence::LineTaken() {
    lastLineTick = GetTickCount();
    if (intake.epochs != timedEpoch && intake.CycleMs() > 0) {
        timedEpoch = intake.epochs;
        SetTimer(owner.hwnd, TIMER_EPOCH_SILENCE, QuietMs(), nullptr);
    }
}

void EpochSilence::OnTimer() {
    if (GetTickCount() - lastLineTick < QuietMs()) {
        return;
    }
    KillTimer(owner.hwnd, TIMER_EPOCH_SILENCE);
    timedEpoch = -1;
    intake.EndEpoch();
}
