#!/usr/bin/env python3
"""The position figures of stellwen-replay's summary against those worked out by
tools/nmea-reference.py from each log's own sentences: the fixes, the mean position and CEP50,
CEP95 and 2DRMS around it must agree to a centimetre on every log with at least MIN_FIXES fixes
(the reference's count). Prints a line per log; exits 1 when any disagrees.

Usage: tools/figures-agreement.py REPLAY MIN_FIXES LOG...
"""
import importlib.util
import json
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True
_spec = importlib.util.spec_from_file_location(
    "nmea_reference", os.path.join(os.path.dirname(os.path.abspath(__file__)), "nmea-reference.py"))
reference = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(reference)

TOLERANCE_M = 0.01


def problems_of(summary, expected):
    found = []
    if summary["fixes"] != expected["fixes"]:
        return ["%d fixes, the sentences give %d" % (summary["fixes"], expected["fixes"])]
    mean = summary["mean"]
    east, north = reference.east_north((mean["latitude"], mean["longitude"], 0),
                                       (expected["latitude"], expected["longitude"], 0))
    if math.hypot(east, north) > TOLERANCE_M:
        found.append("mean %.8f %.8f is %.3f m from the sentences' %.8f %.8f" %
                     (mean["latitude"], mean["longitude"], math.hypot(east, north),
                      expected["latitude"], expected["longitude"]))
    for key, name in (("cep50_m", "cep50"), ("cep95_m", "cep95"), ("drms2_m", "drms2")):
        if abs(summary[key] - expected[name]) > TOLERANCE_M:
            found.append("%s %.3f m, the sentences give %.3f m" % (name, summary[key],
                                                                  expected[name]))
    return found


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    replay, least = sys.argv[1], int(sys.argv[2])
    failures = checked = 0
    for log in sys.argv[3:]:
        expected = reference.position_figures(reference.decode_epochs(reference.read_lines(log)))
        if expected is None or expected["fixes"] < least:
            continue
        out = subprocess.run([replay, "--format", "summary", log], check=True,
                             capture_output=True, text=True).stdout
        problems = problems_of(json.loads(out), expected)
        checked += 1
        name = os.path.basename(log)
        for problem in problems:
            print("FAILED: %s: %s" % (name, problem), file=sys.stderr)
        if not problems:
            print("ok: %s, %d fixes" % (name, expected["fixes"]))
        failures += bool(problems)
    if checked == 0:
        print("FAILED: no log with %d fixes" % least, file=sys.stderr)
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
