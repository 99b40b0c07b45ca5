// A host that records everything the intake does to the outside world.
#pragma once

#include "nmea/IntakeHost.h"
#include "nmea/SentenceIntake.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct ConsoleLine {
    std::u16string text;
    uint32_t color;
};

class RecordingHost : public IntakeClock, public IntakeView, public IntakeShell {
public:
    void SetConsoleColor(uint32_t c) override { color = c; }
    int ConsoleLineCount() override { return consoleLineCount; }
    void ClearConsole() override {
        console.clear();
        consoleLineCount = 1;
    }
    void AppendToConsole(const char16_t* text) override {
        console.push_back({text, color});
        ++consoleLineCount;
        if (onAppend) {
            onAppend();
        }
    }
    void SetVersionText(VersionField field, const char16_t* text) override {
        (field == VersionField::Core ? coreVersion : firmwareVersion) = text;
    }
    void SetWaasChecked(bool checked) override { waasChecked = checked ? 1 : 0; }
    void EnableResetButtons() override { ++resetButtonsEnabled; }
    void SetTitle(const char16_t* text) override { title = text; }
    uint32_t TickCount() override { return tick; }
    CalendarTime UtcToLocal(const CalendarTime& utc) override;
    void WriteLogLine(const char16_t* text, size_t length) override {
        log.emplace_back(text, length);
    }
    void EpochChanged() override { ++repaints; }

    uint32_t color = kConsoleBlack;
    int consoleLineCount = 1; // an empty edit control reports one line
    std::vector<ConsoleLine> console;
    std::u16string coreVersion;
    std::u16string firmwareVersion;
    int waasChecked = -1;
    int resetButtonsEnabled = 0;
    std::u16string title;
    uint32_t tick = 1000;
    int utcOffsetHours = 0;
    std::vector<std::u16string> log;
    int repaints = 0;
    std::function<void()> onAppend;
};

// Adds "*hh" and CR LF to a sentence body such as u"$GPGGA,...".
std::u16string Sentence(const std::u16string& body);

// A clean intake whose first-fix clock was armed at tick 1000 by a first line.
struct IntakeFixture {
    IntakeFixture();
    // Feeds whole lines; a line without "\n" gets the checksum and CR LF added.
    void Feed(std::initializer_list<std::u16string> lines);

    SkyData sky{};
    RecordingHost host;
    SentenceIntake intake{sky, host, host, &host};
};
