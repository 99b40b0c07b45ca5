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

# Where gpsd is wrong and stellwen-replay right: (log, "inView"|"used", gnssid, svid).
# st-teseo-liv4f: gpsd keeps no used satellite of a GNGSA whose last field is a signal-less
# system ID; see the lines beside each entry.
EXCEPTIONS = {}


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
