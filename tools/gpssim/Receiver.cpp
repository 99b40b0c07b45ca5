/*
 * Builds the NMEA sentences of one receiver epoch. Epoch picks the legacy three-constellation
 * layout or the six-system layout, then can move RMC to the front. Both layouts ask HasFix (time
 * since restartAt against FixDelay less the aiding gains), Where for clock, date and position, and
 * InView for each satellite's elevation, azimuth and C/N0, then build text with Gga, Rmc, AddGsa
 * and AddGsv, passing each sentence through WithChecksum. Restart state and the scatter counter
 * are shared across calls, and Where advances that counter, so epochs must be asked for in order.
 */
#include "Receiver.h"

#include "Checksum.h"
#include "Scatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStartLatitude = 52.5200;  // degrees north
constexpr double kStartLongitude = 13.4050; // degrees east
constexpr double kSpeedKnots = 12.0;
constexpr double kCourse = 75.0; // degrees
constexpr double kMetresPerKnotSecond = 0.514444;
constexpr double kMetresPerDegree = 111320.0;
constexpr int kMaxUsed = 12;
constexpr double kAltitude = 48.2; // metres above mean sea level
constexpr double kFastestFix = 1;  // seconds: no aiding brings the fix closer than this

std::vector<Satellite> Constellation(const std::vector<int>& prns, double seed) {
    std::vector<Satellite> satellites;
    for (int i = 0; i < static_cast<int>(prns.size()); ++i) {
        const double k = seed + i;
        satellites.push_back({prns[i], std::fmod(k * 47.0, 360.0), 0.02 + 0.01 * (i % 3), k * 0.7,
                              0.001 + 0.0005 * (i % 4)});
    }
    return satellites;
}

// Consecutive IDs first to first+count-1; Run(65, 8) gives 65 to 72.
std::vector<int> Run(int first, int count) {
    std::vector<int> prns;
    for (int i = 0; i < count; ++i) {
        prns.push_back(first + i);
    }
    return prns;
}

// What a dual-band module sees: IDs as NMEA 4.11 numbers them per system (GLONASS 65-96,
// Galileo 1-36, BeiDou 1-63, QZSS 1-10, NavIC 1-14); the second band only from the satellites
// that send it (GPS IIF and III, BeiDou-3).
std::vector<GnssSystem> ModernSystems() {
    // Each entry is talker, system ID, satellites and signals. The first signal has no `only`
    // list, so every satellite sends it. A second band such as {8, 3, {...}} has signal ID 8, is 3
    // dB-Hz stronger and comes only from the listed PRNs.
    return {
        {"GP",
         1,
         Constellation({2, 5, 8, 10, 13, 15, 18, 23, 24, 27, 32}, 0),
         {{1, 0, {}}, {8, 3, {8, 10, 24, 27, 32}}}},
        {"GL", 2, Constellation({65, 66, 72, 73, 79, 80, 81, 88}, 3.5), {{1, -2, {}}}},
        {"GA",
         3,
         Constellation({2, 4, 7, 10, 12, 19, 24, 26, 31, 33}, 7.25),
         {{7, 0, {}}, {1, 2, {}}}},
        {"GB",
         4,
         Constellation({6, 9, 14, 16, 19, 20, 22, 28, 35, 38, 44}, 11.5),
         {{1, -1, {}}, {5, 1, {19, 20, 22, 28, 35, 38, 44}}}},
        {"GQ", 5, Constellation({2, 3, 4, 7}, 17.75), {{1, 0, {}}, {8, 3, {}}}},
        {"GI", 6, Constellation({3, 4, 6}, 23.0), {{1, -4, {}}}},
    };
}

// The values formatted here (altitude, speed, course) fit in 32 characters.
std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ddmm.mmmm (or dddmm.mmmm, or more decimals of the minute) and the hemisphere letter.
std::string Angle(double degrees, int degreeDigits, int minuteDecimals, char positive,
                  char negative) {
    // The minutes take a width of minuteDecimals + 3, which keeps two whole-minute digits. For
    // 52.52 with 2 degree digits and 4 decimals: whole 52, minutes 0.52*60 = 31.2, giving
    // "5231.2000,N". For 5.5 minutes the field is "05.5000".
    const char hemisphere = degrees < 0 ? negative : positive;
    degrees = std::fabs(degrees);
    const int whole = static_cast<int>(degrees);
    char text[40];
    std::snprintf(text, sizeof text, "%0*d%0*.*f,%c", degreeDigits, whole, minuteDecimals + 3,
                  minuteDecimals, (degrees - whole) * 60, hemisphere);
    return text;
}

