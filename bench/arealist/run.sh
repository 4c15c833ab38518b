#!/usr/bin/env bash
# The area list of a table of 9,999 areas, the whole process: menu, the file-area
# editor's area list, 50 pages down, Esc, quit; against cat of the same table.
# The floor is a process with the program's libraries that reads the 51 pages of
# records the list shows (765 records from the table's start), the least a list
# of them can read.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

areas=9999
while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  mkdir -p "$work/c/PB" "$work/c/PROG"
  python3 - "$work" "$areas" <<'PY'
import os, random, sys
work, count = sys.argv[1], int(sys.argv[2])
random.seed(5)
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz "
table = bytearray()
for n in range(1, count + 1):
    r = bytearray(266)
    name = ("Area %d " % n + "".join(random.choice(letters) for _ in range(random.randint(5, 50)))).encode()
    r[0:len(name)] = name
    path = b"C:\\PB\\L%d.BBS" % n
    r[80:80 + len(path)] = path
    r[160:168] = b"C:\\DL\\A\\"
    table += r
with open(os.path.join(work, "c", "PB", "filecfg.pro"), "wb") as f:
    f.write(table)
with open(os.path.join(work, "c", "PROG", "davazad.cfg"), "wb") as f:
    f.write(b"C:\\\r\n\r\n1\r\n\r\n\r\n")
PY
  table=$work/c/PB/filecfg.pro
  cd "$work/c/PROG"
  export DAVAZAD_DRIVES="C=$work/c" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  pages=$(printf '<PgDn>%.0s' $(seq 1 50))
  printf 'fb%s<dump><Esc>Q' "$pages" >"$work/keys"
  "$BENCH_DAVAZAD" --keys "$work/keys" --dump "$work/dump"
  # 50 pages of 15 areas on: the cursor's page runs from area 751 to 765.
  grep -q '\[0765\]  Area 765 ' "$work/dump" ||
    { echo "bench: the area list did not show its 51st page" >&2; exit 1; }
  printf 'fb%s<Esc>Q' "$pages" >"$work/keys"
  BENCH_FLOOR_LABEL="libraries loaded, the 765 shown records read" \
    bench_pair "area list of $(bench_thousands $areas) areas: open, 50 x PgDn, Esc" "<= 1.2" \
    "$(bench_place_label "$place"), table $(stat -c %s "$table") bytes" \
    -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- cat "$table" \
    -- "$BENCH_FLOOR" head "$table" $((765 * 266))
done < <(bench_places)
