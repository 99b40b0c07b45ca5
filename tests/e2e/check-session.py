#!/usr/bin/env python3
"""Holds a session recording against the simulator's own timed record of its line.

    check-session.py SESSION TIMES MEDIAN_MS MOST_MS

Every TAG block's checksum is right; the heard lines, joined, are the simulator's sent bytes of
that stretch exactly (bad checksums, junk, long lines and all), in runs that a note or the end of
the file closes (bytes sent while the port was gone never arrive; the piece that a note or the
end cuts off has a line end that was never sent, and its block says so with t:cut); the host lines, joined, are
exactly what the simulator received; the host times of the lines are off the simulator's times
for the same bytes by MEDIAN_MS at the median and by MOST_MS for three lines in four. Prints what
it measured; exits 1 on the first fault.
"""
import re
import statistics
import sys

TAG = re.compile(rb'^\\([^\\]*)\*([0-9A-F]{2})\\')


def fail(text):
    print('FAILED: ' + text)
    sys.exit(1)


def read_times(path):
    """Sent and received streams, and for each stream the time of every byte."""
    data = open(path, 'rb').read()
    streams = {b'S': [bytearray(), []], b'R': [bytearray(), []]}
    at = 0
    while at < len(data):
        end = data.index(b'\n', at)
        ms, kind, size = data[at:end].split(b' ')
        body = data[end + 1:end + 1 + int(size)]
        streams[kind][0] += body
        streams[kind][1] += [int(ms)] * len(body)
        at = end + 1 + int(size)
    return streams[b'S'], streams[b'R']


def read_session(path):
    """Runs of heard lines (a note closes one), written lines, notes."""
    heard, written, notes = [[]], [], []
    data = open(path, 'rb').read()
    if not data.endswith(b'\n'):
        fail('the file does not end with a line end')
    for line in data.split(b'\n')[:-1]:
        line += b'\n'
        match = TAG.match(line)
        if not match:
            fail('a line without its TAG block: %r' % line[:80])
        body, checksum = match.group(1), int(match.group(2), 16)
        sum_ = 0
        for byte in body:
            sum_ ^= byte
        if sum_ != checksum:
            fail('a TAG block with a wrong checksum: %r' % line[:80])
        fields = dict(field.split(b':', 1) for field in body.split(b','))
        ms = round(float(fields[b'c']) * 1000)
        rest = line[match.end():]
        if fields.get(b't') == b'cut':
            # The recorder's line end after bytes that no line feed of the receiver ended.
            if not rest.endswith(b'\r\n'):
                fail('a cut piece without the recorder\'s line end: %r' % line[:80])
            heard[-1].append((ms, rest[:-2]))
        elif b't' in fields:
            notes.append(fields[b't'].decode())
            heard.append([])
        elif fields.get(b's') == b'host':
            written.append((ms, rest))
        else:
            heard[-1].append((ms, rest))
    return [run for run in heard if run], written, notes


def compare(name, runs, stream, median_ms, most_ms):
    """Finds each run in the stream, in order; returns the bytes of all."""
    sent = bytes(stream[0])
    differences = []
    joined = b''
    at = 0
    for lines in runs:
        run = b''.join(rest for _, rest in lines)
        start = sent.find(run, at)
        if not run or start < 0:
            fail('the %s lines are not the simulator\'s bytes as they were (a run of %d bytes '
                 'after byte %d)' % (name, len(run), at))
        at = start
        for ms, rest in lines:
            at += len(rest)
            differences.append(ms - stream[1][at - 1])
        joined += run
    offsets = sorted(abs(d) for d in differences)
    median = statistics.median(offsets)
    most = offsets[(len(offsets) * 3) // 4 - 1] if len(offsets) >= 4 else offsets[-1]
    print('%s: %d lines, %d bytes; host time minus simulator time: median %d ms, three in four '
          'within %d ms, worst %d ms' % (name, len(lines), len(joined), median, most,
                                        max(differences, key=abs)))
    if median > median_ms or most > most_ms:
        fail('the %s lines are too far off the simulator\'s times' % name)
    return joined


def main():
    session, times = sys.argv[1], sys.argv[2]
    median_ms, most_ms = int(sys.argv[3]), int(sys.argv[4])
    sent, received = read_times(times)
    heard, written, notes = read_session(session)
    joined = compare('heard', heard, sent, median_ms, most_ms)
    compare('written', [written], received, median_ms, most_ms)
    if bytes(received[0]) != b''.join(rest for _, rest in written):
        fail('the simulator received more than the file shows written')
    print('notes: ' + '; '.join(notes))
    if not re.search(rb'[^\n]{600}', joined):
        fail('no long line was recorded')
    if not any(bad_checksum(line) for line in joined.split(b'\n')):
        fail('no line with a bad checksum was recorded')


def bad_checksum(line):
    match = re.match(rb'\$([^*]*)\*([0-9A-F]{2})\r$', line)
    if not match:
        return False
    sum_ = 0
    for byte in match.group(1):
        sum_ ^= byte
    return sum_ != int(match.group(2), 16)


main()
