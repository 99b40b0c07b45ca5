#include "control/rules/EpoFile.h"

#include "control/rules/UtcText.h"

#include <cstdio>

namespace {

uint32_t HourAt(const uint8_t* record) {
    return record[0] | (record[1] << 8) | (static_cast<uint32_t>(record[2]) << 16);
}

bool AllZero(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// Sets start every six hours from midnight GPS time, and files come from this century: a file of
// repeated bytes has the same three bytes everywhere too.
constexpr uint32_t kFirstPlausibleHour = 175200; // 2000-01-01
constexpr uint32_t kLastPlausibleHour = 1051800; // 2100-01-01

// Every record of the set (as far as the data reaches) carries the set's hour or is an empty
// slot of zeros; the first one is never empty.
bool SetHolds(const uint8_t* set, size_t available, size_t recordBytes) {
    if (available < recordBytes || AllZero(set, recordBytes)) {
        return false;
    }
    const uint32_t hour = HourAt(set);
    if (hour % kEpoSetHours != 0 || hour < kFirstPlausibleHour || hour >= kLastPlausibleHour) {
        return false;
    }
    for (size_t at = 0; at + recordBytes <= available && at < kEpoSatellites * recordBytes;
         at += recordBytes) {
        if (HourAt(set + at) != hour && !AllZero(set + at, recordBytes)) {
            return false;
        }
    }
    return true;
}

// The layout whose first set is consistent; the 72-byte one first, since a 60-byte file can
// repeat its hour at 72 by chance only where a record's data does.
size_t RecordBytesOf(const uint8_t* data, size_t size) {
    for (const size_t recordBytes : {kEpoIIRecordBytes, kEpoRecordBytes}) {
        if (size >= 2 * recordBytes && SetHolds(data, size, recordBytes)) {
            return recordBytes;
        }
    }
    return 0;
}

std::u16string Widened(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string Span(int64_t fromUtc, int64_t untilUtc) {
    constexpr const char* kMinute = "%04lld-%02lld-%02lld %02lld:%02lld";
    return "from " + UtcText(fromUtc, kMinute) + " to " + UtcText(untilUtc, kMinute) + " UTC";
}

} // namespace

int64_t UtcOfGpsHour(uint32_t hour) {
    return kGpsEpochUnix + static_cast<int64_t>(hour) * 3600 - kGpsLeapSeconds;
}

int64_t UtcOfGpsWeek(int64_t week, int64_t timeOfWeek) {
    return kGpsEpochUnix + week * 7 * 86400 + timeOfWeek - kGpsLeapSeconds;
}

EpoSummary ReadEpo(const uint8_t* data, size_t size) {
    EpoSummary epo;
    if (size == 0) {
        return epo;
    }
    epo.problem = EpoProblem::NotEpo;
    epo.recordBytes = RecordBytesOf(data, size);
    if (epo.recordBytes == 0) {
        return epo;
    }
    const size_t setBytes = kEpoSatellites * epo.recordBytes;
    for (size_t at = 0; at + setBytes <= size; at += setBytes) {
        const uint32_t hour = HourAt(data + at);
        if (!SetHolds(data + at, setBytes, epo.recordBytes) ||
            (epo.sets > 0 && hour <= epo.lastHour)) {
            return epo;
        }
        for (size_t prn = 0; prn < kEpoSatellites; ++prn) {
            const uint8_t* record = data + at + prn * epo.recordBytes;
            if (!AllZero(record + kEpoHourBytes, epo.recordBytes - kEpoHourBytes)) {
                epo.satellites |= 1u << prn;
            }
        }
        epo.firstHour = epo.sets == 0 ? hour : epo.firstHour;
        epo.lastHour = hour;
        ++epo.sets;
    }
    epo.problem = size % setBytes != 0 ? EpoProblem::CutShort : EpoProblem::None;
    if (epo.sets > 0) {
        epo.validFromUtc = UtcOfGpsHour(epo.firstHour);
        epo.validUntilUtc = UtcOfGpsHour(epo.lastHour) + kEpoSetHours * 3600;
    }
    return epo;
}

EpoCurrency EpoCurrencyAt(const EpoSummary& epo, int64_t nowUtc) {
    if (nowUtc >= epo.validUntilUtc) {
        return EpoCurrency::OutOfDate;
    }
    return nowUtc < epo.validFromUtc ? EpoCurrency::NotYetValid : EpoCurrency::Current;
}

int SatelliteCount(uint32_t satellites) {
    int count = 0;
    for (; satellites != 0; satellites &= satellites - 1) {
        ++count;
    }
    return count;
}

bool ReadEpoStore(std::u16string_view line, EpoStore& store) {
    constexpr std::u16string_view kAddress = u"$PMTK707,";
    constexpr size_t kFields = 9;
    if (line.substr(0, kAddress.size()) != kAddress) {
        return false;
    }
    const size_t star = line.find(u'*');
    std::u16string_view rest = line.substr(kAddress.size(), star - kAddress.size());
    int64_t values[kFields] = {};
    for (size_t i = 0; i < kFields; ++i) {
        const size_t comma = rest.find(u',');
        const std::u16string_view field = rest.substr(0, comma);
        if (field.empty() || field.size() > 12) {
            return false;
        }
        for (const char16_t c : field) {
            if (c < u'0' || c > u'9') {
                return false;
            }
            values[i] = 10 * values[i] + (c - u'0');
        }
        if ((comma == std::u16string_view::npos) != (i + 1 == kFields)) {
            return false;
        }
        rest = comma == std::u16string_view::npos ? rest : rest.substr(comma + 1);
    }
    store.sets = static_cast<int>(values[0]);
    if (store.sets == 0) {
        store.firstUtc = store.validUntilUtc = 0;
        return true;
    }
    store.firstUtc = UtcOfGpsWeek(values[1], values[2]);
    store.validUntilUtc = UtcOfGpsWeek(values[3], values[4]) + kEpoSetHours * 3600;
    return true;
}

std::u16string EpoSummaryWords(const EpoSummary& epo, int64_t nowUtc) {
    switch (epo.problem) {
    case EpoProblem::Empty: return u"The file is empty";
    case EpoProblem::NotEpo: return u"Not an EPO file: its records do not make sets of GPS orbits";
    case EpoProblem::CutShort:
        return Widened("The file is cut short: " + std::to_string(epo.sets) +
                       " whole sets and part of another");
    case EpoProblem::None: break;
    }
    static const char* const kCurrency[] = {"not valid yet", "current", "out of date"};
    return Widened(std::string(epo.recordBytes == kEpoIIRecordBytes ? "EPO-II, " : "EPO, ") +
                   std::to_string(epo.sets) + (epo.sets == 1 ? " set, " : " sets, ") +
                   std::to_string(SatelliteCount(epo.satellites)) + " satellites, valid " +
                   Span(epo.validFromUtc, epo.validUntilUtc) + ": " +
                   kCurrency[static_cast<int>(EpoCurrencyAt(epo, nowUtc))]);
}

std::u16string EpoStoreWords(const EpoStore& store) {
    if (store.sets == 0) {
        return u"no EPO held";
    }
    return Widened(std::to_string(store.sets) + " EPO sets held, " +
                   Span(store.firstUtc, store.validUntilUtc));
}
