#!/bin/bash
# Receiver commands against the simulated receiver on COM7: the resets and the time to first
# fix after them, the fixed on/off sentences, the typed sentence once and on the timer, and a
# port that has gone away.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
. "$(dirname "$0")/control-lib.sh"
e2e_init commands

fix_delay=3
sim_start --fix-delay "$fix_delay"
app_start
drive select-port "$PORT_NAME" press 1004 wait-title "Stellwen for MTK " 20000
check true "the receiver reports its first fix ($(result 2))"
drive wait-pixels sky 00FF00 100 10000

# Cold Start: what goes out, how long it holds the window, what it leaves behind.
: >"$WORK/received.txt"
drive press 1003 title console
reset_ms=$(result 1)
check '[ "$reset_ms" -ge 490 ] && [ "$reset_ms" -lt 1500 ]' "Cold Start returns after $reset_ms ms"
check '[ "$(result 2)" = "Stellwen for MTK" ]' "Cold Start restores the title"
check 'grep -q "^\$PSRF" "$DRIVE_OUT" && grep -q "^\.\.\.OK" "$DRIVE_OUT"' "Cold Start echoes \$PSRF ...OK"
printf '$PMTK103*30\r\n' >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Cold Start writes exactly \$PMTK103*30 CR LF"
drive wait-console "PMTK010" 5000 sleep 200
fields enabled 1003 enabled 1015 enabled 1023
check '[ "$(tr -d "\r\n" <"$DRIVE_OUT")" = "111" ]' "the next line enables Cold Start, Factory Reset and GPS Only"
drive wait-title "Stellwen for MTK " 20000
seconds=$(result 1 | sed -n 's/^Stellwen for MTK \([0-9]*\) Sec$/\1/p')
check '[ -n "$seconds" ] && [ "$seconds" -ge $((fix_delay - 1)) ] && [ "$seconds" -le $((fix_delay + 2)) ]' \
    "the time to first fix is measured again from the reset ($(result 1))"

# Factory Reset.
: >"$WORK/received.txt"
drive press 1015 title
check '[ "$(result 1)" -ge 490 ] && [ "$(result 2)" = "Stellwen for MTK" ]' "Factory Reset holds $(result 1) ms and restores the title"
printf '$PMTK104*37\r\n' >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Factory Reset writes exactly \$PMTK104*37 CR LF"
drive wait-console "PMTK010" 5000

# GPS Only: two sentences a second apart, watched on the simulator's record.
: >"$WORK/received.txt"
(
    while ! grep -q 'PMTK353' "$WORK/received.txt"; do sleep 0.01; done
    first=$(now_ms)
    while ! grep -q 'PMTK103' "$WORK/received.txt"; do sleep 0.01; done
    echo $(($(now_ms) - first)) >"$WORK/gap.txt"
) &
watcher=$!
drive press 1023
gps_only_ms=$(result 1)
wait "$watcher"
gap=$(cat "$WORK/gap.txt")
printf '$PMTK353,1,0,0,0,0*2A\r\n$PMTK103*30\r\n' >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "GPS Only writes \$PMTK353,1,0,0,0,0*2A then \$PMTK103*30"
check '[ "$gap" -ge 900 ] && [ "$gap" -le 1300 ]' "the second sentence follows $gap ms after the first"
check '[ "$gps_only_ms" -ge 1490 ] && [ "$gps_only_ms" -lt 2500 ]' "GPS Only returns after $gps_only_ms ms"

# The six on/off check boxes, each sentence exactly.
: >"$WORK/received.txt"
for box in "1010 1" "1010 0" "1011 1" "1011 0" "1009 1" "1009 0"; do
    toggle $box
done
drive sleep 300
printf '%s\r\n' '$PSRF150,0,300,1000,1*10' '$PSRF150,0,1000,1000,0*23' '$PSRF151,01*0F' \
    '$PSRF151,00*0E' '$PSRF103,05,00,01,01*20' '$PSRF103,05,00,00,01*21' >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Power Save, WAAS/EGNOS and VTG on and off write their sentences exactly"

# The typed sentence goes out as typed.
custom='$PMTK220,1000*1F no checksum fix ,*00'
: >"$WORK/received.txt"
fields set-text 1022 "$custom"
drive press 1008 console
check 'grep -q "^Send Message" "$DRIVE_OUT"' "Send echoes Send Message ...OK"
printf '%s\r\n' "$custom" >"$WORK/expected.txt"
check 'cmp -s "$WORK/received.txt" "$WORK/expected.txt"' "Send writes the typed text byte for byte with CR LF"

# Auto with an interval of 1 s: a sentence and an echo every second until unchecked.
: >"$WORK/received.txt"
fields set-text 1022 '$PMTK000*32' set-text 1016 1
drive press 1004 press 1004 >/dev/null # an empty console to count the echoes in
toggle 1013 1
drive sleep 3500
toggle 1013 0
drive console
echoes=$(grep -c "^Send Message" "$DRIVE_OUT" || true)
sent=$(received_count '$PMTK000*32')
check '[ "$sent" -ge 3 ] && [ "$sent" -le 4 ] && [ "$echoes" = "$sent" ]' \
    "Auto sends every second with an echo each time ($sent sent, $echoes echoes in 3.5 s)"
drive sleep 2000
check '[ "$(received_count '"'"'$PMTK000*32'"'"')" = "$sent" ]' "unchecking Auto stops the sentences"

# The posted switch-on message waits behind whatever the program is busy with: poll, don't guess.
auto_unchecked() {
    for _ in $(seq 30); do
        fields checked 1013
        [ "$(result 1)" = 0 ] && return 0
        drive sleep 200 >/dev/null
    done
    return 1
}
for interval in "" 0 -2 x; do
    fields set-text 1016 "$interval"
    toggle 1013 1
    check auto_unchecked "an interval of '$interval' unchecks Auto"
done
drive sleep 1500
check '[ "$(received_count '"'"'$PMTK000*32'"'"')" = "$sent" ]' "and starts no timer"

# The port goes away: the panel shows the errors, the reset still runs.
sim_stop
drive press 1003 title console
check '[ "$(result 1)" -ge 490 ] && [ "$(result 2)" = "Stellwen for MTK" ]' "Cold Start on a lost port still runs its sequence"
check '[ "$(result 3)" = "Reset ERROR!!" ]' "Cold Start on a lost port shows Reset ERROR!!"
drive press 1008 console
check '[ "$(result 2)" = "Send ERROR!!" ]' "Send on a lost port shows Send ERROR!!"
