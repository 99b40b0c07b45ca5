#!/usr/bin/env python3
"""Decodes NMEA logs with stellwen-replay and with gpsd's gpsdecode and prints, per log, how far
the sets of satellites in view and in use agree: the satellites both name over the whole log,
as a share of those either names. Exits 1 when a log agrees below the threshold.

Usage: tools/gpsd-agreement.py REPLAY THRESHOLD LOG...
"""
import json
import os
import subprocess
import sys

# gpsd's system numbers (its "gnssid") by the names stellwen-replay writes.
GNSSID = {"GPS": 0, "SBAS": 1, "Galileo": 2, "BeiDou": 3, "QZSS": 5, "GLONASS": 6, "NavIC": 7}

# Where gpsd (3.22) is wrong and stellwen-replay right: (log, "inView"|"used", gnssid, svid),
# with the lines that show it.
EXCEPTIONS = {
    # $GPGSA,A,3,25,32,14,12,,,,,,,,,2.1,1.1,1.8,1.2*39 lists GPS 12 and 14 as used; gpsd
    # reads SiRF's decimal 18th field as a system ID and drops them.
    ("beidou-bd", "used", 0, 12), ("beidou-bd", "used", 0, 14),
    # $GPGSV,3,3,12,15,,,45,03,,,38,19,,,39,05,,,25*77 lists GPS 5 with a signal before its
    # position is known; gpsd leaves out a satellite it has never seen placed.
    ("mtk-3301", "inView", 0, 5),
    # $GNGSA,A,3,03,05,30,27,15,,,,,,,,0.99,0.54,0.83,3*0D and
    # $GNGSA,A,3,32,28,30,33,27,,,,,,,,0.99,0.54,0.83,4*03 name Galileo and BeiDou satellites
    # used, which gpsd drops; $GAGSV,3,3,10,30,14,215,16,36,08,098,,7*79 and
    # $GBGSV,2,2,07,30,37,312,36,32,45,196,44,33,20,043,27,1*4D hold Galileo 36 and BeiDou 33,
    # which gpsd takes for SBAS 123 and 120.
    *(("ublox-neo-m9n-nmea", "used", 2, n) for n in (3, 5, 15, 27, 30)),
    *(("ublox-neo-m9n-nmea", "used", 3, n) for n in (27, 28, 30, 32, 33)),
    ("ublox-neo-m9n-nmea", "used", 1, 120),
    ("ublox-neo-m9n-nmea", "inView", 2, 36), ("ublox-neo-m9n-nmea", "inView", 3, 33),
    ("ublox-neo-m9n-nmea", "inView", 1, 120), ("ublox-neo-m9n-nmea", "inView", 1, 123),
}


def gpsd_number(system, prn):
    """The (gnssid, svid) gpsd gives the satellite that stellwen-replay shows as prn."""
    if system == "SBAS":
        return GNSSID[system], prn + 87
    if system == "GLONASS":
        return GNSSID[system], prn - 64
    if system == "QZSS":
        return GNSSID[system], prn - 192
    return GNSSID[system], prn


def ours(replay, log):
    out = subprocess.run([replay, log], check=True, capture_output=True, text=True).stdout
    seen, used = set(), set()
    for line in out.splitlines():
        for sat in json.loads(line)["satellites"]:
            key = gpsd_number(sat["system"], sat["prn"])
            seen.add(key)
            if sat["used"]:
                used.add(key)
    return seen, used


def theirs(log):
    with open(log, "rb") as data:
        out = subprocess.run(["gpsdecode", "-j"], stdin=data, check=True,
                             capture_output=True).stdout.decode("utf-8", "replace")
    seen, used = set(), set()
    for line in out.splitlines():
        try:
            report = json.loads(line)
        except json.JSONDecodeError:
            continue
        if report.get("class") != "SKY":
            continue
        for sat in report.get("satellites", []):
            if "gnssid" not in sat:
                continue
            key = (sat["gnssid"], sat["svid"])
            seen.add(key)
            if sat.get("used"):
                used.add(key)
    return seen, used


def agreement(name, kind, a, b):
    excepted = {(g, s) for (log, k, g, s) in EXCEPTIONS if log == name and k == kind}
    a, b = a - excepted, b - excepted
    either = a | b
    return 1.0 if not either else len(a & b) / len(either), sorted(a - b), sorted(b - a)


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    replay, threshold, logs = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
    failed = False
    print(f"{'log':36} {'in view':>8} {'used':>8}")
    for log in logs:
        name = os.path.splitext(os.path.basename(log))[0]
        (seen, used), (gseen, gused) = ours(replay, log), theirs(log)
        view = agreement(name, "inView", seen, gseen)
        fix = agreement(name, "used", used, gused)
        print(f"{name:36} {view[0]:8.1%} {fix[0]:8.1%}")
        for kind, result in (("in view", view), ("used", fix)):
            if result[0] < threshold:
                failed = True
                print(f"    {kind}: only ours {result[1]}, only gpsd's {result[2]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