// Zero-padded to two digits; a wider value prints in full.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// A signal with an empty `only` list is sent by every satellite.
bool Sends(const Signal& signal, int prn) {
    for (const int id : signal.only) {
        if (id == prn) {
            return true;
        }
    }
    return signal.only.empty();
}

} // namespace

// The legacy layout uses GPS PRNs 1-12, GLONASS 65-72 and BeiDou 201-208, with seeds 0, 3.5 and
// 7.25. The delay set on the command line is both the default and the delay of the first start.
Receiver::Receiver(double fixDelay, long long startTime)
    : gps(Constellation(Run(1, 12), 0)), glonass(Constellation(Run(65, 8), 3.5)),
      beidou(Constellation(Run(201, 8), 7.25)), systems(ModernSystems()), fixDelay(fixDelay),
      currentFixDelay(fixDelay), startTime(startTime) {}

// Gains add up for the aiding held. Orbits count only while the UTC moment lies in [orbitsFrom,
// orbitsUntil), so equal times add nothing. The result never drops below min(1, currentFixDelay).
// Example: delay 6 with gains 2 + 1.5 + 4 gives -1.5, raised to 1. A start with delay 0.5 keeps
// 0.5.
double Receiver::FixDelay(double seconds) const {
    const double utc = static_cast<double>(startTime) + seconds;
    double gain = timeAided ? aidGains.time : 0;
    gain += positionAided ? aidGains.position : 0;
    gain += utc >= static_cast<double>(orbitsFrom) && utc < static_cast<double>(orbitsUntil)
                ? aidGains.orbits
                : 0;
    return std::max(std::min(kFastestFix, currentFixDelay), currentFixDelay - gain);
}

// The index stops at the last delay. With fixAfter {30, 10}, the first commanded restart waits 30
// s and every later one waits 10 s. The counter is never reset by ordinary restarts.
void Receiver::CommandedRestart(double seconds) {
    if (fixAfter.empty()) {
        Restart(seconds);
        return;
    }
    Restart(seconds, fixAfter[std::min(commandedRestarts, fixAfter.size() - 1)]);
    ++commandedRestarts;
}

// Elevation stays between 8 and 88 degrees. C/N0 is 0 (not tracked) during the first second after
// a restart, whether or not there is a fix. After that it is 20 + elevation/4 in whole degrees;
// elevation 61 gives 35.
std::vector<Receiver::Sky> Receiver::InView(const std::vector<Satellite>& constellation,
                                            double seconds) const {
    std::vector<Sky> view;
    for (const Satellite& s : constellation) {
        // Every satellite stays in view, so each epoch has the same number of lines.
        const double elevation = 48 + 40 * std::sin(s.phase + seconds * s.elevationRate);
        const int azimuth = static_cast<int>(std::fmod(s.azimuth0 + seconds * s.azimuthRate, 360));
        const bool tracked = seconds - restartAt >= 1;
        view.push_back({s.prn, static_cast<int>(elevation), azimuth,
                        tracked ? 20 + static_cast<int>(elevation) / 4 : 0});
    }
    return view;
}

// A group of ceil(n/4) messages with up to four satellites each; 11 satellites give 3 messages,
// the last with 3. An empty view still gives one sentence with count 00. Untracked satellites get
// an empty C/N0 field. Tracked values with the offset added are clamped to 1-99. The signal ID
// goes last only when above 0.
void Receiver::AddGsv(std::vector<std::string>& out, const char* talker,
                      const std::vector<Sky>& view, int signalId) const {
    const std::string signal = signalId > 0 ? "," + std::to_string(signalId) : "";
    const size_t messages = view.empty() ? 1 : (view.size() + 3) / 4;
    for (size_t m = 0; m < messages; ++m) {
        std::string body = std::string(talker) + "GSV," + std::to_string(messages) + "," +
                           std::to_string(m + 1) + "," + TwoDigits(static_cast<int>(view.size()));
        for (size_t i = m * 4; i < view.size() && i < m * 4 + 4; ++i) {
            char entry[32];
            const Sky& s = view[i];
            if (s.snr > 0) {
                std::snprintf(entry, sizeof entry, ",%02d,%02d,%03d,%02d", s.prn, s.elevation,
                              s.azimuth, std::clamp(s.snr + cn0Offset, 1, 99));
            } else {
                std::snprintf(entry, sizeof entry, ",%02d,%02d,%03d,", s.prn, s.elevation,
                              s.azimuth);
            }
            body += entry;
        }
        out.push_back(WithChecksum(body + signal));
    }
}

