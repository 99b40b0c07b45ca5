// Satellite sentences: DOP and active satellites, satellites in view.
#include "nmea/SentenceIntake.h"

#include "nmea/EpochAssembly.h"
#include "nmea/SatelliteFields.h"
#include "nmea/SkyPosition.h"

#include <optional>
#include <string_view>

namespace {

constexpr int kTotalField = 1;
constexpr int kMessageField = 2;
constexpr int kFirstSatelliteField = 4;
constexpr int kFieldsPerSatellite = 4;
constexpr int kModeField = 2;
constexpr int kFirstUsedField = 3;
constexpr int kLastUsedField = 14;
static_assert(kLastUsedField - kFirstUsedField + 1 == GsaPlaces::kUsedPlaces, "a place a field");
constexpr int kPdopField = 15;
constexpr int kHdopField = 16;
constexpr int kVdopField = 17;
constexpr int kSystemIdField = 18;

uint32_t Bit(int n) {
    return uint32_t{1} << n;
}

// One hexadecimal digit and nothing else: the NMEA 4.10 signal and system IDs. SiRF puts a
// decimal number in the GSA's system-ID place, which this refuses.
bool ReadIdDigit(std::u16string_view field, int32_t& id) {
    if (field.size() != 1) {
        return false;
    }
    const char16_t c = field[0];
    if (c >= u'0' && c <= u'9') {
        id = c - u'0';
        return true;
    }
    if (c >= u'A' && c <= u'F') {
        id = c - u'A' + 10;
        return true;
    }
    return false;
}

// What a set received becomes what the pane shows; the used flag is the active-satellite
// lines' to give.
void ShowRecord(const SatelliteRecord& received, SatelliteRecord& shown) {
    const uint8_t used = shown.used;
    shown = received;
    shown.used = used;
}

SatelliteInView InView(SatelliteId id, int32_t signal, bool elevationRead, int32_t elevation,
                       bool azimuthRead, int32_t azimuth, bool snrRead, int32_t snr) {
    SatelliteInView satellite;
    satellite.system = id.system;
    satellite.number = id.number;
    satellite.signal = signal;
    if (elevationRead) {
        satellite.elevation = elevation;
    }
    if (azimuthRead) {
        satellite.azimuth = azimuth;
    }
    if (snrRead) {
        satellite.cn0 = snr;
    }
    return satellite;
}

std::optional<double> DecimalOf(const GsaViews& fields, int n) {
    double value = 0;
    if (n < fields.count && ReadDecimal(fields[n], value)) {
        return value;
    }
    return std::nullopt;
}

// The system a single-system talker's active-satellites line speaks for even when it lists none.
std::optional<GnssSystem> OwnSystem(Talker talker) {
    switch (talker) {
    case Talker::Gp: return GnssSystem::Gps;
    case Talker::Gl: return GnssSystem::Glonass;
    case Talker::Ga: return GnssSystem::Galileo;
    case Talker::Bd:
    case Talker::Pq: return GnssSystem::Beidou;
    case Talker::Qz: return GnssSystem::Qzss;
    case Talker::Gi: return GnssSystem::Navic;
    case Talker::Gn: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The epoch's record takes the line at hand alone: a place it does not reach counts nothing.
void SentenceIntake::TakeActiveSatellites(const GsaViews& fields, Talker numbering) {
    if (fields.count > kModeField && fields[kModeField].length > 0) {
        assembly.TakeMode(fields[kModeField].text[0]);
    }
    if (const std::optional<GnssSystem> own = OwnSystem(numbering)) {
        assembly.SpeakFor(*own);
    }
    for (int n = kFirstUsedField; n <= kLastUsedField && n < fields.count; ++n) {
        int32_t number = 0;
        SatelliteId id{};
        if (ReadNumber(fields[n], number) && IdentifySatellite(numbering, number, id)) {
            assembly.AddUsed(id);
        }
    }
    assembly.TakeDops(DecimalOf(fields, kPdopField), DecimalOf(fields, kHdopField),
                      DecimalOf(fields, kVdopField));
}

// $GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
// $GAGSV,1,1,02,07,40,083,46,12,45,045,30,7*..  (NMEA 4.10: signal ID last)
// $PQGSV,4,4,14,23,09,350,,24,04,248,,0,4*6C     (modem BeiDou: signal and system ID last)
int SplitSatelliteFields(const char16_t* line, GsvTable& fields, GsvIds& ids) {
    UnitScan ends(line, FieldEnds{});
    const char16_t* start = line;
    int fieldsBeforeStar = -1;
    int k = 0;
    for (; k < GsvTable::kSlots; ++k) {
        const char16_t* end = ends.Next();
        fields.fields[k] = ViewOf(start, end, GsvTable::kWidth);
        start = end + 1;
        if (*end == u',') {
            continue;
        }
        if (*end == u'*' && fieldsBeforeStar < 0) {
            fieldsBeforeStar = k + 1;
        }
        if (IsLineEnd(*end)) {
            ++k;
            break;
        }
    }
    fields.count = k;
    const int dataFields = fieldsBeforeStar >= 0 ? fieldsBeforeStar : k;
    const int satellites = (dataFields - kFirstSatelliteField) / kFieldsPerSatellite;
    const int leftOver = dataFields - kFirstSatelliteField - kFieldsPerSatellite * satellites;
    ids = GsvIds{};
    // Short of a satellite's fields, leftOver is negative: no IDs either.
    if (leftOver < 1 || leftOver > 2) {
        return satellites > 0 ? satellites : 0;
    }
    const int signalField = dataFields - leftOver;
    // A signal-ID field left empty (ZED-F9P's BeiDou B2) names some band, not the main one.
    if (!ReadIdDigit(fields[signalField], ids.signal)) {
        // Anything else there is no ID but a broken message, though its checksum passes
        // (GP-320FW's cold boot: "$GPGSV,3,3,12,2,40,16,00,090,*72"): none of it is read.
        if (fields[signalField].length != 0) {
            return 0;
        }
        ids.signal = kUnnamedSignal;
    }
    if (leftOver == 2) {
        ReadIdDigit(fields[signalField + 1], ids.system);
    }
    return satellites;
}

int SplitSatelliteFields(const char16_t* line, GsvTable& fields) {
    GsvIds ids;
    return SplitSatelliteFields(line, fields, ids);
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
// $GNGSA,A,3,07,12,,,,,,,,,,,1.5,0.9,1.2,3*..  (NMEA 4.10: system ID last)
void GsaPlaces::Take(const GsaViews& fields) {
    const int taken = fields.count;
    if (taken > kModeField) {
        mode = fields[kModeField].length > 0 ? fields[kModeField].text[0] : u'\0';
    }
    for (int n = kFirstUsedField; n <= kLastUsedField && n < taken; ++n) {
        int32_t number = 0;
        ReadNumber(fields[n], number);
        used[n - kFirstUsedField] = number;
    }
    if (taken > kPdopField) {
        CopyText(pdop, GsaViews::kWidth, fields[kPdopField]);
    }
    if (taken > kHdopField) {
        CopyText(hdop, GsaViews::kWidth, fields[kHdopField]);
    }
}

void SentenceIntake::DecodeGsa(const char16_t* line, Talker talker) {
    GsaViews& fields = gsaFields;
    ViewFields(line, fields);
    GsaPlaces& places = gsaPlaces[static_cast<int>(talker)];
    places.Take(fields);
    repaintPending = 1;

    // The system ID decides which system the numbers count in; without it, the talker and,
    // for GP and GN, the number's range. Only the line at hand can give it. The PQ lines are
    // BeiDou's whatever their ID says: the modems that send them put 5 there for BeiDou.
    int32_t systemId = 0;
    Talker numbering = talker;
    if (talker != Talker::Pq && fields.count > kSystemIdField &&
        ReadIdDigit(fields[kSystemIdField], systemId)) {
        TalkerOfSystemId(systemId, numbering);
    }
    TakeActiveSatellites(fields, numbering);
    // The used set of an epoch is the union of its active-satellite lines, whatever systems
    // they speak for: a GLONASS-only epoch uses no GPS satellite.
    if (!usedCleared) {
        usedCleared = true;
        for (int s = 0; s < kGnssSystemCount; ++s) {
            const GnssSystem system = static_cast<GnssSystem>(s);
            SatelliteTable& table = TableOf(sky, system);
            marked.ForEach(system, [&table](int32_t n) { table[n].used = 0; });
            marked.Clear(system);
        }
    }

    FixTexts& texts = sky.fixTexts;
    switch (places.mode) {
    case u'2': CopyText(texts.status, u"2D"); break;
    case u'3':
        CopyText(texts.status, u"3D");
        RecordFirstFix();
        break;
    default: CopyText(texts.status, u"No Fix"); break;
    }

    for (const int32_t number : places.used) {
        SatelliteId id{};
        if (IdentifySatellite(numbering, number, id)) {
            TableOf(sky, id.system)[id.number].used = 1;
            marked.Add(id);
        }
    }

    CopyText(texts.hdop, places.hdop);
    CopyText(texts.pdop, places.pdop);
}

bool SentenceIntake::SetSpeaksFor(Talker talker, GnssSystem system) const {
    const Talker own = OwnTalker(system);
    if (own == talker) {
        return true;
    }
    const bool ownSetsCame = (talkersSeen & Bit(static_cast<int>(own))) != 0;
    // The modems' PQ sets carry BeiDou, and QZSS where it has no sets of its own.
    if (talker == Talker::Pq) {
        return system == GnssSystem::Beidou || (system == GnssSystem::Qzss && !ownSetsCame);
    }
    // GP and GN sets also carry the systems that have no sets of their own, such as QZSS
    // 193-202 among GPS or GLONASS among GPS on some receivers.
    const bool wide = talker == Talker::Gp || talker == Talker::Gn;
    return wide && !ownSetsCame;
}

uint32_t SentenceIntake::SystemsSpokenFor(Talker talker) {
    if (spokenForSeen != talkersSeen) {
        spokenForSeen = talkersSeen;
        for (int t = 0; t < kTalkerCount; ++t) {
            spokenFor[t] = 0;
            for (int s = 0; s < kGnssSystemCount; ++s) {
                if (SetSpeaksFor(static_cast<Talker>(t), static_cast<GnssSystem>(s))) {
                    spokenFor[t] |= Bit(s);
                }
            }
        }
    }
    return spokenFor[static_cast<int>(talker)];
}

void SentenceIntake::StartSet(Talker talker, int32_t signalId) {
    for (uint32_t systems = SystemsSpokenFor(talker); systems != 0; systems &= systems - 1) {
        const int s = LowestBit(systems);
        const GnssSystem system = static_cast<GnssSystem>(s);
        const bool nextEpoch = signalsDone[s] == 0 || (signalsDone[s] & Bit(signalId)) != 0;
        if (nextEpoch) {
            signalsDone[s] = 0;
        }
        const bool mainBand = IsMainBand(system, signalId);
        SatelliteTable& table = TableOf(incoming, system);
        written.ForEach(system, [&table, nextEpoch, mainBand](int32_t n) {
            SatelliteRecord& record = table[n];
            if (nextEpoch) {
                record.inView = 0;
            }
            (mainBand ? record.snr : record.secondSnr) = 0;
        });
    }
}

void SentenceIntake::FinishSet(Talker talker, int32_t signalId) {
    for (uint32_t systems = SystemsSpokenFor(talker); systems != 0; systems &= systems - 1) {
        const int s = LowestBit(systems);
        const GnssSystem system = static_cast<GnssSystem>(s);
        signalsDone[s] |= Bit(signalId);
        const SatelliteTable& from = TableOf(incoming, system);
        SatelliteTable& to = TableOf(sky, system);
        written.ForEach(system, [&from, &to](int32_t n) { ShowRecord(from[n], to[n]); });
    }
    repaintPending = 1;
}

void SentenceIntake::JoinSet(Talker talker) {
    const uint32_t bit = Bit(static_cast<int>(talker));
    if ((gsvSet.talkers & bit) == 0) {
        gsvSet.talkers |= bit;
        StartSet(talker, gsvSet.signal);
    }
}

void SentenceIntake::CloseSet() {
    if (!gsvSet.open) {
        return;
    }
    for (int t = 0; t < kTalkerCount; ++t) {
        if ((gsvSet.talkers & Bit(t)) != 0) {
            FinishSet(static_cast<Talker>(t), gsvSet.signal);
        }
    }
    gsvSet = GsvSet{};
}

// $GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
// A set is its numbered messages, from one talker or several (GP, GP, GL, GA of 4). The
// satellites of every message that arrives are in view at once; when the set ends, at its last
// message or when the next set begins, it replaces the lists of the systems it speaks for, so
// a set that lost a message still shows what arrived and a whole one leaves no half list.
void SentenceIntake::DecodeGsv(const char16_t* line, Talker talker) {
    GsvTable& fields = gsvFields;
    GsvIds ids;
    const int satellites = SplitSatelliteFields(line, fields, ids);
    // A system ID after the signal ID names the system, as in an active-satellites line; not
    // in the PQ lines, which are BeiDou's.
    Talker numbering = talker;
    if (ids.system != 0 && talker != Talker::Pq) {
        TalkerOfSystemId(ids.system, numbering);
    }
    talkersSeen |= Bit(static_cast<int>(numbering));

    // A line too short to number itself reads the numbers the talker's last line left.
    KeptNumber& keptTotal = gsvTotals[static_cast<int>(talker)];
    KeptNumber& keptMessage = gsvMessages[static_cast<int>(talker)];
    if (fields.count > kTotalField) {
        keptTotal.read = ReadNumber(fields[kTotalField], keptTotal.value);
    }
    if (fields.count > kMessageField) {
        keptMessage.read = ReadNumber(fields[kMessageField], keptMessage.value);
    }
    const int32_t total = keptTotal.value;
    const int32_t message = keptMessage.value;
    const bool numbered = keptTotal.read && keptMessage.read && message >= 1;
    // Some receivers put the second band's satellites in the last message of the main set
    // (LC79D): the set's first message names the set.
    if (numbered && message == 1) {
        CloseSet();
        gsvSet = GsvSet{true, total, 0, ids.signal, 0};
    } else if (gsvSet.open && (!numbered || total != gsvSet.total || message <= gsvSet.last)) {
        CloseSet(); // a message of no set under way: the set ended before its last came
    }
    if (gsvSet.open) {
        JoinSet(numbering);
        gsvSet.last = message;
    }

    for (int j = 0; j < satellites; ++j) {
        const int first = kFirstSatelliteField + kFieldsPerSatellite * j;
        int32_t number = 0;
        SatelliteId id{};
        if (!ReadNumber(fields[first], number) || !IdentifySatellite(numbering, number, id)) {
            continue;
        }
        SatelliteRecord& record = TableOf(incoming, id.system)[id.number];
        written.Add(id);
        record.inView = 1;
        // An SNR that is empty or not a number counts as no signal.
        int32_t snr = 0;
        const bool snrRead = ReadNumber(fields[first + 3], snr);
        (IsMainBand(id.system, ids.signal) ? record.snr : record.secondSnr) = snr;
        // Receivers leave elevation and azimuth empty before they know them; the mark then
        // stays where it was rather than jump to a made-up place.
        int32_t elevation = 0, azimuth = 0;
        const bool elevationRead = ReadNumber(fields[first + 1], elevation);
        const bool azimuthRead = ReadNumber(fields[first + 2], azimuth);
        assembly.AddInView(id, InView(id, ids.signal, elevationRead, elevation, azimuthRead,
                                      azimuth, snrRead, snr));
        if (elevationRead && azimuthRead &&
            (record.placed == 0 || elevation != record.elevation || azimuth != record.azimuth)) {
            const SkyPoint point = SkyPosition(elevation, azimuth);
            record.x = point.x;
            record.y = point.y;
            record.elevation = elevation;
            record.azimuth = azimuth;
            record.placed = 1;
        }
        SatelliteRecord& shown = TableOf(sky, id.system)[id.number];
        repaintPending |= shown.inView == 0 ? 1 : 0;
        ShowRecord(record, shown);
    }

    if (gsvSet.open && message >= gsvSet.total) {
        CloseSet();
    }
}
