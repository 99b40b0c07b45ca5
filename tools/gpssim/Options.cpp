/*
 * Reads the command line into Options. Flags without a value set a bool, every other option takes
 * the next argument, and a table or an if-chain decides whether that value is acceptable.
 * ParseOptions returns false to stop the program, with exitCode 0 after --help and 2 after an
 * error message on stderr. Once every argument has passed, the options are checked against each
 * other. kHelp is the text printed for --help, and the helpers below parse numbers, --ack pairs
 * and --fix-after lists.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Printed unchanged by --help; every option it lists is accepted by ParseOptions below, so a new
// option belongs in both places.
constexpr const char* kHelp = R"(gpssim: a simulated MTK-style GPS receiver on a serial line.

It sends an epoch of NMEA sentences (GGA, GSA of GPS, GLONASS and BeiDou, GSV of each, RMC)
at a fixed rate over a pty pair or a serial device, with satellites that move across the sky and
a fix that comes --fix-delay seconds after each start. The fix clock starts again whenever a
program opens the pty and on a restart command. With --modern it speaks like a dual-band
NMEA 4.11 module instead: GGA, RMC with the nav status, one $GNGSA per system with the system
ID last, and GSV per system (GP GL GA GB GQ GI) and per signal with the signal ID last
(GPS L1 C/A 1 and L5 8, GLONASS L1 1, Galileo E1 7 and E5a 1, BeiDou B1I 1 and B2a 5,
QZSS L1 1 and L5 8, NavIC L5 1), 47 satellites in view.
Received commands are recorded and answered:
  $PMTK605*31                  -> $PMTK705 version reply
  $PMTK101*32 ... $PMTK104*37  -> $PMTK010,001 and a restart: no fix for --fix-delay seconds
                                  (or the next --fix-after value), then a fix; no $PMTK001
  $PMTK251,<baud>              -> nothing
  $PMTK353,1,0,0,0,0*2A        -> GPS only (the other systems' sentences stop)
  $PMTK400/401/413/414         -> their data replies $PMTK500/501/513/514
  other $PMTK set commands     -> $PMTK001,<cmd>,3 (1 for numbers a module does not know,
                                  0 for a bad checksum)
  $PSRF151,01*0F / 00*0E       -> a line with "WAAS Enable" / "WAAS Disable"
  $PMTK740 / $PMTK741          -> $PMTK001,740,3 / 741,3; time (and position) aiding until the
                                  next start, worth --aid-time-gain (and --aid-position-gain)
  $PMTK253,1,0                 -> the binary protocol: orbit packets (command 722, sequence
                                  from 0, three 60- or 72-byte records, the end at 0xFFFF) are
                                  acknowledged with command 2; command 253 with protocol 0
                                  goes back to NMEA. The orbits held outlast restarts
  $PMTK607                     -> $PMTK707 with the orbit sets held
  $PMTK127                     -> $PMTK001,127,3 and the orbits are gone

Usage: gpssim [options]
  --link PATH             make a pty pair and PATH a symlink to its slave (e.g. a Wine
                          prefix's dosdevices/com7); without it the slave's name is printed
  --device PATH           talk on an existing serial device instead of a pty
  --output FILE           write --epochs epochs to FILE at full speed (a replay file) and end
  --record FILE           append every received byte to FILE
  --times FILE            append every write to the line and every read from it to FILE, each as
                          "<UNIX time in ms> S|R <byte count>" and a line feed, then the bytes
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
  --cn0-offset DB         every C/N0 sent this many whole dB-Hz higher (or lower, when
                          negative), as a second module on the same sky (default 0)
  --modern                multi-band NMEA 4.11 sentences (see above)
  --rmc-first             RMC leads each epoch (as on some modules; GGA leads by default)
  --scatter               stand still and scatter the fixes around the start position (52.52 N
                          13.405 E, 48.2 m) in a fixed cycle of 20 offsets, from the first fix
                          after each start: 10 points 1 m out, 8 points 2 m out, 2 points 4 m
                          east and west, up +0.5 and -0.5 m in turn; positions with six decimals
                          of a minute. A whole cycle: CEP50 1.50 m, CEP95 4.00 m, 2DRMS 3.85 m,
                          sigma east 1.63 m, north 1.02 m, up 0.50 m
  --ack CMD=FLAG          answer $PMTK<CMD> with $PMTK001,<CMD>,<FLAG> in place of the usual
                          answer; FLAG "none": answer nothing. Repeat for more commands
  --fix-after S1,S2,...   the fix comes S1 seconds after the first restart command, S2 after the
                          second, ...; the last value holds for the later ones
  --vanish-at SECONDS     SECONDS after a program first opens the pty, the pty and --link go
                          away (the program's reads fail), and come back under the same --link
                          after --vanish-for seconds (default 5), in NMEA mode with no upload
                          under way
  --vanish-for SECONDS
  --baud N                the module's rate: while the other side has set another rate, it
                          reads what a UART at that rate makes of the sentences (garbage), and
                          commands reach the module garbled the same way
  --aid-time-gain S       the fix comes S seconds sooner after $PMTK740 (or 741) since the start
  --aid-position-gain S   S seconds more after $PMTK741
  --aid-epo-gain S        S seconds sooner while uploaded orbits are valid at the module's time
                          (the fix never comes sooner than 1 s after a start)
  --drop-ack N            do not send the Nth acknowledgement of the binary orbit upload
                          (counted from 1 over the run); repeat for more
  --spoil-ack N           send the Nth with a wrong checksum; repeat for more
  --quiet-in-binary       send no NMEA while the binary protocol is on (some modules do so)
  --wire                  bytes take their time on the line at --baud, 10 bits each, both ways:
                          what the program writes is taken only once all of it has crossed, and
                          what the module sends arrives only once it has (a pty is instant)
  --help                  this text
It prints "gpssim: on <slave>" when it is up, "gpssim: line at <N> baud" when the other side
sets the line speed, and "gpssim: hung up after <sentence>" and "gpssim: back on <slave>" around a
hang-up, "gpssim: vanished" and "gpssim: back on <slave>" around --vanish-at. Sentences are counted from 1 over the whole run. SIGINT or SIGTERM ends it and removes --link.
)";

// The whole text must be a number for strtod: "2.5" passes, while "2.5s" and "" fail; exponent
// forms such as "1e3" also pass.
bool Number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == 0;
}

// "220=3" or "220=none".
bool AddAck(const char* text, AckTable& acks) {
    // Command and flag are parsed in turn: "220=3" sets acks[220] to 3 and "220=none" sets it to
    // kSilent, while "220=10", "220" and "=3" are refused. A later entry for the same command
    // replaces the earlier one.
    char* end = nullptr;
    const long command = std::strtol(text, &end, 10);
    if (end == text || *end != '=' || command < 0) {
        return false;
    }
    const char* flag = end + 1;
    if (std::strcmp(flag, "none") == 0) {
        acks[static_cast<int>(command)] = kSilent;
        return true;
    }
    const long value = std::strtol(flag, &end, 10);
    if (end == flag || *end != 0 || value < 0 || value > 9) {
        return false;
    }
    acks[static_cast<int>(command)] = static_cast<int>(value);
    return true;
}

// "4,6,5": seconds, none below 0.
bool DelayList(const char* text, std::vector<double>& delays) {
    // The list is rebuilt on each call, so a repeated --fix-after keeps only its last list.
    delays.clear();
    const char* at = text;
    for (;;) {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        // An empty item or a stray character makes the parse fail: "4,6,5" gives {4, 6, 5}, while
        // "4,,5" and "4," are refused.
        if (end == at || value < 0 || (*end != ',' && *end != 0)) {
            return false;
        }
        delays.push_back(value);
        if (*end == 0) {
            return true;
        }
        at = end + 1;
    }
}

} // namespace

// Walks argv once from argv[1] and stops at the first bad option; the options set up to that point
// stay in place.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    struct Text {
        const char* name;
        std::string* target;
    };
    // Options whose value is stored as text without any check.
    const Text texts[] = {{"--link", &options.link},
                          {"--device", &options.device},
                          {"--output", &options.output},
                          {"--record", &options.record},
                          {"--times", &options.times}};
    struct Whole {
        const char* name;
        long* target;
    };
    // Options that take a whole number of at least zero; a fraction is cut, so 2.7 stores 2.
    const Whole wholes[] = {{"--bad-checksum-every", &options.badChecksumEvery},
                            {"--garbage-every", &options.garbageEvery},
                            {"--nul-every", &options.nulEvery},
                            {"--long-line-every", &options.longLineEvery},
                            {"--long-line-length", &options.longLineLength},
                            {"--silence-every", &options.silenceEvery},
                            {"--silence-ms", &options.silenceMs},
                            {"--hangup-after", &options.hangupAfter},
                            {"--hangup-ms", &options.hangupMs}};
    // The code for every stop except --help.
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        // --help prints the text and stops at once, even when other options come with it.
        if (std::strcmp(name, "--help") == 0) {
            std::fputs(kHelp, stdout);
            exitCode = 0;
            return false;
        }
        // Bare flags set their bool and take no value; giving one twice changes nothing.
        if (std::strcmp(name, "--gps-only") == 0) {
            options.gpsOnly = true;
            continue;
        }
        if (std::strcmp(name, "--modern") == 0) {
            options.modern = true;
            continue;
        }
        if (std::strcmp(name, "--rmc-first") == 0) {
            options.rmcFirst = true;
            continue;
        }
        if (std::strcmp(name, "--scatter") == 0) {
            options.scatter = true;
            continue;
        }
        if (std::strcmp(name, "--wire") == 0) {
            options.wire = true;
            continue;
        }
        if (std::strcmp(name, "--quiet-in-binary") == 0) {
            options.quietInBinary = true;
            continue;
        }
        // Every option not matched above needs a value, and that value is taken from the next
        // argument.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "gpssim: %s needs a value (see --help)\n", name);
            return false;
        }
        // The next argument is taken as the value whatever it looks like, and the loop does not
        // read it again as an option name.
        const char* value = argv[++i];
        bool known = false;
        for (const Text& t : texts) {
            if (std::strcmp(name, t.name) == 0) {
                *t.target = value;
                known = true;
            }
        }
        double number = 0;
        // The value is parsed once for all the numeric options below; a negative number does not
        // count as numeric here.
        const bool numeric = Number(value, number) && number >= 0;
        for (const Whole& w : wholes) {
            if (std::strcmp(name, w.name) == 0) {
                *w.target = static_cast<long>(number);
                // known is assigned rather than combined; each name appears in only one of the
                // tables.
                known = numeric;
            }
        }
        // The chain covers options whose limits differ from the wholes: rate and baud must be
        // above zero, drop and spoil counts start at 1, and --ack and --fix-after use their own
        // parsers.
        if (std::strcmp(name, "--rate") == 0) {
            options.rate = number;
            known = numeric && number > 0;
        } else if (std::strcmp(name, "--epochs") == 0) {
            // A negative value is refused here, so epochs below zero can only come from the
            // default, which the --output check below treats as no count given.
            options.epochs = static_cast<long long>(number);
            known = numeric;
        } else if (std::strcmp(name, "--fix-delay") == 0) {
            options.fixDelay = number;
            known = numeric;
        } else if (std::strcmp(name, "--start-time") == 0) {
            options.startTime = static_cast<long long>(number);
            known = numeric;
        } else if (std::strcmp(name, "--cn0-offset") == 0) {
            // Accepts a whole number of either sign: "-3" passes, while "2.5" fails because the
            // cast to 2 no longer equals it.
            options.cn0Offset = static_cast<long>(number);
            // The one option that may be below zero.
            known = Number(value, number) && number == static_cast<double>(options.cn0Offset);
        } else if (std::strcmp(name, "--seed") == 0) {
            // The value is cut to a whole unsigned number after the non-negative check.
            options.seed = static_cast<unsigned>(number);
            known = numeric;
        } else if (std::strcmp(name, "--ack") == 0) {
            // Both parsers store their result themselves and report whether the text was well
            // formed.
            known = AddAck(value, options.acks);
        } else if (std::strcmp(name, "--fix-after") == 0) {
            known = DelayList(value, options.fixAfter);
        } else if (std::strcmp(name, "--vanish-at") == 0) {
            options.vanishAt = number;
            known = numeric;
        } else if (std::strcmp(name, "--vanish-for") == 0) {
            options.vanishFor = number;
            known = numeric;
        } else if (std::strcmp(name, "--aid-time-gain") == 0) {
            options.aidGains.time = number;
            known = numeric;
        } else if (std::strcmp(name, "--aid-position-gain") == 0) {
            options.aidGains.position = number;
            known = numeric;
        } else if (std::strcmp(name, "--aid-epo-gain") == 0) {
            options.aidGains.orbits = number;
            known = numeric;
        } else if (std::strcmp(name, "--drop-ack") == 0) {
            // Counts start at 1, as EpoIntake counts its acknowledgements, so 0 is refused.
            options.dropAcks.insert(static_cast<long>(number));
            known = numeric && number >= 1;
        } else if (std::strcmp(name, "--spoil-ack") == 0) {
            options.spoilAcks.insert(static_cast<long>(number));
            known = numeric && number >= 1;
        } else if (std::strcmp(name, "--baud") == 0) {
            options.baud = static_cast<long>(number);
            known = numeric && number > 0;
        }
        if (!known) {
            std::fprintf(stderr, "gpssim: bad option %s %s (see --help)\n", name, value);
            return false;
        }
    }
    // Only a pty shows the other side's rate and can vanish from under it.
    if (!options.device.empty() && (options.baud > 0 || options.vanishAt >= 0)) {
        std::fputs("gpssim: --baud and --vanish-at need a pty, not --device\n", stderr);
        return false;
    }
    // --wire times the bytes at the module's rate, so that rate must be set.
    if (options.wire && options.baud <= 0) {
        std::fputs("gpssim: --wire needs --baud\n", stderr);
        return false;
    }
    // A replay file is written at full speed, so it needs a finite epoch count.
    if (!options.output.empty() && options.epochs < 0) {
        std::fputs("gpssim: --output needs --epochs\n", stderr);
        return false;
    }
    return true;
}
