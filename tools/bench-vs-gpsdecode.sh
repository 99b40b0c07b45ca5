#!/usr/bin/env bash
# Times stellwen-replay and gpsd's gpsdecode over the same large generated NMEA log and prints
# both times and their ratio. Each program runs three times with its output discarded; the best
# run counts. CPU time (user + system) is compared, since wall time on a busy machine mostly
# measures the other processes; wall time is shown beside it.
# Usage: tools/bench-vs-gpsdecode.sh [path/to/stellwen-replay] [lines]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
replay=${1:-"$here/../build/native/tools/stellwen-replay/stellwen-replay"}
lines=${2:-200000}
fixture="$here/../tests/bench/mixed-epochs.nmea"

if [[ ! -x $replay ]]; then
    echo "bench-vs-gpsdecode: no stellwen-replay at $replay (build the native preset first)" >&2
    exit 1
fi
if ! command -v gpsdecode > /dev/null; then
    echo "bench-vs-gpsdecode: gpsdecode not found (Debian package gpsd-clients)" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
fixtureLines=$(wc -l < "$fixture")
for ((i = 0; i < (lines + fixtureLines - 1) / fixtureLines; ++i)); do
    cat "$fixture"
done > "$log"

# Prints "cpu wall" in seconds for the best of three runs of a command with the given input.
# Usage: best_of_three INPUT COMMAND...
best_of_three() {
    local input=$1 best="" result
    shift
    for _ in 1 2 3; do
        result=$( { TIMEFORMAT='%U %S %R'; time "$@" < "$input" > /dev/null 2>&1; } 2>&1 )
        result=$(awk '{ printf "%.3f %.3f", $1 + $2, $3 }' <<< "$result")
        if [[ -z $best ]] || awk -v a="${result% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
            best=$result
        fi
    done
    echo "$best"
}

replayTimes=$(best_of_three /dev/null "$replay" "$log")
gpsdecodeTimes=$(best_of_three "$log" gpsdecode)

echo "lines:            $(wc -l < "$log")"
echo "stellwen-replay:  ${replayTimes% *} s CPU (${replayTimes#* } s wall)"
echo "gpsdecode:        ${gpsdecodeTimes% *} s CPU (${gpsdecodeTimes#* } s wall)"
awk -v g="${gpsdecodeTimes% *}" -v r="${replayTimes% *}" \
    'BEGIN { printf "ratio:            %.1fx (gpsdecode CPU time / stellwen-replay CPU time)\n", g / r }'
