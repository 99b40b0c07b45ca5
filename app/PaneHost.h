// The core's outside world in the program: the clock and time zone of the system, the console
// and the panes (told of each epoch as it changes and as it ends), and the shell around them
// (reply fields, reset buttons, title, log file).
#pragma once

#include "base/WindowObject.h"
#include "nmea/EpochRecord.h"
#include "nmea/IntakeHost.h"
#include "nmea/SentenceIntake.h"

class ControlPanel;
class LogFile;
class PaneSet;

class PaneHost final : public IntakeClock,
                       public IntakeView,
                       public IntakeShell,
                       public EpochListener {
public:
    PaneHost(const WindowObject& owner, ControlPanel& panel, PaneSet& panes, const LogFile& log);

    uint32_t TickCount() override;
    CalendarTime UtcToLocal(const CalendarTime& utc) override;

    void SetConsoleColor(uint32_t color) override;
    int ConsoleLineCount() override;
    void ClearConsole() override;
    void AppendToConsole(const char16_t* text) override;
    void EpochChanged() override;
    void EpochEnded(const EpochRecord& record) override;

    void SetVersionText(VersionField field, const char16_t* text) override;
    void SetWaasChecked(bool checked) override;
    void EnableResetButtons() override;
    void SetTitle(const char16_t* title) override;
    void WriteLogLine(const char16_t* text, size_t length) override;

private:
    const WindowObject& owner;
    ControlPanel& panel;
    PaneSet& panes;
    const LogFile& log;
};
