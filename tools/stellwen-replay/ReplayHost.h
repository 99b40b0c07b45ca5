// The intake's outside world for batch replay: counts lines by colour, keeps UTC as local time
// so the output does not depend on the machine's time zone, keeps the version fields and
// ignores everything else shown.
#pragma once

#include "nmea/IntakeHost.h"

class ReplayHost : public IntakeHost {
public:
    void SetConsoleColor(uint32_t c) override { color = c; }
    int ConsoleLineCount() override { return 1; }
    void ClearConsole() override {}
    void AppendToConsole(const char16_t*) override;
    // The version fields, as the panel would show them.
    void SetVersionText(VersionField field, const char16_t* text) override;
    void SetWaasChecked(bool) override {}
    void EnableResetButtons() override {}
    void SetTitle(const char16_t*) override {}
    // The replay advances the clock by kTickPerLine, about one epoch of lines a second, so the
    // first-fix rule sees receiver time rather than how fast the file is read.
    uint32_t TickCount() override { return tick; }
    CalendarTime UtcToLocal(const CalendarTime& utc) override { return utc; }
    void WriteLogLine(const char16_t*, size_t) override {}
    void RepaintSkyView() override {}

    static constexpr uint32_t kTickPerLine = 100;
    uint32_t tick = 1;
    uint32_t color = kConsoleBlack;
    long long black = 0;
    long long red = 0;
    long long green = 0;
    char16_t coreVersion[256]{};
    char16_t firmwareVersion[256]{};
};
