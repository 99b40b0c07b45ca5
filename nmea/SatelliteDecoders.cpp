// Satellite sentences: the epoch marker, DOP and active satellites, satellites in view.
#include "nmea/SentenceIntake.h"

#include "nmea/SatelliteFields.h"
#include "nmea/SkyPosition.h"

namespace {

constexpr int kFirstSatelliteField = 4;
constexpr int kFieldsPerSatellite = 4;
constexpr int kFirstUsedField = 3;
constexpr int kLastUsedField = 14;
constexpr int kPdopField = 15;
constexpr int kHdopField = 16;

// Numbers outside the table are ignored rather than wrapped onto another satellite.
SatelliteRecord* RecordOf(SatelliteTable& table, int32_t number) {
    return number >= 0 && number < kSatelliteNumbers ? &table[number] : nullptr;
}

} // namespace

// $GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
int SplitSatelliteFields(const char16_t* line, GsvTable& fields) {
    const char16_t* p = line;
    int fieldsBeforeStar = -1;
    int k = 0;
    for (; k < GsvTable::kSlots; ++k) {
        p = CopyField(p, fields.slots[k], GsvTable::kWidth);
        if (*p == u'*' && fieldsBeforeStar < 0) {
            fieldsBeforeStar = k + 1;
        }
        if (IsLineEnd(*p)) {
            ++k;
            break;
        }
        ++p;
    }
    const int dataFields = fieldsBeforeStar >= 0 ? fieldsBeforeStar : k;
    const int satellites = (dataFields - kFirstSatelliteField) / kFieldsPerSatellite;
    return satellites > 0 ? satellites : 0;
}

void SentenceIntake::MarkEpoch() {
    gpsEpoch = EpochFlags{};
    beidouEpoch = EpochFlags{};
    repaintPending = 1;
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
void SentenceIntake::DecodeGsa(const char16_t* line, GsaTable& fields, SatelliteTable& table,
                               EpochFlags& epoch) {
    if (epoch.usedCleared == 0) {
        epoch.usedCleared = 1;
        for (SatelliteRecord& record : table) {
            record.used = 0;
        }
    }
    SplitFields(line, fields);

    FixTexts& texts = sky.fixTexts;
    switch (fields[2][0]) {
    case u'2': CopyText(texts.status, u"2D"); break;
    case u'3':
        CopyText(texts.status, u"3D");
        RecordFirstFix();
        break;
    default: CopyText(texts.status, u"No Fix"); break;
    }

    for (int n = kFirstUsedField; n <= kLastUsedField; ++n) {
        if (IsEmpty(fields[n])) {
            continue;
        }
        // A field that is not a number marks record 0, as the receiver's number would be read.
        int32_t number = 0;
        ReadNumber(fields[n], number);
        if (SatelliteRecord* record = RecordOf(table, number)) {
            record->used = 1;
        }
    }

    CopyText(texts.hdop, fields[kHdopField]);
    CopyText(texts.pdop, fields[kPdopField]);
}

// $GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
// Only GGA asks for a repaint, so the sky view is painted once an epoch.
void SentenceIntake::DecodeGsv(const char16_t* line, GsvTable& fields, SatelliteTable& table,
                               EpochFlags& epoch) {
    const int satellites = SplitSatelliteFields(line, fields);

    if (fields[2][0] == u'1' && epoch.inViewCleared == 0) {
        epoch.inViewCleared = 1;
        for (SatelliteRecord& record : table) {
            record.inView = 0;
        }
    }

    for (int j = 0; j < satellites; ++j) {
        const int first = kFirstSatelliteField + kFieldsPerSatellite * j;
        int32_t number = 0;
        ReadNumber(fields[first], number);
        SatelliteRecord* record = number != 0 ? RecordOf(table, number) : nullptr;
        if (record == nullptr) {
            continue;
        }
        record->inView = 1;
        // An SNR that is empty or not a number counts as no signal.
        int32_t snr = 0;
        ReadNumber(fields[first + 3], snr);
        record->snr = snr;
        // Receivers leave elevation and azimuth empty before they know them; the mark then
        // stays where it was rather than jump to a made-up place.
        int32_t elevation = 0, azimuth = 0;
        if (ReadNumber(fields[first + 1], elevation) && ReadNumber(fields[first + 2], azimuth)) {
            const SkyPoint point = SkyPosition(elevation, azimuth);
            record->x = point.x;
            record->y = point.y;
        }
    }
}
