#include "app/EpochSilence.h"

#include "base/WindowObject.h"
#include "nmea/SentenceIntake.h"

namespace {

// Until two epochs have shown the receiver's cycle, the usual one of 1 Hz.
constexpr DWORD kDefaultCycleMs = 1000;
// The silence is looked for this often rather than timed afresh at every line, which would cost
// every line a timer call.
constexpr UINT kCheckEveryMs = 250;
// A burst of an epoch's lines comes within one cycle; twice the cycle without a line is a
// stream gone quiet, not a slow burst.
constexpr DWORD kCyclesOfSilence = 2;

} // namespace

EpochSilence::EpochSilence(const WindowObject& owner, SentenceIntake& intake)
    : owner(owner), intake(intake) {}

void EpochSilence::LineHeard() {
    lastLineTick = GetTickCount();
    if (!watching) {
        watching = SetTimer(owner.hwnd, TIMER_EPOCH_SILENCE, kCheckEveryMs, nullptr) != 0;
    }
}

void EpochSilence::OnTimer() {
    const DWORD cycle =
        intake.CycleMs() > 0 ? static_cast<DWORD>(intake.CycleMs()) : kDefaultCycleMs;
    if (GetTickCount() - lastLineTick > kCyclesOfSilence * cycle) {
        Stop();
        intake.EndEpoch();
    }
}

void EpochSilence::StreamEnded() {
    Stop();
    intake.EndEpoch();
}

void EpochSilence::Stop() {
    if (watching) {
        KillTimer(owner.hwnd, TIMER_EPOCH_SILENCE);
        watching = false;
    }
}
