#!/bin/bash
# Replay through the open-file dialog: a recorded file plays at full speed with the line rules
# of a port, the program's own UTF-16 log replays as text, the dialog offers the usual log names,
# and cancelling shows the port error.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init replay

# 17,880 recorded lines: long enough that the fix comes more than 3 s after the first line even
# at full speed, so it reaches the title, and no multiple of the console's 2,000 lines. Then lines
# that show the assembly rules in the console: the rest of a 600-character line arrives on its own
# (88 characters), and a line that ends in silence (the end of the file) never arrives.
replay="$WORK/replay.txt"
"$GPSSIM" --output "$replay" --epochs 1490 --fix-delay 0
last_rmc=$(grep RMC "$replay" | tail -n 1 | tr -d '\r')
{
    printf 'c%.0s' $(seq 600)
    printf '\n$GPTXT,01,01,02,LAST WHOLE LINE*00\r\n$GPTXT,never complete'
} >>"$replay"

app_start
# The program's own log: UTF-16LE with a byte order mark, here three epochs and a text line.
log="$WORK/own_log.txt"
printf '\xff\xfe' >"$log"
{
    "$GPSSIM" --output /dev/stdout --epochs 3 --fix-delay 0
    printf '$GPTXT,01,01,02,FROM MY OWN LOG*7D\r\n'
} | iconv -f ASCII -t UTF-16LE >>"$log"
check 'drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$log")" 10000 \
    wait-console "FROM MY OWN LOG*7D" 10000 press 1004 wait-pixels sky 00FF00 100 5000' \
    "a UTF-16 log of the program replays as its lines, satellites included"
# A log saved on Linux or macOS: every line ends in LF alone, and every checksum is right.
lf_log="$WORK/lf_log.nmea"
"$GPSSIM" --output /dev/stdout --epochs 3 --fix-delay 0 | tr -d '\r' >"$lf_log"
lf_last=$(tail -n 1 "$lf_log")
drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$lf_log")" 10000 \
    wait-console "$lf_last" 10000 press 1004
drive pixels console FF0000 pixels console 000000
check '[ "$(result 1)" = 0 ] && [ "$(result 2)" -gt 200 ]' \
    "a log with LF line ends replays black, none of it red ($(result 1) red, $(result 2) black pixels)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }

start=$(date +%s%N)
drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$replay")" 10000 \
    watch-console-lines "LAST WHOLE LINE" 300000
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "replayed $(wc -l <"$replay") lines in $elapsed_ms ms"
most_lines=$(result 1)
# 2,000 lines and the empty one after the last line feed; the samples see it well filled.
check '[ "$most_lines" -le 2001 ] && [ "$most_lines" -gt 1000 ]' \
    "the console is emptied past 2,000 lines all through the replay (at most $most_lines lines seen)"
drive console
tr -d '\r' <"$DRIVE_OUT" >"$WORK/console.txt"
check 'grep -qxF "$last_rmc" "$WORK/console.txt"' "the recorded file plays to its last sentence"
check 'grep -qx "c\{88\}" "$WORK/console.txt" && ! grep -q "c\{89\}" "$WORK/console.txt"' \
    "the rest of an overlong line arrives as a line of its own"
check '! grep -q "never complete" "$WORK/console.txt"' "a last line without a line feed is not shown"

# Nothing is ever written into a replay file: a command fails instead.
size_before=$(stat -c %s "$replay")
drive message 2734
check '[ "$(result 1)" = 0 ] && [ "$(stat -c %s "$replay")" = "$size_before" ]' \
    "Get Version during replay sends nothing into the file"

# At the end of the file the reader keeps trying, but without spinning a core.
before=$(cpu_ticks)
drive sleep 2000
used=$(($(cpu_ticks) - before))
check '[ "$used" -lt 100 ]' "at the end of the file the program waits ($used of 200 CPU ticks in 2 s)"

drive title wait-pixels sky 00FF00 100 5000 press 1004 threads handles
check '[[ "$(result 1)" == *Sec ]]' "the replay reaches a fix: $(result 1)"
threads=$(result 4)
handles=$(result 5)

drive select-port "Log File:" post-press 1004 dialog-filters 10000
filters=$(printf '%s\n' "Log Files(*.txt)" "NMEA logs (*.nmea;*.log;*.nma;*.txt)" "All files (*.*)" 1)
check '[ "$(tr -d "\r" <"$DRIVE_OUT")" = "$filters" ]' \
    "the dialog offers text logs (still chosen first), NMEA logs and all files"
drive dialog-cancel 10000 wait-console "ComPort ERROR!!" 5000 \
    title text 1004 repaint sky wait-pixels-at-most sky 00FF00 0 5000
check '[ "$(result 2)" = "Stellwen for MTK" ] && [ "$(result 3)" = "Start GPS" ]' \
    "cancelling the dialog shows ComPort ERROR!! and resets the title"
check '[ "$(result 4)" = 0 ]' "cancelling the dialog clears the sky view's data"
check 'drive answers 5000 wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000' \
    "threads and handles are back where they were"

# A burst at full speed ends with an epoch in which no satellite is used, closed by a GGA that asks
# for the last repaint within the frame of the one before: the frame timer paints that last state
# on its own, with no repaint asked for from outside.
burst="$WORK/burst.nmea"
"$GPSSIM" --output "$burst" --epochs 300 --fix-delay 0
# Only lines whose checksum passes are decoded: the changed lines get theirs anew.
with_checksums() {
    python3 -c '
import sys
for line in sys.stdin:
    body = line.rstrip("\r\n").split("*")[0]
    total = 0
    for c in body[1:]:
        total ^= ord(c)
    sys.stdout.write("%s*%02X\r\n" % (body, total))'
}
# The last epoch is the burst's last one again at a later time of day, which makes it an epoch of
# its own.
tail -n 12 "$burst" | sed -e 's/^\$GNGSA,.*/$GNGSA,A,1,,,,,,,,,,,,,,,*00/' \
    -e 's/^\$BDGSA,.*/$BDGSA,A,1,,,,,,,,,,,,,,,*00/' \
    -e 's/^\(\$GN\(GGA\|RMC\)\),[0-9.]*,/\1,235959.000,/' | with_checksums >"$WORK/last-epoch.nmea"
head -n 1 "$WORK/last-epoch.nmea" | sed 's/^\$GNGGA,/$GNGGA,LAST,/' | with_checksums \
    >>"$WORK/last-epoch.nmea"
cat "$WORK/last-epoch.nmea" >>"$burst"
check 'drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$burst")" 10000 \
    wait-console "GNGGA,LAST," 60000 wait-pixels-at-most sky 0000FF 0 5000 \
    wait-pixels sky 00FF00 100 5000 press 1004' \
    "after a burst the sky view shows its last epoch: satellites in view, none used"
