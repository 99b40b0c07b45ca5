#!/bin/bash
# The link to the receiver without clicks: the baud search finds a module at 38400, a port that
# vanishes and comes back is read again by itself (and "Close GPS" during the outage stops the
# attempts), and a replay keeps the recording's pace at 1x, runs free at Max, pauses and steps.
# The private messages are those of the Receiver window's controls.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init link
register_port

UM_FIND_BAUD=2746
UM_REPLAY_SPEED=2749
UM_REPLAY_PAUSE=2750
UM_REPLAY_STEP=2751
UM_LINK_STATE=2753

sim_start --baud 38400
app_start
drive select-port "$PORT_NAME" send $UM_FIND_BAUD 0 wait-text 1004 "Close GPS" 30000 text 1001 \
    send $UM_LINK_STATE 0
check '[ "$(result 3)" = 38400 ] && [ "$(result 4)" = 1 ]' \
    "the search leaves the port open at 38400 and selects it ($(result 3))"
tried=$(sed -n 's/^gpssim: line at \([0-9]*\) baud$/\1/p' "$WORK/sim.log" | tr '\n' ' ')
check '[ "$tried" = "9600 115200 38400 " ]' "it tried 9600 and 115200 first, then stayed ($tried)"
drive wait-console-lines 25 10000 wait-console GNRMC 5000 >/dev/null
drive pixels console FF0000
check '[ "$(result 1)" = 0 ]' "the module is read at 38400: its lines arrive, none of them red"
drive press 1004 type 1000 NOPORT send $UM_FIND_BAUD 0 text 1004
check '[ "$(result 3)" = "Start GPS" ]' "a port that cannot be opened answers at no rate"

# The module speaks only at 19200, neither the list's first rate nor a pty's own 38400: a port
# reopened at any other rate would read garbage.
sim_start --vanish-at 3 --vanish-for 3 --baud 19200
drive select-port "$PORT_NAME" select-baud 5 press 1004 wait-console-lines 13 10000
sim_wait_log "vanished"
sim_log_mark
drive wait-console "GPS port lost" 10000
sim_wait_log "back on"
drive wait-console "GPS port back" 10000 >/dev/null
drive console-lines
lines=$(result 1)
drive wait-console-lines $((lines + 24)) 10000 text 1004 pixels console FF0000
check '[ "$(result 1)" = "Close GPS" ]' "after the port came back the lines flow again without a click"
reopened=$(tail -n +$((SIM_LOG_MARK + 1)) "$WORK/sim.log" | sed -n 's/^gpssim: line at \([0-9]*\) baud$/\1/p' |
    tr '\n' ' ')
# The simulator names a rate only when it differs from the one before the outage.
check '[ -z "$reopened" ] || [ "$reopened" = "19200 " ]' \
    "the port was opened again at its rate of 19200, at no other (${reopened:-no change})"
check '[ "$(result 2)" = 0 ]' "the lines read after reopening are whole sentences, none of them red"
drive press 1004 threads handles
threads=$(result 2)
handles=$(result 3)

sim_start --vanish-at 2 --vanish-for 3
drive press 1004 wait-console "GPS port lost" 15000 >/dev/null
drive press 1004 text 1004
check '[ "$(result 2)" = "Start GPS" ]' "Close GPS during the outage closes"
sim_wait_log "back on"
# The attempts came every second: two seconds after the port is back, none has reopened it.
drive sleep 2000 text 1004 console
check '[ "$(result 1)" = "Start GPS" ] && ! grep -q "GPS port back" "$DRIVE_OUT"' \
    "Close GPS stopped the attempts to reopen"
check 'drive wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000' \
    "no reader and no handle is left from the outage"
sim_stop

# Ten epochs one second apart, twelve lines each.
recording="$WORK/ten-epochs.txt"
"$GPSSIM" --output "$recording" --epochs 10 --fix-delay 0
first=$(head -n 1 "$recording" | tr -d '\r')
last=$(tail -n 1 "$recording" | tr -d '\r')
replay_ms() {
    local status=0
    drive send $UM_REPLAY_SPEED "$1" select-port "Log File:" post-press 1004 \
        dialog-open "$(windows_path "$recording")" 10000 wait-console "$first" 10000 mark \
        wait-console "$last" 30000 elapsed >/dev/null || status=$?
    tail -n 1 "$DRIVE_OUT" | tr -d '\r'
    drive press 1004 >/dev/null
    return $status
}
at_1x=$(replay_ms 1)
check '[ "$at_1x" -ge 8100 ]' "at 1x the ten epochs take the recording's 9 s ($at_1x ms)"
# How fast Max plays is a figure of tools/bench-replay.sh, not a limit here.
check 'replay_ms 0 >/dev/null' "at Max they play through"

