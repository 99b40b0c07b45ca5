#!/bin/bash
# Helpers of the receiver command and log file scripts, on top of e2e-lib.sh:
#   fields ARGS...     runs stwfields.exe (hidden fields and check boxes); its output is in
#                      $DRIVE_OUT for result
#   toggle ID 0|1      sets check box ID and clicks it, as a user's click on it would
#   received_count T   how many times the simulator has received the line T (CR LF included)
#   now_ms             milliseconds on the host's clock

fields() {
    wine "$E2E_BIN/stwfields.exe" "$@" >"$DRIVE_OUT" 2>"$WORK/drive.err" ||
        { echo "stwfields $*: $(cat "$WORK/drive.err")" >&2 && return 1; }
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
