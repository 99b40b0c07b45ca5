#include "StateJson.h"

#include "nmea/SatelliteSystems.h"

// Byte by byte: names of events and systems are a few characters long.
void StateJson::RawText(const char* text) {
    while (*text != '\0') {
        buffer[used++] = *text++;
    }
}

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

} // namespace

void StateJson::Digits(long long value) {
    unsigned long long magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    if (value < 0) {
        buffer[used++] = '-';
    }
    // Satellite numbers, ratios and positions, most of what is written, are below 1000.
    if (magnitude < 10) {
        buffer[used++] = static_cast<char>('0' + magnitude);
        return;
    }
    if (magnitude < 100) {
        std::memcpy(buffer + used, kDigitPairs.text + 2 * magnitude, 2);
        used += 2;
        return;
    }
    if (magnitude < 1000) {
        buffer[used++] = static_cast<char>('0' + magnitude / 100);
        std::memcpy(buffer + used, kDigitPairs.text + 2 * (magnitude % 100), 2);
        used += 2;
        return;
    }
    const int count = DigitCount(magnitude);
    char* p = buffer + used + count;
    used += static_cast<size_t>(count);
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

void StateJson::Quoted(const char16_t* text) {
    buffer[used++] = '"';
    for (; *text != u'\0'; ++text) {
        const char16_t c = *text;
        if (c == u'"' || c == u'\\') {
            buffer[used++] = '\\';
            buffer[used++] = static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            buffer[used++] = static_cast<char>(c);
        } else {
            used += static_cast<size_t>(std::snprintf(buffer + used, 7, "\\u%04X", unsigned{c}));
        }
    }
    buffer[used++] = '"';
}

void StateJson::System(GnssSystem system, const SkyData& sky, const char*& separator) {
    const SatelliteTable& table = TableOf(sky, system);
    // Only the system's own numbers: the whole table is seven times as long, once an epoch.
    const NumberRange numbers = NumbersOf(system);
    const char* const name = SystemName(system);
    for (int n = numbers.first; n <= numbers.last; ++n) {
        const SatelliteRecord& r = table[n];
        if (r.inView == 0) {
            continue;
        }
        RawText(separator);
        separator = ",{";
        Raw("\"system\":\"");
        RawText(name);
        Number("\",\"prn\":", n);
        Number(",\"used\":", r.used);
        Number(",\"snr\":", r.snr);
        if (r.secondSnr != 0) {
            Number(",\"secondSnr\":", r.secondSnr);
        }
        Number(",\"x\":", r.x);
        Number(",\"y\":", r.y);
        buffer[used++] = '}';
    }
}

void StateJson::Write(const char* event, long long line, const SkyData& sky,
                      const ReplayHost& host) {
    if (kBufferSize - used < kLargestState) {
        Flush();
    }
    const FixTexts& t = sky.fixTexts;
    Raw("{\"event\":\"");
    RawText(event);
    Number("\",\"line\":", line);
    Text(",\"fix\":{\"status\":", t.status);
    Text(",\"date\":", t.date);
    Text(",\"time\":", t.time);
    Text(",\"latitude\":", t.latitude);
    Text(",\"northSouth\":", t.northSouth);
    Text(",\"longitude\":", t.longitude);
    Text(",\"eastWest\":", t.eastWest);
    Text(",\"speed\":", t.speed);
    Text(",\"course\":", t.course);
    Text(",\"hdop\":", t.hdop);
    Text(",\"pdop\":", t.pdop);
    Text("},\"version\":{\"core\":", host.coreVersion);
    Text(",\"firmware\":", host.firmwareVersion);
    Raw("},\"satellites\":[");
    const char* separator = "{";
    for (int s = 0; s < kGnssSystemCount; ++s) {
        System(static_cast<GnssSystem>(s), sky, separator);
    }
    buffer[used++] = ']';
    Number(",\"lines\":{\"black\":", host.black);
    Number(",\"red\":", host.red);
    Number(",\"green\":", host.green);
    Raw("}}\n");
}

bool StateJson::Flush() {
    if (used > 0 && std::fwrite(buffer, 1, used, file) != used) {
        failed = true;
    }
    used = 0;
    return !failed && std::fflush(file) == 0;
}
