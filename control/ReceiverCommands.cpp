// Commands to the receiver: the reset sequences, the fixed on/off sentences, the version query,
// and the typed sentence sent once or repeated by the auto-send timer.
#include "control/ReceiverCommands.h"

#include "base/WindowObject.h"
#include "control/PanelNumber.h"
#include "control/rules/CommandText.h"
#include "nmea/SentenceIntake.h"
#include "panel/ControlPanel.h"
#include "res/resource.h"
#include "serial/FreshStart.h"
#include "serial/PortSession.h"

#include <cwchar>

namespace {
// The reset and on/off sentences come with their messages from the dispatch.
constexpr const wchar_t* kGetVersionSentence = L"$PMTK605*31";

constexpr const wchar_t* kCommandEcho = L"$PSRF\r\n...OK\r\n";
constexpr const wchar_t* kCustomEcho = L"Send Message\r\n...OK\r\n";

constexpr DWORD kFollowUpDelayMs = 1000;

constexpr int kCustomCapacity = 1024;
constexpr int kCustomMaxCount = 1023;

constexpr int32_t kMsPerSecond = 1000;

// The auto-send period for an interval in seconds; 0 when the interval starts no timer.
UINT AutoSendPeriod(int32_t seconds) {
    if (seconds <= 0) {
        return 0;
    }
    if (seconds > static_cast<int32_t>(USER_TIMER_MAXIMUM / kMsPerSecond)) {
        return USER_TIMER_MAXIMUM;
    }
    return static_cast<UINT>(seconds) * kMsPerSecond;
}
} // namespace

ReceiverCommands::ReceiverCommands(const WindowObject& owner, ControlPanel& panel,
                                   const FreshStart& fresh, SentenceIntake& intake,
                                   PortSession& session)
    : owner(owner), panel(panel), fresh(fresh), intake(intake), session(session) {}

LRESULT ReceiverCommands::ResetReceiver(int trigger, const wchar_t* sentence,
                                        const wchar_t* followUp) {
    panel.EnableControl(trigger, false);
    fresh.Begin();
    panel.AppendToConsole(kCommandEcho);
    int result = session.SendSentence(sentence);
    if (followUp != nullptr) {
        Sleep(kFollowUpDelayMs);
        result = session.SendSentence(followUp);
    }
    // The receiver restarts as its restart goes out: the title's first fix is timed from that
    // write, as the Receiver window's campaign times it. Its first line re-enables the buttons.
    if (result != 0) {
        intake.StartFirstFixClock(session.LastWriteMs());
    }
    intake.ArmReenable();
    return result;
}

LRESULT ReceiverCommands::SendFixedCommand(const wchar_t* sentence) {
    panel.AppendToConsole(kCommandEcho);
    return session.SendSentence(sentence);
}

LRESULT ReceiverCommands::OnGetVersion() {
    panel.AppendToConsole(kCommandEcho);
    // The fields then show only what the reply brings.
    panel.SetControlText(IDC_CORE_VERSION, L"");
    panel.SetControlText(IDC_FW_VERSION, L"");
    return session.SendSentence(kGetVersionSentence);
}

LRESULT ReceiverCommands::OnSendCustom() {
    wchar_t sentence[kCustomCapacity]{};
    GetDlgItemTextW(panel.hwnd, IDC_CUSTOM, sentence, kCustomMaxCount);
    return SendCustom(sentence);
}

// A longer sentence than the port takes is refused whole rather than cut in the middle.
LRESULT ReceiverCommands::SendCustom(const wchar_t* sentence) {
    panel.AppendToConsole(kCustomEcho);
    if (std::wcslen(sentence) > kMaxCommandLength) {
        return 0;
    }
    return session.SendSentence(sentence);
}

LRESULT ReceiverCommands::OnAutoSendOn(const RepeatRequest* request) {
    if (request != nullptr) {
        repeated = request->sentence;
        StartAutoSend(request->seconds);
        return 0;
    }
    repeated.clear();
    ReadSnrOffset(panel);
    int32_t interval = 0;
    ReadControlNumber(panel, IDC_INTERVAL, interval);
    StartAutoSend(interval);
    return 0;
}

void ReceiverCommands::StartAutoSend(int32_t seconds) {
    const UINT period = AutoSendPeriod(seconds);
    if (period != 0) {
        SetTimer(owner.hwnd, TIMER_AUTO_SEND, period, nullptr);
    }
    CheckDlgButton(panel.hwnd, IDC_AUTO, period != 0 ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT ReceiverCommands::OnAutoSendOff() {
    KillTimer(owner.hwnd, TIMER_AUTO_SEND);
    CheckDlgButton(panel.hwnd, IDC_AUTO, BST_UNCHECKED);
    repeated.clear();
    return 0;
}

void ReceiverCommands::OnAutoSendTimer() {
    if (repeated.empty()) {
        OnSendCustom();
    } else {
        SendCustom(repeated.c_str());
    }
}
