#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kHelp = R"(gpssim: a simulated MTK-style GPS receiver on a serial line.

It sends an epoch of NMEA sentences (GGA, GSA of GPS, GLONASS and BeiDou, GSV of each, RMC)
at a fixed rate over a pty pair or a serial device, with satellites that move across the sky and
a fix that comes --fix-delay seconds after each start. The fix clock starts again whenever a
program opens the pty and on a cold or factory restart. Received commands are recorded and
answered:
  $PMTK605*31                  -> $PMTK705 version reply
  $PMTK103*30, $PMTK104*37     -> restart: no fix for --fix-delay seconds, then a fix
  $PMTK353,1,0,0,0,0*2A        -> GPS only (GLONASS and BeiDou sentences stop)
  $PSRF151,01*0F / 00*0E       -> a line with "WAAS Enable" / "WAAS Disable"

Usage: gpssim [options]
  --link PATH             make a pty pair and PATH a symlink to its slave (e.g. a Wine
                          prefix's dosdevices/com7); without it the slave's name is printed
  --device PATH           talk on an existing serial device instead of a pty
  --output FILE           write --epochs epochs to FILE at full speed (a replay file) and end
  --record FILE           append every received byte to FILE
  --rate HZ               epochs per second (default 1)
  --epochs N              end after N epochs (default: run until stopped)
  --fix-delay SECONDS     time without a fix after each start (default 6)
  --start-time SECONDS    UTC time of the first epoch, seconds since 1970 (default 2026-12-12 08:00)
  --gps-only              start in GPS-only mode
  --bad-checksum-every N  spoil the checksum of every Nth sentence
  --garbage-every N       send 64 random bytes (line feeds and NULs among them) after every Nth
  --nul-every N           put a NUL byte into every Nth sentence
  --long-line-every N     send a line of --long-line-length printable bytes after every Nth
  --long-line-length N    (default 10000)
  --silence-every N       stop for --silence-ms in the middle of every Nth sentence
  --silence-ms MS         (default 300)
  --hangup-after N        send N sentences and half of the next, then hang up like an unplugged
                          USB bridge; after --hangup-ms come back on a new pty under --link
  --hangup-ms MS          (default 1000)
  --seed N                seed of the random bytes (default 1)
  --help                  this text
It prints "gpssim: on <slave>" when it is up, "gpssim: line at <N> baud" when the other side
sets the line speed, and "gpssim: hung up after <sentence>" and "gpssim: back on <slave>" around a
hang-up. Sentences are counted from 1 over the whole run. SIGINT or SIGTERM ends it and removes --link.
)";

bool Number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == 0;
}

} // namespace

bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    struct Text {
        const char* name;
        std::string* target;
    };
    const Text texts[] = {{"--link", &options.link},
                          {"--device", &options.device},
                          {"--output", &options.output},
                          {"--record", &options.record}};
    struct Whole {
        const char* name;
        long* target;
    };
    const Whole wholes[] = {{"--bad-checksum-every", &options.badChecksumEvery},
                            {"--garbage-every", &options.garbageEvery},
                            {"--nul-every", &options.nulEvery},
                            {"--long-line-every", &options.longLineEvery},
                            {"--long-line-length", &options.longLineLength},
                            {"--silence-every", &options.silenceEvery},
                            {"--silence-ms", &options.silenceMs},
                            {"--hangup-after", &options.hangupAfter},
                            {"--hangup-ms", &options.hangupMs}};
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (std::strcmp(name, "--help") == 0) {
            std::fputs(kHelp, stdout);
            exitCode = 0;
            return false;
        }
        if (std::strcmp(name, "--gps-only") == 0) {
            options.gpsOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "gpssim: %s needs a value (see --help)\n", name);
            return false;
        }
        const char* value = argv[++i];
        bool known = false;
        for (const Text& t : texts) {
            if (std::strcmp(name, t.name) == 0) {
                *t.target = value;
                known = true;
            }
        }
        double number = 0;
        const bool numeric = Number(value, number) && number >= 0;
        for (const Whole& w : wholes) {
            if (std::strcmp(name, w.name) == 0) {
                *w.target = static_cast<long>(number);
                known = numeric;
            }
        }
        if (std::strcmp(name, "--rate") == 0) {
            options.rate = number;
            known = numeric && number > 0;
        } else if (std::strcmp(name, "--epochs") == 0) {
            options.epochs = static_cast<long long>(number);
            known = numeric;
        } else if (std::strcmp(name, "--fix-delay") == 0) {
            options.fixDelay = number;
            known = numeric;
        } else if (std::strcmp(name, "--start-time") == 0) {
            options.startTime = static_cast<long long>(number);
            known = numeric;
        } else if (std::strcmp(name, "--seed") == 0) {
            options.seed = static_cast<unsigned>(number);
            known = numeric;
        }
        if (!known) {
            std::fprintf(stderr, "gpssim: bad option %s %s (see --help)\n", name, value);
            return false;
        }
    }
    if (!options.output.empty() && options.epochs < 0) {
        std::fputs("gpssim: --output needs --epochs\n", stderr);
        return false;
    }
    return true;
}
