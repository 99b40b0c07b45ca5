// The log of valid received lines: a UTF-16LE file beside the program, opened and closed by the
// "Log File" check box, and the shown-SNR offset that goes with it.
#pragma once

#include <windows.h>

#include <cstddef>

class ControlPanel;

// Process-wide log state, read by the sky view's painting as well.
extern HANDLE LogFileHandle; // INVALID_HANDLE_VALUE while no log is open
extern LONG LogEnabled;
extern LONG SnrOffset; // added to shown signal ratios while a log is open

// A log that another window asks for: its name and "Mod:" text travel with UM_LOG_OPEN (lParam),
// so nobody writes them into the panel's fields first.
struct LogRequest {
    const wchar_t* name;
    const wchar_t* snrOffset;
};

class LogFile {
public:
    explicit LogFile(ControlPanel& panel);

    // UM_LOG_OPEN; request null: the panel's name and "Mod:" fields. For a request, 1 when a
    // log was opened.
    LRESULT OnLogOpen(const LogRequest* request);
    LRESULT OnLogClose();
    // Appends a valid line; does nothing while no log is open.
    void WriteLogLine(const char16_t* text, size_t length) const;

private:
    // Opens name + "_log.txt" beside the program and takes SnrOffset from snrOffset; the panel's
    // "Log File" box shows the outcome.
    bool Open(const wchar_t* name, const wchar_t* snrOffset);

    ControlPanel& panel;
};
