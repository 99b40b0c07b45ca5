#include "StateJson.h"

#include "RoundHalfAway.h"

#include "nmea/NumberSet.h"
#include "nmea/SatelliteSystems.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// "00" to "99": two digits per division, since this runs for every satellite of every epoch.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text{} {
        for (int n = 0; n < 100; ++n) {
            text[2 * n] = static_cast<char>('0' + n / 10);
            text[2 * n + 1] = static_cast<char>('0' + n % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// 0 to 999, most of what is written (satellite numbers, ratios, positions), as their digits in a
// block of four whose last byte is their count: one four-byte move writes any of them.
constexpr int kSmallNumbers = 1000;
constexpr int kSmallLengthAt = 3;
struct SmallNumbers {
    char text[kSmallNumbers][4];
    constexpr SmallNumbers() : text{} {
        for (int n = 0; n < kSmallNumbers; ++n) {
            const int length = n < 10 ? 1 : (n < 100 ? 2 : 3);
            for (int i = length - 1, rest = n; i >= 0; --i, rest /= 10) {
                text[n][i] = static_cast<char>('0' + rest % 10);
            }
            text[n][kSmallLengthAt] = static_cast<char>(length);
        }
    }
};
constexpr SmallNumbers kSmallNumbersText;

int DigitCount(unsigned long long magnitude) {
    int count = 1;
    for (; magnitude >= 10; magnitude /= 10) {
        ++count;
    }
    return count;
}

// The longest beginning of a record: ',{"system":"GLONASS","prn":202,"used":' and room to spare.
constexpr size_t kLongestHead = 48;

// Writes at a cursor that stays in a register: a store through a char pointer may alias any
// member, so an index kept in the writer would be reloaded after every character.
class Cursor {
public:
    explicit Cursor(char* at) : at(at) {}

    char* At() const { return at; }

    void Char(char c) { *at++ = c; }
    // A literal in one copy of a length known when compiling: most of a state is names.
    template <size_t N> void Raw(const char (&text)[N]) {
        std::memcpy(at, text, N - 1);
        at += N - 1;
    }
    // A record's beginning, made once a system: a block of fixed size is one or two moves, the
    // cursor then goes on by the beginning's length. head has kLongestHead characters to read.
    void Head(const char* head, size_t length) {
        std::memcpy(at, head, kLongestHead);
        at += length;
    }
    // Byte by byte: names of events and systems are a few characters long. On a copy of the
    // cursor, for the reason Quoted gives.
    void RawText(const char* text) {
        char* p = at;
        while (*text != '\0') {
            *p++ = *text++;
        }
        at = p;
    }
    template <size_t N> void Number(const char (&name)[N], long long value) {
        Raw(name);
        Digits(value);
    }
    template <size_t N> void Text(const char (&name)[N], const char16_t* text) {
        Raw(name);
        Quoted(text);
    }

    void Digits(long long value) {
        if (static_cast<unsigned long long>(value) < kSmallNumbers) {
            const char* const digits = kSmallNumbersText.text[value];
            std::memcpy(at, digits, 4);
            at += digits[kSmallLengthAt];
            return;
        }
        unsigned long long magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        if (value < 0) {
            *at++ = '-';
        }
        const int count = DigitCount(magnitude);
        char* p = at + count;
        at += count;
        for (; magnitude >= 100; magnitude /= 100) {
            const char* pair = kDigitPairs.text + 2 * (magnitude % 100);
            *--p = pair[1];
            *--p = pair[0];
        }
        if (magnitude >= 10) {
            *--p = kDigitPairs.text[2 * magnitude + 1];
            *--p = kDigitPairs.text[2 * magnitude];
        } else {
            *--p = static_cast<char>('0' + magnitude);
        }
    }

    // Exactly count digits of a value that has no more: the parts of a date.
    void Padded(int value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            at[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        at += count;
    }

    // A number with a fixed count of decimals, rounded: no locale, no format parsing. The
    // count is known when compiling, so the scale divides without a division instruction.
    template <int Decimals> void Fixed(double value) {
        static_assert(Decimals >= 1 && Decimals <= 8, "a scale a long long holds");
        constexpr unsigned long long kScale = [] {
            unsigned long long scale = 1;
            for (int i = 0; i < Decimals; ++i) {
                scale *= 10;
            }
            return scale;
        }();
        const long long scaled = RoundHalfAway(value * static_cast<double>(kScale));
        const unsigned long long magnitude = scaled < 0
                                                 ? 0 - static_cast<unsigned long long>(scaled)
                                                 : static_cast<unsigned long long>(scaled);
        if (scaled < 0) {
            *at++ = '-';
        }
        Digits(static_cast<long long>(magnitude / kScale));
        *at++ = '.';
        unsigned long long fraction = magnitude % kScale;
        int left = Decimals;
        for (; left >= 2; left -= 2) {
            std::memcpy(at + left - 2, kDigitPairs.text + 2 * (fraction % 100), 2);
            fraction /= 100;
        }
        if (left == 1) {
            at[0] = static_cast<char>('0' + fraction);
        }
        at += Decimals;
    }

    // On a copy of the cursor, as RawText: the writers get the Cursor by reference, so a store
    // through a char pointer might change it, and the member would be stored after every character.
    void Quoted(const char16_t* text) {
        char* p = at;
        *p++ = '"';
        for (; *text != u'\0'; ++text) {
            const char16_t c = *text;
            if (c == u'"' || c == u'\\') {
                *p++ = '\\';
                *p++ = static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7F) {
                *p++ = static_cast<char>(c);
            } else {
                p += std::snprintf(p, 7, "\\u%04X", unsigned{c});
            }
        }
        *p++ = '"';
        at = p;
    }

private:
    char* at;
};

// A member's name as written, with the comma before it and the colon after it, in a block that
// Cursor::Head copies in one or two moves.
struct MemberName {
    char text[kLongestHead + 1]{};
    size_t length = 0;
    constexpr MemberName() = default;
    template <size_t N> constexpr MemberName(const char (&name)[N]) : length(N - 1) {
        static_assert(N <= kLongestHead, "the block holds the name");
        for (size_t i = 0; i < N; ++i) {
            text[i] = name[i];
        }
    }
};

constexpr MemberName kFixNames[] = {
    ",\"status\":",     ",\"date\":",      ",\"time\":",     ",\"latitude\":",
    ",\"northSouth\":", ",\"longitude\":", ",\"eastWest\":", ",\"speed\":",
    ",\"course\":",     ",\"hdop\":",      ",\"pdop\":",
};

// What a satellite's record begins with, its system and number named up to the value of "used",
// made once for every number a system shows: a record then starts with a single block move.
class RecordHeads {
public:
    RecordHeads() {
        for (int s = 0; s < kGnssSystemCount; ++s) {
            const GnssSystem system = static_cast<GnssSystem>(s);
            const NumberRange numbers = NumbersOf(system);
            for (int n = numbers.first; n <= numbers.last; ++n) {
                MemberName& head = heads[s][n - numbers.first];
                Cursor out(head.text);
                out.Raw(",{\"system\":\"");
                out.RawText(SystemName(system));
                out.Raw("\",\"prn\":");
                out.Digits(n);
                out.Raw(",\"used\":");
                head.length = static_cast<size_t>(out.At() - head.text);
            }
        }
    }

    // The heads of a system's numbers, from its first number on.
    const MemberName* Of(GnssSystem system) const { return heads[static_cast<int>(system)]; }

private:
    // No system shows more numbers, as a set of them in sixty-four bits tells.
    static constexpr int kMostNumbers = 64;
    static_assert(EveryRangeFitsSixtyFourBits());
    MemberName heads[kGnssSystemCount][kMostNumbers];
};

// Writes the records of one system, each after a comma, and returns the cursor after them: taken
// and returned by value, it stays in a register, where a store through a char pointer might
// change a cursor passed by reference.
Cursor WriteSystem(Cursor out, GnssSystem system, const SkyData& sky, const RecordHeads& heads) {
    const SatelliteTable& table = TableOf(sky, system);
    // Only the system's own numbers: the whole table is seven times as long, once an epoch.
    const NumberRange numbers = NumbersOf(system);
    // The numbers in view or used listed first without a branch on each record: which are
    // follows no pattern a branch could learn. Most numbers of a range are neither, so a group
    // of four none of which is listed is passed over with one test.
    int listed[kSatelliteNumbers];
    int count = 0;
    // inView and used side by side, read in one load.
    static_assert(offsetof(SatelliteRecord, used) == offsetof(SatelliteRecord, inView) + 1);
    const auto mark = [&table](int n) {
        uint16_t both = 0;
        std::memcpy(&both, &table[n].inView, sizeof both);
        return both;
    };
    const auto list = [&](int n) {
        listed[count] = n;
        count += mark(n) != 0 ? 1 : 0;
    };
    constexpr int kGroup = 4;
    int n = numbers.first;
    for (; n + kGroup - 1 <= numbers.last; n += kGroup) {
        if ((mark(n) | mark(n + 1) | mark(n + 2) | mark(n + 3)) != 0) {
            for (int k = n; k < n + kGroup; ++k) {
                list(k);
            }
        }
    }
    for (; n <= numbers.last; ++n) {
        list(n);
    }
    const MemberName* const systemHeads = heads.Of(system);
    for (int i = 0; i < count; ++i) {
        const int n = listed[i];
        const SatelliteRecord& r = table[n];
        const MemberName& head = systemHeads[n - numbers.first];
        out.Head(head.text, head.length);
        out.Digits(r.used);
        // Used in the fix but in no satellites-in-view line: no ratio and no place to show.
        if (r.inView == 0) {
            out.Raw(",\"inView\":0}");
            continue;
        }
        out.Number(",\"snr\":", r.snr);
        if (r.secondSnr != 0) {
            out.Number(",\"secondSnr\":", r.secondSnr);
        }
        out.Number(",\"x\":", r.x);
        out.Number(",\"y\":", r.y);
        out.Char('}');
    }
    return out;
}

// The members of an object, each after a comma but the first. A value that no sentence gave is
// left out.
class Members {
public:
    explicit Members(Cursor& out) : out(out) {}

    template <size_t N> void Name(const char (&name)[N]) {
        if (!first) {
            out.Char(',');
        }
        first = false;
        out.Char('"');
        out.Raw(name);
        out.Raw("\":");
    }
    template <int Decimals, size_t N>
    void Decimal(const char (&name)[N], const std::optional<double>& value) {
        if (value) {
            Name(name);
            out.Fixed<Decimals>(*value);
        }
    }

private:
    Cursor& out;
    bool first = true;
};

// The epoch record's numbers in the fix object: UTC date and time of day in seconds, degrees,
// metres, metres per second.
void WriteValues(Cursor& out, const EpochRecord& fix) {
    out.Raw(",\"values\":{");
    Members values(out);
    if (fix.date) {
        values.Name("date");
        out.Char('"');
        out.Padded(fix.date->year, 4);
        out.Char('-');
        out.Padded(fix.date->month, 2);
        out.Char('-');
        out.Padded(fix.date->day, 2);
        out.Char('"');
    }
    if (fix.timeOfDay) {
        values.Decimal<3>("timeOfDay", *fix.timeOfDay / 1000.0);
    }
    values.Name("fix");
    out.RawText(fix.fix ? "true" : "false");
    if (fix.kind) {
        values.Name("kind");
        switch (*fix.kind) {
        case FixKind::NoFix: out.Raw("\"none\""); break;
        case FixKind::TwoD: out.Raw("\"2D\""); break;
        case FixKind::ThreeD: out.Raw("\"3D\""); break;
        }
    }
    if (fix.quality) {
        values.Name("quality");
        out.Char('"');
        out.RawText(QualityName(*fix.quality));
        out.Char('"');
    }
    values.Decimal<8>("latitude", fix.latitude);
    values.Decimal<8>("longitude", fix.longitude);
    values.Decimal<3>("altitude", fix.altitude);
    values.Decimal<3>("geoidSeparation", fix.geoidSeparation);
    if (fix.satellitesUsed) {
        values.Name("satellitesUsed");
        out.Digits(*fix.satellitesUsed);
    }
    values.Decimal<2>("hdop", fix.hdop);
    values.Decimal<2>("pdop", fix.pdop);
    values.Decimal<2>("vdop", fix.vdop);
    values.Decimal<3>("speed", fix.speed);
    values.Decimal<2>("course", fix.course);
    // GST's estimates, an object of their own when the epoch had one.
    const ErrorEstimate& e = fix.errors;
    if (e.rangeRms || e.semiMajor || e.semiMinor || e.orientation || e.latitude || e.longitude ||
        e.altitude) {
        values.Name("errors");
        out.Char('{');
        Members errors(out);
        errors.Decimal<3>("rangeRms", e.rangeRms);
        errors.Decimal<3>("semiMajor", e.semiMajor);
        errors.Decimal<3>("semiMinor", e.semiMinor);
        errors.Decimal<1>("orientation", e.orientation);
        errors.Decimal<3>("latitude", e.latitude);
        errors.Decimal<3>("longitude", e.longitude);
        errors.Decimal<3>("altitude", e.altitude);
        out.Char('}');
    }
    out.Char('}');
}

} // namespace

void StateJson::Write(const char* event, long long line, const SkyData& sky,
                      const EpochRecord& values, const ReplayHost& host) {
    if (kBufferSize - used < kLargestState) {
        Flush();
    }
    const FixTexts& t = sky.fixTexts;
    Cursor out(buffer + used);
    out.Raw("{\"event\":\"");
    out.RawText(event);
    out.Number("\",\"line\":", line);
    if (host.hostMs >= 0) {
        out.Number(",\"hostMs\":", host.hostMs);
    }
    // The fix texts by their names, in the order written.
    const char16_t* const fixTexts[] = {t.status,     t.date,      t.time,     t.latitude,
                                        t.northSouth, t.longitude, t.eastWest, t.speed,
                                        t.course,     t.hdop,      t.pdop};
    static_assert(std::size(fixTexts) == std::size(kFixNames));
    out.Raw(",\"fix\":{");
    for (size_t i = 0; i < std::size(kFixNames); ++i) {
        const size_t skip = i == 0 ? 1 : 0;
        out.Head(kFixNames[i].text + skip, kFixNames[i].length - skip);
        out.Quoted(fixTexts[i]);
    }
    WriteValues(out, values);
    out.Text("},\"version\":{\"core\":", host.coreVersion);
    out.Text(",\"firmware\":", host.firmwareVersion);
    out.Raw("},\"satellites\":");
    // Every record starts with a comma: the first one's becomes the opening bracket.
    char* const opening = out.At();
    static const RecordHeads heads;
    for (int s = 0; s < kGnssSystemCount; ++s) {
        out = WriteSystem(out, static_cast<GnssSystem>(s), sky, heads);
    }
    if (out.At() == opening) {
        out.Char('[');
    } else {
        *opening = '[';
    }
    out.Char(']');
    out.Number(",\"lines\":{\"black\":", host.black);
    out.Number(",\"red\":", host.red);
    out.Number(",\"green\":", host.green);
    out.Raw("}}\n");
    used = static_cast<size_t>(out.At() - buffer);
}

bool StateJson::Flush() {
    if (used > 0 && std::fwrite(buffer, 1, used, file) != used) {
        failed = true;
    }
    used = 0;
    return !failed && std::fflush(file) == 0;
}
