#!/usr/bin/env bash
# Times stellwen-replay and gpsd's gpsdecode over the same large generated NMEA log and prints
# both times and their ratio. Each program runs five times, in turn, with its output discarded;
# the best run counts. CPU time (user + system) is compared, since wall time on a busy machine
# mostly measures the other processes; wall time is shown beside it.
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

# Prints "cpu wall" in seconds for one run of a command with the given input.
# Usage: timed INPUT COMMAND...
timed() {
    local input=$1 result
    shift
    result=$( { TIMEFORMAT='%U %S %R'; time "$@" < "$input" > /dev/null 2>&1; } 2>&1 )
    awk '{ printf "%.3f %.3f", $1 + $2, $3 }' <<< "$result"
}

# The better of two "cpu wall" results by CPU time.
better() {
    if [[ -z $1 ]] || awk -v a="${2% *}" -v b="${1% *}" 'BEGIN { exit !(a < b) }'; then
        echo "$2"
    else
        echo "$1"
    fi
}

# Five rounds, the two programs in turn, so that both meet the same spells of a busy machine;
# the best run of each counts.
replayTimes=""
gpsdecodeTimes=""
for _ in 1 2 3 4 5; do
    replayTimes=$(better "$replayTimes" "$(timed /dev/null "$replay" "$log")")
    gpsdecodeTimes=$(better "$gpsdecodeTimes" "$(timed "$log" gpsdecode)")
done

echo "lines:            $(wc -l < "$log")"
echo "stellwen-replay:  ${replayTimes% *} s CPU (${replayTimes#* } s wall)"
echo "gpsdecode:        ${gpsdecodeTimes% *} s CPU (${gpsdecodeTimes#* } s wall)"
awk -v g="${gpsdecodeTimes% *}" -v r="${replayTimes% *}" \
    'BEGIN { printf "ratio:            %.1fx (gpsdecode CPU time / stellwen-replay CPU time)\n", g / r }'
