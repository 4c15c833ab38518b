#!/usr/bin/env python3
"""Fails on an include that goes up a layer.

The program's folders form layers; a file may include headers of its own layer
and of the layers below it, never of one above. Usage: check_layers.py ROOT
"""
import pathlib
import re
import sys

# Lowest first; folders on one line are one layer.
LAYERS = [
    ["platform"],
    ["state"],
    ["screen"],
    ["probo"],
    ["areas", "import", "sorting", "export", "statistics", "setup"],
    ["frame", "batch"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"/]+)/[^"]+"', re.MULTILINE)


def violations(root):
    for folder, rank in sorted(RANK.items()):
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if RANK.get(target, -1) > rank:
                    line = text.count("\n", 0, match.start()) + 1
                    yield f"{path.relative_to(root)}:{line}: {folder} includes {target}, a layer above it"


def main():
    if len(sys.argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    found = list(violations(pathlib.Path(sys.argv[1])))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
