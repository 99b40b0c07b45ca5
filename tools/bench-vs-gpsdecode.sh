#!/bin/sh
# Times stellwen-replay and gpsd's gpsdecode over the same large generated NMEA log and prints
# both times and their ratio (best of three runs each, output discarded).
# Usage: tools/bench-vs-gpsdecode.sh [path/to/stellwen-replay] [lines]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
replay=${1:-"$here/../build/native/tools/stellwen-replay/stellwen-replay"}
lines=${2:-200000}
fixture="$here/../tests/bench/mixed-epochs.nmea"

if [ ! -x "$replay" ]; then
    echo "bench-vs-gpsdecode: no stellwen-replay at $replay (build the native preset first)" >&2
    exit 1
fi
if ! command -v gpsdecode >/dev/null 2>&1; then
    echo "bench-vs-gpsdecode: gpsdecode not found (Debian package gpsd-clients)" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
fixtureLines=$(wc -l < "$fixture")
repeats=$(( (lines + fixtureLines - 1) / fixtureLines ))
i=0
while [ "$i" -lt "$repeats" ]; do
    cat "$fixture"
    i=$((i + 1))
done > "$log"

# Seconds (with nanoseconds) of the fastest of three runs of the command given.
best_of_three() {
    best=""
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$@" > /dev/null
        end=$(date +%s.%N)
        took=$(echo "$end $start" | awk '{ printf "%.6f", $1 - $2 }')
        best=$(echo "$took ${best:-$took}" | awk '{ print ($1 < $2) ? $1 : $2 }')
    done
    echo "$best"
}

replayTime=$(best_of_three "$replay" "$log")
gpsdecodeTime=$(best_of_three sh -c 'gpsdecode < "$1"' sh "$log")

echo "lines:            $(wc -l < "$log")"
echo "stellwen-replay:  ${replayTime} s"
echo "gpsdecode:        ${gpsdecodeTime} s"
echo "$gpsdecodeTime $replayTime" | awk '{ printf "ratio:            %.1fx (gpsdecode time / stellwen-replay time)\n", $1 / $2 }'
