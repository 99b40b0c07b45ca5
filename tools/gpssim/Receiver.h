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

// One band of a constellation, sent as its own GSV group.
struct Signal {
    int id;                // NMEA 4.11 signal ID, the last GSV field
    int snrOffset;         // dB-Hz above or below the first band
    std::vector<int> only; // the satellites that send it; empty: all of them
};

// A constellation as a multi-band NMEA 4.11 module reports it.
struct GnssSystem {
    const char* talker; // of its GSV
    int systemId;       // the last GSA field
    std::vector<Satellite> satellites;
    std::vector<Signal> signals;
};

// Seconds by which each kind of aiding the module holds brings its fix forward.
struct AidGains {
    double time = 0;
    double position = 0; // on top of the time, which a position always comes with
    double orbits = 0;   // predicted orbits valid at the moment
};

class Receiver {
public:
    // fixDelay: seconds without a fix after a start. startTime: seconds since 1970 (UTC).
    Receiver(double fixDelay, long long startTime);

    // Sentences of the epoch at `seconds` since the receiver was started, each with CR LF.
    // Epochs are asked for in order: a scattered fix takes the next offset of the pattern.
    std::vector<std::string> Epoch(double seconds);
    // A (re)start at `seconds`: no fix for `delay` seconds from then.
    void Restart(double seconds, double delay) {
        restartAt = seconds;
        currentFixDelay = delay;
        scatteredFixes = 0;
        timeAided = positionAided = false;
    }
    void Restart(double seconds) { Restart(seconds, fixDelay); }
    // A restart command at `seconds`: the fix comes after the next of the delays given to
    // SetFixAfter (the last one again once they are used up), or after fixDelay.
    void CommandedRestart(double seconds);
    void SetFixAfter(const std::vector<double>& delays) { fixAfter = delays; }
    void SetGpsOnly(bool only) { gpsOnly = only; }
    // Multi-band NMEA 4.11 output: six systems, GSA with system IDs, GSV per signal.
    void SetModern(bool modern) { this->modern = modern; }
    // RMC ahead of GGA in each epoch (GGA leads by default).
    void SetRmcFirst(bool first) { rmcFirst = first; }
    // Stands still and scatters its fixes around the start position in the known pattern of
    // Scatter.h, from the first fix after each start; positions then have six decimals of a
    // minute.
    void SetScatter(bool on) { scatter = on; }
    bool HasFix(double seconds) const { return seconds - restartAt >= FixDelay(seconds); }

    void SetAidGains(const AidGains& gains) { aidGains = gains; }
    // Time and position aiding last until the next start.
    void AidTime() { timeAided = true; }
    void AidPosition() { timeAided = positionAided = true; }
    // Predicted orbits valid from fromUtc until untilUtc (seconds since 1970); they outlast
    // restarts. Equal times: none held.
    void HoldOrbits(long long fromUtc, long long untilUtc) {
        orbitsFrom = fromUtc;
        orbitsUntil = untilUtc;
    }
    // The delay of the current start with the aiding held at `seconds`; never below a second.
    double FixDelay(double seconds) const;
    // Every C/N0 it sends is this many dB-Hz above (or below) its usual, as a second module or
    // antenna on the same sky would differ; kept within 1 to 99.
    void SetCn0Offset(int offset) { cn0Offset = offset; }

private:
    struct Sky {
        int prn;
        int elevation;
        int azimuth;
        int snr;
    };
    struct Fixed {
        std::string clock;
        std::string date;
        std::string position;
        std::string altitude;
    };
    Fixed Where(double seconds, bool fix);
    std::vector<Sky> InView(const std::vector<Satellite>& constellation, double seconds) const;
    void AddGsv(std::vector<std::string>& out, const char* talker, const std::vector<Sky>& view,
                int signalId) const;
    // Returns how many satellites it lists as used.
    int AddGsa(std::vector<std::string>& out, const char* talker, const std::vector<Sky>& view,
               bool fix, int systemId) const;
    std::string Gga(const char* talker, const Fixed& where, bool fix, int used) const;
    std::string Rmc(const char* talker, const Fixed& where, bool fix, const char* tail) const;
    std::vector<std::string> LegacyEpoch(double seconds);
    std::vector<std::string> ModernEpoch(double seconds);

    std::vector<Satellite> gps;
    std::vector<Satellite> glonass;
    std::vector<Satellite> beidou;
    std::vector<GnssSystem> systems;
    double fixDelay;
    double currentFixDelay;
    long long startTime;
    double restartAt = 0;
    std::vector<double> fixAfter;
    size_t commandedRestarts = 0;
    bool gpsOnly = false;
    bool modern = false;
    bool rmcFirst = false;
    bool scatter = false;
    int cn0Offset = 0;
    long long scatteredFixes = 0; // since the last start
    AidGains aidGains;
    bool timeAided = false;
    bool positionAided = false;
    long long orbitsFrom = 0;
    long long orbitsUntil = 0;
};
