#!/bin/bash
# The Analysis window against a receiver that scatters its fixes in a known pattern: the figures
# it shows about the mean and about a typed reference, against those worked out by hand and by
# scatter-figures.py from the pattern, and against stellwen-replay's summary of the same session.
set -eu
. "$(dirname "$0")/e2e-lib.sh"
e2e_init analysis
register_port

# Control identifiers of the Analysis window (res/resource.h).
REFERENCE=1202 APPLY=1203 STATUS=1204 FIGURES=1206
figures_py="$(dirname "$0")/scatter-figures.py"

# One whole cycle of the pattern, and then the simulator stops: the silence ends the 20th epoch.
sim_start --scatter --fix-delay 0 --rate 4 --epochs 20
app_start
receiver analysis open 10000 >/dev/null
drive select-port "$PORT_NAME" press 1004 >/dev/null
check 'receiver analysis wait-text "$FIGURES" "Fixes: 20" 30000 >/dev/null' \
    "the open window counts the 20 fixes of one cycle"
# The simulator has ended by itself; the figures stay as they are.
wait "$SIM_PID"
SIM_PID=
sleep 1
receiver analysis text "$FIGURES" >"$WORK/mean.txt"
for line in "Epochs: 20" "Fixes: 20" "CEP50: 1.50 m" "CEP95: 4.00 m" "2DRMS: 3.85 m" \
    "Mean latitude: 52.52000000" "Mean longitude: 13.40500000" "Mean altitude: 48.20 m" \
    "east: 1.63 m" "north: 1.02 m" "up: 0.50 m"; do
    check 'grep -q "$line" "$WORK/mean.txt"' "about the mean: $line"
done
check 'python3 "$figures_py" check "$WORK/mean.txt"' "the figures about the mean agree with the pattern's"
# The same session as the batch decoder reads it: the lines the simulator sent, last epoch and all.
"$GPSSIM" --scatter --fix-delay 0 --rate 4 --epochs 20 --output "$WORK/session.nmea" >/dev/null
"$REPLAY" --format summary "$WORK/session.nmea" >"$WORK/summary.json"
python3 - "$WORK/summary.json" >"$WORK/summary.txt" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print("Epochs: %d" % s["epochs"])
print("Fixes: %d" % s["fixes"])
for key, label in (("cep50_m", "CEP50"), ("cep95_m", "CEP95"), ("drms2_m", "2DRMS")):
    print("%s: %.2f m" % (label, s[key]))
print("Mean latitude: %.8f" % s["mean"]["latitude"])
print("Mean longitude: %.8f" % s["mean"]["longitude"])
PY
while read -r line; do
    check 'grep -q "^$line" "$WORK/mean.txt"' "the window and stellwen-replay's summary agree: $line"
done <"$WORK/summary.txt"

# 4 m east and 3 m north of the pattern's centre, typed as latitude, longitude and altitude.
reference=$(python3 "$figures_py" reference 4 3)
receiver analysis type "$REFERENCE" "$reference" press "$APPLY" text "$FIGURES" >/dev/null
cp "$DRIVE_OUT" "$WORK/typed.txt"
check 'python3 "$figures_py" check "$WORK/typed.txt" 4 3' \
    "the figures about the typed reference $reference agree with the pattern's"
check '! grep -q "CEP50: 1.50 m" "$WORK/typed.txt"' "the typed reference moved the figures"

receiver analysis type "$REFERENCE" "52.52, 200" press "$APPLY" text "$STATUS" text "$FIGURES" \
    >/dev/null
check 'grep -q "longitude must lie between -180 and 180" "$DRIVE_OUT"' "a bad reference says why"
check 'python3 "$figures_py" check "$DRIVE_OUT" 4 3 >/dev/null' "and the last reference is kept"

receiver analysis type "$REFERENCE" "Mean" press "$APPLY" text "$FIGURES" >/dev/null
check 'grep -q "CEP50: 1.50 m" "$DRIVE_OUT" && grep -q "CEP95: 4.00 m" "$DRIVE_OUT"' \
    "\"Mean\" brings the figures about the mean back"

# A port that comes back after its device went away continues the session: the figures keep
# their start and go on counting.
drive press 1004 >/dev/null
sim_start --scatter --fix-delay 0 --rate 4 --vanish-at 4 --vanish-for 2
drive press 1004 >/dev/null
sim_wait_log "vanished"
receiver analysis text "$FIGURES" >/dev/null
before_start=$(grep '^Start: ' "$DRIVE_OUT" | tr -d '\r')
before_epochs=$(sed -n 's/^Epochs: \([0-9]*\).*/\1/p' "$DRIVE_OUT")
check 'drive wait-console "GPS port back" 15000 >/dev/null' "the vanished port is opened again"
sleep 2
receiver analysis text "$FIGURES" >/dev/null
after_epochs=$(sed -n 's/^Epochs: \([0-9]*\).*/\1/p' "$DRIVE_OUT")
check '[ -n "$before_start" ] && grep -q "^$before_start" "$DRIVE_OUT" && [ "$after_epochs" -gt "$before_epochs" ]' \
    "the reopened port's epochs join the session ($before_start, $before_epochs then $after_epochs epochs)"
