// Sentence intake: every received line passes through ParseSentence on the UI thread.
// Checks the checksum, picks up replies, logs, dispatches to one decoder and shows the line.
#pragma once

#include "nmea/IntakeHost.h"
#include "skyview/SkyData.h"

#include <cstdint>

class SentenceIntake {
public:
    SentenceIntake(SkyData& sky, IntakeHost& host);

    // line: zero-terminated, normally ending with CR LF. Returns 1 when the line went through
    // every step, 0 when the busy guard refused a nested call.
    int ParseSentence(const char16_t* line);

    // A port was opened or a reset sent: no first fix yet, and the next line arms the clock.
    void RestartFirstFixClock();
    // A reset command has sent its sentences; the next line re-enables the reset buttons.
    void ArmReenable();

    // Time-to-first-fix and intake state; public so the shell and the tests can inspect it.
    CalendarTime gpsTime{};
    int32_t parsing = 0;
    char16_t titleText[64]{};
    uint32_t ttffStart = 0; // 0: clock not armed
    uint32_t fixTick = 0;
    uint8_t fixReached = 0;

private:
    // The decoder state (field tables, epoch flags, pending flags) is added by the core.
    SkyData& sky;
    IntakeHost& host;
};
