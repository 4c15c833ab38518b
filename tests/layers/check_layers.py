#!/usr/bin/env python3
"""Fails on an include that goes up a layer, or into another folder's private header.

The layers are the davazad_layer() calls of the top CMakeLists.txt: each names its
folders under src/ and the layers it builds on (BELOW). A file may include headers
of its own layer and of the layers below it (transitively), never of another one.
Files directly in src/ (the program's entry) sit on top and may include anything.

A header is private to its folder when its opening comment (the lines before
"#pragma once") has the line "// Private to FOLDER/." naming the folder it lives
in under src/, for instance "// Private to dos/." in src/dos/dos_host.h. Only the
files of that folder and its tests (tests/FOLDER/) may include it; an include
from anywhere else in src/, tests/, tools/, bench/ or fuzz/ fails, and so does a
marker that names another folder than the header's own.
Usage: check_layers.py ROOT
"""
import os
import pathlib
import re
import sys

CALL = re.compile(r"^\s*davazad_layer\(\s*(\w+)(.*?)\)", re.MULTILINE | re.DOTALL)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.MULTILINE)
PRIVATE = re.compile(r"^// Private to (\S+)/\.$")
# The trees whose includes the private headers are checked against.
INCLUDING_TREES = ("src", "tests", "tools", "bench", "fuzz")
SOURCE_SUFFIXES = (".h", ".cpp", ".cc")


def read_layers(cmake_text):
    """{layer: (folders, below)} in the order of the calls."""
    layers = {}
    for match in CALL.finditer(cmake_text):
        words = match.group(2).split()
        section, folders, below = None, [], []
        for word in words:
            if word in ("FOLDERS", "BELOW"):
                section = word
            elif section == "FOLDERS":
                folders.append(word)
            elif section == "BELOW":
                below.append(word)
        layers[match.group(1)] = (folders, below)
    return layers


def reachable(layers):
    """{layer: the layers it may include, itself among them}."""
    result = {}

    def visit(name):
        if name not in result:
            result[name] = {name}
            for lower in layers[name][1]:
                result[name] |= visit(lower)
        return result[name]

    for name in layers:
        visit(name)
    return result


def layer_of(relative, folders):
    """The layer of a path under src/ (longest folder prefix), or None."""
    best = None
    for folder, name in folders.items():
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, name)
    return best[1] if best else None


def violations(root):
    layers = read_layers((root / "CMakeLists.txt").read_text(encoding="utf-8"))
    allowed = reachable(layers)
    folders = {folder: name for name, (names, _) in layers.items() for folder in names}
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        own = layer_of(relative, folders)
        if own is None:
            continue  # the entry on top
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = layer_of(match.group(1), folders)
            if target is not None and target not in allowed[own]:
                line = text.count("\n", 0, match.start()) + 1
                yield f"src/{relative}:{line}: {own} includes {target}, a layer not below it"


def private_headers(root):
    """({header under src/: its folder}, [wrong markers]) of the marked headers."""
    src = root / "src"
    private, wrong = {}, []
    for path in sorted(src.rglob("*.h")):
        relative = path.relative_to(src).as_posix()
        folder = relative.rpartition("/")[0]
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            if line.startswith("#pragma once"):
                break
            marker = PRIVATE.match(line)
            if marker and marker.group(1) == folder:
                private[relative] = folder
            elif marker:
                wrong.append(f"src/{relative}:{number}: marked private to {marker.group(1)}/ "
                             f"but lives in {folder}/")
    return private, wrong


def included_header(including, name, src):
    """The header under src/ that an include names (from src/ or beside the file), or None."""
    for base in (src, including.parent):
        candidate = pathlib.Path(os.path.normpath(base / name))
        if candidate.is_file() and candidate.is_relative_to(src):
            return candidate.relative_to(src).as_posix()
    return None


def private_violations(root):
    private, wrong = private_headers(root)
    yield from wrong
    src = root / "src"
    for tree in INCLUDING_TREES:
        top = root / tree
        if not top.is_dir():
            continue
        for path in sorted(top.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            # A file of the folder itself, or a test of it (tests/ mirrors src/).
            folder = path.parent.relative_to(top).as_posix() if tree in ("src", "tests") else None
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                header = included_header(path, match.group(1), src)
                if header in private and private[header] != folder:
                    line = text.count("\n", 0, match.start()) + 1
                    yield f"{relative}:{line}: includes {header}, private to {private[header]}/"


def main():
    if len(sys.argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    found = list(violations(root)) + list(private_violations(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
