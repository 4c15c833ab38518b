#!/usr/bin/env python3
"""A board of AREAS file areas for the check row, on drive C: = ROOT.

Every area has its download folder C:\\DL\\Annnn with FILES files (default 100,
all empty, so that a big board costs inodes and no data): 8.3 names in
capitals and in small letters, and long names, many of them sharing a prefix (so
that they get numbered short aliases). Its list names them with descriptions and
continuation lines; odd areas keep the list in the folder as FILES.BBS, even ones
in C:\\PB\\LISTS. Every hundredth area has four findings: a listed file missing, a
file not listed, a name in other case and a line that is too long.
Usage: make_board.py ROOT AREAS [FILES]
"""
import os
import random
import sys

root, count = sys.argv[1], int(sys.argv[2])
per_area = int(sys.argv[3]) if len(sys.argv) > 3 else 100
random.seed(11)
for folder in ("PROG", "PB/LISTS", "DL"):
    os.makedirs(os.path.join(root, folder), exist_ok=True)
with open(os.path.join(root, "PROG", "davazad.cfg"), "wb") as f:
    f.write(b"C:\\\r\n\r\n1\r\n\r\n\r\n")

STEMS = ["DOOM", "PKZ", "ARJ", "TOOLS", "WC", "QEDIT", "TELIX", "GAME", "UTIL", "FONT", "NEWS", "DEMO"]
EXTS = ["ZIP", "ARJ", "LZH", "EXE", "TXT"]
PREFIXES = ["Spielesammlung_Teil_", "bulletin_report_", "linux-kernel-", "Handbuch-Installation-"]
WORDS = ["Ein", "Spiel", "mit", "Grafik", "und", "Sound", "Werkzeug", "für", "die", "Box", "Neue", "Version"]


def names_for(area):
    names = set()
    while len(names) < per_area:
        kind = random.random()
        if kind < 0.35:
            name = "%s%d.%s" % (random.choice(STEMS), random.randint(1, 9999), random.choice(EXTS))
        elif kind < 0.5:
            name = ("%s%d.%s" % (random.choice(STEMS), random.randint(1, 9999), random.choice(EXTS))).lower()
        elif kind < 0.85:
            name = "%s%03d.%s" % (random.choice(PREFIXES), random.randint(1, 999), random.choice(EXTS).lower())
        else:
            name = "Anleitung_%s_%d.txt" % (random.choice(WORDS), random.randint(1, 99))
        names.add(name)
    return sorted(names)


def description():
    return " ".join(random.choice(WORDS) for _ in range(random.randint(3, 9)))


table = bytearray()
for area in range(1, count + 1):
    folder = os.path.join(root, "DL", "A%04d" % area)
    os.makedirs(folder)
    names = names_for(area)
    for name in names:
        os.close(os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT, 0o644))
    listed = list(names)
    lines = []
    findings = area % 100 == 0
    if findings:
        os.remove(os.path.join(folder, names[0]))  # listed, but gone
        with open(os.path.join(folder, "NEU%d.ZIP" % area), "wb") as f:  # there, but not listed
            f.write(b"x")
        listed[1] = listed[1].swapcase()  # listed in other case
    for i, name in enumerate(listed):
        lines.append("%-12s %s" % (name, description()))
        if i % 3 == 1:
            lines.append("+" + description())
        if i % 7 == 3:
            lines.append("  " + description())
    if findings:
        lines.append("LANG.ZIP " + "x" * 170)
        with open(os.path.join(folder, "LANG.ZIP"), "wb") as f:
            f.write(b"x")
    if area % 2:
        list_dos = "C:\\DL\\A%04d\\FILES.BBS" % area
        list_host = os.path.join(folder, "FILES.BBS")
    else:
        list_dos = "C:\\PB\\LISTS\\A%04d.BBS" % area
        list_host = os.path.join(root, "PB", "LISTS", "A%04d.BBS" % area)
    with open(list_host, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp437"))
    record = bytearray(266)
    for offset, text in ((0, "Area %d" % area), (80, list_dos), (160, "C:\\DL\\A%04d" % area)):
        record[offset:offset + len(text)] = text.encode()
    table += record
with open(os.path.join(root, "PB", "filecfg.pro"), "wb") as f:
    f.write(table)
