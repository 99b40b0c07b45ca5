#include "serial/FreshStart.h"

#include "base/Messages.h"
#include "base/WindowObject.h"
#include "nmea/SentenceIntake.h"
#include "res/AppTitle.h"
#include "skyview/SkyView.h"

FreshStart::FreshStart(const WindowObject& owner, SkyView& skyView, SentenceIntake& intake)
    : owner(owner), skyView(skyView), intake(intake) {}

// No repaint: the sky view shows the cleared data at its next one. The epoch under way ends
// before anything of it is cleared.
void FreshStart::Begin() const {
    intake.EndEpoch();
    skyView.ClearSkyData();
    intake.RestartFirstFixClock();
    SetWindowTextW(owner.hwnd, kAppTitle);
}

void FreshStart::End() const {
    intake.EndEpoch();
}

void FreshStart::BeginSession(bool replay) const {
    Begin();
    intake.epochs = 0;
    SendMessageW(owner.hwnd, UM_SESSION_STARTED, replay ? 1 : 0, 0);
}
