#!/bin/bash
# Helpers of the end-to-end test scripts (and the demo). Source this file, then:
#   e2e_init NAME        the harness's display and prefix (STELLWEN_WINE_HOME), a fresh $WORK
#                        folder under $E2E_WORK, and an exit trap that ends every process that
#                        these helpers started, also when the script fails
#   register_port        lists "$PORT_NAME" among the prefix's present devices until the script
#                        ends (other tests of the prefix expect no ports)
#   sim_start ARGS...    gpssim on a pty linked as COM7 (so "$PORT_NAME" opens it), or as
#                        $SIM_LINK when set, recording what it receives in $WORK/received.txt;
#                        its output is in $WORK/sim.log
#   sim_log_mark         from now on sim_wait_log looks only at what gpssim says after this
#   sim_wait_log TEXT    waits until gpssim's output (after the mark) contains TEXT
#   app_start            starts stellwen.exe and waits for its window
#   drive ARGS...        runs stwdrive.exe (see stwdrive.cpp for its commands); its output is in
#                        $DRIVE_OUT, one result per line, and is also printed
#   receiver ARGS...     runs stwreceiver.exe on the Receiver window, like drive
#   result N             line N of the last drive's output
#   check CONDITION TEXT fails the test with TEXT unless the shell condition holds
#   check_within S CONDITION TEXT   the same, polling the condition for up to S seconds
# Environment (set by CTest): E2E_BIN (stellwen.exe, stwdrive.exe), E2E_WORK, GPSSIM,
# STELLWEN_WINE_HOME. Wine output always goes to files: its helpers keep pipes open.

PORT_NAME="USB-SERIAL CH340 (COM7)"
PORTS_KEY='HKLM\System\CurrentControlSet\Enum\ROOT\PORTS\0000'
PORTS_CLASS='{4d36e978-e325-11ce-bfc1-08002be10318}'
SIM_PID=
SIM_LOG_MARK=0
PORT_REGISTERED=
APP_PID=

e2e_world() {
    if [ -n "${STELLWEN_WINE_HOME:-}" ]; then
        DISPLAY=$(cat "$STELLWEN_WINE_HOME/display")
        WINEPREFIX="$STELLWEN_WINE_HOME/prefix"
    fi
    export DISPLAY WINEPREFIX
    export WINEDEBUG=-all
}

e2e_init() {
    # A failure inside $(...) ends the script too.
    shopt -s inherit_errexit
    e2e_world
    WORK="$E2E_WORK/$1"
    rm -rf "$WORK"
    mkdir -p "$WORK"
    DRIVE_OUT="$WORK/drive.out"
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        drive quit 5000 >/dev/null 2>&1 || kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    fi
    sim_stop
    if [ -n "$PORT_REGISTERED" ]; then
        wine reg delete "$PORTS_KEY" /f >>"$WINEPREFIX/reg.log" 2>&1
        PORT_REGISTERED=
    fi
}

register_port() {
    PORT_REGISTERED=1
    # A test has ended at its start without a word on the console, most likely here: a failed
    # write shows what Wine said, and is tried once more before the test gives up.
    local attempt
    for attempt in 1 2; do
        if wine reg add "$PORTS_KEY" /v FriendlyName /d "$PORT_NAME" /f >"$WINEPREFIX/reg.log" 2>&1 &&
            wine reg add "$PORTS_KEY" /v ClassGUID /d "$PORTS_CLASS" /f >>"$WINEPREFIX/reg.log" 2>&1; then
            return 0
        fi
        echo "registering the port failed (attempt $attempt):" >&2
        cat "$WINEPREFIX/reg.log" >&2
        sleep 1
    done
    return 1
}

sim_start() {
    sim_stop
    local link="${SIM_LINK:-$WINEPREFIX/dosdevices/com7}"
    rm -f "$link"
    "$GPSSIM" --link "$link" --record "$WORK/received.txt" "$@" >"$WORK/sim.log" 2>&1 &
    SIM_PID=$!
    SIM_LOG_MARK=0
    for _ in $(seq 200); do
        [ -L "$link" ] && return 0
        kill -0 "$SIM_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "gpssim did not start:" >&2
    cat "$WORK/sim.log" >&2
    return 1
}

sim_stop() {
    if [ -n "$SIM_PID" ]; then
        kill "$SIM_PID" 2>/dev/null
        wait "$SIM_PID" 2>/dev/null
        SIM_PID=
    fi
}

sim_log_mark() { SIM_LOG_MARK=$(wc -l <"$WORK/sim.log"); }

sim_wait_log() {
    for _ in $(seq 600); do
        tail -n +$((SIM_LOG_MARK + 1)) "$WORK/sim.log" | grep -q -- "$1" && return 0
        sleep 0.05
    done
    echo "gpssim never said: $1" >&2
    return 1
}

app_start() {
    wine "$E2E_BIN/stellwen.exe" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    drive find 60000
}

drive() {
    local status=0
    wine "$E2E_BIN/stwdrive.exe" "$@" >"$DRIVE_OUT" 2>"$WORK/drive.err" || status=$?
    cat "$DRIVE_OUT"
    if [ "$status" -ne 0 ]; then
        echo "stwdrive $*: $(cat "$WORK/drive.err")" >&2
    fi
    return "$status"
}

receiver() {
    local status=0
    wine "$E2E_BIN/stwreceiver.exe" "$@" >"$DRIVE_OUT" 2>"$WORK/drive.err" || status=$?
    cat "$DRIVE_OUT"
    [ "$status" -eq 0 ] || echo "stwreceiver $*: $(cat "$WORK/drive.err")" >&2
    return "$status"
}

# A Unix path as the program sees it: Wine's Z: drive is the Unix root. (winepath is a Wine
# program of its own and has printed nothing under load.)
windows_path() { echo "Z:${1//\//\\}"; }

result() { sed -n "${1}p" "$DRIVE_OUT" | tr -d '\r'; }

check() {
    if ! eval "$1"; then
        echo "FAILED: $2" >&2
        exit 1
    fi
    echo "ok: $2"
}

check_within() {
    local end=$(($(date +%s%3N) + $1 * 1000))
    until eval "$2"; do
        if [ "$(date +%s%3N)" -gt "$end" ]; then
            echo "FAILED: $3 (within $1 s)" >&2
            # An optional fourth argument shows what was seen instead.
            [ $# -ge 4 ] && eval "$4" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "ok: $3"
}
