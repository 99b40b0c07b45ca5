#!/bin/bash
# stellwen-replay's GPX and CSV against programs that read them: xmllint finds the GPX
# well-formed, gpsbabel reads back the same points, times and positions, the CSV rows with a fix
# hold those positions, and --local-time shifts the times by the zone's offset.
#   replay-formats.sh REPLAY INPUT...
set -eu
replay=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1" >&2
    exit 1
}

for input in "$@"; do
    name=$(basename "$input")
    "$replay" --format gpx "$input" >"$work/track.gpx"
    xmllint --noout "$work/track.gpx" || fail "$name: the GPX is not well-formed"
    # Ours at gpsbabel's six decimals, as "lat,lon,yyyy/mm/dd,hh:mm:ss".
    sed -n 's/.*<trkpt lat="\([^"]*\)" lon="\([^"]*\)"><time>\([^T]*\)T\([^Z]*\)Z.*/\1 \2 \3 \4/p' \
        "$work/track.gpx" |
        awk '{ gsub("-", "/", $3); printf "%.6f,%.6f,%s,%s\n", $1, $2, $3, $4 }' >"$work/ours"
    [ -s "$work/ours" ] || fail "$name: no track point"
    gpsbabel -t -i gpx -f "$work/track.gpx" -o unicsv,utc=0 -F "$work/read.csv"
    cut -d, -f2- "$work/read.csv" | tail -n +2 | tr -d '\r' >"$work/theirs"
    diff "$work/ours" "$work/theirs" || fail "$name: gpsbabel reads other points"

    # Rows with a fix, with repeats of the row before dropped as the track drops them.
    "$replay" --format csv "$input" >"$work/epochs.csv"
    awk -F, 'NR > 1 && ($4 == "2D" || $4 == "3D") && $5 != "" { print $5, $6, $2, $3 }' "$work/epochs.csv" |
        uniq | awk '{ printf "%.6f,%.6f,%s,%s\n", $1, $2, $3, $4 }' >"$work/rows"
    diff "$work/ours" "$work/rows" || fail "$name: the CSV's fixes differ from the track"
    echo "ok: $name, $(wc -l <"$work/ours") points"
done

# The first point of the last input in a zone 8 hours east and one 7 hours west of UTC.
first_time() { sed -n 's/.*<time>\([^<]*\)<.*/\1/p' "$work/track.gpx" | head -n 1; }
utc=$(first_time)
for zone in Asia/Taipei:+08:00 America/Phoenix:-07:00; do
    TZ=${zone%%:*} "$replay" --format gpx --local-time "$input" >"$work/track.gpx"
    offset=${zone#*:}
    local_time=$(first_time)
    [[ "$local_time" == *"$offset" ]] || fail "--local-time in ${zone%%:*} gives $local_time"
    [ "$(date -u -d "$local_time" +%s)" = "$(date -u -d "$utc" +%s)" ] ||
        fail "--local-time in ${zone%%:*}: $local_time is not the instant $utc"
done
echo "ok: --local-time writes the zone's time with its offset"
