// The simulated receiver: a moving position, satellites that cross the sky, a fix that comes a
// chosen time after each (re)start, and the NMEA sentences of one epoch.
#pragma once

#include <string>
#include <vector>

struct Satellite {
    int prn;
    double azimuth0;      // degrees at time 0
    double azimuthRate;   // degrees per second
    double phase;         // radians, sets where on its arc the satellite starts
    double elevationRate; // radians per second
};

class Receiver {
public:
    // fixDelay: seconds without a fix after a (re)start. startTime: seconds since 1970 (UTC).
    Receiver(double fixDelay, long long startTime);

    // Sentences of the epoch at `seconds` since the receiver was started, each with CR LF.
    std::vector<std::string> Epoch(double seconds) const;
    // A cold start at `seconds`: no fix for fixDelay seconds from then.
    void Restart(double seconds) { restartAt = seconds; }
    void SetGpsOnly(bool only) { gpsOnly = only; }
    bool HasFix(double seconds) const { return seconds - restartAt >= fixDelay; }

    static std::string WithChecksum(const std::string& body); // "$body*hh\r\n"

private:
    struct Sky {
        int prn;
        int elevation;
        int azimuth;
        int snr;
    };
    std::vector<Sky> InView(const std::vector<Satellite>& constellation, double seconds) const;
    void AddGsv(std::vector<std::string>& out, const char* talker,
                const std::vector<Sky>& view) const;
    void AddGsa(std::vector<std::string>& out, const char* talker, const std::vector<Sky>& view,
                bool fix) const;

    std::vector<Satellite> gps;
    std::vector<Satellite> glonass;
    std::vector<Satellite> beidou;
    double fixDelay;
    long long startTime;
    double restartAt = 0;
    bool gpsOnly = false;
};
