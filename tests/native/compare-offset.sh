#!/bin/bash
# Two simulated modules on one sky, one at 10 Hz and one at 1 Hz whose C/N0 is 3 dB-Hz lower:
# stellwen-replay --compare pairs them on every second and finds the offset in every system.
#   compare-offset.sh GPSSIM REPLAY
set -eu
gpssim=$1 replay=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$gpssim" --output "$work/a.nmea" --epochs 300 --rate 10 --modern --fix-delay 2
"$gpssim" --output "$work/b.nmea" --epochs 30 --rate 1 --modern --fix-delay 2 --cn0-offset -3
"$replay" --compare "$work/a.nmea" "$work/b.nmea" >"$work/figures.json"
python3 - "$work/figures.json" <<'PY'
import json, sys
figures = json.load(open(sys.argv[1]))
assert figures["pairs"] == 30, figures["pairs"]
assert len(figures["systems"]) == 6, figures["systems"]
for system in figures["systems"]:
    assert abs(system["mean_difference_dbhz"] - 3) <= 0.5, system
print("compare offset: every system", [s["mean_difference_dbhz"] for s in figures["systems"]])
PY
