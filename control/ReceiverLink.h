// The main window's side of the Receiver window: it owns the window, writes the sentences and
// restarts the window asks for, and passes on the lines that arrive.
#pragma once

#include "control/EpoUploader.h"
#include "control/ReceiverWindow.h"
#include "control/rules/AidingCommands.h"
#include "nmea/IntakeHost.h"

#include <optional>

class PortSession;
class ReceiverCommands;
class SentenceIntake;

class ReceiverLink final : public IntakeListener {
public:
    // Listens to intake for the lines the window follows.
    ReceiverLink(ReceiverCommands& commands, PortSession& session, SentenceIntake& intake);
    // Keeps the last fix for the next run.
    ~ReceiverLink();
    ReceiverLink(const ReceiverLink&) = delete;
    ReceiverLink& operator=(const ReceiverLink&) = delete;

    // Makes the window, owned by owner, or brings it to the front.
    void Open(HWND owner) { window.Open(owner); }
    // The window, whose handle is null while it is closed.
    const WindowObject& Window() const { return window; }
    // UM_RECEIVER_SEND: 1 when the whole sentence was written.
    LRESULT Send(const wchar_t* sentence);
    // UM_RESTART: kind is a row of kRestartKinds; 1 when written.
    LRESULT Restart(WPARAM kind);
    // Every received line, after the intake has taken it; the window hears those with a right
    // checksum, read once (UM_RECEIVER_LINE with a LineReading).
    void Judged(const LineVerdict& verdict) override;
    // UM_EPO_UPLOAD, UM_EPO_CANCEL: the upload reports to the Receiver window.
    LRESULT UploadEpo(const EpoUploadRequest& request);
    LRESULT CancelEpo();
    // UM_LAST_FIX: the last fix of this run, or else the one kept from an earlier run.
    LRESULT LastFix(AidPosition& position);

private:
    bool Writable() const;
    std::wstring LastFixFile() const;

    ReceiverCommands& commands;
    PortSession& session;
    const SentenceIntake& intake;
    ReceiverWindow window;
    EpoUploader uploader{session, window.Recorder()};
    bool speaksPair = false; // the module sent a PAIR line: an Airoha module
    std::optional<AidPosition> lastFix;
    bool fixThisRun = false;
};
