#!/usr/bin/env python3
"""The position figures of gpssim --scatter, worked out here from the pattern's description
(rings of 1, 2 and 4 m, up +-0.5 m) with WGS-84 geodesy of its own, to check what the program
shows.

  scatter-figures.py reference EAST NORTH    the "lat, lon, alt" text of the point EAST and
                                             NORTH metres from the pattern's centre
  scatter-figures.py check FIGURES [EAST NORTH]
      compares the figures text (FIGURES, a file) with those of its first N fixes ("Fixes: N")
      about the mean, or about the point EAST and NORTH metres from the centre; exit 1 on a
      difference beyond the positions' rounding (six decimals of a minute)
"""
import math
import re
import sys

CENTRE = (52.52, 13.405, 48.2)
RINGS = [(1, 10, 0.0), (2, 8, 0.0), (4, 2, math.pi / 2)]  # radius, points, first bearing
A = 6378137.0
F = 1 / 298.257223563


def offset(index):
    within = index % 20
    up = 0.5 if within % 2 == 0 else -0.5
    for radius, points, start in RINGS:
        if within < points:
            bearing = start + 2 * math.pi * within / points
            return radius * math.sin(bearing), radius * math.cos(bearing), up
        within -= points
    raise AssertionError


def geodetic(east, north):
    e2 = F * (2 - F)
    phi = math.radians(CENTRE[0])
    w = 1 - e2 * math.sin(phi) ** 2
    meridian = A * (1 - e2) / w ** 1.5
    prime = A / math.sqrt(w)
    return (CENTRE[0] + math.degrees(north / meridian),
            CENTRE[1] + math.degrees(east / (prime * math.cos(phi))))


def percentile(values, fraction):
    ordered = sorted(values)
    rank = fraction * (len(ordered) - 1)
    below = math.floor(rank)
    above = min(below + 1, len(ordered) - 1)
    return ordered[below] + (rank - below) * (ordered[above] - ordered[below])


def deviation(values):
    mean = sum(values) / len(values)
    return math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))


def expected(count, reference):
    points = [offset(i) for i in range(count)]
    mean = tuple(sum(p[k] for p in points) / count for k in range(3))
    centre = reference if reference is not None else mean[:2]
    distances = [math.hypot(p[0] - centre[0], p[1] - centre[1]) for p in points]
    latitude, longitude = geodetic(mean[0], mean[1])
    return {
        "CEP50": (percentile(distances, 0.5), 0.01),
        "CEP95": (percentile(distances, 0.95), 0.01),
        "2DRMS": (2 * math.sqrt(sum(d * d for d in distances) / count), 0.01),
        "Mean latitude": (latitude, 2e-8),
        "Mean longitude": (longitude, 2e-8),
        "Mean altitude": (CENTRE[2] + mean[2], 0.01),
        "east": (deviation([p[0] for p in points]), 0.01),
        "north": (deviation([p[1] for p in points]), 0.01),
        "up": (deviation([p[2] for p in points]), 0.01),
    }


def check(path, reference):
    text = open(path, encoding="utf-8", errors="replace").read()
    fixes = re.search(r"Fixes: (\d+)", text)
    if not fixes or int(fixes.group(1)) == 0:
        print("no fixes in:\n" + text)
        return 1
    count = int(fixes.group(1))
    failed = 0
    for name, (value, tolerance) in expected(count, reference).items():
        shown = re.search(re.escape(name) + r": (-?[0-9.]+)", text)
        if not shown or abs(float(shown.group(1)) - value) > tolerance:
            print(f"{name}: shown {shown.group(1) if shown else 'nothing'}, expected {value:.8f}")
            failed = 1
        else:
            print(f"{name}: {shown.group(1)} (expected {value:.8f})")
    return failed


def main(argv):
    if len(argv) == 4 and argv[1] == "reference":
        latitude, longitude = geodetic(float(argv[2]), float(argv[3]))
        print(f"{latitude:.9f}, {longitude:.9f}, {CENTRE[2]}")
        return 0
    if argv[1:2] == ["check"] and len(argv) in (3, 5):
        reference = (float(argv[3]), float(argv[4])) if len(argv) == 5 else None
        return check(argv[2], reference)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
