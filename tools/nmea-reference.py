#!/usr/bin/env python3
"""A small NMEA 0183 (4.10/4.11) decoder of satellites in view and in use, written from the
sentence rules alone, to check the program's decoder against. Prints, per log, every satellite
ever in view and ever used, as the program's JSON names them (system, number), with the first
line that shows each.

Usage: tools/nmea-reference.py LOG...

The rules it applies, and why:
- A sentence is '$', an address field, data fields, '*', two upper-case hexadecimal digits and
  the line's end. The checksum is the XOR of the characters between '$' and '*'; a sentence
  whose checksum is missing or wrong, or that holds a character outside printable ASCII, is
  discarded whole.
- '$' is reserved: it only ever starts a sentence, so a second '$' in a line starts a new one
  and what came before it is an unfinished sentence, discarded. This one rule covers a doubled
  '$$' at the start of every line (whose checksums leave both out) and two sentences run
  together with no line end between them.
- The sentence is its address field: the two-letter talker and three-letter formatter of an
  approved sentence, a proprietary '$P...' by its whole address. Nothing found elsewhere in
  the text counts.
- GSV: every message that arrives counts, whether or not the rest of its set arrives; each
  satellite belongs to the system the message's talker names, and for the GP and GN talkers
  to the system its number's range names. A field after the last complete group of four is
  the signal ID (4.10 and up) and names no satellite.
- GSA: fields 3 to 14 list the satellites used. Field 18, when it is one hexadecimal digit, is
  the system ID (4.11) and decides the system; without it (before 4.10, or a decimal such as
  SiRF's PDOP-like 18th field) the talker and the number's range decide.
- $PQGSV and $PQGSA are GSV and GSA whose last field is a 4.11 system ID (4 BeiDou, 5 QZSS);
  $PQGSV has a signal ID before it. They exist to carry BeiDou, which they name without the
  ID; a number in QZSS's 193-200 is QZSS whatever the ID.
- A satellite used but in no GSV counts as used, not as in view. The fix mode does not matter:
  the listed satellites are the ones the receiver says it uses.
"""
import math
import re
import sys

# Number ranges: (first, last, system, the shift that gives the number the program shows).
# The standard's own numbers: GPS 1-32, SBAS 33-64 (PRN less 87), GLONASS 65-96 (64 and the
# slot), QZSS 193-202 in GPS sentences; and the extended numbers receivers print past them:
# Galileo 101-136 and 301-336, BeiDou 201-263 and 401-463. QZSS ends at 200 where BeiDou's
# 201 begins, as the logs that mix both in one GN list show.
GPS_AND_SBAS = ((1, 32, "GPS", 0), (33, 64, "SBAS", 0), (193, 200, "QZSS", 0))
WIDE = GPS_AND_SBAS + ((65, 96, "GLONASS", 0), (101, 136, "Galileo", -100),
                       (201, 263, "BeiDou", -200), (301, 336, "Galileo", -300),
                       (401, 463, "BeiDou", -400))
GLONASS = ((1, 32, "GLONASS", 64), (65, 96, "GLONASS", 0))
GALILEO = ((1, 36, "Galileo", 0), (101, 136, "Galileo", -100), (301, 336, "Galileo", -300))
BEIDOU = ((1, 63, "BeiDou", 0), (201, 263, "BeiDou", -200), (401, 463, "BeiDou", -400))
QZSS = ((1, 10, "QZSS", 192), (193, 202, "QZSS", 0))
NAVIC = ((1, 14, "NavIC", 0),)

RANGES_BY_TALKER = {"GP": WIDE, "GN": WIDE, "GL": GLONASS, "GA": GALILEO, "GB": BEIDOU,
                    "BD": BEIDOU, "GQ": QZSS, "QZ": QZSS, "GI": NAVIC}
# The 4.11 system IDs. GPS's own numbering still holds SBAS and, in 4.10 receivers, QZSS.
RANGES_BY_SYSTEM_ID = {1: GPS_AND_SBAS, 2: GLONASS, 3: GALILEO, 4: BEIDOU, 5: QZSS, 6: NAVIC}
QZSS_OWN_NUMBERS = ((193, 200, "QZSS", 0),)

SENTENCE = re.compile(r"\$([\x20-\x7e]*)\*([0-9A-F]{2})")
HEX_DIGIT = re.compile(r"[0-9A-F]")


def identify(ranges, text):
    """The (system, shown number) of a satellite number field, or None."""
    if not text.isdigit():
        return None
    number = int(text)
    for first, last, system, shift in ranges:
        if first <= number <= last:
            return system, number + shift
    return None


