// What an epoch's sentences give beside the fix numbers, gathered as they come, and the record
// made of it all when the epoch ends: the satellites in view, the active-satellite lines' verdict
// and the satellite counts of the solution sentences.
#pragma once

#include "nmea/EpochRecord.h"
#include "nmea/NumberSet.h"

#include <cstdint>

class EpochAssembly {
public:
    EpochAssembly();

    // A satellite of a satellites-in-view line; the same satellite and signal again replaces it.
    void AddInView(SatelliteId id, const SatelliteInView& satellite);
    // An active-satellites line spoke for system; used names one of its satellites.
    void SpeakFor(GnssSystem system) {
        gathered.spokenFor |= uint32_t{1} << static_cast<int>(system);
    }
    void AddUsed(SatelliteId id);
    // The fix-mode field's first unit: the best mode of the epoch's lines counts.
    void TakeMode(char16_t mode);
    void TakeDops(const std::optional<double>& pdop, const std::optional<double>& hdop,
                  const std::optional<double>& vdop);
    // A GGA or GNS count: a GN sentence counts every system, the others their own talker's.
    void TakeSolutionCount(Talker talker, int32_t count);
    void MarkFix() { gathered.fix = true; }
    void MarkDated() { gathered.dated = true; }

    // The record of the epoch: fix's numbers beside what was gathered. Valid until Clear.
    const EpochRecord& Finish(const FixValues& fixNumbers);
    // Forgets the epoch, keeping the room the satellites took.
    void Clear();

private:
    static constexpr int kSignalIds = 16;

    // Everything but the list of satellites, which keeps its room from epoch to epoch.
    struct Gathered {
        NumberSet inView[kSignalIds]; // per signal ID, the satellites already in the list
        NumberSet used;
        uint32_t spokenFor = 0; // a bit per system
        std::optional<FixKind> kind;
        std::optional<double> pdop, hdop, vdop;
        std::optional<int32_t> combinedCount; // the last GN sentence's
        std::optional<int32_t> talkerCounts[kTalkerCount];
        bool fix = false;
        bool dated = false;
    };

    EpochRecord record;
    Gathered gathered;
};
