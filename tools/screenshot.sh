#!/bin/bash
# Captures the real program's window under a headless X server for the README.
#   tools/screenshot.sh [-o FILE] [-w SECONDS] [-- COMMAND...]
# Without a command it runs build/windows/bin/stellwen.exe. A command (the demo, say) runs
# instead, with DISPLAY, WINEPREFIX and STELLWEN_EXE set, and must start the program itself. The
# picture is taken SECONDS (default 3) after the main window appears; then everything is ended.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

output=docs/screenshot.png
wait=3
while [ $# -gt 0 ]; do
    case "$1" in
    -o) output=$2; shift 2 ;;
    -w) wait=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [-o FILE] [-w SECONDS] [-- COMMAND...]" >&2; exit 2 ;;
    esac
done

exe=$root/build/windows/bin/stellwen.exe
if [ ! -f "$exe" ]; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target stellwen >/dev/null
fi

state=$root/build/screenshot-harness
harness=$root/tests/win32/wine-harness.sh
"$harness" start "$state" >/dev/null
command_pid=""
finish() {
    [ -n "$command_pid" ] && kill -- "-$command_pid" 2>/dev/null
    "$harness" stop "$state"
}
trap finish EXIT

DISPLAY=$(cat "$state/display")
WINEPREFIX=$state/prefix
WINEDEBUG=-all
STELLWEN_EXE=$exe
export DISPLAY WINEPREFIX WINEDEBUG STELLWEN_EXE

if [ $# -eq 0 ]; then
    set -- wine "$exe"
fi
setsid "$@" >"$state/command.log" 2>&1 </dev/null &
command_pid=$!

window=""
for _ in $(seq 600); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Stellwen for MTK/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "screenshot: the main window did not appear" >&2
    cat "$state/command.log" >&2
    exit 1
fi
sleep "$wait"
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "screenshot: $output"
