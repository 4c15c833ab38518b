#!/usr/bin/env python3
"""Fails on an include that goes up a layer.

The layers are the davazad_layer() calls of the top CMakeLists.txt: each names its
folders under src/ and the layers it builds on (BELOW). A file may include headers
of its own layer and of the layers below it (transitively), never of another one.
Files directly in src/ (the program's entry) sit on top and may include anything.
Usage: check_layers.py ROOT
"""
import pathlib
import re
import sys

CALL = re.compile(r"^\s*davazad_layer\(\s*(\w+)(.*?)\)", re.MULTILINE | re.DOTALL)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.MULTILINE)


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
