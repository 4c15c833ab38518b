#!/usr/bin/env bash
# The operator's commands on a generated board of a million files (1,000 areas of
# 1,000 files, make_board.py), each run the way cron runs it (env -i, no terminal),
# against its peer on a twin board: dupes finds the groups of jdupes -r; prune,
# delete and move leave the lists and files that find -delete or mv with the lists
# rewritten leave (peer_delete.sh, peer_move.sh); every --dry-run changes nothing;
# list --json follows its schema; the pages of html read back by headless Chromium
# name the areas and the files. Not part of the test suite: it needs about 6 GB on
# the folder given and a few minutes. Prints one line per check and ends with status
# 1 when one failed.
# Usage: bench/toolkit/check_million.sh [FOLDER] [AREAS] [FILES]   (release build in build/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$here/../../build/davazad
work=$(mktemp -d -p "${1:-${TMPDIR:-/tmp}}")
trap 'rm -rf "$work"' EXIT
areas=${2:-1000} files=${3:-1000}
failed=0
check() {
  if "$@"; then echo "ok: $label"; else echo "FAILED: $label"; failed=1; fi
}
python3 "$here/make_board.py" "$work/b" "$areas" "$files" >/dev/null
twin() {
  rm -rf "$work/$1"
  mkdir "$work/$1"
  cp -al "$work/b/DL" "$work/$1/DL"
  cp -a "$work/b/LISTS" "$work/b/PB" "$work/b/PROG" "$work/$1/"
}
cron() {
  local root=$1
  shift
  env -i PATH=/usr/bin:/bin PB='C:\PB' ZEP='C:\PROG' "DAVAZAD_DRIVES=C=$work/$root" "$binary" "$@" </dev/null
}
state() { (cd "$work/$1" && find DL LISTS -printf '%p %s %T@\n' | sort && cat LISTS/*.BBS | md5sum); }
same_boards() { diff -r "$work/$1/LISTS" "$work/$2/LISTS" >/dev/null && diff <(cd "$work/$1/DL" && find . | sort) <(cd "$work/$2/DL" && find . | sort) >/dev/null; }

label="dupes finds the groups of jdupes -r"
cron b dupes >"$work/dupes.txt" || true
jdupes -r -q "$work/b/DL" >"$work/jdupes.txt"
check python3 - "$work/b" "$work/dupes.txt" "$work/jdupes.txt" <<'PY'
import sys
root, ours, theirs = sys.argv[1:]
def jdupes(path):
    groups, group = set(), []
    for line in open(path):
        line = line.rstrip("\n")
        if line: group.append(line)
        else:
            if len(group) > 1: groups.add(frozenset(group))
            group = []
    if len(group) > 1: groups.add(frozenset(group))
    return groups
def dupes(path):
    groups, group = set(), None
    for line in open(path, encoding="utf-8"):
        if line.startswith("Gleicher Inhalt"):
            if group: groups.add(frozenset(group))
            group = []
        elif line.startswith("  C:\\") and group is not None:
            group.append(root + "/" + line[2:].split("  ")[0][3:].replace("\\", "/"))
        else:
            if group: groups.add(frozenset(group))
            group = None
    if group: groups.add(frozenset(group))
    return groups
a, b = dupes(ours), jdupes(theirs)
print(len(a), "groups,", len(b), "of jdupes")
sys.exit(a != b)
PY

before=$(($(date +%s) - 1643 * 86400))
twin p1
twin p2
label="prune --dry-run changes nothing"
s=$(state p1)
cron p1 prune --dry-run --quiet $(seq 1 "$areas") --older-than 1643 >/dev/null
check test "$s" = "$(state p1)"
label="prune leaves what find -delete and the rewritten lists leave"
cron p1 prune --quiet $(seq 1 "$areas") --older-than 1643
"$here/peer_delete.sh" "$work/p2" DL ! -newermt "@$before"
check same_boards p1 p2

twin d1
twin d2
label="delete (wildcard) leaves what find -delete and the rewritten list leave"
cron d1 delete --quiet 500 'F*.ARJ'
"$here/peer_delete.sh" "$work/d2" DL/A0500 -name 'F*.ARJ'
check same_boards d1 d2

twin m1
twin m2
label="move --dry-run changes nothing"
s=$(state m1)
cron m1 move --dry-run 2 3 'F*.ZIP' >/dev/null
check test "$s" = "$(state m1)"
label="move leaves what mv and the rewritten lists leave"
cron m1 move --quiet 2 3 'F*.ZIP'
"$here/peer_move.sh" "$work/m2" A0002 A0003 'F*.ZIP'
check same_boards m1 m2

label="list --json follows its schema"
cron b list --json >"$work/list.json"
check /usr/bin/python3 -c 'import json, sys, jsonschema; jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])))' \
  "$here/../../docs/list.schema.json" "$work/list.json"

label="the pages of html read back by Chromium"
cron b html "$work/www" >/dev/null
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
dom() {
  chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
    --disable-sync "${sandbox[@]}" --user-data-dir="$work/profile" --dump-dom "file://$1" 2>/dev/null
}
first=$(head -1 "$work/b/LISTS/A0007.BBS" | cut -d' ' -f1)
check grep -q "<a href=\"area-$(printf %04d "$areas").html\">Area $(printf %04d "$areas")</a>" <(dom "$work/www/index.html")
label="the page of area 7 read back by Chromium names its first file"
check grep -q "<td>$first</td>" <(dom "$work/www/area-0007.html")
exit "$failed"
