#!/bin/bash
# Benchmark: replays a 24,000-line multi-constellation recording (2,000 epochs made by gpssim)
# through the real stellwen.exe under Wine and a private Xvfb, and reports lines per second and
# the program's memory, then how often the console and the sky view repaint in a second, untimed
# replay (sampling the screen would slow the timed one); then
# hands the same recording over by the bare hand-over (tests/bench/HandOverBenchmark.cpp: read in
# chunks, one SendMessageW a line, nothing shown) and reports its rate and the program's share.
# The machine is shared, so besides the wall clock each side's CPU time counts: the process's own
# and the private Wine server's (all of the cross-thread hand-over goes through it), as lines per
# CPU second; run it a few times and take the best.
# With --record, Record Session of the Receiver window runs all through the replay, and the
# script checks that the session file holds every line replayed. With --analysis, the Analysis
# window stands open all through the replay, taking every epoch and drawing its charts.
#   tools/bench-replay.sh [--record] [--analysis] [WINDOWS_BUILD_DIR]   (default: build/windows)
# Builds stellwen.exe, stwdrive.exe, stwreceiver.exe, handover_benchmark.exe and the native gpssim
# there when they are missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
record=0
analysis=0
while [ $# -gt 0 ]; do
    case $1 in
    --record) record=1 ;;
    --analysis) analysis=1 ;;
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
    c++ -std=c++17 -O2 -o "$build/native-tools/gpssim" "$root"/tools/gpssim/*.cpp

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
    receiver open 10000 press 1130 text 1124 >/dev/null
    echo "recording: $(result 1)"
fi
if [ "$analysis" = 1 ]; then
    # WM_COMMAND with the Analysis menu item.
    drive send 273 40004 >/dev/null
fi
resident_kb() { awk '/VmRSS/ { print $2 }' "/proc/$APP_PID/status"; }
server=$(wineserver_pid)
ticks=$(getconf CLK_TCK)

open_replay() {
    drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$recording")" 10000 >/dev/null
}

# The timed run. Its clock starts as the file dialog closes and the replay begins: the bare
# hand-over's clock starts at its first read, and opening a file dialog under Wine takes a second
# or more. Nothing else reads the program meanwhile but a poll of its last line's length: reading
# the whole console or the screen would charge the program for the benchmark's own work.
open_replay
start=$(date +%s%N)
app_cpu=$(cpu_ticks "$APP_PID")
server_cpu=$(cpu_ticks "$server")
(sleep 5 && resident_kb >"$WORK/rss-early") &
drive wait-console-end "$end_line" 1800000 >/dev/null
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
program_cpu=$(awk -v a="$(($(cpu_ticks "$APP_PID") - app_cpu + $(cpu_ticks "$server") - server_cpu))" \
    -v t="$ticks" 'BEGIN { print a / t }')
rss_early=$(cat "$WORK/rss-early" 2>/dev/null || echo "?")
rss_end=$(resident_kb)
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$APP_PID/status")
drive press 1004 >/dev/null
if [ "$record" = 1 ]; then
    receiver wait-text 1124 "Session recorded in" 10000 >/dev/null
    session=$(ls "$build"/bin/session_*.nmea | head -n 1)
    recorded=$(grep -c '^\\c:' "$session" || true)
    echo "session file: $recorded lines heard of $lines replayed ($(wc -c <"$session") bytes)"
    rm -f "$session"
fi

# A second replay, untimed, for how often the panes repaint while lines stream.
open_replay
drive update-rate 5000 >/dev/null
console_rate=$(result 1)
sky_rate=$(result 2)
drive press 1004 >/dev/null

server_cpu=$(cpu_ticks "$server")
bare=$(wine "$build/bin/handover_benchmark.exe" "$(windows_path "$recording")" | tr -d '\r')
bare_cpu=$(echo "$bare" | awk -v s="$(($(cpu_ticks "$server") - server_cpu))" -v t="$ticks" \
    '{ print $7 / 1000 + s / t }')
bare_rate=$(echo "$bare" | awk '{ print $(NF - 1) }')
program_rate=$((lines * 1000 / elapsed_ms))
program_per_cpu=$(per_cpu_second "$lines" "$program_cpu")
bare_per_cpu=$(per_cpu_second "$lines" "$bare_cpu")
ratio() { awk -v p="$1" -v b="$2" 'BEGIN { printf "%.2f", p / b }'; }

echo "program: $lines lines in $elapsed_ms ms, CPU ${program_cpu} s with the Wine server:" \
    "$program_rate lines/s, $program_per_cpu lines per CPU second"
echo "bare hand-over: ${bare%:*}, CPU ${bare_cpu} s with the Wine server:" \
    "$bare_rate lines/s, $bare_per_cpu lines per CPU second"
echo "program / bare hand-over: $(ratio "$program_rate" "$bare_rate") by the clock," \
    "$(ratio "$program_per_cpu" "$bare_per_cpu") by CPU time"
echo "repaints per second over 5 s of the second replay: console $console_rate, sky view $sky_rate"
echo "memory: resident ${rss_early} kB 5 s into the run, ${rss_end} kB at its end; peak ${peak_kb} kB"
