#!/usr/bin/env python3
"""stellwen-replay's GPX track points against values worked out here from the RMC fields alone:
each point must be the RMC of its time, with latitude and longitude from degrees and minutes as
shown,
the speed as the program shows it (whole knots times 1.852, truncated to whole km/h) in m/s,
and the course as sent ("0" when empty). INPUT:N also wants exactly N points.

    gpx-against-rmc.py REPLAY INPUT[:N]...
"""
import functools
import re
import subprocess
import sys

POINT = re.compile(r'<trkpt lat="([^"]+)" lon="([^"]+)"><time>([^<]+)</time>'
                   r'(?:<extensions><stw:speed>([^<]+)</stw:speed>'
                   r'<stw:course>([^<]+)</stw:course></extensions>)?</trkpt>')


def checksum_right(line):
    body, _, given = line[1:].partition('*')
    return given[:2] == '%02X' % functools.reduce(lambda a, c: a ^ ord(c), body, 0)


def degrees(text, hemisphere, whole_digits):
    # Minutes as the program shows them: the whole minutes, a point and the digits after the
    # point read as a number in at least four digits ("30.00673" shows as 30.0673).
    whole, _, fraction = text[whole_digits:].partition('.')
    minutes = float('%d.%04d' % (int(whole), int(fraction or 0)))
    value = int(text[:whole_digits]) + minutes / 60
    return -value if hemisphere in 'SW' else value


def rmc_points(path):
    """Time "YYYY-MM-DDTHH:MM:SSZ" -> (lat, lon, m/s, course) of each valid RMC."""
    points = {}
    for line in open(path, encoding='latin-1', newline='').read().splitlines():
        if not re.match(r'^\$..RMC,', line) or not checksum_right(line):
            continue
        f = line.split('*')[0].split(',')
        if f[2] != 'A' or not f[1] or not f[9]:
            continue
        time = '20%s-%s-%sT%s:%s:%sZ' % (f[9][4:6], f[9][2:4], f[9][0:2], f[1][0:2], f[1][2:4],
                                           f[1][4:6])
        kmh = int(int(f[7].split('.')[0]) * 1.852) if f[7] else 0
        points[time] = (degrees(f[3], f[4], 2), degrees(f[5], f[6], 3), kmh / 3.6,
                        float(f[8]) if f[8] else 0.0)
    return points


def main():
    replay = sys.argv[1]
    failures = 0
    for argument in sys.argv[2:]:
        path, _, wanted = argument.partition(':')
        gpx = subprocess.run([replay, '--format', 'gpx', path], check=True, capture_output=True,
                             text=True).stdout
        expected = rmc_points(path)
        found = POINT.findall(gpx)
        problems = []
        if not found or (wanted and len(found) != int(wanted)):
            problems.append('%d points, wanted %s' % (len(found), wanted or 'some'))
        for lat, lon, time, speed, course in found:
            if time not in expected:
                problems.append('%s: no RMC of that time' % time)
                continue
            e_lat, e_lon, e_speed, e_course = expected[time]
            if abs(float(lat) - e_lat) > 6e-8 or abs(float(lon) - e_lon) > 6e-8:
                problems.append('%s: at %s %s, the RMC says %.7f %.7f' % (time, lat, lon, e_lat,
                                                                         e_lon))
            if speed != '%.2f' % e_speed or course != '%.2f' % e_course:
                problems.append('%s: speed %s course %s, the RMC says %.2f m/s %.2f' %
                                (time, speed, course, e_speed, e_course))
        for problem in problems:
            print('FAILED: %s: %s' % (path, problem), file=sys.stderr)
        failures += len(problems)
        if not problems:
            print('ok: %s, %d points' % (path, len(found)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
