#!/bin/bash
# Benchmark: replays a 24,000-line multi-constellation recording (2,000 epochs made by gpssim)
# through the real stellwen.exe under Wine and a private Xvfb, and reports lines per second, how
# often the console and the sky view repainted during the run, and the program's memory.
#   tools/bench-replay.sh [WINDOWS_BUILD_DIR]     (default: build/windows)
# Builds stellwen.exe, stwdrive.exe and the native gpssim there when they are missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")

if [ ! -f "$build/bin/stellwen.exe" ] || [ ! -f "$build/bin/stwdrive.exe" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target stellwen stwdrive -j"$(nproc)" >/dev/null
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
printf '$GPTXT,01,01,02,END OF BENCHMARK*5C\r\n' >>"$recording"
lines=$(wc -l <"$recording")

app_start >/dev/null
resident_kb() { awk '/VmRSS/ { print $2 }' "/proc/$APP_PID/status"; }

start=$(date +%s%N)
drive select-port "Log File:" post-press 1004 \
    dialog-open "Z:${recording//\//\\}" 10000 update-rate 5000 >/dev/null
console_rate=$(result 1)
sky_rate=$(result 2)
rss_early=$(resident_kb)
drive wait-console "END OF BENCHMARK" 1800000 >/dev/null
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
rss_end=$(resident_kb)
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$APP_PID/status")
drive press 1004 >/dev/null

echo "replayed $lines lines in $elapsed_ms ms: $((lines * 1000 / elapsed_ms)) lines/s"
echo "repaints per second in the first 5 s: console $console_rate, sky view $sky_rate"
echo "memory: resident ${rss_early} kB 5 s into the run, ${rss_end} kB at its end; peak ${peak_kb} kB"
