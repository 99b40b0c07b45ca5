#!/bin/bash
# The log file with the simulated receiver: its place and UTF-16LE form, exactly the valid lines,
# the fields it locks, its replacement and failures, its replay, and the signal offset it lets
# the sky view show.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
. "$(dirname "$0")/control-lib.sh"
e2e_init logfile
register_port

log="$E2E_BIN/trip_log.txt"
trap 'rm -f "$log" "$E2E_BIN/shift_log.txt"; e2e_cleanup' EXIT
rm -f "$log"

# Checks a log against the console text of the same session: the byte order mark, then every
# console line with a correct checksum, in order, as UTF-16LE with its CR LF, and no other.
# Prints the number of lines logged and left out.
compare_log() {
    python3 - "$1" "$2" <<'PY'
import functools, sys
log = open(sys.argv[1], 'rb').read()
console = [l for l in open(sys.argv[2], encoding='utf-8', newline='').read().replace('\r', '').split('\n') if l]
def valid(line):
    if len(line) < 4 or line[-3] != '*' or not line.startswith('$'):
        return False
    body = line[1:-3]
    return functools.reduce(lambda s, c: s ^ ord(c), body, 0) == int(line[-2:], 16)
good = [line for line in console if valid(line)]
expected = b'\xff\xfe' + ''.join(line + '\r\n' for line in good).encode('utf-16-le')
if log != expected:
    sys.exit('log differs: %d bytes, %d expected' % (len(log), len(expected)))
print(len(good), len(console) - len(good))
PY
}

replay() {
    drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$1")" 10000 >/dev/null
}

sim_start --bad-checksum-every 4
app_start

# Log open before the port, port closed before the log: the console holds the same session.
fields enabled 1020 set-text 1020 trip check 1012 1
name_enabled_before=$(result 1)
drive press 1012 >/dev/null
check '[ "$name_enabled_before" = 1 ]' "the name field is enabled while no log is open"
check_within 10 'fields_are 001 enabled 1020 enabled 1021 checked 1012' \
    "Log File opens the log and disables the name and Mod: fields"
check '[ "$(head -c 2 "$log" | od -An -tx1 | tr -d " ")" = fffe ]' "trip_log.txt is beside stellwen.exe and starts with FF FE"
drive select-port "$PORT_NAME" press 1004 wait-console-lines 60 20000 press 1004 console >/dev/null
tail -n +3 "$DRIVE_OUT" >"$WORK/console.txt"
toggle 1012 0
check_within 10 'fields_are 11 enabled 1020 enabled 1021' "closing the log enables both fields"
counts=$(compare_log "$log" "$WORK/console.txt")
check '[ "${counts#* }" -gt 0 ]' \
    "the log holds exactly the ${counts% *} valid lines as UTF-16LE with CR LF, not the ${counts#* } bad ones"
cp "$log" "$WORK/trip_log.txt"

# The log replays through the program as the same lines.
replay "$WORK/trip_log.txt"
lines=${counts% *}
last_logged=$(iconv -f UTF-16LE -t UTF-8 "$WORK/trip_log.txt" | tr -d '\r' | tail -n 1)
check 'drive wait-console-lines "$lines" 20000 wait-console "$last_logged" 20000 >/dev/null' \
    "the replay reaches the last logged line"
drive console >"$WORK/replayed.txt"
drive press 1004 >/dev/null
same_lines() {
    python3 - "$WORK/trip_log.txt" "$WORK/replayed.txt" <<'PY'
import sys
logged = open(sys.argv[1], 'rb').read()[2:].decode('utf-16-le').splitlines()
shown = [l for l in open(sys.argv[2], encoding='utf-8', newline='').read().replace('\r', '').split('\n') if l]
sys.exit(0 if logged == shown else 'logged %d lines, replay showed %d' % (len(logged), len(shown)))
PY
}
check same_lines "the log replays through the program as the same $lines lines"

toggle 1012 1
check_within 5 '[ "$(stat -c %s "$log")" = 2 ]' "opening the log again replaces it"
toggle 1012 0

for name in 'no such folder\trip' 'bad|name'; do
    fields set-text 1020 "$name"
    toggle 1012 1
    check_within 10 'fields_are 01 checked 1012 enabled 1020' \
        "the name '$name' unchecks Log File and leaves the fields enabled"
done

# Three fixed epochs replayed three times: no log, log with Mod: -10, no log again. The used
# satellites' solid blue bars are shorter only while the log is open.
"$GPSSIM" --output "$WORK/epoch.nmea" --epochs 3 --fix-delay 0 >"$WORK/epoch.log" 2>&1
last_epoch_line=$(tail -n 1 "$WORK/epoch.nmea" | tr -d '\r')
# Prints the blue pixels once the whole file has been read and painted.
blue_bars() {
    replay "$WORK/epoch.nmea"
    drive wait-console "$last_epoch_line" 10000 >/dev/null
    fields repaint
    drive pixels sky 0000FF >/dev/null
    result 1
    drive press 1004 >/dev/null
}
plain=$(blue_bars)
fields set-text 1020 shift set-text 1021 -10
toggle 1012 1
shifted=$(blue_bars)
toggle 1012 0
again=$(blue_bars)
check '[ "$shifted" -gt 0 ] && [ "$shifted" -lt "$plain" ] && [ "$again" = "$plain" ]' \
    "with the log open and Mod: -10 the bars are lower ($plain, $shifted, $again blue pixels)"

# "Auto" takes Mod: too (an interval of 0 then unchecks it); an empty Mod: at the log's opening
# keeps that offset.
fields set-text 1021 -3 set-text 1016 0
toggle 1013 1
fields set-text 1021 ""
toggle 1012 1
three=$(blue_bars)
toggle 1012 0
check '[ "$three" -lt "$plain" ] && [ "$three" -gt "$shifted" ]' \
    "Mod: -3 through Auto, kept by an empty Mod:, lowers the bars less ($three blue pixels)"
