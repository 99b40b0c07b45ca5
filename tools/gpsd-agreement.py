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

# Where gpsd (3.22) is wrong and stellwen-replay right, with the lines that show it. Each rule
# names what it leaves out of both sets, for the logs listed with it.

# gpsd marks no Galileo or BeiDou satellite used, whatever the GSA's system ID says:
# $GNGSA,A,3,03,05,30,27,15,,,,,,,,0.99,0.54,0.83,3*0D (ublox-neo-m9n-nmea),
# $GNGSA,A,3,13,12,22,19,08,21,,,,,,,1.05,0.64,0.83,4*0B (ublox-zed-f9p-nmea),
# $$GNGSA,A,3,44,34,25,11,19,23,38,,,,,,2.5,1.7,1.8,4*3E (st-teseo-liv4f), where it marks
# GPS 23 used instead, and GPS 16 from $$GNGSA,A,3,24,16,25,,,,,,,,,,2.5,1.7,1.8,3*3D.
UNUSED_GALILEO_BEIDOU = {"ublox-neo-m9n-nmea", "ublox-zed-f9p-nmea", "unicore-um621",
                         "st-teseo-liv4f", "quectel-l76k-nmea", "telit-pls83-w"}
TESEO_GPS_FROM_OTHERS = {("st-teseo-liv4f", 0, 16), ("st-teseo-liv4f", 0, 23)}

# gpsd takes Galileo and BeiDou numbers from 33 up for SBAS, adding 87:
# $GAGSV,3,3,09,33,62,034,08,7*41 (ublox-zed-f9p-nmea) becomes SBAS 120;
# $GBGSV,2,2,07,30,37,312,36,32,45,196,44,33,20,043,27,1*4D (ublox-neo-m9n-nmea) too.
HIGH_NUMBERS_AS_SBAS = {"ublox-neo-m9n-nmea", "ublox-zed-f9p-nmea", "unicore-um621",
                        "st-teseo-liv4f", "telit-pls83-w"}

# gpsd reports no GPS satellite at all for a receiver whose GPGSV comes last in the epoch:
# $GPGSV,3,1,10,02,51,278,26,07,00,274,18,08,77,310,32,10,52,060,50,1*69 and
# $GNGSA,A,2,02,08,10,23,27,,,,,,,,1.6,1.3,0.9,1*33 list GPS 2, 8, 10 ... in view and used.
NO_GPS = {"telit-pls83-w", "quectel-eg25-g-2"}

# gpsd marks no satellite used in this log, though
# $GNGSA,A,3,08,10,16,18,27,,,,,,,,1.2,0.9,0.9,1*30 and
# $GNGSA,A,3,69,76,78,85,,,,,,,,,1.2,0.9,0.9,2*3D name GPS and GLONASS satellites used.
NO_USED = {"quectel-eg25-g-2"}

# Whole systems of a log, as (log, gnssid). gpsd numbers Galileo 301-336 of
# $GAGSV,2,1,08,301,26,315,40,304,9,225,37,307,12,45,33,318,23,75,41*53 as Galileo 201-236,
# and of $GNGSA,A,3,307,301,319,327,321,,,,,,,,0.00,0.00,0.00*27 marks only some used.
WHOLE_SYSTEMS = {("jl-micro-jlt", 2)}

# Logs whose satellites in view are not compared: the program decodes a line whatever its
# checksum, as it shows it red, and this log's broken lines name satellites, such as
# $GPGSV,3,3,12,06,08,270,,16,01,090,,02,16,270,$GPGGA,000410.00,0000.0000,N,... (GPS 2);
# gpsd drops every line whose checksum fails.
RED_LINES_IN_VIEW = {"gp-320fw-2019-04-07-coldboot"}

# Single satellites, as (log, "inView" or "used", gnssid, svid).
EXCEPTIONS = {
    # $GPGSA,A,3,25,32,14,12,,,,,,,,,2.1,1.1,1.8,1.2*39 lists GPS 12 and 14 as used, but no
    # GSV set ends after it, and gpsd reports satellites only when one does.
    ("beidou-bd", "used", 0, 12), ("beidou-bd", "used", 0, 14),
    # $GPGSV,3,3,12,15,,,45,03,,,38,19,,,39,05,,,25*77 lists GPS 5 with a signal before its
    # position is known; gpsd leaves out a satellite it has never seen placed.
    ("mtk-3301", "inView", 0, 5),
}


def left_out(name, kind, a, b):
    """The satellites the rules above leave out of stellwen-replay's set a and gpsd's set b."""
    out = {(g, s) for (log, k, g, s) in EXCEPTIONS if log == name and k == kind}
    if name in NO_GPS:
        out |= {key for key in a | b if key[0] == 0}
    if (kind == "used" and name in NO_USED) or (kind == "inView" and name in RED_LINES_IN_VIEW):
        out |= a | b
    out |= {key for key in a | b if (name, key[0]) in WHOLE_SYSTEMS}
    if kind == "used" and name in UNUSED_GALILEO_BEIDOU:
        out |= {key for key in a | b if key[0] in (2, 3)}
        out |= {(g, s) for (log, g, s) in TESEO_GPS_FROM_OTHERS if log == name}
    if name in HIGH_NUMBERS_AS_SBAS:
        high = {key for key in a if key[0] in (2, 3) and key[1] >= 33}
        out |= high | ({(1, s + 87) for (_, s) in high} - a)
    return out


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
            # gpsd reports only satellites of a GSV, so a satellite used but not in view is
            # left out of both sets. Without the member, a satellite is in view.
            if not sat.get("inView", True):
                continue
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
    excepted = left_out(name, kind, a, b)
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
