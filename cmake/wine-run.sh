#!/bin/sh
# Runs a Windows program under Wine and passes on its exit code. Inside CTest,
# STELLWEN_WINE_HOME names the test harness (tests/win32/wine-harness.sh): its X display and
# throwaway prefix; elsewhere the caller's own DISPLAY and WINEPREFIX apply.
if [ -n "$STELLWEN_WINE_HOME" ]; then
    if [ ! -f "$STELLWEN_WINE_HOME/display" ]; then
        echo "wine-run: the Wine harness is not running ($STELLWEN_WINE_HOME)" >&2
        exit 1
    fi
    DISPLAY=$(cat "$STELLWEN_WINE_HOME/display")
    WINEPREFIX="$STELLWEN_WINE_HOME/prefix"
    export DISPLAY WINEPREFIX
fi
WINEDEBUG="${WINEDEBUG:--all}"
export WINEDEBUG

# Output goes through a file: Wine's helper processes inherit the descriptors and outlive the
# program, so a pipe to the caller would stay open after the program has ended.
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
rm -f "$output"
exit $status
