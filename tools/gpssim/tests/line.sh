#!/bin/bash
# gpssim on its pty as a program sees it: answers at the module's rate, garbage at another
# rate, and a line that fails while it is away and comes back under the same link.
#   line.sh GPSSIM WORKDIR
set -u
gpssim=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
link=$work/com
failures=0
check() { # CONDITION TEXT
    if eval "$1"; then echo "ok: $2"; else echo "FAILED: $2"; failures=$((failures + 1)); fi
}
wait_log() { # TEXT
    for _ in $(seq 200); do
        grep -q "$1" "$work/sim.log" && return 0
        sleep 0.05
    done
    echo "gpssim never said: $1"
    return 1
}
drain() {
    timeout 0.3 cat <&3 >/dev/null
}

"$gpssim" --link "$link" --modern --baud 9600 --ack 220=2 --vanish-at 7 --vanish-for 2 \
    >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
wait_log "gpssim: on" || exit 1

exec 3<>"$link"
stty -F "$link" raw -echo 9600
wait_log "line at 9600 baud" || exit 1
drain
printf '$PMTK220,1000*1F\r\n' >&3
timeout 1.5 cat <&3 >"$work/right.txt"
check 'grep -aq "^\$GNRMC," "$work/right.txt"' "at the module's rate: clean sentences"
check 'grep -aq "^\$PMTK001,220,2\*31" "$work/right.txt"' "the chosen flag answers 220"

stty -F "$link" 38400
wait_log "line at 38400 baud" || exit 1
drain
printf '$PMTK220,1000*1F\r\n' >&3
timeout 1.5 cat <&3 >"$work/wrong.bin"
check '[ -s "$work/wrong.bin" ] && ! grep -aq "GNRMC\|PMTK001" "$work/wrong.bin"' \
    "at another rate: bytes, but no sentence and no answer to a garbled command"

wait_log "gpssim: vanished" || exit 1
# A read error, or the end a hung-up terminal reports; either way no waiting for more.
timeout 1 cat <&3 >/dev/null 2>&1
status=$?
check '[ $status -ne 124 ]' "while away: reading fails at once"
check '[ ! -e "$link" ]' "while away: no port under the link"
exec 3<&-
wait_log "gpssim: back on" || exit 1
exec 3<>"$link"
stty -F "$link" raw -echo 9600
timeout 1.5 cat <&3 >"$work/back.txt"
check 'grep -aq "^\$GNGGA," "$work/back.txt"' "back under the same link, sentences again"
exit $((failures > 0))
