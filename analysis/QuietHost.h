// The intake's outside world when a log is read for its figures only (the log analysis, a
// comparison of two recordings): nothing is shown, the times stay UTC, the module's version
// replies are kept.
#pragma once

#include "nmea/IntakeHost.h"
#include "nmea/FieldTable.h"

#include <cstddef>
#include <cstdint>

class QuietHost final : public IntakeClock, public IntakeView, public IntakeShell {
public:
    uint32_t TickCount() override { return tick; }
    CalendarTime UtcToLocal(const CalendarTime& utc) override { return utc; }
    void SetConsoleColor(uint32_t) override {}
    int ConsoleLineCount() override { return 1; }
    void ClearConsole() override {}
    void AppendToConsole(const char16_t*) override {}
    void EpochChanged() override {}
    void SetVersionText(VersionField field, const char16_t* text) override {
        switch (field) {
        case VersionField::Core: CopyText(coreVersion, text); break;
        case VersionField::Firmware: CopyText(firmwareVersion, text); break;
        }
    }
    void SetWaasChecked(bool) override {}
    void EnableResetButtons() override {}
    void SetTitle(const char16_t*) override {}
    void WriteLogLine(const char16_t*, size_t) override {}

    uint32_t tick = 1;
    char16_t coreVersion[256]{};
    char16_t firmwareVersion[256]{};
};
