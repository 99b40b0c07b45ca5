// Commands to the receiver: the reset sequences, the fixed on/off sentences, the version query,
// and the typed sentence sent once or repeated by the auto-send timer of the owner window.
#pragma once

#include <windows.h>

class ControlPanel;
class PortSession;
class SentenceIntake;
class SkyView;
class WindowObject;

class ReceiverCommands {
public:
    ReceiverCommands(const WindowObject& owner, ControlPanel& panel, SkyView& skyView,
                     SentenceIntake& intake, PortSession& session);

    // Disables trigger, restarts the first-fix state, sends sentence (and followUp a second
    // later) and lets the receiver's next line enable the reset buttons again.
    LRESULT ResetReceiver(int trigger, const wchar_t* sentence, const wchar_t* followUp);
    LRESULT SendFixedCommand(const wchar_t* sentence);
    LRESULT OnGetVersion();
    LRESULT OnSendCustom();
    LRESULT OnAutoSendOn();
    LRESULT OnAutoSendOff();

private:
    const WindowObject& owner;
    ControlPanel& panel;
    SkyView& skyView;
    SentenceIntake& intake;
    PortSession& session;
};
