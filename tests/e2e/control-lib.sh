#!/bin/bash
# Helpers of the receiver command and log file scripts, on top of e2e-lib.sh:
#   fields ARGS...     runs stwfields.exe (hidden fields and check boxes); its output is in
#                      $DRIVE_OUT for result
#   toggle ID 0|1      sets check box ID and clicks it, as a user's click on it would
#   fields_are DIGITS ARGS...   runs fields ARGS and holds when its printed states, joined,
#                      are DIGITS (for check_within: check boxes act on a posted message)
#   wait_received T S  waits up to S seconds until the simulator has received a line with T
#   received_count T   how many times the simulator has received the line T (CR LF included)
#   now_ms             milliseconds on the host's clock

fields() {
    wine "$E2E_BIN/stwfields.exe" "$@" >"$DRIVE_OUT" 2>"$WORK/drive.err" ||
        { echo "stwfields $*: $(cat "$WORK/drive.err")" >&2 && return 1; }
}

fields_are() {
    local expected=$1
    shift
    fields "$@" && [ "$(tr -d "\r\n" <"$DRIVE_OUT")" = "$expected" ]
}

wait_received() {
    local end=$(($(now_ms) + $2 * 1000))
    until grep -q -- "$1" "$WORK/received.txt"; do
        [ "$(now_ms)" -le "$end" ] || return 1
        sleep 0.01
    done
}

toggle() {
    fields check "$1" "$2" && drive press "$1" >/dev/null
}

received_count() {
    python3 - "$WORK/received.txt" "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
print(data.count(sys.argv[2].encode() + b'\r\n'))
PY
}

now_ms() { date +%s%3N; }
