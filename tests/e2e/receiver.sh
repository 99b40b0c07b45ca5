#!/bin/bash
# A live receiver on COM7, chosen by its friendly name: lines, colours, fix, title, close, version.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init receiver

fix_delay=6
sim_start --fix-delay "$fix_delay" --bad-checksum-every 5
app_start
# Position 3 of the baud list is 9600. The first lines shown leave a few lasting handles in the
# process, so the counts to come back to are taken after one Start, a few lines and Close.
drive select-port "$PORT_NAME" select-baud 3 press 1004 wait-console-lines 13 10000 press 1004 \
    threads handles
threads=$(result 3)
handles=$(result 4)

drive press 1004 text 1004
check '[ "$(result 2)" = "Close GPS" ]' "Start GPS opens the port"
sim_wait_log "line at 9600 baud"
check true "the port runs at the chosen 9600 baud"

drive wait-console-lines 30 20000 wait-pixels console FF0000 20 10000 wait-pixels console 000000 200 10000
check true "the console fills with black lines and red ones with a bad checksum"

drive wait-title "Stellwen for MTK " 30000
seconds=$(result 1 | sed -n 's/^Stellwen for MTK \([0-9]*\) Sec$/\1/p')
check '[ -n "$seconds" ] && [ "$seconds" -ge $((fix_delay - 1)) ] && [ "$seconds" -le $((fix_delay + 1)) ]' \
    "the title shows the time to first fix ($(result 1), simulated $fix_delay s)"
drive wait-pixels sky 00FF00 100 10000
check true "satellites appear in the sky view"

drive press 1004 console-lines text 1004
close_ms=$(result 1)
lines=$(result 2)
check '[ "$close_ms" -lt 1000 ]' "Close GPS returns in $close_ms ms"
check '[ "$(result 3)" = "Start GPS" ] && [ "$lines" -gt 30 ]' "the console keeps its $lines lines"
drive wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000 sleep 1500 console-lines
check '[ "$(result 3)" = "$lines" ]' "the reader has ended and nothing more arrives"

: >"$WORK/received.txt"
drive press 1004 press 1014 wait-text 1005 STW_SIM_1.4.2 10000 wait-text 1006 20261212 10000
printf '$PMTK605*31\r\n' >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Get Version sends exactly \$PMTK605*31 CR LF"
check true "the reply fills the Core and FW version fields"
drive press 1004 wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000
check true "threads and handles are back where they were"

# Typed into the boxes with nothing selected: the port by its device name, the rate as typed.
drive type 1000 COM7 type 1001 19200 press 1004 wait-console-lines 13 10000 press 1004
sim_wait_log "line at 19200 baud"
check true "a typed port name and a typed rate open COM7 at 19200 baud"
long_name=$(printf 'A%.0s' $(seq 130))
for text in "Broken (COM7" "$long_name" "NOPORT"; do
    drive type 1000 "$text" press 1004 wait-console "ComPort ERROR!!" 5000 text 1004
    check '[ "$(result 3)" = "Start GPS" ]' "\"${text:0:20}\" is refused with ComPort ERROR!!"
done
drive wait-threads-at-most "$threads" 5000 wait-handles-at-most "$handles" 5000
check true "threads and handles are still where they were"
