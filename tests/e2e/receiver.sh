#!/bin/bash
# A live receiver on COM7, chosen by its friendly name: lines, colours, fix, title, close, version.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init receiver
register_port

fix_delay=6
sim_start --fix-delay "$fix_delay" --bad-checksum-every 5
app_start
# Position 3 of the baud list is 9600, position 2 4800. The first lines shown leave a few lasting
# handles in the process, so the counts to come back to are taken after one Start, a few lines and
# Close, at 4800 baud so that the simulator sees the rate change at the next Start.
drive select-port "$PORT_NAME" select-baud 2 press 1004 wait-console-lines 13 10000 press 1004 \
    threads handles
threads=$(result 3)
handles=$(result 4)

sim_log_mark
drive select-baud 3 press 1004 text 1004
check '[ "$(result 2)" = "Close GPS" ]' "Start GPS opens the port"
check 'sim_wait_log "line at 9600 baud"' "the port runs at the chosen 9600 baud"

check 'drive wait-console-lines 30 20000 wait-pixels console FF0000 20 10000 \
    wait-pixels console 000000 200 10000' "the console fills with black lines and red ones with a bad checksum"

drive wait-title "Stellwen for MTK " 30000
seconds=$(result 1 | sed -n 's/^Stellwen for MTK \([0-9]*\)\.[0-9] Sec$/\1/p')
check '[ -n "$seconds" ] && [ "$seconds" -ge $((fix_delay - 1)) ] && [ "$seconds" -le $((fix_delay + 1)) ]' \
    "the title shows the time to first fix ($(result 1), simulated $fix_delay s)"
check 'drive wait-pixels sky 00FF00 100 10000' "satellites appear in the sky view"

drive press 1004 console-lines text 1004
close_ms=$(result 1)
lines=$(result 2)
echo "Close GPS returned in $close_ms ms"
check '[ "$(result 3)" = "Start GPS" ] && [ "$lines" -gt 30 ]' "Close GPS closes, and the console keeps its $lines lines"
drive wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000 sleep 1500 console-lines
check '[ "$(result 3)" = "$lines" ]' "the reader has ended and nothing more arrives"

: >"$WORK/received.txt"
check 'drive press 1004 press 1014 wait-text 1005 STW_SIM_1.4.2 10000 wait-text 1006 20261212 10000' \
    "the reply fills the Core and FW version fields"
printf '$PMTK605*31\r\n' >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Get Version sends exactly \$PMTK605*31 CR LF"
check 'drive press 1004 wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000' \
    "threads and handles are back where they were"

# Typed into the boxes with nothing selected: the port by its device name, the rate as typed.
sim_log_mark
drive type 1000 COM7 type 1001 19200 press 1004 wait-console-lines 13 10000 press 1004
check 'sim_wait_log "line at 19200 baud"' "a typed port name and a typed rate open COM7 at 19200 baud"
long_name=$(printf 'A%.0s' $(seq 130))
for text in "Broken (COM7" "$long_name" "NOPORT"; do
    # Opening COM7 empties the console, so the error to come is this round's own.
    drive type 1000 COM7 press 1004 press 1004 console >/dev/null
    check '! grep -q "ComPort ERROR!!" "$DRIVE_OUT"' "no error is shown before \"${text:0:20}\""
    drive type 1000 "$text" press 1004 wait-console "ComPort ERROR!!" 5000 text 1004
    check '[ "$(result 3)" = "Start GPS" ]' "\"${text:0:20}\" is refused with ComPort ERROR!!"
done
check 'drive wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000' \
    "threads and handles are still where they were"

# A sentence broken by silence: after 100 ms without a byte the half received is dropped, and its
# rest arrives as a line of its own; a pause of 80 ms keeps the sentence whole. The reader sees a
# silence at its first empty read past the 100 ms, up to its 10 ms wait later, and the simulator's
# pause may oversleep on the loaded machine: hence 130 and 80 ms rather than 101 and 99.
split_lines() {
    sim_start --silence-every 3 --silence-ms "$1"
    drive type 1000 COM7 press 1004 wait-console-lines 40 20000 press 1004 console >/dev/null
    # The port may open in the middle of a sentence: the first line is left out.
    tail -n +4 "$DRIVE_OUT" | tr -d '\r' | sed '/^$/d' >"$WORK/split-$1.txt"
    # Whole sentences, and rests (not starting with "$") with the checksum of a whole one.
    whole=$(grep -c '^\$.*\*[0-9A-F][0-9A-F]$' "$WORK/split-$1.txt" || true)
    rests=$(grep -c '^[^$].*\*[0-9A-F][0-9A-F]$' "$WORK/split-$1.txt" || true)
    total=$(wc -l <"$WORK/split-$1.txt")
}
split_lines 130
check '[ "$rests" -ge $((total / 3 - 2)) ] && [ $((whole + rests)) = "$total" ]' \
    "after 130 ms of silence the first half is dropped ($rests rests among $total lines)"
split_lines 80
check '[ "$rests" = 0 ] && [ "$whole" = "$total" ]' "a pause of 80 ms keeps all $total lines whole"
