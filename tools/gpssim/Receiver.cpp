#include "Receiver.h"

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

std::vector<Satellite> Constellation(int firstPrn, int count, double seed) {
    std::vector<Satellite> satellites;
    for (int i = 0; i < count; ++i) {
        const double k = seed + i;
        satellites.push_back({firstPrn + i, std::fmod(k * 47.0, 360.0), 0.02 + 0.01 * (i % 3),
                              k * 0.7, 0.001 + 0.0005 * (i % 4)});
    }
    return satellites;
}

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ddmm.mmmm (or dddmm.mmmm) and the hemisphere letter.
std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
    const char hemisphere = degrees < 0 ? negative : positive;
    degrees = std::fabs(degrees);
    const int whole = static_cast<int>(degrees);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f,%c", degreeDigits, whole, (degrees - whole) * 60,
                  hemisphere);
    return text;
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

Receiver::Receiver(double fixDelay, long long startTime)
    : gps(Constellation(1, 12, 0)), glonass(Constellation(65, 8, 3.5)),
      beidou(Constellation(201, 8, 7.25)), fixDelay(fixDelay), startTime(startTime) {}

std::string Receiver::WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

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

void Receiver::AddGsv(std::vector<std::string>& out, const char* talker,
                      const std::vector<Sky>& view) const {
    const size_t messages = view.empty() ? 1 : (view.size() + 3) / 4;
    for (size_t m = 0; m < messages; ++m) {
        std::string body = std::string(talker) + "GSV," + std::to_string(messages) + "," +
                           std::to_string(m + 1) + "," + TwoDigits(static_cast<int>(view.size()));
        for (size_t i = m * 4; i < view.size() && i < m * 4 + 4; ++i) {
            char entry[32];
            const Sky& s = view[i];
            if (s.snr > 0) {
                std::snprintf(entry, sizeof entry, ",%02d,%02d,%03d,%02d", s.prn, s.elevation,
                              s.azimuth, s.snr);
            } else {
                std::snprintf(entry, sizeof entry, ",%02d,%02d,%03d,", s.prn, s.elevation,
                              s.azimuth);
            }
            body += entry;
        }
        out.push_back(WithChecksum(body));
    }
}

void Receiver::AddGsa(std::vector<std::string>& out, const char* talker,
                      const std::vector<Sky>& view, bool fix) const {
    std::string body = std::string(talker) + "GSA,A," + (fix ? "3" : "1");
    int used = 0;
    for (const Sky& s : view) {
        if (fix && used < kMaxUsed && s.elevation >= 15) {
            body += "," + TwoDigits(s.prn);
            ++used;
        }
    }
    for (; used < kMaxUsed; ++used) {
        body += ",";
    }
    body += fix ? ",1.72,0.95,1.43" : ",,,";
    out.push_back(WithChecksum(body));
}

std::vector<std::string> Receiver::Epoch(double seconds) const {
    const bool fix = HasFix(seconds);
    const double travelled = seconds * kSpeedKnots * kMetresPerKnotSecond;
    const double latitude =
        kStartLatitude + travelled * std::cos(kCourse * kPi / 180) / kMetresPerDegree;
    const double longitude =
        kStartLongitude + travelled * std::sin(kCourse * kPi / 180) /
                              (kMetresPerDegree * std::cos(kStartLatitude * kPi / 180));

    const double now = static_cast<double>(startTime) + seconds;
    const std::time_t whole = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d%02d%02d.%03d", utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>((now - whole) * 1000 + 0.5) % 1000);
    char date[32];
    std::snprintf(date, sizeof date, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1,
                  utc.tm_year % 100);
    const std::string position = Angle(latitude, 2, 'N', 'S') + "," + Angle(longitude, 3, 'E', 'W');

    const std::vector<Sky> gpsView = InView(gps, seconds);
    const std::vector<Sky> glonassView = gpsOnly ? std::vector<Sky>{} : InView(glonass, seconds);
    const std::vector<Sky> beidouView = gpsOnly ? std::vector<Sky>{} : InView(beidou, seconds);
    const char* multi = gpsOnly ? "GP" : "GN";

    std::vector<std::string> out;
    const int used = fix ? static_cast<int>(gpsView.size() + glonassView.size()) : 0;
    out.push_back(
        WithChecksum(std::string(multi) + "GGA," + clock + "," +
                     (fix ? position + ",1," + std::to_string(used) + ",0.95,48.2,M,44.5,M,,"
                          : ",,,,0,0,,,M,,M,,")));
    AddGsa(out, multi, gpsView, fix);
    if (!gpsOnly) {
        AddGsa(out, "GN", glonassView, fix);
        AddGsa(out, "BD", beidouView, fix);
    }
    AddGsv(out, "GP", gpsView);
    if (!gpsOnly) {
        AddGsv(out, "GL", glonassView);
        AddGsv(out, "BD", beidouView);
    }
    out.push_back(WithChecksum(std::string(multi) + "RMC," + clock + "," + (fix ? "A," : "V,") +
                               (fix ? position : ",,,") + "," +
                               (fix ? Format("%.2f", kSpeedKnots) : "") + "," +
                               (fix ? Format("%.2f", kCourse) : "") + "," + date + ",,,A"));
    return out;
}
