#!/bin/bash
# Aiding against the simulated receiver on COM7: a week of EPO uploaded through one spoilt
# acknowledgement and reported back by $PMTK707, a cold start that fixes sooner by the simulator's
# gain for held orbits, time aiding answered in words, and an unplug in the middle of an upload
# that ends it and is followed by the usual reopen.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init epo
register_port

# Control identifiers of the Receiver window (res/resource.h).
RUNS=1104 RESTART=1105 TIMEOUT=1106 RUN_TEST=1107 LOG=1117 STATUS=1124
AID_TIME=1131 LOAD_EPO=1134

now=$(date +%s)
# A week of EPO-II from the six-hour set that holds now (GPS time runs 18 s ahead of UTC).
python3 - "$WORK/week.epo" "$now" <<'PY'
import sys
hour = (int(sys.argv[2]) + 18 - 315964800) // 3600
hour -= hour % 6
out = bytearray()
for s in range(28):
    for prn in range(1, 33):
        out += (hour + 6 * s).to_bytes(3, "little") + bytes((prn + s + i) % 255 + 1 for i in range(69))
open(sys.argv[1], "wb").write(out)
PY

# The seconds of the one run of a finished TTFF test, from its CSV file (then removed).
ttff_seconds() {
    local csv
    csv=$(ls "$E2E_BIN"/ttff_*.csv | head -n 1)
    sed -n 2p "$csv" | cut -d, -f3
    rm -f "$csv"
}
cold_start_ttff() {
    receiver type "$RUNS" 1 select "$RESTART" 2 type "$TIMEOUT" 60 press "$RUN_TEST" \
        wait-text "$STATUS" "Test finished" 90000 >/dev/null
    ttff_seconds
}

fix_delay=16 gain=10
rm -f "$E2E_BIN"/ttff_*.csv
sim_start --start-time "$now" --fix-delay "$fix_delay" --aid-epo-gain "$gain" --spoil-ack 3
app_start
drive select-port "$PORT_NAME" press 1004 wait-console 'RMC,' 10000 >/dev/null
receiver open 10000 >/dev/null

unaided=$(cold_start_ttff)
echo "unaided cold start: $unaided s"

receiver post-press "$LOAD_EPO" >/dev/null
drive dialog-open "$(windows_path "$WORK/week.epo")" 10000 >/dev/null
receiver wait-text "$STATUS" "EPO upload" 60000 >/dev/null
check 'grep -q "EPO uploaded (1 resent); the module says: 28 EPO sets held" "$DRIVE_OUT"' \
    "the week goes up through the spoilt acknowledgement ($(result 1))"
check 'sim_wait_log "back to NMEA holding 28 orbit sets"' "the module is back in NMEA holding 28 sets"

aided=$(cold_start_ttff)
echo "cold start with EPO held: $aided s"
check 'python3 -c "import sys; sys.exit(abs($unaided - $aided - $gain) > 1.5)"' \
    "EPO brings the cold start forward by the simulator's $gain s ($unaided s to $aided s)"

# Nothing before it was acknowledged: the restarts wait for no answer.
receiver press "$AID_TIME" wait-list "$LOG" '  ->  succeeded' 3000 >/dev/null
check 'grep -q "^\$PMTK740,[0-9,]*\*[0-9A-F][0-9A-F]  ->  succeeded" "$DRIVE_OUT"' \
    "Aid Time's answer shows in words ($(result 1))"

# At 9600 baud on a line that takes its time the week needs over a minute: the line goes away
# after 20 s of the line being open, and the program opens the port again when it is back.
drive press 1004 >/dev/null
sim_start --start-time "$now" --baud 9600 --wire --vanish-at 20 --vanish-for 3
drive select-baud 3 press 1004 wait-console 'RMC,' 10000 >/dev/null
receiver post-press "$LOAD_EPO" >/dev/null
drive dialog-open "$(windows_path "$WORK/week.epo")" 10000 >/dev/null
check 'receiver wait-text "$STATUS" "EPO upload ended: the port closed or went away" 30000 >/dev/null' \
    "an unplug ends the upload and says so"
check 'drive wait-console "GPS port back" 20000 >/dev/null' "the port is opened again as usual"