// Mode 3 with a fix, else 1. Up to 12 satellites at 15 degrees or higher are listed, and empty
// fields pad the rest, so there are always 12 slots. The DOPs are fixed values, empty without a
// fix. The system ID is appended only when above 0.
int Receiver::AddGsa(std::vector<std::string>& out, const char* talker,
                     const std::vector<Sky>& view, bool fix, int systemId) const {
    std::string body = std::string(talker) + "GSA,A," + (fix ? "3" : "1");
    int used = 0;
    for (const Sky& s : view) {
        if (fix && used < kMaxUsed && s.elevation >= 15) {
            body += "," + TwoDigits(s.prn);
            ++used;
        }
    }
    for (int empty = used; empty < kMaxUsed; ++empty) {
        body += ",";
    }
    body += fix ? ",1.72,0.95,1.43" : ",,,";
    if (systemId > 0) {
        body += "," + std::to_string(systemId);
    }
    out.push_back(WithChecksum(body));
    return used;
}

// With scatter, the position stays at the start point. Only an epoch with a fix takes the next
// pattern offset and advances the counter. Otherwise the receiver dead-reckons along the course:
// after 10 s it has gone 61.7 m, which is about 16.0 m north (0.000144 degrees) and 59.6 m east
// (about 0.00088 degrees at 52.52 N).
Receiver::Fixed Receiver::Where(double seconds, bool fix) {
    double latitude = kStartLatitude;
    double longitude = kStartLongitude;
    double altitude = kAltitude;
    int minuteDecimals = 4;
    if (scatter) {
        minuteDecimals = 6;
        if (fix) {
            const Offset offset = ScatterOffset(scatteredFixes++);
            MoveBy(offset, latitude, longitude);
            altitude += offset.up;
        }
    } else {
        const double travelled = seconds * kSpeedKnots * kMetresPerKnotSecond;
        latitude += travelled * std::cos(kCourse * kPi / 180) / kMetresPerDegree;
        longitude += travelled * std::sin(kCourse * kPi / 180) /
                     (kMetresPerDegree * std::cos(kStartLatitude * kPi / 180));
    }

    // Milliseconds are rounded. A fraction of .9996 gives 1000 % 1000 = 000, with no carry into
    // the seconds field.
    const double now = static_cast<double>(startTime) + seconds;
    const std::time_t whole = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d%02d%02d.%03d", utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>((now - whole) * 1000 + 0.5) % 1000);
    char date[32];
    // ddmmyy, with tm_mon counting from 0 and tm_year from 1900.
    std::snprintf(date, sizeof date, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1,
                  utc.tm_year % 100);
    return {clock, date,
            Angle(latitude, 2, minuteDecimals, 'N', 'S') + "," +
                Angle(longitude, 3, minuteDecimals, 'E', 'W'),
            Format("%.1f", altitude)};
}

// With a fix: the position, quality 1, the used count, HDOP 0.95, altitude and a geoid separation
// of 44.5 m. Without one: empty position, quality 0 and 0 satellites.
std::string Receiver::Gga(const char* talker, const Fixed& where, bool fix, int used) const {
    return WithChecksum(std::string(talker) + "GGA," + where.clock + "," +
                        (fix ? where.position + ",1," + std::to_string(used) + ",0.95," +
                                   where.altitude + ",M,44.5,M,,"
                             : ",,,,0,0,,,M,,M,,"));
}

// tail: the fields after the date (mode, and the nav status from NMEA 4.10 on).
std::string Receiver::Rmc(const char* talker, const Fixed& where, bool fix,
                          const char* tail) const {
    // Status A or V. Speed is 0 while scattering, since the receiver stands still. Course is
    // always kCourse. The magnetic variation fields are left empty before the tail.
    return WithChecksum(std::string(talker) + "RMC," + where.clock + "," + (fix ? "A," : "V,") +
                        (fix ? where.position : ",,,") + "," +
                        (fix ? Format("%.2f", scatter ? 0 : kSpeedKnots) : "") + "," +
                        (fix ? Format("%.2f", kCourse) : "") + "," + where.date + ",," + tail);
}

