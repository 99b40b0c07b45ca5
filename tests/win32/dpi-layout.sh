#!/bin/bash
# Runs a Win32 test program once at each display scale, in one Wine prefix on a screen large
# enough for the largest; the prefix's LogPixels is set before each run, as Wine reads it when a
# program starts. The program learns the scale it should find from STELLWEN_DPI.
#   dpi-layout.sh STATE PROGRAM DPI...
set -u
state=$1
program=$2
shift 2
here=$(dirname "$0")
largest=$(printf '%s\n' "$@" | sort -n | tail -n 1)
"$here/wine-harness.sh" start "$state" "$largest" || exit 1
trap '"$here/wine-harness.sh" stop "$state"' EXIT
export STELLWEN_WINE_HOME=$state
failed=0
for dpi in "$@"; do
    DISPLAY=$(cat "$state/display") WINEPREFIX="$state/prefix" WINEDEBUG=-all \
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 </dev/null
    echo "== at $dpi dpi"
    STELLWEN_DPI=$dpi "$here/../../cmake/wine-run.sh" "$program" || failed=1
done
exit $failed
