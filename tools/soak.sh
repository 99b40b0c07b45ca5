#!/bin/bash
# Soak run, not a test: stellwen.exe under Wine and a private Xvfb against gpssim speaking like a
# dual-band module (47 satellites) at 10 epochs a second, with the Receiver window recording the
# session and the Analysis window open on its Signals view, for hours. Every few minutes it prints
# the program's resident memory, so one sees whether memory levels off once the Analysis
# window's hour of full satellite detail is full.
#   tools/soak.sh [--minutes M] [--every S] [--rate HZ] [WINDOWS_BUILD_DIR]
#   (default: 180 minutes, a line every 300 s, 10 Hz, build/windows)
# The programs run from a copy in the soak's own folder, so rebuilding meanwhile does not touch
# them, and the recording lands there too (about 100 MB an hour); the folder is removed at the
# end unless --keep is given.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=180
every=300
rate=10
keep=0
while [ $# -gt 0 ]; do
    case $1 in
    --minutes) minutes=$2 && shift ;;
    --every) every=$2 && shift ;;
    --rate) rate=$2 && shift ;;
    --keep) keep=1 ;;
    *) break ;;
    esac
    shift
done
build=$(realpath -m "${1:-$root/build/windows}")

if [ ! -f "$build/bin/stellwen.exe" ] || [ ! -f "$build/bin/stwdrive.exe" ] ||
    [ ! -f "$build/bin/stwreceiver.exe" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target stellwen stwdrive stwreceiver -j2 >/dev/null
fi
soak="$build/soak"
mkdir -p "$soak/bin" "$soak/native"
cp "$build"/bin/stellwen.exe "$build"/bin/stwdrive.exe "$build"/bin/stwreceiver.exe "$soak/bin/"
[ -x "$soak/native/gpssim" ] ||
    c++ -std=c++17 -O2 -o "$soak/native/gpssim" "$root"/tools/gpssim/*.cpp

export STELLWEN_WINE_HOME="$soak/wine" E2E_BIN="$soak/bin" E2E_WORK="$soak/work"
export GPSSIM="$soak/native/gpssim"
harness="$root/tests/win32/wine-harness.sh"
"$harness" start "$STELLWEN_WINE_HOME" >/dev/null
. "$root/tests/e2e/e2e-lib.sh"
e2e_init soak
soak_cleanup() {
    e2e_cleanup
    "$harness" stop "$STELLWEN_WINE_HOME"
    [ "$keep" = 1 ] || rm -rf "$soak"
}
trap soak_cleanup EXIT
register_port

# Control identifiers (res/resource.h): Start GPS, Record Session, the Receiver window's status.
START=1004 RECORD=1130 STATUS=1124
sim_start --modern --rate "$rate" --fix-delay 0
app_start >/dev/null
drive select-port "$PORT_NAME" press "$START" wait-console 'RMC,' 30000 >/dev/null
receiver open 10000 press "$RECORD" text "$STATUS" >/dev/null
echo "soak: $rate Hz, 47 satellites, $(result 1)"
receiver analysis open 10000 >/dev/null

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
field_kb() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$APP_PID/status"; }
started=$(date +%s)
echo "minute  resident MiB  peak MiB  virtual MiB"
while :; do
    kill -0 "$APP_PID" 2>/dev/null || { echo "soak: the program ended" >&2; exit 1; }
    elapsed=$(($(date +%s) - started))
    printf '%6.1f  %12s  %8s  %11s\n' "$(awk -v s="$elapsed" 'BEGIN { print s / 60 }')" \
        "$(mib "$(field_kb VmRSS)")" "$(mib "$(field_kb VmHWM)")" "$(mib "$(field_kb VmSize)")"
    [ "$elapsed" -ge $((minutes * 60)) ] && break
    sleep "$every"
done
