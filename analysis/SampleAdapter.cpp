#include "SampleAdapter.h"

#include "FixValues.h"

#include <cstdio>

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// "2006/04/26" and "06:49:51" as the sky view shows them.
std::optional<double> ReadUtcSeconds(const FixTexts& texts, int offsetMinutes) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(NarrowText(texts.date).c_str(), "%d/%d/%d", &year, &month, &day) != 3 ||
        std::sscanf(NarrowText(texts.time).c_str(), "%d:%d:%d", &hour, &minute, &second) != 3) {
        return std::nullopt;
    }
    return static_cast<double>(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                               second - offsetMinutes * 60);
}

std::optional<double> ReadDop(const char16_t* shown) {
    double value = 0;
    if (std::sscanf(NarrowText(shown).c_str(), "%lf", &value) != 1 || value <= 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

EpochSample SampleFromSkyData(const SkyData& sky, int offsetMinutes) {
    EpochSample sample;
    const FixValues fix = ReadFixValues(sky.fixTexts, true, 0);
    sample.utcSeconds = ReadUtcSeconds(sky.fixTexts, offsetMinutes);
    sample.fix = fix.valid;
    sample.latitude = fix.latitude;
    sample.longitude = fix.longitude;
    sample.hdop = ReadDop(sky.fixTexts.hdop);
    sample.pdop = ReadDop(sky.fixTexts.pdop);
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
