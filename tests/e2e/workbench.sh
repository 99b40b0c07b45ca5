#!/bin/bash
# The Receiver window against the simulated receiver on COM7: each restart button's sentence,
# a typed command framed and its answers in words, silence as "no reply", and a TTFF test of
# three cold starts whose fixes come 4, 6 and 5 s after each restart, timed alike by the title.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
. "$(dirname "$0")/control-lib.sh"
e2e_init workbench
register_port

# Control identifiers of the Receiver window (res/resource.h).
HOT=1100 WARM=1101 COLD=1102 FULL_COLD=1103
RUNS=1104 RESTART=1105 TIMEOUT=1106 RUN_TEST=1107 RESULTS=1110 SUMMARY=1111
COMMAND=1112 SEND_COMMAND=1113 LOG=1117 STATUS=1124

rm -f "$E2E_BIN"/ttff_*.csv
sim_start --fix-after 4,6,5 --ack 314=none
app_start
drive select-port "$PORT_NAME" press 1004 wait-console 'RMC,' 10000 >/dev/null
receiver open 10000

# Each restart button writes its sentence, and the module's restart is not waited for.
for button in "$HOT \$PMTK101*32" "$WARM \$PMTK102*31" "$COLD \$PMTK103*30" "$FULL_COLD \$PMTK104*37"; do
    set -- $button
    : >"$WORK/received.txt"
    receiver press "$1" >/dev/null
    printf '%s\r\n' "$2" >"$WORK/expected.txt"
    check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "button $1 writes exactly $2 CR LF" \
        'cat -A "$WORK/received.txt"'
done
receiver list "$LOG" >/dev/null
check 'grep -q "PMTK104\*37  ->  no answer expected" "$DRIVE_OUT"' "restarts wait for no answer"

# Typed commands: framed on the way out, answered in words.
: >"$WORK/received.txt"
receiver type "$COMMAND" "PMTK220,1000" press "$SEND_COMMAND" >/dev/null
printf '$PMTK220,1000*1F\r\n' >"$WORK/expected.txt"
check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "typed PMTK220,1000 goes out as \$PMTK220,1000*1F CR LF" \
    'cat -A "$WORK/received.txt"'
receiver wait-list "$LOG" '$PMTK220,1000*1F  ->  ' 3000
check '[ "$(result 1)" = "\$PMTK220,1000*1F  ->  succeeded" ]' "\$PMTK001,220,3 shows as succeeded ($(result 1))"
receiver type "$COMMAND" "PMTK999" press "$SEND_COMMAND" wait-list "$LOG" '$PMTK999*' 3000 >/dev/null
receiver wait-list "$LOG" '$PMTK999*3B  ->  ' 3000
check '[ "$(result 1)" = "\$PMTK999*3B  ->  unsupported" ]' "\$PMTK001,999,1 shows as unsupported ($(result 1))"
receiver type "$COMMAND" 'PMTK314,-1' press "$SEND_COMMAND" wait-list "$LOG" '$PMTK314,-1*04  ->  ' 3000
check '[ "$(result 1)" = "\$PMTK314,-1*04  ->  no reply" ]' "silence shows as no reply ($(result 1))"

# A TTFF test of three cold starts against fixes 4, 6 and 5 s after each restart. The first
# restart above used the first delay; a fresh simulator starts the sequence again.
drive press 1004 >/dev/null
sim_start --fix-after 4,6,5
drive press 1004 wait-console 'RMC,' 10000 >/dev/null
receiver type "$RUNS" 3 select "$RESTART" 2 type "$TIMEOUT" 60 press "$RUN_TEST" \
    wait-text "$STATUS" "Test finished" 90000 list "$RESULTS" text "$SUMMARY"
csv=$(ls "$E2E_BIN"/ttff_*.csv 2>/dev/null | head -n 1)
check '[ -n "$csv" ]' "the test writes ttff_YYYYMMDD_HHMMSS.csv beside the program"
check 'basename "$csv" | grep -Eq "^ttff_[0-9]{8}_[0-9]{6}\.csv$"' "its name is $(basename "$csv")"
cp "$csv" "$WORK/ttff.csv"
rm -f "$csv"
cat "$WORK/ttff.csv"
check '[ "$(head -n 1 "$WORK/ttff.csv" | tr -d "\r")" = "run,restart,ttff_s,fix" ]' "the CSV starts with its header"
python3 - "$WORK/ttff.csv" <<'PY' || { echo "FAILED: the three times are 4, 6 and 5 s" >&2; exit 1; }
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline='')))
assert [r['run'] for r in rows] == ['1', '2', '3'], rows
assert all(r['restart'] == 'cold' and r['fix'] == '3D' for r in rows), rows
for row, expected in zip(rows, (4, 6, 5)):
    seconds = float(row['ttff_s'])
    # A fix shows at the first epoch after it comes: up to one epoch late.
    assert expected - 0.3 <= seconds <= expected + 1.3, (row, expected)
print('ok: the three times are', [r['ttff_s'] for r in rows])
PY

# One clock: the title times the test's last cold start from the restart's write, as the test
# does, in tenths.
drive title >/dev/null
title_seconds=$(result 1 | sed -n 's/^Stellwen for MTK \([0-9]*\.[0-9]\) Sec$/\1/p')
last_seconds=$(tail -n 1 "$WORK/ttff.csv" | cut -d, -f3)
check 'python3 -c "import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 0.2)" \
    "$title_seconds" "$last_seconds"' \
    "the title's time to first fix ($(result 1)) and the test's last run ($last_seconds s) agree within 0.2 s"
