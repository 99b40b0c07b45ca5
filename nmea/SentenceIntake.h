// Sentence intake: every received line passes through ParseSentence on the UI thread.
// Checks the checksum, picks up replies, logs, dispatches to one decoder and shows the line.
#pragma once

#include "nmea/FieldTable.h"
#include "nmea/FixValues.h"
#include "nmea/IntakeHost.h"
#include "nmea/NumberSet.h"
#include "nmea/SatelliteFields.h"
#include "nmea/SentenceRoute.h"
#include "nmea/SkyData.h"

#include <cstdint>
#include <memory>

class EpochAssembly;
class EpochListener;

class SentenceIntake {
public:
    // shell: null when no program surrounds the console (batch decoding); replies, title and
    // log then go nowhere.
    SentenceIntake(SkyData& sky, IntakeClock& clock, IntakeView& view,
                   IntakeShell* shell = nullptr);
    ~SentenceIntake();

    // line: zero-terminated, normally ending with CR LF. Returns 1 when the line went through
    // every step, 0 when the busy guard refused a nested call.
    int ParseSentence(const char16_t* line);

    // A port was opened or a reset sent: no first fix yet, and the next line arms the clock.
    void RestartFirstFixClock();
    // A reset command has sent its sentences; the next line re-enables the reset buttons.
    void ArmReenable();
    // Hands each line's verdict to listener (null: to nobody).
    void Listen(IntakeListener* listener) { this->listener = listener; }
    // Ends the epoch under way now, as the stream has gone quiet (a port closed, a replay or a
    // file ended, a silence longer than the receiver's cycle) or a restart is about to clear the
    // state: the listener is told when the epoch had sentences of its own. The next sentence
    // starts the next epoch.
    void EndEpoch();
    // The receiver's cycle in milliseconds, as the times of its last two epochs apart show it;
    // 0 until two epochs have come.
    int32_t CycleMs() const { return cycleMs; }

    // Time-to-first-fix and intake state; public so the shell and the tests can inspect it.
    CalendarTime gpsTime{};
    int32_t parsing = 0;
    char16_t titleText[64]{};
    uint32_t ttffStart = 0; // 0: clock not armed
    uint32_t fixTick = 0;
    uint8_t fixReached = 0;
    // The numbers of the epoch under way, beside the texts of the sky data.
    FixValues fixValues;
    // Counts the receiver's epochs, each started by a new time of day.
    long long epochs = 0;
    // Told when an epoch ends: as the first line of the next one starts it, before that line is
    // decoded, or at EndEpoch. Null: no one is told.
    // Handed each epoch's record at the same moment. Null: no one is.
    EpochListener* epochListener = nullptr;

private:
    // found: the reply texts of the line, as the intake's key scan reports them.
    void TakeReplies(IntakeShell& replies, const char16_t* copy, uint32_t found, bool pmtk705);
    void Dispatch(const Address& address, Route route);
    // A new time of day: the epoch under way takes it, or, when it has one, ends first.
    void TakeEpochTime(int32_t timeOfDay);
    void MarkEpoch();
    void FinishEpoch();
    void Tell(const LineVerdict& verdict);
    void DecodeRmc(const FixViews& fields);
    void TakeRmcValues(const FixViews& fields);
    // Where GGA and GNS keep the numbers their layouts do not share.
    struct SolutionPlaces {
        int geoidSeparation;
        int correctionAge;
    };
    using QualityReader = bool (*)(const FieldView& field, FixQuality& quality);
    void DecodeSolution(const char16_t* sentence, Talker talker, QualityReader readQuality,
                        SolutionPlaces places);
    void DecodeGga(const char16_t* sentence, Talker talker);
    void DecodeGns(const char16_t* sentence, Talker talker);
    void DecodeGll(const char16_t* sentence);
    void DecodeVtg(const char16_t* sentence);
    void DecodeZda(const char16_t* sentence);
    void DecodeGst(const char16_t* sentence);
    void RecordFirstFix();
    void DecodeGsa(const char16_t* line, Talker talker);
    void TakeActiveSatellites(const GsaViews& fields, Talker numbering);
    void DecodeGsv(const char16_t* line, Talker talker);
    // Whether a talker's satellites-in-view sets stand for a system's whole list.
    bool SetSpeaksFor(Talker talker, GnssSystem system) const;
    // The same for every system at once, a bit per system.
    uint32_t SystemsSpokenFor(Talker talker);
    void StartSet(Talker talker, int32_t signalId);
    void FinishSet(Talker talker, int32_t signalId);
    // A talker's first message in the set under way starts the lists of its systems.
    void JoinSet(Talker talker);
    // Ends the set under way: each of its talkers' lists becomes the shown one.
    void CloseSet();

    SkyData& sky;
    IntakeClock& clock;
    IntakeView& view;
    IntakeShell* shell;
    IntakeListener* listener = nullptr;

    RmcTable rmcFields;
    // The split of the active-satellites line at hand, and per talker what such lines left.
    GsaViews gsaFields;
    GsaPlaces gsaPlaces[kTalkerCount];
    // A number as a field last gave it, for the lines that do not reach the field.
    struct KeptNumber {
        bool read = false;
        int32_t value = 0;
    };
    // Per talker, the satellites-in-view message count and number (fields 1 and 2) as last
    // received.
    KeptNumber gsvTotals[kTalkerCount];
    KeptNumber gsvMessages[kTalkerCount];
    // The split of the satellites-in-view line at hand, kept here so a line costs no fresh
    // table; only the views the line filled are read.
    GsvTable gsvFields;
    Pmtk705Table pmtk705Fields;
    // The satellites-in-view sets under way: only the tables are used. What arrives is shown at
    // once; a system's list replaces the shown one when a set ends, so no satellite leaves the
    // pane halfway through a set.
    SkyData incoming{};
    // The records of the incoming tables ever written: all others are zero, so a set's start
    // and end pass over these alone.
    NumberSet written;
    // The satellites whose used flag may be set in the sky data.
    NumberSet marked;
    // Per system, the signals whose set has ended since its list was last started afresh;
    // a set of a signal already in it starts the next epoch's list.
    uint32_t signalsDone[kGnssSystemCount]{};
    // The satellites-in-view set under way: its numbered messages, whichever talkers send them.
    struct GsvSet {
        bool open = false;
        int32_t total = 0;    // the messages the set announced
        int32_t last = 0;     // the number of the last message taken
        int32_t signal = 0;   // named by the set's first message
        uint32_t talkers = 0; // bit per talker whose systems the set's messages carried
    };
    GsvSet gsvSet;
    uint32_t talkersSeen = 0; // bit per talker whose satellites-in-view sets came
    // SystemsSpokenFor by talker, as the talkers seen when it was worked out make it: those
    // change only as a talker's first set comes, not with every set.
    uint32_t spokenFor[kTalkerCount]{};
    uint32_t spokenForSeen = ~uint32_t{0};
    bool usedCleared = false;    // the used flags were cleared this epoch
    int32_t epochTimeOfDay = -1; // milliseconds since midnight; -1: the epoch has no time yet
    int32_t lastTimeOfDay = -1;  // the last epoch's that had one
    int32_t cycleMs = 0;
    bool epochHasSentences = false;
    // Which of speed and course the epoch's RMC gave: a VTG, wherever it stands in the cycle,
    // gives only the others.
    bool rmcSpeed = false;
    bool rmcCourse = false;
    // Behind a pointer: the record's header stays out of every file that includes this one.
    std::unique_ptr<EpochAssembly> epochAssembly;
    EpochAssembly& assembly;
    int32_t reenablePending = 0;
    int32_t repaintPending = 0;
};
