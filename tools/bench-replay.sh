#!/bin/bash
# Benchmark: replays a 24,000-line multi-constellation recording (2,000 epochs made by gpssim)
# through the real stellwen.exe under Wine and a private Xvfb, and in turn hands the same
# recording over by the bare hand-over (tests/bench/HandOverBenchmark.cpp: read in chunks, one
# SendMessageW a line, nothing shown); ROUNDS times each (3 by default). It reports each round,
# the medians of both sides and the program's share of the bare hand-over's rate, the program's
# memory, and how often the console and the sky view repaint in a further, untimed replay
# (sampling the screen would slow a timed one).
# The machine is shared, so besides the wall clock each side's CPU time counts: the process's own
# and the private Wine server's (all of the cross-thread hand-over goes through it), as lines per
# CPU second.
# With --record, Record Session of the Receiver window runs all through each timed replay, and
# the script says how many of the lines replayed each session file holds. With --analysis, the
# Analysis window stands open all through, taking every epoch and drawing its charts. With
# --compare, the Compare window compares the main window's port with itself all through, pairing
# every epoch and refreshing its table and charts every second.
#   tools/bench-replay.sh [--record] [--analysis] [--compare] [--rounds ROUNDS] [WINDOWS_BUILD_DIR]
#   (default build: build/windows)
# Builds stellwen.exe, stwdrive.exe, stwreceiver.exe, handover_benchmark.exe and the native gpssim
# there when they are missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
record=0
analysis=0
compare=0
rounds=3
while [ $# -gt 0 ]; do
    case $1 in
    --record) record=1 ;;
    --rounds) rounds=$2 && shift ;;
    --analysis) analysis=1 ;;
    --compare) compare=1 ;;
    *) break ;;
    esac
    shift
done
build=$(realpath -m "${1:-$root/build/windows}")

if [ ! -f "$build/bin/stellwen.exe" ] || [ ! -f "$build/bin/stwdrive.exe" ] ||
    [ ! -f "$build/bin/stwreceiver.exe" ] || [ ! -f "$build/bin/handover_benchmark.exe" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target stellwen stwdrive stwreceiver handover_benchmark \
        -j"$(nproc)" >/dev/null
fi
mkdir -p "$build/native-tools"
[ -x "$build/native-tools/gpssim" ] ||
    bash "$root/tools/build-gpssim.sh" "$root" "$build/native-tools/gpssim"

export STELLWEN_WINE_HOME="$build/bench-wine" E2E_BIN="$build/bin" E2E_WORK="$build/bench"
export GPSSIM="$build/native-tools/gpssim"
harness="$root/tests/win32/wine-harness.sh"
"$harness" start "$STELLWEN_WINE_HOME" >/dev/null
. "$root/tests/e2e/e2e-lib.sh"
e2e_init replay
bench_cleanup() {
    e2e_cleanup
    "$harness" stop "$STELLWEN_WINE_HOME"
}
trap bench_cleanup EXIT

recording="$WORK/recording.txt"
"$GPSSIM" --output "$recording" --epochs 2000 --fix-delay 0
end_line='$GPTXT,01,01,02,END OF BENCHMARK*5C'
printf '%s\r\n' "$end_line" >>"$recording"
lines=$(wc -l <"$recording")

# User and system time of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The Wine server of this prefix works in a folder named after the prefix's device and inode.
wineserver_pid() {
    local folder process
    folder=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
    for process in /proc/[0-9]*; do
        case $(cat "$process/comm" 2>/dev/null) in
        wineserver*) [ "$(basename "$(readlink "$process/cwd")")" = "$folder" ] && echo "${process#/proc/}" ;;
        esac
    done
}
per_cpu_second() { awk -v l="$1" -v t="$2" 'BEGIN { printf "%.0f", l / t }'; }

app_start >/dev/null
if [ "$record" = 1 ]; then
    rm -f "$build"/bin/session_*.nmea
    receiver open 10000 >/dev/null
fi
if [ "$analysis" = 1 ]; then
    # WM_COMMAND with the Analysis menu item.
    drive send 273 40004 >/dev/null
fi
if [ "$compare" = 1 ]; then
    # WM_COMMAND with the Compare menu item, then both sides the main window's port.
    drive send 273 40005 >/dev/null
    drive compare-main-port >/dev/null
fi
resident_kb() { awk '/VmRSS/ { print $2 }' "/proc/$APP_PID/status"; }
server=$(wineserver_pid)
ticks=$(getconf CLK_TCK)
cpu_seconds() { awk -v a="$1" -v t="$ticks" 'BEGIN { print a / t }'; }
lines_per_second() { awk -v l="$lines" -v ms="$1" 'BEGIN { printf "%.0f", l * 1000 / ms }'; }
# The program's share of the bare hand-over's rate, from the two sides' times.
ratio() { awk -v p="$1" -v b="$2" 'BEGIN { printf "%.2f", b / p }'; }

