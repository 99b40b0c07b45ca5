#!/bin/bash
# stellwen-replay's session analysis: the summary is one JSON object with every figure, a typed
# reference moves the errors, the report page says the same figures, and a bad reference, a
# file with no NMEA and a file that is gone each give a clear word.
#   replay-session.sh REPLAY INPUT
set -eu
replay=$1
input=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $1" >&2
    exit 1
}

"$replay" --format summary "$input" >"$work/mean.json"
python3 - "$work/mean.json" <<'PY' || fail "the summary lacks a figure"
import json, sys
s = json.load(open(sys.argv[1]))
assert s["fixes"] > 0
for key in ("cep50_m", "cep95_m", "drms2_m"):
    assert s[key] >= 0, key
assert s["cep50_m"] <= s["cep95_m"]
assert set(s["mean"]) == {"latitude", "longitude", "altitude"}
assert set(s["sigma_m"]) == {"east", "north", "up"}
assert s["systems"] and all(set(v) == {"mean_cn0", "satellites", "bands"}
                            for v in s["systems"].values())
# dB-Hz to a tenth, for each system and each signal that brought a C/N0
for system in s["systems"].values():
    for cn0 in [system["mean_cn0"]] + [band["mean_cn0"] for band in system["bands"].values()]:
        assert cn0 == round(cn0, 1), cn0
PY

# A reference 0.001 degree north of the mean puts every fix about 111 m south of it.
reference=$(python3 -c "import json,sys; m=json.load(open(sys.argv[1]))['mean']; \
print('%.8f,%.8f' % (m['latitude'] + 0.001, m['longitude']))" "$work/mean.json")
"$replay" --format summary --reference "$reference" "$input" >"$work/typed.json"
python3 - "$work/typed.json" <<'PY' || fail "the typed reference is not used"
import json, sys
s = json.load(open(sys.argv[1]))
assert 105 < s["cep50_m"] < 117, s["cep50_m"]
PY

"$replay" --format html "$input" >"$work/report.html"
cep50=$(python3 -c "import json,sys; print('%.2f m' % json.load(open(sys.argv[1]))['cep50_m'])" \
    "$work/mean.json")
grep -q "<th>CEP50</th><td>$cep50</td>" "$work/report.html" ||
    fail "the page's CEP50 is not the summary's $cep50"
[ "$(grep -c '<svg ' "$work/report.html")" -eq 8 ] || fail "the page lacks a chart"
! grep -qi '<script\|src=' "$work/report.html" || fail "the page loads something"

if "$replay" --format summary --reference "12,north" "$input" >/dev/null 2>"$work/err"; then
    fail "a bad reference was accepted"
fi
grep -q "longitude is not a number" "$work/err" || fail "a bad reference gives no reason"

printf 'not a receiver log\n\x00\x01binary\n' >"$work/other.txt"
"$replay" --format summary "$work/other.txt" >"$work/other.json" 2>"$work/err"
grep -q "no NMEA epoch" "$work/err" || fail "a non-NMEA file is not named as such"
python3 -c "import json,sys; assert json.load(open(sys.argv[1]))['fixes'] == 0" \
    "$work/other.json" || fail "a non-NMEA file gives fixes"

if "$replay" --format summary "$work/gone.nmea" >/dev/null 2>"$work/err"; then
    fail "a missing file gave a summary"
fi
grep -q "cannot open" "$work/err" || fail "a missing file is not named"
echo "ok: $(basename "$input")"
