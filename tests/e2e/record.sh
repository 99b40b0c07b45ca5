#!/bin/bash
# Record Session against the simulated receiver: every line heard and written is in the file,
# exactly as it went over the line and at the simulator's times, through a port loss and its
# reopening; Close GPS ends the file. Then replay: a recording's silence inside an epoch is kept
# at 1x, and its TAG blocks never reach the console, its written lines show marked "> ".
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init record
register_port

# Control identifiers of the Receiver window (res/resource.h).
HOT=1100 COMMAND=1112 SEND_COMMAND=1113 REPLAY_SPEED=1120 STATUS=1124 RECORD=1130
# Host time against the simulator's, per line. Under Wine a port read comes back when the
# reader's 10 ms wait for a first byte is over rather than with the byte, so a heard line's time
# lags the simulator's by up to that (median 10 ms, three in four within 11 ms seen). And while
# the UI thread pauses (after a restart, in Close GPS) the reader waits in its hand-over and its
# next read comes late: epochs 300 ms to 1.1 s late seen on the loaded machine. Hence a median
# and three lines in four, not every line.
MEDIAN_MS=${RECORD_MEDIAN_MS:-30} MOST_MS=${RECORD_MOST_MS:-50}

rm -f "$E2E_BIN"/session_*.nmea
sim_start --times "$WORK/times.bin" --bad-checksum-every 5 --long-line-every 13 \
    --long-line-length 5000 --garbage-every 17 --vanish-at 6 --vanish-for 2
app_start
drive select-port "$PORT_NAME" press 1004 wait-console 'RMC,' 10000 >/dev/null
receiver open 10000 press "$RECORD" text "$STATUS" text "$RECORD"
check '[ "$(result 2)" = "Stop Recording" ]' "the button reads Stop Recording while recording"
check 'result 1 | grep -q "^Recording to .*session_[0-9]\{8\}_[0-9]\{6\}\.nmea$"' \
    "the window says where the recording goes ($(result 1))"
receiver type "$COMMAND" "PMTK220,1000" press "$SEND_COMMAND" press "$HOT" >/dev/null
drive wait-console "GPS port lost" 15000 wait-console "GPS port back" 15000 >/dev/null
receiver type "$COMMAND" "PMTK605" press "$SEND_COMMAND" >/dev/null
sleep 8
drive press 1004 >/dev/null
receiver wait-text "$STATUS" "Session recorded in" 5000 text "$RECORD"
check '[ "$(result 2)" = "Record Session" ]' "Close GPS ends the recording"
session=$(ls "$E2E_BIN"/session_*.nmea | head -n 1)
cp "$session" "$WORK/session.nmea"
rm -f "$E2E_BIN"/session_*.nmea
head -c 600 "$WORK/session.nmea"
echo
check 'python3 "$(dirname "$0")/check-session.py" "$WORK/session.nmea" "$WORK/times.bin" \
    "$MEDIAN_MS" "$MOST_MS"' \
    "every line heard and written is recorded as it went over the line, at the simulator's times"
check 'grep -q "t:port lost\*" "$WORK/session.nmea" && grep -q "t:port opened at 4800 baud\*" "$WORK/session.nmea"' \
    "the recording goes on through the port loss and says so"
check 'grep -aq "t:cut\*" "$WORK/session.nmea" && LC_ALL=C awk "length(\$0) > 4095 { exit 1 }" "$WORK/session.nmea"' \
    "a line longer than a recorded line may be is cut into marked pieces that fit"
sim_stop

# The recording replayed at full speed: sentences without their blocks, written lines marked.
drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$WORK/session.nmea")" 10000 \
    wait-console '> $PMTK605*31' 20000 console press 1004 >/dev/null
tr -d '\r' <"$DRIVE_OUT" >"$WORK/console.txt"
check '! grep -q "c:17" "$WORK/console.txt" && grep -q "^\$GP" "$WORK/console.txt"' \
    "the console shows the sentences without their TAG blocks"
check 'grep -qxF "> \$PMTK220,1000*1F" "$WORK/console.txt" && grep -qxF "# port lost" "$WORK/console.txt"' \
    "the lines the program wrote show marked, and the port loss as a note"

# 2.5 s of silence inside an epoch, played at 1x.
python3 - "$WORK/silence.nmea" <<'PY'
import sys
def block(body):
    sum_ = 0
    for c in body:
        sum_ ^= ord(c)
    return '\\%s*%02X\\' % (body, sum_)
t = 1797062400000
lines = [(0, '', '$GPGGA,080000.000,4717.1,N,00833.9,E,1,08,0.9,400.0,M,48.0,M,,*4B'),
         (100, '', '$GPGSA,A,3,01,02,03,04,,,,,,,,,1.5,0.9,1.2*33'),
         (150, 'host', '$PMTK605*31'),
         (2650, '', '$GPTXT,01,01,02,AFTER THE SILENCE*00'),
         (2700, '', '$GPRMC,080000.000,A,4717.1,N,00833.9,E,0.0,0.0,121226,,,A*60'),
         (3000, '', '$GPTXT,01,01,02,THE END*00')]
with open(sys.argv[1], 'w', newline='') as out:
    for ms, source, line in lines:
        fields = ('s:%s,' % source if source else '') + 'c:%d.%03d' % divmod(t + ms, 1000)
        out.write(block(fields) + line + '\r\n')
PY
receiver select "$REPLAY_SPEED" 1 >/dev/null
drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$WORK/silence.nmea")" 10000 \
    wait-console '> $PMTK605*31' 10000 mark wait-console "AFTER THE SILENCE" 10000 elapsed \
    wait-console "THE END" 10000 press 1004
# The waits print the console; the one number among their lines is the time from the mark.
silence_ms=$(tr -d '\r' <"$DRIVE_OUT" | grep -xE '[0-9]+' | head -n 1)
check '[ "$silence_ms" -ge 2450 ]' "the 2.5 s silence inside the epoch is kept at 1x ($silence_ms ms)"