open_replay() {
    drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$recording")" 10000 >/dev/null
}

# One timed replay; prints "milliseconds CPU-seconds". Its clock starts as the file dialog closes
# and the replay begins: the bare hand-over's clock starts at its first read, and opening a file
# dialog under Wine takes a second or more. Nothing else reads the program meanwhile but a poll
# of its last line's length: reading the whole console or the screen would charge the program
# for the benchmark's own work.
timed_replay() {
    if [ "$record" = 1 ]; then
        receiver press 1130 text 1124 >/dev/null
        echo "recording: $(result 1)" >&2
    fi
    open_replay
    local start app_cpu server_cpu elapsed_ms
    start=$(date +%s%N)
    app_cpu=$(cpu_ticks "$APP_PID")
    server_cpu=$(cpu_ticks "$server")
    drive wait-console-end "$end_line" 1800000 >/dev/null
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    echo "$elapsed_ms $(cpu_seconds $(($(cpu_ticks "$APP_PID") - app_cpu + $(cpu_ticks "$server") - server_cpu)))"
    drive press 1004 >/dev/null
    if [ "$record" = 1 ]; then
        receiver wait-text 1124 "Session recorded in" 10000 >/dev/null
        local session recorded
        session=$(ls "$build"/bin/session_*.nmea | head -n 1)
        recorded=$(grep -c '^\\c:' "$session" || true)
        echo "session file: $recorded lines heard of $lines replayed ($(wc -c <"$session") bytes)" >&2
        rm -f "$session"
    fi
}

# The bare hand-over of the same recording; prints "milliseconds CPU-seconds".
bare_handover() {
    local server_cpu out
    server_cpu=$(cpu_ticks "$server")
    out=$(wine "$build/bin/handover_benchmark.exe" "$(windows_path "$recording")" | tr -d '\r')
    echo "$out" | awk -v s="$(($(cpu_ticks "$server") - server_cpu))" -v t="$ticks" \
        '{ print $4, $7 / 1000 + s / t }'
}

# The bare hand-over's own speed swings by half from run to run on a shared machine, so the
# two sides take turns, and the share compares their medians.
(sleep 5 && resident_kb >"$WORK/rss-early") &
: >"$WORK/program" && : >"$WORK/bare"
for round in $(seq "$rounds"); do
    program_run=$(timed_replay)
    bare_run=$(bare_handover)
    echo "$program_run" >>"$WORK/program"
    echo "$bare_run" >>"$WORK/bare"
    echo "round $round: program $(lines_per_second "${program_run% *}") lines/s," \
        "bare hand-over $(lines_per_second "${bare_run% *}") lines/s," \
        "share $(ratio "${program_run% *}" "${bare_run% *}") by the clock"
done
rss_early=$(cat "$WORK/rss-early" 2>/dev/null || echo "?")
rss_end=$(resident_kb)
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$APP_PID/status")

# A further replay, untimed, for how often the panes repaint while lines stream.
open_replay
drive update-rate 5000 >/dev/null
console_rate=$(result 1)
sky_rate=$(result 2)
drive press 1004 >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
program_ms=$(awk '{ print $1 }' "$WORK/program" | median)
program_cpu=$(awk '{ print $2 }' "$WORK/program" | median)
bare_ms=$(awk '{ print $1 }' "$WORK/bare" | median)
bare_cpu=$(awk '{ print $2 }' "$WORK/bare" | median)

echo "program, median of $rounds: $lines lines in $program_ms ms, CPU ${program_cpu} s with the Wine server:" \
    "$(lines_per_second "$program_ms") lines/s, $(per_cpu_second "$lines" "$program_cpu") lines per CPU second"
echo "bare hand-over, median of $rounds: $lines lines in $bare_ms ms, CPU ${bare_cpu} s with the Wine server:" \
    "$(lines_per_second "$bare_ms") lines/s, $(per_cpu_second "$lines" "$bare_cpu") lines per CPU second"
echo "program / bare hand-over: $(ratio "$program_ms" "$bare_ms") by the clock," \
    "$(ratio "$program_cpu" "$bare_cpu") by CPU time"
echo "repaints per second over 5 s of the untimed replay: console $console_rate, sky view $sky_rate"
echo "memory: resident ${rss_early} kB 5 s into the run, ${rss_end} kB at its end; peak ${peak_kb} kB"
