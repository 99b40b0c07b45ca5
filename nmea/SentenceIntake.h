// Sentence intake: every received line passes through ParseSentence on the UI thread.
// Checks the checksum, picks up replies, logs, dispatches to one decoder and shows the line.
#pragma once

#include "nmea/FieldTable.h"
#include "nmea/IntakeHost.h"
#include "skyview/SkyData.h"

#include <cstdint>

class SentenceIntake {
public:
    // shell: null when no program surrounds the console (batch decoding); replies, title and
    // log then go nowhere.
    SentenceIntake(SkyData& sky, IntakeClock& clock, IntakeView& view,
                   IntakeShell* shell = nullptr);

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
    // Each satellite table is cleared at most once an epoch, on its own family's first line.
    struct EpochFlags {
        int32_t inViewCleared = 0;
        int32_t usedCleared = 0;
    };

    // found: the keys of the line, as the intake's key scan reports them.
    void TakeReplies(IntakeShell& replies, const char16_t* copy, uint32_t found);
    void Dispatch(const char16_t* copy, uint32_t found);
    void MarkEpoch();
    void DecodeRmc(const char16_t* line);
    void RecordFirstFix();
    void DecodeGsa(const char16_t* line, GsaTable& fields, SatelliteTable& table,
                   EpochFlags& epoch);
    void DecodeGsv(const char16_t* line, GsvTable& fields, SatelliteTable& table,
                   EpochFlags& epoch);

    SkyData& sky;
    IntakeClock& clock;
    IntakeView& view;
    IntakeShell* shell;

    RmcTable rmcFields;
    GsaTable gsaFields;
    GsaTable bdgsaFields;
    GsvTable gsvFields;
    GsvTable bdgsvFields;
    Pmtk705Table pmtk705Fields;
    EpochFlags gpsEpoch;
    EpochFlags beidouEpoch;
    int32_t reenablePending = 0;
    int32_t repaintPending = 0;
};
