// What a file of predicted GPS orbits (EPO) holds, read before anything of it goes to a module,
// and what a module says it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kEpoSatellites = 32;    // records in a set, one per GPS PRN
constexpr int64_t kEpoSetHours = 6;      // a set is valid from its hour to six hours later
constexpr size_t kEpoRecordBytes = 60;   // the first layout
constexpr size_t kEpoIIRecordBytes = 72; // "EPO-II"
constexpr size_t kEpoHourBytes = 3;      // GPS hour, little-endian, at the start of every record
constexpr int64_t kGpsLeapSeconds = 18;  // GPS time ahead of UTC since 2017
constexpr int64_t kGpsEpochUnix = 315964800; // 1980-01-06 00:00:00

enum class EpoProblem { None, Empty, NotEpo, CutShort };

struct EpoSummary {
    EpoProblem problem = EpoProblem::Empty;
    size_t recordBytes = 0; // 60 or 72
    size_t sets = 0;        // whole sets; a cut file's last part is not counted
    uint32_t firstHour = 0; // GPS hours since 1980-01-06 of the first and the last set
    uint32_t lastHour = 0;
    uint32_t satellites = 0;  // bit n-1 set: PRN n has a record in at least one set
    int64_t validFromUtc = 0; // UNIX seconds
    int64_t validUntilUtc = 0;
};

EpoSummary ReadEpo(const uint8_t* data, size_t size);

// UNIX seconds (UTC) of a GPS hour since 1980-01-06, and of a GPS week and time of week.
int64_t UtcOfGpsHour(uint32_t hour);
int64_t UtcOfGpsWeek(int64_t week, int64_t timeOfWeek);

enum class EpoCurrency { NotYetValid, Current, OutOfDate };
EpoCurrency EpoCurrencyAt(const EpoSummary& epo, int64_t nowUtc);

int SatelliteCount(uint32_t satellites);

// $PMTK707,Set,FWN,FTOW,LWN,LTOW,FCWN,FCTOW,LCWN,LCTOW: sets held, the first set's start and
// the last set's start as GPS week and time of week. An empty store reads as zeros.
struct EpoStore {
    int sets = 0;
    int64_t firstUtc = 0;      // the first set's start
    int64_t validUntilUtc = 0; // the last set's start plus six hours
};
// False when the line is not a whole $PMTK707.
bool ReadEpoStore(std::u16string_view line, EpoStore& store);

// What the window says, without a closing stop: "EPO-II, 28 sets, 32 satellites, valid from
// 2026-12-12 23:59 to 2026-12-19 23:59 UTC: current", or what is wrong with the file.
std::u16string EpoSummaryWords(const EpoSummary& epo, int64_t nowUtc);
// "28 EPO sets held, from 2026-12-12 23:59 to 2026-12-19 23:59 UTC", or "no EPO held".
std::u16string EpoStoreWords(const EpoStore& store);
