#!/usr/bin/env python3
"""stellwen-replay --epo over orbit files written here from the layout rules: both record sizes,
a missing satellite, the times in UTC, out of date against a given clock, and the files that
cannot be sent (cut short, not EPO, empty, gone).
   replay-epo.py REPLAY"""
import json
import os
import subprocess
import sys
import tempfile

replay = sys.argv[1]
GPS_EPOCH = 315964800
LEAP = 18
HOUR = 411432  # 2026-12-13 00:00:00 GPS time


def epo(record_bytes, sets, missing=()):
    out = bytearray()
    for s in range(sets):
        hour = (HOUR + 6 * s).to_bytes(3, "little")
        for prn in range(1, 33):
            if prn in missing:
                out += bytes(record_bytes)
            else:
                out += hour + bytes((prn * 7 + s + i) % 251 + 1 for i in range(record_bytes - 3))
    return bytes(out)


def run(data, now=None):
    with tempfile.NamedTemporaryFile(suffix=".epo", delete=False) as f:
        f.write(data)
    try:
        args = [replay, "--epo", f.name] + (["--now", str(now)] if now is not None else [])
        done = subprocess.run(args, capture_output=True, text=True)
        return done.returncode, json.loads(done.stdout)
    finally:
        os.unlink(f.name)


def utc(hour):
    return GPS_EPOCH + hour * 3600 - LEAP


failures = 0


def check(condition, text):
    global failures
    print(("ok: " if condition else "FAILED: ") + text)
    failures += 0 if condition else 1


code, j = run(epo(72, 28, missing=(7,)), now=utc(HOUR) + 3600)
check(code == 0 and j["problem"] == "none", "a week of EPO-II is whole")
check(j["record_bytes"] == 72 and j["sets"] == 28, "EPO-II layout and 28 sets")
check(j["valid_from"] == "2026-12-12T23:59:42Z", "valid from the first hour in UTC")
check(j["valid_until"] == "2026-12-19T23:59:42Z", "valid until the last set's end in UTC")
check(j["satellite_count"] == 31 and 7 not in j["satellites"] and j["satellites"][0] == 1,
      "PRN 7 missing")
check(j["state"] == "current", "current an hour in")

code, j = run(epo(60, 4), now=utc(HOUR + 24))
check(code == 0 and j["record_bytes"] == 60 and j["sets"] == 4, "60-byte layout")
check(j["state"] == "out of date", "out of date once the last set has run out")
code, j = run(epo(60, 4), now=utc(HOUR) - 1)
check(j["state"] == "not yet valid", "not yet valid a second before")

for name, data, problem in (("cut short", epo(72, 3)[:-50], "cut short"),
                            ("text", b"$GPGGA,,,,,,0,,,,,,,,*66\r\n" * 200, "not EPO"),
                            ("empty", b"", "empty")):
    code, j = run(data)
    check(code == 1 and j["problem"] == problem, name + " is refused: " + problem)

done = subprocess.run([replay, "--epo", "/nonexistent/file.epo"], capture_output=True, text=True)
check(done.returncode == 1 and "cannot open" in done.stderr, "a missing file says so")
sys.exit(1 if failures else 0)
