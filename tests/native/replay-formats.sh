#!/bin/bash
# stellwen-replay's GPX and CSV against programs that read them: xmllint finds the GPX
# well-formed, gpsbabel reads back from it a point for every CSV row with a fix, with that row's
# time, position, height, DOPs and satellites, and --local-time shifts the times by the zone's
# offset.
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
    gpsbabel -t -i gpx -f "$work/track.gpx" -o unicsv,utc=0 -F "$work/read.csv"
    "$replay" --format csv "$input" >"$work/epochs.csv"
    # What gpsbabel read from the track against the CSV's rows with a fix, each point of them:
    # position, height, fix type, DOPs, satellites and time to the millisecond.
    python3 - "$work/read.csv" "$work/epochs.csv" <<'PY' || fail "$name: the CSV and the track differ"
import csv, sys
track = list(csv.DictReader(open(sys.argv[1], newline='')))
rows = [r for r in csv.DictReader(open(sys.argv[2], newline='')) if r["fix"] == "1"]
assert track, "no track point"
assert len(track) == len(rows), (len(track), len(rows))
def number(text):
    return float(text) if text not in ("", None) else None
for point, row in zip(track, rows):
    assert abs(float(point["Latitude"]) - float(row["latitude_deg"])) < 1e-6, (point, row)
    assert abs(float(point["Longitude"]) - float(row["longitude_deg"])) < 1e-6, (point, row)
    date, time = row["time_utc"].rstrip("Z").split("T")
    assert point["Date"] == date.replace("-", "/"), (point, row)
    assert abs(float(point["Time"].split(":")[2]) - float(time.split(":")[2])) < 1e-6, (point, row)
    assert point["Time"][:5] == time[:5], (point, row)
    for theirs, ours in (("Altitude", "altitude_msl_m"), ("HDOP", "hdop"), ("VDOP", "vdop"),
                         ("PDOP", "pdop"), ("Satellites", "satellites_used")):
        a, b = number(point.get(theirs)), number(row[ours])
        assert (a is None) == (b is None) and (a is None or abs(a - b) < 0.01), (theirs, a, b)
print("ok: %d points" % len(track))
PY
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
