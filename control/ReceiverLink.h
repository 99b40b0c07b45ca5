// The main window's side of the Receiver window: it owns the window, writes the sentences and
// restarts the window asks for, and passes on the lines that arrive.
#pragma once

#include "control/ReceiverWindow.h"
#include "nmea/IntakeHost.h"

class PortSession;
class ReceiverCommands;
class SentenceIntake;

class ReceiverLink final : public IntakeListener {
public:
    // Listens to intake for the lines the window follows.
    ReceiverLink(ReceiverCommands& commands, PortSession& session, SentenceIntake& intake);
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

private:
    bool Writable() const;

    ReceiverCommands& commands;
    PortSession& session;
    ReceiverWindow window;
    bool speaksPair = false; // the module sent a PAIR line: an Airoha module
};
