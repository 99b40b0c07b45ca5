#!/bin/bash
# Faults: an unplugged bridge, 200 rapid Start/Close cycles, a flood of garbage, NUL bytes and
# 10,000-byte lines, and a 100 MB replay file of random bytes. After each the program answers,
# its reader has ended and its handle count is back where it was.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init faults
register_port

back_to_start() {
    check 'drive answers 5000 wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000' \
        "$1: the program answers, the reader has ended, threads and handles are back"
}

sim_start --hangup-after 60 --hangup-ms 3000
app_start
# The first lines shown leave a few lasting handles, so the counts are taken after a first run.
drive select-port "$PORT_NAME" press 1004 wait-console-lines 13 10000 press 1004 threads handles
threads=$(result 3)
handles=$(result 4)

# Unplugged mid-line: every whole line before it is shown, the half line is not.
drive press 1004
check 'sim_wait_log "hung up after"' "the simulator hangs up mid-line"
last_whole=$(sed -n 's/^gpssim: hung up after //p' "$WORK/sim.log" | tr -d '\r')
check 'drive wait-console "$last_whole" 10000 wait-console "GPS port lost" 10000 >/dev/null' \
    "the last whole line and the loss of the port are shown"
drive console
tr -d '\r' <"$DRIVE_OUT" | sed '/^$/d' >"$WORK/console.txt"
check '[ "$(grep -v "^GPS port lost" "$WORK/console.txt" | tail -n 1)" = "$last_whole" ]' \
    "after a hang-up the last whole line is the last one shown, and the loss is said"
check 'sim_wait_log "back on"' "the simulated bridge comes back"
# The program may have reopened the port by itself already: Close then stops either way.
check 'drive answers 5000 press 1004 press 1004 wait-console-lines 13 15000 press 1004' \
    "after the port comes back, Close and Start read from it again"
back_to_start "hang-up"

drive cycle 200
echo "200 Start/Close cycles took $(result 1) ms"
back_to_start "200 Start/Close cycles"

sim_start --rate 10 --garbage-every 3 --nul-every 5 --long-line-every 7 --long-line-length 10000
check 'drive press 1004 wait-console-lines 300 60000 answers 2000 wait-console GNRMC 5000 press 1004' \
    "a flood of garbage, NUL bytes and 10,000-byte lines is shown and the program answers"
back_to_start "flood"

random_file="$WORK/random.txt"
# Seeded, so that a failure can be replayed with the same bytes.
python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(14).randbytes(100 << 20))' >"$random_file"
# The open-file dialog keeps a few threads and handles after its first use, so the counts are
# taken after one run. Wine's dialog also keeps one handle for every file accepted with OK (a bare
# program that only calls GetOpenFileNameW shows the same), so the second run may add one.
drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$random_file")" 10000 \
    wait-console-lines 100 30000 press 1004 threads handles
threads=$(result 2)
handles=$(($(result 3) + 1))
check 'drive select-port "Log File:" post-press 1004 dialog-open "$(windows_path "$random_file")" 10000 \
    wait-console-lines 300 30000 answers 2000 press 1004' "100 MB of random bytes replay while the program answers"
back_to_start "random replay"
rm -f "$random_file"
