#!/bin/bash
# Starts or stops the Win32 tests' world: a headless X server on a free display and a throwaway
# Wine prefix, both kept under STATE (a folder in the build tree).
#   wine-harness.sh start STATE [DPI] -> STATE/display holds ":N", STATE/prefix is booted
#   wine-harness.sh stop STATE        -> server and Wine ended, STATE removed
# With DPI the prefix's display scale is DPI dots per inch (96 by default) and the screen grows
# with it, as a monitor of that scale would.
set -u
action=$1
state=$2
dpi=${3:-}

stop() {
    if [ -d "$state/prefix" ]; then
        WINEPREFIX="$state/prefix" wineserver -k >/dev/null 2>&1
        WINEPREFIX="$state/prefix" wineserver -w >/dev/null 2>&1
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null
    fi
    rm -rf "$state"
}

# Wine reads the scale when a program starts, for the whole process.
set_dpi() {
    DISPLAY=$(cat "$state/display.tmp") WINEPREFIX="$state/prefix" WINEDEBUG=-all \
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >>"$state/wineboot.log" 2>&1 </dev/null
}

start() {
    stop
    mkdir -p "$state"
    # Xvfb picks the first free display number itself and reports it on fd 3. Its output goes
    # to a file: CTest would wait for a pipe that a background server keeps open.
    setsid Xvfb -displayfd 3 -screen 0 "$((1024 * ${dpi:-96} / 96))x$((768 * ${dpi:-96} / 96))x24" -nolisten tcp \
        3>"$state/display.number" >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$state/display.number" ] && break
        sleep 0.1
    done
    if [ ! -s "$state/display.number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$state/xvfb.log" >&2
        return 1
    fi
    echo ":$(tr -d '[:space:]' <"$state/display.number")" >"$state/display.tmp"

    # No Mono or Gecko installer prompts in a headless prefix.
    if ! DISPLAY=$(cat "$state/display.tmp") WINEPREFIX="$state/prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i >"$state/wineboot.log" 2>&1 </dev/null; then
        echo "wineboot failed:" >&2
        cat "$state/wineboot.log" >&2
        return 1
    fi
    "$(dirname "$0")/../../tools/wine-marlett.sh" "$state/prefix" || return 1
    # Unmanaged windows: Wine draws their frames itself and, with no window manager to answer,
    # does not wait on one each time a window is hidden or destroyed.
    DISPLAY=$(cat "$state/display.tmp") WINEPREFIX="$state/prefix" WINEDEBUG=-all \
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >>"$state/wineboot.log" 2>&1 </dev/null
    if [ -n "$dpi" ]; then
        set_dpi "$dpi" || return 1
    fi
    WINEPREFIX="$state/prefix" wineserver -w
    # The display file last: its presence tells the test wrapper that everything is ready.
    mv "$state/display.tmp" "$state/display"
    echo "Wine harness ready on display $(cat "$state/display")"
}

case "$action" in
start) start || { stop; exit 1; } ;;
stop) stop ;;
*) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
