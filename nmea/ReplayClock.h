// The pace of a replayed recording: which line opens a new epoch and how long after the epoch
// before it was recorded, from the sentences' own times (GGA, RMC, GNS, GLL, ZDA). Recordings
// without times get one epoch a second, an epoch opening with each repeat of their first sentence
// type.
#pragma once

#include <cstdint>

class ReplayClock {
public:
    static constexpr uint32_t kUntimedEpochMs = 1000;
    // A longer gap is played as kShortenedGapMs, and said so.
    static constexpr uint32_t kLongestGapMs = 60000;
    static constexpr uint32_t kShortenedGapMs = 1000;

    struct Pace {
        bool opensEpoch = false; // the line waits until its epoch is due
        uint32_t afterMs = 0;    // time to play since the previous epoch opened
        uint32_t gapMs = 0;      // the recorded gap that afterMs shortens; 0 when none
    };

    // line: one received line, zero-terminated.
    Pace Next(const char16_t* line);
    // Seconds since midnight of the epoch under way; -1 while the recording has shown no time.
    int32_t SecondsOfDay() const { return epochMs < 0 ? -1 : epochMs / 1000; }

private:
    static constexpr int kAddressUnits = 8;

    Pace OpenUntimed(const char16_t* line);

    int32_t epochMs = -1;             // time of day of the epoch under way
    bool anyEpoch = false;            // an epoch, timed or not, has opened
    char16_t marker[kAddressUnits]{}; // untimed: the sentence address that opens each epoch
};

// Time of day in milliseconds of a GGA, RMC, GNS, GLL or ZDA line ("$GPRMC,083559.00,..."); -1 for
// other lines and for a time field that is empty or out of range.
int32_t SentenceTimeOfDayMs(const char16_t* line);
