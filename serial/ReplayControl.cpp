// The replay's pace as the Receiver window sets it, and its progress as the window shows it.
#include "serial/PortLink.h"

#include "base/Messages.h"
#include "base/WindowObject.h"

#include <string>

LRESULT PortLink::SetReplaySpeed(WPARAM factor) {
    session.pace.SetSpeed(static_cast<uint32_t>(factor));
    return 1;
}

LRESULT PortLink::PauseReplay(bool paused) {
    session.pace.SetPaused(paused);
    return 1;
}

LRESULT PortLink::StepReplay() {
    session.pace.Step();
    return 1;
}

void PortLink::OnProgressTimer() {
    if (!session.ReplayOpen()) {
        KillTimer(owner.hwnd, TIMER_REPLAY_PROGRESS);
        return;
    }
    const ReplayPace& pace = session.pace;
    TellReceiver(UM_REPLAY_PROGRESS, static_cast<WPARAM>(pace.PercentRead()),
                 static_cast<LPARAM>(pace.SecondsOfDay()));
    if (pace.GapCount() != gapsTold) {
        gapsTold = pace.GapCount();
        const std::wstring text =
            L"gap of " + std::to_wstring(pace.LastGapSeconds()) + L" s shortened to 1 s";
        Notice(text.c_str(), LinkState::Replay);
    }
}