// With rmcFirst, only the first RMC found moves to the front; the other sentences keep their
// order.
std::vector<std::string> Receiver::Epoch(double seconds) {
    std::vector<std::string> out = modern ? ModernEpoch(seconds) : LegacyEpoch(seconds);
    if (rmcFirst) {
        // RMC is the one sentence whose body starts "xxRMC" after the '$'.
        for (size_t i = 0; i < out.size(); ++i) {
            // Characters 3 to 5 follow the '$' and the two-letter talker.
            if (out[i].compare(3, 3, "RMC") == 0) {
                std::string rmc = out[i];
                out.erase(out.begin() + static_cast<long>(i));
                out.insert(out.begin(), rmc);
                break;
            }
        }
    }
    return out;
}

// gpsOnly empties the GLONASS and BeiDou views, so their GSA and GSV lines vanish, and the talker
// changes from GN to GP. The order is GGA, GSAs, GSVs, then RMC.
std::vector<std::string> Receiver::LegacyEpoch(double seconds) {
    const bool fix = HasFix(seconds);
    const Fixed where = Where(seconds, fix);
    const std::vector<Sky> gpsView = InView(gps, seconds);
    const std::vector<Sky> glonassView = gpsOnly ? std::vector<Sky>{} : InView(glonass, seconds);
    const std::vector<Sky> beidouView = gpsOnly ? std::vector<Sky>{} : InView(beidou, seconds);
    const char* multi = gpsOnly ? "GP" : "GN";

    std::vector<std::string> out;
    // The count is every GPS and GLONASS satellite (12 + 8 = 20, or 12 with gpsOnly), independent
    // of the elevation cut that AddGsa applies.
    const int used = fix ? static_cast<int>(gpsView.size() + glonassView.size()) : 0;
    out.push_back(Gga(multi, where, fix, used));
    AddGsa(out, multi, gpsView, fix, 0);
    if (!gpsOnly) {
        AddGsa(out, "GN", glonassView, fix, 0);
        AddGsa(out, "BD", beidouView, fix, 0);
    }
    AddGsv(out, "GP", gpsView, 0);
    if (!gpsOnly) {
        AddGsv(out, "GL", glonassView, 0);
        AddGsv(out, "BD", beidouView, 0);
    }
    out.push_back(Rmc(multi, where, fix, ",A"));
    return out;
}

// gpsOnly keeps only the first system, GPS. Here the used count is the sum of what each GSA lists,
// and every GSA uses the GN talker whatever the system.
std::vector<std::string> Receiver::ModernEpoch(double seconds) {
    const bool fix = HasFix(seconds);
    const Fixed where = Where(seconds, fix);
    const size_t shown = gpsOnly ? 1 : systems.size();
    const char* multi = gpsOnly ? "GP" : "GN";

    std::vector<std::string> gsa;
    std::vector<std::string> gsv;
    int used = 0;
    for (size_t i = 0; i < shown; ++i) {
        const GnssSystem& system = systems[i];
        const std::vector<Sky> view = InView(system.satellites, seconds);
        used += AddGsa(gsa, "GN", view, fix, system.systemId);
        for (const Signal& signal : system.signals) {
            std::vector<Sky> band;
            // `s` is a copy, so one band's offset never leaks into the next band. Untracked
            // satellites stay at 0 and so keep an empty C/N0 field.
            for (Sky s : view) {
                if (Sends(signal, s.prn)) {
                    s.snr = s.snr > 0 ? s.snr + signal.snrOffset : 0;
                    band.push_back(s);
                }
            }
            AddGsv(gsv, system.talker, band, signal.id);
        }
    }
    // Order as a dual-band module sends it: GGA, RMC, the GSA of each system, then GSV.
    std::vector<std::string> out{Gga(multi, where, fix, used),
                                 Rmc(multi, where, fix, fix ? ",A,V" : ",N,V")};
    out.insert(out.end(), gsa.begin(), gsa.end());
    out.insert(out.end(), gsv.begin(), gsv.end());
    return out;
}
