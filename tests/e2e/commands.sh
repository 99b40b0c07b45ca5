#!/bin/bash
# Receiver commands against the simulated receiver on COM7: the resets and the time to first
# fix after them, the fixed on/off sentences, the typed sentence once and on the timer, and a
# port that has gone away.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
. "$(dirname "$0")/control-lib.sh"
e2e_init commands
register_port

fix_delay=3
sim_start --fix-delay "$fix_delay"
app_start
check 'drive select-port "$PORT_NAME" press 1004 wait-title "Stellwen for MTK " 20000 \
    wait-pixels sky 00FF00 100 10000' "the receiver reports its first fix"

# Cold Start: what goes out and what it leaves behind. The other two
# reset buttons are disabled first, as their own presses would, so the next line has all three
# to enable.
: >"$WORK/received.txt"
fields enable 1015 0 enable 1023 0
drive press 1003 title console
reset_ms=$(result 1)
echo "Cold Start returned in $reset_ms ms"
check '[ "$(result 2)" = "Stellwen for MTK" ]' "Cold Start restores the title"
check 'grep -q "^\$PSRF" "$DRIVE_OUT" && grep -q "^\.\.\.OK" "$DRIVE_OUT"' "Cold Start echoes \$PSRF ...OK"
printf '$PMTK103*30\r\n' >"$WORK/expected.txt"
check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Cold Start writes exactly \$PMTK103*30 CR LF" \
    'cat -A "$WORK/received.txt"'
check_within 10 'fields_are 111 enabled 1003 enabled 1015 enabled 1023' \
    "the next line enables Cold Start, Factory Reset and GPS Only"
drive wait-title "Stellwen for MTK " 20000
seconds=$(result 1 | sed -n 's/^Stellwen for MTK \([0-9]*\)\.[0-9] Sec$/\1/p')
check '[ -n "$seconds" ] && [ "$seconds" -ge $((fix_delay - 1)) ] && [ "$seconds" -le $((fix_delay + 2)) ]' \
    "the time to first fix is measured again from the reset ($(result 1))"

# Factory Reset, on an empty console (opening the port empties it) so that the restart's reply
# waited for is this one's.
drive press 1004 press 1004 >/dev/null
: >"$WORK/received.txt"
drive press 1015 title
check '[ "$(result 2)" = "Stellwen for MTK" ]' "Factory Reset restores the title"
printf '$PMTK104*37\r\n' >"$WORK/expected.txt"
check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Factory Reset writes exactly \$PMTK104*37 CR LF" \
    'cat -A "$WORK/received.txt"'
check 'drive wait-console "PMTK010" 5000 >/dev/null' "the receiver restarts after Factory Reset"

# GPS Only: two sentences a second apart, watched on the simulator's record.
: >"$WORK/received.txt"
(
    wait_received 'PMTK353' 10 || exit 1
    first=$(now_ms)
    wait_received 'PMTK103' 10 || exit 1
    echo $(($(now_ms) - first)) >"$WORK/gap.txt"
) &
watcher=$!
drive press 1023
gps_only_ms=$(result 1)
check 'wait "$watcher"' "the simulator receives both sentences of GPS Only"
gap=$(cat "$WORK/gap.txt")
printf '$PMTK353,1,0,0,0,0*2A\r\n$PMTK103*30\r\n' >"$WORK/expected.txt"
check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "GPS Only writes \$PMTK353,1,0,0,0,0*2A then \$PMTK103*30" \
    'cat -A "$WORK/received.txt"'
check '[ "$gap" -ge 900 ]' "the second sentence follows $gap ms after the first, not sooner"
check '[ "$gps_only_ms" -ge 990 ]' "GPS Only returns after $gps_only_ms ms, not before the second between its sentences"

# The six on/off check boxes, each sentence exactly. The receiver's answer to WAAS/EGNOS sets that
# box, so the next click waits for the answer to be shown: a late one would tick the box again
# between the test's untick and its click.
: >"$WORK/received.txt"
toggle 1010 1
toggle 1010 0
toggle 1011 1
check 'drive wait-console "WAAS Enable" 5000 >/dev/null' "the receiver answers WAAS/EGNOS on"
toggle 1011 0
check 'drive wait-console "WAAS Disable" 5000 >/dev/null' "the receiver answers WAAS/EGNOS off"
toggle 1009 1
toggle 1009 0
printf '%s\r\n' '$PSRF150,0,300,1000,1*10' '$PSRF150,0,1000,1000,0*23' '$PSRF151,01*0F' \
    '$PSRF151,00*0E' '$PSRF103,05,00,01,01*20' '$PSRF103,05,00,00,01*21' >"$WORK/expected.txt"
check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' \
    "Power Save, WAAS/EGNOS and VTG on and off write their sentences exactly" \
    'cat -A "$WORK/received.txt"'


# The typed sentence goes out as typed.
custom='$PMTK220,1000*1F no checksum fix ,*00'
: >"$WORK/received.txt"
fields set-text 1022 "$custom"
drive press 1008 console
check 'grep -q "^Send Message" "$DRIVE_OUT"' "Send echoes Send Message ...OK"
printf '%s\r\n' "$custom" >"$WORK/expected.txt"
check_within 5 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Send writes the typed text byte for byte with CR LF" \
    'cat -A "$WORK/received.txt"'

# Auto with an interval of 1 s: a sentence and an echo every second until unchecked. The times
# come from the simulator's record, so the start-up of the helper programs does not count.
: >"$WORK/received.txt"
fields set-text 1022 '$PMTK000*32' set-text 1016 1
drive press 1004 press 1004 >/dev/null # an empty console to count the echoes in
toggle 1013 1
check 'wait_received PMTK000 5' "Auto sends the typed sentence"
first=$(now_ms)
check_within 10 '[ "$(received_count '"'"'$PMTK000*32'"'"')" -ge 3 ]' "Auto sends it again and again"
two_periods=$(($(now_ms) - first))
toggle 1013 0
drive console
echoes=$(grep -c "^Send Message" "$DRIVE_OUT" || true)
sent=$(received_count '$PMTK000*32')
check '[ "$two_periods" -ge 1900 ] && [ "$echoes" = "$sent" ]' \
    "Auto sends once a second with an echo each time ($sent sent, $echoes echoes; the third $two_periods ms after the first)"
drive sleep 2000
check '[ "$(received_count '"'"'$PMTK000*32'"'"')" = "$sent" ]' "unchecking Auto stops the sentences"

# The posted switch-on message waits behind whatever the program is busy with: poll, don't guess.
for interval in "" 0 -2 x; do
    fields set-text 1016 "$interval"
    toggle 1013 1
    check_within 10 'fields_are 0 checked 1013' "an interval of '$interval' unchecks Auto"
done
drive sleep 1500
check '[ "$(received_count '"'"'$PMTK000*32'"'"')" = "$sent" ]' "and starts no timer"

# The port goes away: the panel shows the errors, the reset still runs. Reopening after an unplug
# is turned off (2748, 0) so that the lost port stays open and dead, as these errors need.
drive send 2748 0
sim_stop
drive press 1003 title console
check '[ "$(result 2)" = "Stellwen for MTK" ]' "Cold Start on a lost port still runs its sequence"
check '[ "$(result 3)" = "Reset ERROR!!" ]' "Cold Start on a lost port shows Reset ERROR!!"
drive press 1008 console
check '[ "$(result 2)" = "Send ERROR!!" ]' "Send on a lost port shows Send ERROR!!"