def sentence_fields(line):
    """The fields of the sentence a line ends with (address first), or None."""
    text = line.rstrip("\r\n")
    # NMEA 4.10 TAG blocks ("\\c:1797062400.250*48\\") may stand before the sentence.
    while text.startswith("\\"):
        end = text.find("\\", 1)
        if end < 0:
            return None
        text = text[end + 1:]
    if not text.startswith("$"):
        return None
    match = SENTENCE.fullmatch(text[text.rindex("$"):])
    if not match:
        return None
    body, checksum = match.groups()
    total = 0
    for c in body:
        total ^= ord(c)
    if total != int(checksum, 16):
        return None
    return body.split(",")


def system_id(field):
    return int(field, 16) if HEX_DIGIT.fullmatch(field) else None


def gsv_satellites(fields, ranges):
    """The satellites a GSV message lists: after the message count, the message number and
    the satellite count, groups of four fields (number, elevation, azimuth, ratio) and at most
    a signal ID. A message of another shape is malformed, whatever its checksum says."""
    groups, rest = divmod(len(fields) - 4, 4)
    if groups < 0 or rest > 1 or not (fields[1].isdigit() and fields[2].isdigit()):
        return ()
    return filter(None, (identify(ranges, fields[4 + 4 * i]) for i in range(groups)))


def gsa_system_id(fields):
    return system_id(fields[18]) if len(fields) > 18 else None


def gsa_ranges(fields, talker_ranges):
    sid = gsa_system_id(fields)
    return talker_ranges if sid is None else RANGES_BY_SYSTEM_ID.get(sid, ())


def quectel_ranges(sid):
    return QZSS_OWN_NUMBERS + RANGES_BY_SYSTEM_ID.get(sid, BEIDOU)


def gsa_satellites(fields, ranges):
    """The satellites a GSA lists as used: 17 fields, or 18 with the system ID."""
    if len(fields) not in (18, 19):
        return ()
    return filter(None, (identify(ranges, field) for field in fields[3:15]))


def satellites_of(fields):
    """('inView' or 'used', satellites) of one sentence, or None for other sentences."""
    address = fields[0]
    if address == "PQGSV":
        return "inView", gsv_satellites(fields[:-1], quectel_ranges(system_id(fields[-1])))
    if address == "PQGSA":
        return "used", gsa_satellites(fields, quectel_ranges(gsa_system_id(fields)))
    if len(address) != 5 or address[:2] not in RANGES_BY_TALKER:
        return None
    talker_ranges = RANGES_BY_TALKER[address[:2]]
    if address[2:] == "GSV":
        return "inView", gsv_satellites(fields, talker_ranges)
    if address[2:] == "GSA":
        return "used", gsa_satellites(fields, gsa_ranges(fields, talker_ranges))
    return None


def decode_lines(lines):
    """{'inView': {sat: (line number, line)}, 'used': {...}}: each satellite with its first
    line. Satellites are (system, number) as the program's JSON writes them."""
    found = {"inView": {}, "used": {}}
    for number, line in enumerate(lines, 1):
        fields = sentence_fields(line)
        kind_and_sats = satellites_of(fields) if fields else None
        if not kind_and_sats:
            continue
        kind, sats = kind_and_sats
        for sat in sats:
            found[kind].setdefault(sat, (number, line.rstrip("\r\n")))
    return found


# Where each sentence that bears a time of day keeps it.
TIME_FIELD = {"GGA": 1, "RMC": 1, "GNS": 1, "GLL": 5, "ZDA": 1}
# WGS 84
SEMI_MAJOR = 6378137.0
FLATTENING = 1 / 298.257223563


def angle(text, hemisphere, whole_digits):
    """Degrees of a "ddmm.mmmm" (or "dddmm.mmmm") field, negative to the south and west."""
    if len(text) <= whole_digits or hemisphere not in ("N", "S", "E", "W"):
        return None
    try:
        value = int(text[:whole_digits]) + float(text[whole_digits:]) / 60
    except ValueError:
        return None
    return -value if hemisphere in "SW" else value


def position_of(fields, first):
    if len(fields) < first + 4:
        return None
    latitude = angle(fields[first], fields[first + 1], 2)
    longitude = angle(fields[first + 2], fields[first + 3], 3)
    return None if latitude is None or longitude is None else (latitude, longitude)


def solution_fix(formatter, fields):
    """Whether a GGA (quality 1 or more) or a GNS (a mode letter other than N) reports a fix."""
    if len(fields) < 7:
        return False
    if formatter == "GGA":
        return fields[6].isdigit() and int(fields[6]) >= 1
    return any(letter != "N" for letter in fields[6])


