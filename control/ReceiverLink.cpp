#include "control/ReceiverLink.h"

#include "base/Messages.h"
#include "control/rules/CommandText.h"
#include "control/ReceiverCommands.h"
#include "control/rules/LineReading.h"
#include "control/rules/RestartKinds.h"
#include "nmea/SentenceIntake.h"
#include "res/resource.h"
#include "serial/PortSession.h"

#include <cwchar>
#include <iterator>
#include <string>

ReceiverLink::ReceiverLink(ReceiverCommands& commands, PortSession& session, SentenceIntake& intake)
    : commands(commands), session(session) {
    session.writeWatcher = &window;
    session.tap = &window.Recorder();
    intake.Listen(this);
}

bool ReceiverLink::Writable() const {
    return session.IsOpen() && !session.ReplayOpen();
}

LRESULT ReceiverLink::Send(const wchar_t* sentence) {
    if (!Writable() || std::wcslen(sentence) > kMaxCommandLength) {
        return 0;
    }
    return session.SendSentence(sentence);
}

LRESULT ReceiverLink::Restart(WPARAM kind) {
    if (kind >= std::size(kRestartKinds) || !Writable()) {
        return 0;
    }
    const RestartKind& restart = kRestartKinds[kind];
    const std::u16string sentence = WithChecksum(speaksPair ? restart.pair : restart.pmtk);
    const int trigger = kind == kFullColdRestart ? IDC_FACTORY_RESET : IDC_COLD_START;
    return commands.ResetReceiver(trigger, reinterpret_cast<const wchar_t*>(sentence.c_str()),
                                  nullptr);
}

void ReceiverLink::Judged(const LineVerdict& verdict) {
    if (!verdict.checksumRight) {
        return;
    }
    const LineReading reading = ReadLine({verdict.text, verdict.length});
    speaksPair = speaksPair || reading.speaksPair;
    if (window.hwnd != nullptr) {
        SendMessageW(window.hwnd, UM_RECEIVER_LINE, verdict.tick,
                     reinterpret_cast<LPARAM>(&reading));
    }
}
