#!/bin/bash
# stellwen-replay --compare from the command line: the JSON is one object a JSON reader takes,
# with the given names; the page's three charts are well-formed SVG; two recordings that never
# overlap say so and still write; wrong arguments are refused.
#   replay-compare.sh REPLAY A.nmea B.nmea OTHER.nmea
set -eu
replay=$1 a=$2 b=$3 other=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1" >&2
    exit 1
}

"$replay" --compare "$a" "$b" --names 'LC76G,patch "new"' >"$work/out.json"
python3 - "$work/out.json" <<'PY' || fail "the JSON"
import json, sys
figures = json.load(open(sys.argv[1]))
assert figures["pairs"] == 3, figures["pairs"]
assert [s["name"] for s in figures["sources"]] == ["LC76G", 'patch "new"']
assert figures["systems"][0]["mean_difference_dbhz"] == 2.0
PY
"$replay" --compare "$a" "$b" --format html >"$work/page.html"
python3 - "$work/page.html" <<'PY' || fail "the page"
import re, sys, xml.etree.ElementTree as tree
page = open(sys.argv[1], encoding="utf-8").read()
charts = re.findall(r"<svg.*?</svg>", page, re.S)
assert len(charts) == 3, len(charts)
for chart in charts:
    tree.fromstring(chart)  # each chart is well-formed XML
PY
"$replay" --compare "$a" "$b" --format csv >"$work/pairs.csv"
[ "$(wc -l <"$work/pairs.csv")" -eq 4 ] || fail "the paired epochs' CSV"
"$replay" --compare "$a" "$b" --format satellites-csv >"$work/satellites.csv"
[ "$(wc -l <"$work/satellites.csv")" -eq 3 ] || fail "the satellites' CSV"

"$replay" --compare "$a" "$other" >"$work/apart.json" 2>"$work/apart.err"
grep -q "no common time: B ends 2011-02-21 10:21:31, A starts 2026-12-13 10:00:00" \
    "$work/apart.err" || fail "no word for sources that never overlap: $(cat "$work/apart.err")"
grep -q '"note":"no common time' "$work/apart.json" || fail "the JSON holds no note"

for arguments in "$a" "--names onlyone $a $b" "--format gpx $a $b" "$a $b $b"; do
    status=0
    # shellcheck disable=SC2086
    "$replay" --compare $arguments >/dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "--compare $arguments: status $status"
done
echo "replay --compare: all good"