def decode_epochs(lines):
    """Each epoch of the log in turn as {'fix': bool, 'position': (lat, lon) or None,
    'altitude': metres or None}, from the epoch's own sentences alone. An epoch is the sentences
    from one time of day (GGA, RMC, GNS, GLL, ZDA) to the next different one; it is a fix when
    an RMC says A, a GGA's quality is 1 or more or a GNS has a mode letter other than N; its
    position is that of its last sentence reporting a fix (those three and a GLL with status A)
    and its altitude that of its last GGA or GNS."""
    epochs = []
    epoch = None
    time = None
    for line in lines:
        fields = sentence_fields(line)
        if not fields or len(fields[0]) != 5 or fields[0].startswith("P"):
            continue
        formatter = fields[0][2:]
        place = TIME_FIELD.get(formatter)
        if place is not None and len(fields) > place and fields[place] and fields[place] != time:
            time = fields[place]
            epoch = {"fix": False, "position": None, "altitude": None}
            epochs.append(epoch)
        if epoch is None:
            continue
        if formatter == "RMC" and len(fields) > 6 and fields[2] == "A":
            epoch["fix"] = True
            epoch["position"] = position_of(fields, 3) or epoch["position"]
        elif formatter in ("GGA", "GNS") and solution_fix(formatter, fields):
            epoch["fix"] = True
            epoch["position"] = position_of(fields, 2) or epoch["position"]
        elif formatter == "GLL" and len(fields) > 6 and fields[6] == "A":
            epoch["position"] = position_of(fields, 1) or epoch["position"]
        if formatter in ("GGA", "GNS") and len(fields) > 9 and fields[9]:
            try:
                epoch["altitude"] = float(fields[9])
            except ValueError:
                pass
    return epochs


def ecef(latitude, longitude, height):
    e2 = FLATTENING * (2 - FLATTENING)
    phi, lam = math.radians(latitude), math.radians(longitude)
    n = SEMI_MAJOR / math.sqrt(1 - e2 * math.sin(phi) ** 2)
    return ((n + height) * math.cos(phi) * math.cos(lam),
            (n + height) * math.cos(phi) * math.sin(lam),
            (n * (1 - e2) + height) * math.sin(phi))


def east_north(point, reference):
    """The east and north metres of point from reference, both (lat, lon, height)."""
    x, y, z = ecef(*point)
    x0, y0, z0 = ecef(*reference)
    dx, dy, dz = x - x0, y - y0, z - z0
    phi, lam = math.radians(reference[0]), math.radians(reference[1])
    east = -math.sin(lam) * dx + math.cos(lam) * dy
    north = (-math.sin(phi) * math.cos(lam) * dx - math.sin(phi) * math.sin(lam) * dy +
             math.cos(phi) * dz)
    return east, north


def percentile(ordered, fraction):
    """Linear between the neighbouring ranks of the sorted values."""
    rank = fraction * (len(ordered) - 1)
    below = math.floor(rank)
    above = min(below + 1, len(ordered) - 1)
    return ordered[below] + (rank - below) * (ordered[above] - ordered[below])


def position_figures(epochs):
    """{'fixes', 'latitude', 'longitude', 'cep50', 'cep95', 'drms2'} of the fixes with a position
    around their mean (longitudes averaged as offsets from the first, heights the mean altitude),
    or None without a fix."""
    fixes = [e for e in epochs if e["fix"] and e["position"]]
    if not fixes:
        return None
    first_lon = fixes[0]["position"][1]
    wrap = lambda d: (d + 180) % 360 - 180
    latitude = sum(e["position"][0] for e in fixes) / len(fixes)
    longitude = wrap(sum(wrap(e["position"][1] - first_lon) for e in fixes) / len(fixes) +
                     first_lon)
    heights = [e["altitude"] for e in fixes if e["altitude"] is not None]
    height = sum(heights) / len(heights) if heights else 0
    reference = (latitude, longitude, height)
    distances = sorted(
        math.hypot(*east_north((e["position"][0], e["position"][1],
                                height if e["altitude"] is None else e["altitude"]), reference))
        for e in fixes)
    return {"fixes": len(fixes), "latitude": latitude, "longitude": longitude,
            "cep50": percentile(distances, 0.5), "cep95": percentile(distances, 0.95),
            "drms2": 2 * math.sqrt(sum(d * d for d in distances) / len(distances))}


def read_lines(path):
    with open(path, "rb") as log:
        return [raw.decode("latin-1") for raw in log]


def decode(path):
    with open(path, "rb") as log:
        return decode_lines(raw.decode("latin-1") for raw in log)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    for path in sys.argv[1:]:
        found = decode(path)
        print(path)
        for kind in ("inView", "used"):
            sats = sorted(found[kind])
            print(f"  {kind} ({len(sats)}): " + " ".join(f"{s}{n}" for s, n in sats))
    return 0


if __name__ == "__main__":
    sys.exit(main())
