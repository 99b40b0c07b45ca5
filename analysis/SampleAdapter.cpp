#include "SampleAdapter.h"

#include "nmea/CivilDays.h"

namespace {

// The texts are read here by hand rather than through FixValues' string and scanf readers:
// a log is read at the intake's speed and this runs once an epoch.

// A decimal number ("-12.345") at text; the character after it, or null when there was none.
const char16_t* ReadDecimal(const char16_t* text, double& value) {
    const bool negative = *text == u'-';
    text += negative;
    const char16_t* const digits = text;
    double whole = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        whole = whole * 10 + (*text - u'0');
    }
    if (*text == u'.') {
        double scale = 0.1;
        for (++text; *text >= u'0' && *text <= u'9'; ++text, scale /= 10) {
            whole += (*text - u'0') * scale;
        }
    }
    if (text == digits) {
        return nullptr;
    }
    value = negative ? -whole : whole;
    return text;
}

// Whole numbers separated by one character each: "2006/04/26", "06:49:51".
bool ReadTriple(const char16_t* text, char16_t separator, int (&values)[3]) {
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        text = ReadDecimal(text, value);
        if (text == nullptr || (i < 2 && *text++ != separator)) {
            return false;
        }
        values[i] = static_cast<int>(value);
    }
    return true;
}

std::optional<double> ReadUtcSeconds(const FixTexts& texts, int offsetMinutes) {
    int date[3], time[3];
    if (!ReadTriple(texts.date, u'/', date) || !ReadTriple(texts.time, u':', time)) {
        return std::nullopt;
    }
    return static_cast<double>(DaysFromCivil(date[0], date[1], date[2]) * 86400 + time[0] * 3600 +
                               time[1] * 60 + time[2] - offsetMinutes * 60);
}

// "23`07.1256'" with "N" or "S" (or "E", "W"): degrees and decimal minutes as the sky view
// shows them.
bool ReadAngle(const char16_t* shown, const char16_t* hemisphere, double& degrees) {
    double whole = 0, minutes = 0;
    const char16_t* mark = ReadDecimal(shown, whole);
    if (mark == nullptr || *mark != u'`' || ReadDecimal(mark + 1, minutes) == nullptr) {
        return false;
    }
    degrees = whole + minutes / 60;
    if (hemisphere[0] == u'S' || hemisphere[0] == u'W') {
        degrees = -degrees;
    }
    return true;
}

std::optional<double> ReadDop(const char16_t* shown) {
    double value = 0;
    if (ReadDecimal(shown, value) == nullptr || value <= 0) {
        return std::nullopt;
    }
    return value;
}

bool ShowsFix(const char16_t* status) {
    return (status[0] == u'2' || status[0] == u'3') && status[1] == u'D' && status[2] == u'\0';
}

} // namespace

EpochSample SampleFromSkyData(const SkyData& sky, const FixValues& values, int offsetMinutes) {
    EpochSample sample;
    const FixTexts& texts = sky.fixTexts;
    sample.utcSeconds = ReadUtcSeconds(texts, offsetMinutes);
    sample.altitude = values.altitude;
    // A fix: a valid RMC or a GGA quality of 1 or more, with a time and a position. A receiver
    // whose sentences name no quality (an RMC before mode letters) is taken at its shown status.
    const bool fixed =
        values.quality ? *values.quality != FixQuality::NoFix : ShowsFix(texts.status);
    sample.fix = fixed && sample.utcSeconds &&
                 ReadAngle(texts.latitude, texts.northSouth, sample.latitude) &&
                 ReadAngle(texts.longitude, texts.eastWest, sample.longitude);
    sample.hdop = ReadDop(texts.hdop);
    sample.pdop = ReadDop(texts.pdop);
    for (int s = 0; s < kGnssSystemCount; ++s) {
        const GnssSystem system = static_cast<GnssSystem>(s);
        const SatelliteTable& table = TableOf(sky, system);
        const NumberRange numbers = NumbersOf(system);
        for (int n = numbers.first; n <= numbers.last; ++n) {
            const SatelliteRecord& record = table[n];
            if (record.inView == 0) {
                continue;
            }
            SatelliteSample satellite;
            satellite.system = system;
            satellite.number = static_cast<uint8_t>(n);
            satellite.cn0 =
                static_cast<uint8_t>(record.snr > 0 && record.snr < 100 ? record.snr : 0);
            satellite.used = record.used != 0;
            // Out-of-range angles from a garbled line are not drawn.
            satellite.hasDirection = record.placed != 0 && record.elevation >= -90 &&
                                     record.elevation <= 90 && record.azimuth >= 0 &&
                                     record.azimuth < 360;
            satellite.elevation = static_cast<int8_t>(record.elevation);
            satellite.azimuth = static_cast<uint16_t>(record.azimuth);
            sample.satellites.push_back(satellite);
        }
    }
    return sample;
}
