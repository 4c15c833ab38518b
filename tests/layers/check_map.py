#!/usr/bin/env python3
"""Fails where README "Layout" or docs/map.md names what the tree does not hold.

Every name in backticks that looks like a path into the tree (lower-case parts
under a layer's folder, src/, tests/ or tools/, a "*" as a wildcard; a part
without an extension may stand for its .h and .cpp) must exist, and the table of
README "Layout" must have one row for each folder under src/ that the
davazad_layer() calls name (features/ for features/areas and its siblings) and
no other. A text in which it finds no such name fails too: it would check nothing.
Usage: check_map.py ROOT
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_layers import read_layers  # noqa: E402

QUOTED = re.compile(r"`([^`\s]+)`")
PATH = re.compile(r"^[a-z0-9_.*]+(/[a-z0-9_.*]+)*/?$")
TABLE_FOLDER = re.compile(r"^\| `src/([a-z0-9_/]+)/` \|", re.MULTILINE)


def layout_section(readme):
    """(start, end) of the section "## Layout" in the README's text."""
    start = readme.find("## Layout\n")
    if start < 0:
        return 0, 0
    end = readme.find("\n## ", start + 1)
    return start, len(readme) if end < 0 else end


def exists(root, name):
    """Whether a quoted name is a file or folder of the tree (as given, or its source files)."""
    name = name.rstrip("/")
    bases = [root] if name.split("/")[0] in ("src", "tests", "tools", "docs") else [root / "src"]
    for base in bases:
        for pattern in (name, name + ".h", name + ".cpp"):
            if any(True for _ in base.glob(pattern)):
                return True
    return False


def problems(root):
    layers = read_layers((root / "CMakeLists.txt").read_text(encoding="utf-8"))
    folders = {folder for names, _ in layers.values() for folder in names}
    tops = {folder.split("/")[0] for folder in folders} | {"src", "tests", "tools"}
    readme = (root / "README.md").read_text(encoding="utf-8")
    start, end = layout_section(readme)
    texts = [("README.md", readme, start, end)]
    map_text = (root / "docs" / "map.md").read_text(encoding="utf-8")
    texts.append(("docs/map.md", map_text, 0, len(map_text)))
    for where, text, first, last in texts:
        checked = 0
        for match in QUOTED.finditer(text, first, last):
            name = match.group(1)
            if "/" not in name or not PATH.match(name) or name.split("/")[0] not in tops:
                continue
            checked += 1
            if not exists(root, name):
                line = text.count("\n", 0, match.start()) + 1
                yield f"{where}:{line}: `{name}` is not in the tree"
        if checked == 0:
            yield f"{where}: names no place in the tree, so there is nothing to check"
    listed = set(TABLE_FOLDER.findall(readme[start:end]))
    top_folders = {folder.split("/")[0] for folder in folders}
    for folder in sorted(top_folders - listed):
        yield f"README.md: the Layout table has no row for src/{folder}/"
    for folder in sorted(listed - top_folders):
        yield f"README.md: the Layout table names src/{folder}/, which is no layer's folder"


def main():
    if len(sys.argv) != 2:
        print("usage: check_map.py ROOT", file=sys.stderr)
        return 2
    found = list(problems(pathlib.Path(sys.argv[1])))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
