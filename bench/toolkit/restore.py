#!/usr/bin/env python3
"""Puts a work board back as the pristine board has it, for the rows that change it:
every list copied again, and the files named in PATHS (below the boards' roots)
linked again from the pristine board wherever they are missing; the files named in
STRAY removed where a move put them.
Usage: restore.py PRISTINE WORK PATHS [STRAY]
"""
import os
import shutil
import sys

pristine, work, paths = sys.argv[1:4]
stray = sys.argv[4] if len(sys.argv) > 4 else None
for name in os.listdir(os.path.join(pristine, "LISTS")):
    shutil.copyfile(os.path.join(pristine, "LISTS", name), os.path.join(work, "LISTS", name))
if stray:
    with open(stray) as f:
        for line in f:
            try:
                os.unlink(os.path.join(work, line.rstrip("\n")))
            except FileNotFoundError:
                pass
with open(paths) as f:
    for line in f:
        path = line.rstrip("\n")
        try:
            os.link(os.path.join(pristine, path), os.path.join(work, path))
        except FileExistsError:
            pass
