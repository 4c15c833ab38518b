#!/usr/bin/env python3
"""A board of AREAS file areas of FILES files each for the toolkit rows (list, html,
dupes, move, delete, prune), on drive C: = ROOT; 1,000 of 1,000 is the million.

Area n has its download folder C:\\DL\\Annnn and its list C:\\LISTS\\Annnn.BBS (outside
the folders, so that a peer reading the folders reads only the files). The files
have 8.3 names, 64 to 2,048 random bytes and dates spread over five years; one in a
hundred is a copy of another file somewhere on the board, and one name in a
hundred is given again in another area with other bytes. Every entry has a
description line, every third a continuation line. The same seed gives the same
board. Prints the count of files older than 1,643 days (about nine in a hundred),
which the prune rows take.
Usage: make_board.py ROOT AREAS FILES
"""
import os
import random
import sys
import time

root, areas, per_area = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(23)
for folder in ("PROG", "PB", "DL", "LISTS"):
    os.makedirs(os.path.join(root, folder), exist_ok=True)
with open(os.path.join(root, "PROG", "davazad.cfg"), "wb") as f:
    f.write(b"C:\\\r\n\r\n1\r\n\r\n\r\n")

EXTS = ["ZIP", "ARJ", "LZH", "EXE", "TXT"]
WORDS = [b"Ein", b"Spiel", b"mit", b"Grafik", b"und", b"Sound", b"Werkzeug", b"f\x81r", b"die", b"Box", b"Neue",
         b"Version", b"Shareware", b"Demo", b"Treiber"]
now = time.time()
days = 86400
old = now - 1643 * days
placed = []  # (path, bytes) of files that copies may take
older = 0
table = bytearray()
serial = 0
for area in range(1, areas + 1):
    name = b"Area %04d" % area
    folder = os.path.join(root, "DL", "A%04d" % area)
    os.makedirs(folder)
    lines = []
    for k in range(per_area):
        serial += 1
        if random.random() < 0.01 and serial > 1000:
            file_name = "F%07d.%s" % (random.randint(1, serial - 1), random.choice(EXTS))  # a name again
        else:
            file_name = "F%07d.%s" % (serial, EXTS[serial % 5])
        if placed and random.random() < 0.01:
            data = random.choice(placed)
        else:
            data = os.urandom(random.randint(64, 2048))
            if random.random() < 0.01:
                placed.append(data)
        path = os.path.join(folder, file_name)
        if os.path.exists(path):
            continue
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        os.write(fd, data)
        os.close(fd)
        when = now - random.random() * 5 * 365 * days
        older += when < old
        os.utime(path, (when, when))
        words = b" ".join(random.choice(WORDS) for _ in range(random.randint(3, 9)))
        lines.append(file_name.encode() + b" " + words)
        if k % 3 == 0:
            lines.append(b"+" + b" ".join(random.choice(WORDS) for _ in range(random.randint(2, 6))))
    with open(os.path.join(root, "LISTS", "A%04d.BBS" % area), "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in lines))
    record = bytearray(266)
    for offset, text in ((0, name), (80, b"C:\\LISTS\\A%04d.BBS" % area), (160, b"C:\\DL\\A%04d" % area)):
        record[offset:offset + len(text)] = text
    record[253] = area % 3
    table += record
with open(os.path.join(root, "PB", "filecfg.pro"), "wb") as f:
    f.write(table)
print(older)
