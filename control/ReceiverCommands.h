// Commands to the receiver: the reset sequences, the fixed on/off sentences, the version query,
// and the typed sentence sent once or repeated by the auto-send timer of the owner window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class ControlPanel;
class FreshStart;
class PortSession;
class SentenceIntake;
class WindowObject;

// A repeat that another window asks for: its sentence and period travel with UM_AUTO_SEND_ON
// (lParam), so nobody writes them into the panel's fields first.
struct RepeatRequest {
    const wchar_t* sentence;
    int32_t seconds;
};

class ReceiverCommands {
public:
    ReceiverCommands(const WindowObject& owner, ControlPanel& panel, const FreshStart& fresh,
                     SentenceIntake& intake, PortSession& session);

    // Disables trigger, restarts the first-fix state, sends sentence (and followUp a second
    // later) and lets the receiver's next line enable the reset buttons again.
    LRESULT ResetReceiver(int trigger, const wchar_t* sentence, const wchar_t* followUp);
    LRESULT SendFixedCommand(const wchar_t* sentence);
    LRESULT OnGetVersion();
    // The panel's Send: the sentence typed into the panel.
    LRESULT OnSendCustom();
    // request null: the panel's Auto box, which takes the "Mod:" and interval fields and repeats
    // the panel's typed sentence as it stands at each expiry.
    LRESULT OnAutoSendOn(const RepeatRequest* request);
    LRESULT OnAutoSendOff();
    // TIMER_AUTO_SEND expired.
    void OnAutoSendTimer();

private:
    LRESULT SendCustom(const wchar_t* sentence);
    // Starts the timer for seconds, or unchecks the panel's Auto box when they start none.
    void StartAutoSend(int32_t seconds);

    const WindowObject& owner;
    ControlPanel& panel;
    const FreshStart& fresh;
    SentenceIntake& intake;
    PortSession& session;
    std::wstring repeated; // a requested repeat's sentence; empty for the panel's own
};
