#!/usr/bin/env python3
"""Stands in for the equipment on the unit's other UARTs: creates pseudo-terminals linked as
ROOT/dev/ttyS0 (debug), ttyS1 (Nmea_1) and ttyS2 (Nmea_2) and prints every line the unit
writes on them. Runs until interrupted; removes its links on exit."""
import os
import pty
import select
import signal
import sys
import time

root = sys.argv[1]
names = {0: "debug", 1: "Nmea_1", 2: "Nmea_2"}
masters, links = {}, []
os.makedirs(os.path.join(root, "dev"), exist_ok=True)
for n, name in names.items():
    master, slave = pty.openpty()
    link = os.path.join(root, "dev", "ttyS%d" % n)
    if os.path.islink(link):
        os.remove(link)
    os.symlink(os.ttyname(slave), link)
    masters[master] = [name, b""]
    links.append(link)


def stop(*_):
    for link in links:
        if os.path.islink(link):
            os.remove(link)
    sys.exit(0)


signal.signal(signal.SIGINT, stop)
signal.signal(signal.SIGTERM, stop)
while True:
    ready, _, _ = select.select(list(masters), [], [], 0.5)
    for master in ready:
        try:
            data = os.read(master, 4096)
        except OSError:
            time.sleep(0.1)
            continue
        entry = masters[master]
        entry[1] += data
        while b"\n" in entry[1]:
            line, entry[1] = entry[1].split(b"\n", 1)
            print("%s %s <- %s" % (time.strftime("%H:%M:%S"), entry[0], line.decode("latin-1").rstrip("\r")), flush=True)
