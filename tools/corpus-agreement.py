#!/usr/bin/env python3
"""Decodes NMEA logs with stellwen-replay and with tools/nmea-reference.py and prints, per log,
how far the satellites ever in view and ever used agree: the satellites both name, as a share of
those either names. Each difference is listed with a line of the log that shows it. Exits 1
when any log agrees below 100%.

Usage: tools/corpus-agreement.py REPLAY LOG...
"""
import importlib.util
import json
import os
import subprocess
import sys

# Importing the reference must leave no byte-code cache in the source tree.
sys.dont_write_bytecode = True
_spec = importlib.util.spec_from_file_location(
    "nmea_reference", os.path.join(os.path.dirname(os.path.abspath(__file__)), "nmea-reference.py"))
reference = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(reference)

KINDS = (("inView", "in view"), ("used", "used"))


def replayed(replay, log):
    """{'inView': {sat: epoch line}, 'used': {...}}: each satellite stellwen-replay names, with
    the line number of the first epoch that shows it. A satellite without an "inView" member
    is in view: the program lists only those."""
    out = subprocess.run([replay, log], check=True, capture_output=True, text=True).stdout
    found = {"inView": {}, "used": {}}
    for record in out.splitlines():
        state = json.loads(record)
        for sat in state["satellites"]:
            key = (sat["system"], sat["prn"])
            if sat.get("inView", True):
                found["inView"].setdefault(key, state["line"])
            if sat["used"]:
                found["used"].setdefault(key, state["line"])
    return found


def raw_numbers(system, number):
    """The numbers a line may give a satellite the program shows as (system, number)."""
    numbers = {number}
    for ranges in reference.RANGES_BY_TALKER.values():
        for first, last, named, shift in ranges:
            if named == system and first <= number - shift <= last:
                numbers.add(number - shift)
    return numbers


# Where a sentence of each kind holds its satellite numbers: a GSV's first field of each group
# of four, a GSA's fields 3 to 14.
NUMBER_FIELDS = {"inView": ("GSV", slice(4, None, 4)), "used": ("GSA", slice(3, 15))}


def witness(lines, kind, sat, before):
    """The first line up to line number before that names sat's number where a sentence of its
    kind holds one, whether or not the reference accepts that line: where the program found
    it."""
    formatter, places = NUMBER_FIELDS[kind]
    numbers = raw_numbers(*sat)
    for number, line in enumerate(lines[:before], 1):
        if formatter not in line:
            continue
        fields = line.split("*")[0].split(",")[places]
        if any(f.isdigit() and int(f) in numbers for f in fields):
            return number, line
    return None


def describe(found):
    """A (line number, line) as printed, marked where the reference rejects the line."""
    if not found:
        return "no line of the log names it"
    number, line = found
    rejected = reference.sentence_fields(line) is None
    return f"line {number}{' (rejected)' if rejected else ''}: {line}"


def compare(replay, log):
    ours, ref = replayed(replay, log), reference.decode(log)
    with open(log, "rb") as data:
        lines = [raw.decode("latin-1").rstrip("\r\n") for raw in data]
    report = []
    shares = []
    for kind, label in KINDS:
        a, b = set(ours[kind]), set(ref[kind])
        either = a | b
        shares.append(1.0 if not either else len(a & b) / len(either))
        for sat in sorted(a - b):
            found = witness(lines, kind, sat, ours[kind][sat])
            report.append(f"    {label}, only the program: {sat[0]} {sat[1]}, {describe(found)}")
        for sat in sorted(b - a):
            report.append(f"    {label}, only the reference: {sat[0]} {sat[1]}, "
                          f"{describe(ref[kind][sat])}")
    return shares, report


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    replay, logs = sys.argv[1], sys.argv[2:]
    failed = False
    print(f"{'log':36} {'in view':>8} {'used':>8}")
    for log in logs:
        name = os.path.splitext(os.path.basename(log))[0]
        shares, report = compare(replay, log)
        print(f"{name:36} {shares[0]:8.1%} {shares[1]:8.1%}")
        for line in report:
            print(line)
        failed |= bool(report)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