epoch2=$(sed -n 13p "$recording" | tr -d '\r')
epoch2_end=$(sed -n 24p "$recording" | tr -d '\r')
epoch3=$(sed -n 25p "$recording" | tr -d '\r')
# Paused by the same driver that sees the first epoch: another driver's start-up under Wine can
# outlast the second's second.
drive send $UM_REPLAY_SPEED 1 select-port "Log File:" post-press 1004 \
    dialog-open "$(windows_path "$recording")" 10000 wait-console "$first" 10000 \
    send $UM_REPLAY_PAUSE 1 >/dev/null
drive console-lines sleep 2500 console-lines console
check '[ "$(result 1)" = "$(result 2)" ] && ! grep -qF "$epoch2" "$DRIVE_OUT"' \
    "Pause holds the console still after the first epoch"
drive send $UM_REPLAY_STEP 0 wait-console "$epoch2_end" 5000 sleep 1500 console
check '! grep -qF "$epoch3" "$DRIVE_OUT"' "Step lets one epoch through and holds again"
check 'drive send $UM_REPLAY_PAUSE 0 wait-console "$last" 15000 press 1004' "Resume plays the rest"

# The same through the Receiver window's controls (res/resource.h).
FIND_BAUD=1118 REOPEN=1119 SPEED=1120 PAUSE=1121 PROGRESS=1123 STATUS=1124
sim_start --baud 38400
drive select-port "$PORT_NAME" >/dev/null
receiver open 10000 press $FIND_BAUD wait-text $STATUS 38400 30000 >/dev/null
drive text 1001 press 1004
check '[ "$(result 1)" = 38400 ]' "\"Find Baud Rate\" finds the module at 38400 and says so"

# A port that opens at every rate and says nothing: every rate of the list in turn, each for
# 2.5 s, then "Nothing answered" and the port closed. The port notes each rate set on it.
sim_stop
"$(dirname "$0")/silent-port.py" "$WINEPREFIX/dosdevices/com7" "$WORK/rates.txt" &
SIM_PID=$! # so that the cleanup ends it
check_within 10 '[ -L "$WINEPREFIX/dosdevices/com7" ]' "the silent port is up"
receiver press $FIND_BAUD wait-text $STATUS "Nothing answered" 60000 >/dev/null
check '[ "$(result 1)" = "Nothing answered at any rate." ]' "the search ends saying so ($(result 1))"
drive text 1004
check '[ "$(result 1)" = "Start GPS" ]' "and leaves the port closed"
sim_stop
tried=$(cut -d " " -f 2 "$WORK/rates.txt" | tr '\n' ' ')
check '[ "$tried" = "9600 115200 38400 57600 4800 19200 230400 460800 921600 " ]' \
    "it tried every rate in its order ($tried)"
shortest=$(awk 'NR > 1 { gap = $1 - last; if (min == "" || gap < min) min = gap } { last = $1 }
    END { print min }' "$WORK/rates.txt")
check '[ "$shortest" -ge 2400 ]' "each rate had its 2.5 s (the shortest stay was $shortest ms)"

receiver select $SPEED 1 >/dev/null
drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$recording")" 10000 \
    wait-console "$first" 10000 >/dev/null
receiver press $PAUSE >/dev/null
drive console-lines sleep 2000 console-lines
check '[ "$(result 1)" = "$(result 2)" ]' "the window's Pause holds the replay"
receiver press $PAUSE wait-text $PROGRESS "100% read, 08:00:09" 15000 >/dev/null
check 'drive wait-console "$last" 5000 press 1004 >/dev/null' \
    "its Resume plays on at 1x, and its progress reaches the end and the recording's last time"

receiver check $REOPEN 0 >/dev/null
sim_start --vanish-at 2 --vanish-for 2
drive select-port "$PORT_NAME" press 1004 >/dev/null
sim_wait_log "back on"
drive sleep 2000 console text 1004
check '! grep -q "GPS port lost" "$DRIVE_OUT" && [ "$(tail -n 1 "$DRIVE_OUT" | tr -d "\r")" = "Close GPS" ]' \
    "with its reopen box cleared a vanished port is left as it is"
drive press 1004 >/dev/null
