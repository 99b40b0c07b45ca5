#include "control/ReceiverLink.h"

#include "base/Messages.h"
#include "control/rules/CommandText.h"
#include "control/ReceiverCommands.h"
#include "control/rules/LineReading.h"
#include "control/rules/RestartKinds.h"
#include "nmea/SentenceIntake.h"
#include "res/resource.h"
#include "serial/PortSession.h"

#include "base/OutputFolder.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr const wchar_t* kLastFixFileName = L"last-fix.txt";

} // namespace

ReceiverLink::ReceiverLink(ReceiverCommands& commands, PortSession& session, SentenceIntake& intake)
    : commands(commands), session(session), intake(intake) {
    session.writeWatcher = &window;
    session.tap = &uploader;
    intake.Listen(this);
}

ReceiverLink::~ReceiverLink() {
    if (!fixThisRun) {
        return;
    }
    std::FILE* file = _wfopen(LastFixFile().c_str(), L"w");
    if (file != nullptr) {
        const std::u16string text = AidPositionText(*lastFix);
        std::fprintf(file, "%s\n", std::string(text.begin(), text.end()).c_str());
        std::fclose(file);
    }
}

std::wstring ReceiverLink::LastFixFile() const {
    return OutputFolder(window.preferredFolder) + kLastFixFileName;
}

LRESULT ReceiverLink::UploadEpo(const EpoUploadRequest& request) {
    return Writable() && uploader.Start(window.hwnd, request) ? 1 : 0;
}

LRESULT ReceiverLink::CancelEpo() {
    uploader.Cancel();
    return 1;
}

LRESULT ReceiverLink::LastFix(AidPosition& position) {
    if (!lastFix) {
        std::FILE* file = _wfopen(LastFixFile().c_str(), L"r");
        char text[128] = {};
        AidPosition kept;
        if (file != nullptr && std::fgets(text, sizeof text, file) != nullptr &&
            ReadAidPosition(std::u16string(text, text + std::strcspn(text, "\r\n")), kept)) {
            lastFix = kept;
        }
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    if (lastFix) {
        position = *lastFix;
    }
    return lastFix ? 1 : 0;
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
    const FixValues& fix = intake.fixValues;
    if (reading.fix != FixReport::Silent && reading.fix != FixReport::NoFix && fix.latitude &&
        fix.longitude) {
        lastFix = AidPosition{*fix.latitude, *fix.longitude, fix.altitude.value_or(0)};
        fixThisRun = true;
    }
    if (window.hwnd != nullptr) {
        SendMessageW(window.hwnd, UM_RECEIVER_LINE, verdict.tick,
                     reinterpret_cast<LPARAM>(&reading));
    }
}
