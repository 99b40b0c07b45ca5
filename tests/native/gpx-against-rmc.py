#!/usr/bin/env python3
"""stellwen-replay's GPX track points against values worked out here from the sentences alone:
a point at the time of an RMC has that RMC's latitude and longitude (degrees and minutes), its
speed over ground in m/s (knots times 1852/3600) and its course, each left out when the RMC
leaves it empty; a point at the time of a GGA without RMC has the GGA's position and neither.
INPUT:N also wants exactly N points.

    gpx-against-rmc.py REPLAY INPUT[:N]...
"""
import functools
import re
import subprocess
import sys

POINT = re.compile(r'<trkpt lat="([^"]+)" lon="([^"]+)">(?:<ele>[^<]*</ele>)?'
                   r'<time>[^T<]*T([^Z<]+)Z</time>(?:<(?!extensions)[^>]*>[^<]*</[^>]*>)*'
                   r'(?:<extensions>(?:<stw:speed>([^<]+)</stw:speed>)?'
                   r'(?:<stw:course>([^<]+)</stw:course>)?</extensions>)?</trkpt>')


def checksum_right(line):
    body, _, given = line[1:].partition('*')
    return given[:2] == '%02X' % functools.reduce(lambda a, c: a ^ ord(c), body, 0)


def degrees(text, hemisphere, whole_digits):
    value = int(text[:whole_digits]) + float(text[whole_digits:]) / 60
    return -value if hemisphere in 'SW' else value


def sentence_points(path):
    """Time of day "HH:MM:SS.sss" -> (lat, lon, m/s or None, course or None), RMC before GGA."""
    points = {}
    for line in open(path, encoding='latin-1', newline='').read().splitlines():
        kind = re.match(r'^\$..(RMC|GGA),', line)
        if not kind or not checksum_right(line):
            continue
        f = line.split('*')[0].split(',')
        time = ('%s:%s:%06.3f' % (f[1][0:2], f[1][2:4], float(f[1][4:]))
                if len(f[1]) >= 6 else '')
        if kind.group(1) == 'RMC':
            if f[2] != 'A' or not time or not f[3] or not f[5]:
                continue
            points[time] = (degrees(f[3], f[4], 2), degrees(f[5], f[6], 3),
                            float(f[7]) * 1852 / 3600 if f[7] else None,
                            float(f[8]) if f[8] else None)
        elif time and time not in points and f[2] and f[4] and f[6] not in ('', '0'):
            points[time] = (degrees(f[2], f[3], 2), degrees(f[4], f[5], 3), None, None)
    return points


def main():
    replay = sys.argv[1]
    failures = 0
    for argument in sys.argv[2:]:
        path, _, wanted = argument.partition(':')
        gpx = subprocess.run([replay, '--format', 'gpx', path], check=True, capture_output=True,
                             text=True).stdout
        expected = sentence_points(path)
        found = POINT.findall(gpx)
        problems = []
        if not found or (wanted and len(found) != int(wanted)):
            problems.append('%d points, wanted %s' % (len(found), wanted or 'some'))
        for lat, lon, time, speed, course in found:
            if time not in expected:
                problems.append('%s: no RMC or GGA of that time' % time)
                continue
            e_lat, e_lon, e_speed, e_course = expected[time]
            if abs(float(lat) - e_lat) > 6e-8 or abs(float(lon) - e_lon) > 6e-8:
                problems.append('%s: at %s %s, the sentence says %.7f %.7f' %
                                (time, lat, lon, e_lat, e_lon))
            speed_right = (speed == '' if e_speed is None else
                           speed != '' and abs(float(speed) - e_speed) <= 0.0051)
            course_right = course == ('' if e_course is None else '%.2f' % e_course)
            if not speed_right or not course_right:
                problems.append('%s: speed %r course %r, the RMC says %s m/s, course %s' %
                                (time, speed, course, e_speed, e_course))
        for problem in problems:
            print('FAILED: %s: %s' % (path, problem), file=sys.stderr)
        failures += len(problems)
        if not problems:
            print('ok: %s, %d points' % (path, len(found)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
