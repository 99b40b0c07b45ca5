// Where epochs begin and end: at a new time of day, and when the stream goes quiet.
#include "nmea/SentenceIntake.h"

#include "nmea/EpochAssembly.h"

namespace {

// Times further apart than this are a gap in the stream, not the receiver's cycle.
constexpr int32_t kLongestCycleMs = 60 * 1000;

} // namespace

// An epoch is the receiver's time: the first sentence of a new time of day gives it one, so GGA
// and RMC of one second, or a GPGGA and a GLGGA, are one epoch. The sentences before it that
// carry no time (a VTG sent first, satellites after a silence) belong to the same epoch.
void SentenceIntake::TakeEpochTime(int32_t timeOfDay) {
    if (epochTimeOfDay >= 0) {
        FinishEpoch();
    }
    if (lastTimeOfDay >= 0 && timeOfDay > lastTimeOfDay &&
        timeOfDay - lastTimeOfDay <= kLongestCycleMs) {
        cycleMs = timeOfDay - lastTimeOfDay;
    }
    // The day goes on until the time of day falls back past midnight.
    if (timeOfDay < lastTimeOfDay) {
        fixValues.date.reset();
    }
    lastTimeOfDay = timeOfDay;
    epochTimeOfDay = timeOfDay;
    fixValues.timeOfDay = timeOfDay;
    MarkEpoch();
}

void SentenceIntake::MarkEpoch() {
    ++epochs;
    repaintPending = 1;
}

void SentenceIntake::EndEpoch() {
    if (epochHasSentences) {
        FinishEpoch();
    }
}

// The numbers start afresh but for the date, which the fix texts keep through the day;
// the record carries only a date of its own epoch.
void SentenceIntake::FinishEpoch() {
    if (epochListener != nullptr) {
        epochListener->EpochEnded(assembly.Finish(fixValues));
    }
    assembly.Clear();
    FixValues next;
    next.date = fixValues.date;
    fixValues = next;
    usedCleared = false;
    rmcSpeed = false;
    rmcCourse = false;
    epochTimeOfDay = -1;
    epochHasSentences = false;
}
