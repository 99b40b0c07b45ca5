// The intake's clock, view and shell for batch replay: counts lines by colour, keeps UTC as local
// time unless asked for the machine's time zone (so the output does not depend on it by default),
// and keeps the version fields the panel would show.
#pragma once

#include "nmea/IntakeHost.h"

class ReplayHost : public IntakeClock, public IntakeView, public IntakeShell {
public:
    // The replay advances the clock by kTickPerLine, about one epoch of lines a second, so the
    // first-fix rule sees receiver time rather than how fast the file is read.
    uint32_t TickCount() override { return tick; }
    CalendarTime UtcToLocal(const CalendarTime& utc) override;

    void SetConsoleColor(uint32_t c) override { color = c; }
    // Lines since the console was last emptied, as an edit control counts them (one when empty).
    int ConsoleLineCount() override { return shownLines + 1; }
    void ClearConsole() override { shownLines = 0; }
    void AppendToConsole(const char16_t*) override;
    // Epochs are counted by the intake itself; there is no pane to repaint.
    void EpochChanged() override {}

    void SetVersionText(VersionField field, const char16_t* text) override;
    // A batch run has no buttons, no title bar and no log file.
    void SetWaasChecked(bool) override {}
    void EnableResetButtons() override {}
    void SetTitle(const char16_t*) override {}
    void WriteLogLine(const char16_t*, size_t) override {}

    static constexpr uint32_t kTickPerLine = 100;
    uint32_t tick = 1;
    uint32_t color = kConsoleBlack;
    int shownLines = 0;
    bool localTime = false;
    int localOffsetMinutes = 0; // of the last time converted
    long long black = 0;
    long long red = 0;
    long long green = 0;
    char16_t coreVersion[256]{};
    char16_t firmwareVersion[256]{};
};
