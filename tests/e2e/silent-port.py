#!/usr/bin/env python3
"""A serial port that opens at any rate and never says a word: a pty whose slave LINK names,
held open on both sides. Writes "MS RATE" to LOG, on the monotonic clock in milliseconds, each
time the program sets another line speed. Ends on SIGTERM.

    silent-port.py LINK LOG
"""
import os
import pty
import signal
import sys
import termios
import time

link, log_path = sys.argv[1], sys.argv[2]
rates = {getattr(termios, name): int(name[1:]) for name in dir(termios)
         if name.startswith('B') and name[1:].isdigit()}
master, slave = pty.openpty()
if os.path.lexists(link):
    os.unlink(link)
os.symlink(os.ttyname(slave), link)
signal.signal(signal.SIGTERM, lambda *_: (os.unlink(link), sys.exit(0)))

with open(log_path, 'w', buffering=1) as log:
    speed = termios.tcgetattr(slave)[5]
    while True:
        now = termios.tcgetattr(slave)[5]
        if now != speed:
            speed = now
            log.write('%d %d\n' % (time.monotonic() * 1000, rates.get(speed, -1)))
        # What the program writes is read and dropped, so its writes never block.
        try:
            os.set_blocking(master, False)
            os.read(master, 4096)
        except BlockingIOError:
            pass
        time.sleep(0.005)
