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

class LogFile {
public:
    explicit LogFile(ControlPanel& panel);

    // UM_LOG_OPEN and UM_LOG_CLOSE.
    LRESULT OnLogOpen();
    LRESULT OnLogClose();
    // Appends a valid line; does nothing while no log is open.
    void WriteLogLine(const char16_t* text, size_t length) const;

private:
    ControlPanel& panel;
};
