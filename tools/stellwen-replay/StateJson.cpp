#include "StateJson.h"

#include "RoundHalfAway.h"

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

int DigitCount(unsigned long long magnitude) {
    int count = 1;
    for (; magnitude >= 10; magnitude /= 10) {
        ++count;
    }
    return count;
}

// The longest beginning of a record: ',{"system":"GLONASS","prn":' and room to spare.
constexpr size_t kLongestHead = 32;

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
    // Byte by byte: names of events and systems are a few characters long.
    void RawText(const char* text) {
        while (*text != '\0') {
            *at++ = *text++;
        }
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
        unsigned long long magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        if (value < 0) {
            *at++ = '-';
        }
        // Satellite numbers, ratios and positions, most of what is written, are below 1000.
        if (magnitude < 10) {
            *at++ = static_cast<char>('0' + magnitude);
            return;
        }
        if (magnitude < 100) {
            std::memcpy(at, kDigitPairs.text + 2 * magnitude, 2);
            at += 2;
            return;
        }
        if (magnitude < 1000) {
            *at++ = static_cast<char>('0' + magnitude / 100);
            std::memcpy(at, kDigitPairs.text + 2 * (magnitude % 100), 2);
            at += 2;
            return;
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

    // A number with a fixed count of decimals, rounded: no locale, no format parsing.
    void Fixed(double value, int decimals) {
        static constexpr long long kScales[] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};
        const long long scale = kScales[decimals];
        const long long scaled = RoundHalfAway(value * static_cast<double>(scale));
        const unsigned long long magnitude = scaled < 0
                                                 ? 0 - static_cast<unsigned long long>(scaled)
                                                 : static_cast<unsigned long long>(scaled);
        if (scaled < 0) {
            *at++ = '-';
        }
        Digits(static_cast<long long>(magnitude / static_cast<unsigned long long>(scale)));
        *at++ = '.';
        unsigned long long fraction = magnitude % static_cast<unsigned long long>(scale);
        int left = decimals;
        for (; left >= 2; left -= 2) {
            std::memcpy(at + left - 2, kDigitPairs.text + 2 * (fraction % 100), 2);
            fraction /= 100;
        }
        if (left == 1) {
            at[0] = static_cast<char>('0' + fraction);
        }
        at += decimals;
    }

    void Quoted(const char16_t* text) {
        *at++ = '"';
        for (; *text != u'\0'; ++text) {
            const char16_t c = *text;
            if (c == u'"' || c == u'\\') {
                *at++ = '\\';
                *at++ = static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7F) {
                *at++ = static_cast<char>(c);
            } else {
                at += std::snprintf(at, 7, "\\u%04X", unsigned{c});
            }
        }
        *at++ = '"';
    }

private:
    char* at;
};

// A member's name as written, with the comma before it and the colon after it, in a block that
// Cursor::Head copies in one or two moves.
struct MemberName {
    char text[kLongestHead + 1]{};
    size_t length = 0;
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

// Writes the records of one system, each after a comma but the state's first record.
void WriteSystem(Cursor& out, GnssSystem system, const SkyData& sky, bool& first) {
    const SatelliteTable& table = TableOf(sky, system);
    // Only the system's own numbers: the whole table is seven times as long, once an epoch.
    const NumberRange numbers = NumbersOf(system);
    const char* const name = SystemName(system);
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
    // What every record of the system begins with, made once; room for a whole block after it.
    char heads[2 * kLongestHead]{};
    Cursor head(heads);
    head.Raw(",{\"system\":\"");
    head.RawText(name);
    head.Raw("\",\"prn\":");
    const size_t headLength = static_cast<size_t>(head.At() - heads);
    for (int i = 0; i < count; ++i) {
        const int n = listed[i];
        const SatelliteRecord& r = table[n];
        const size_t skip = first ? 1 : 0;
        out.Head(heads + skip, headLength - skip);
        first = false;
        out.Digits(n);
        out.Number(",\"used\":", r.used);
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
    template <size_t N>
    void Decimal(const char (&name)[N], const std::optional<double>& value, int decimals) {
        if (value) {
            Name(name);
            out.Fixed(*value, decimals);
        }
    }

private:
    Cursor& out;
    bool first = true;
};

// The fix numbers in the fix object: UTC date and time of day in seconds, degrees, metres,
// metres per second.
void WriteValues(Cursor& out, const FixValues& fix) {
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
        values.Decimal("timeOfDay", *fix.timeOfDay / 1000.0, 3);
    }
    if (fix.quality) {
        values.Name("quality");
        out.Char('"');
        out.RawText(QualityName(*fix.quality));
        out.Char('"');
    }
    values.Decimal("latitude", fix.latitude, 8);
    values.Decimal("longitude", fix.longitude, 8);
    values.Decimal("altitude", fix.altitude, 3);
    values.Decimal("geoidSeparation", fix.geoidSeparation, 3);
    if (fix.satellitesUsed) {
        values.Name("satellitesUsed");
        out.Digits(*fix.satellitesUsed);
    }
    values.Decimal("hdop", fix.hdop, 2);
    values.Decimal("correctionAge", fix.correctionAge, 1);
    values.Decimal("speed", fix.speed, 3);
    values.Decimal("course", fix.course, 2);
    // GST's estimates, an object of their own when the epoch had one.
    const ErrorEstimate& e = fix.errors;
    if (e.rangeRms || e.semiMajor || e.semiMinor || e.orientation || e.latitude || e.longitude ||
        e.altitude) {
        values.Name("errors");
        out.Char('{');
        Members errors(out);
        errors.Decimal("rangeRms", e.rangeRms, 3);
        errors.Decimal("semiMajor", e.semiMajor, 3);
        errors.Decimal("semiMinor", e.semiMinor, 3);
        errors.Decimal("orientation", e.orientation, 1);
        errors.Decimal("latitude", e.latitude, 3);
        errors.Decimal("longitude", e.longitude, 3);
        errors.Decimal("altitude", e.altitude, 3);
        out.Char('}');
    }
    out.Char('}');
}

} // namespace

void StateJson::Write(const char* event, long long line, const SkyData& sky,
                      const FixValues& values, const ReplayHost& host) {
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
    out.Raw("},\"satellites\":[");
    bool first = true;
    for (int s = 0; s < kGnssSystemCount; ++s) {
        WriteSystem(out, static_cast<GnssSystem>(s), sky, first);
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
