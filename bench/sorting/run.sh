#!/usr/bin/env bash
# File-area sort of 9,999 areas through the whole menu action (the real binary,
# headless: menu, question, sort, the flushed new table and its backup, quit)
# against GNU sort of the same 9,999 sort keys plus writing and flushing a file of
# the table's size. The floor is the same work done the fastest way, without a
# screen: the keys made and sorted by the C++ library's sort, the records written
# in that order to a new file and flushed, the old table kept as the backup by a
# link, the new one renamed into place, the folder flushed (bench_floor
# sort-areas, on a copy of the table of its own; it gives the program's order).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  mkdir -p "$work/c/PB" "$work/c/PROG"
  python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
random.seed(7)
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
records, keys = [], []
for n in range(1, 10000):
    name = "".join(random.choice(letters) for _ in range(random.randint(5, 30))).encode()
    group = random.randint(0, 3)
    r = bytearray(266)
    r[0:len(name)] = name
    r[80:88] = b"C:\\L.BBS"
    r[160:164] = b"C:\\D"
    r[253] = group
    records.append(bytes(r))
    keys.append(b"%03d" % group + name[:47].ljust(47) + b"%04d" % n)
with open(os.path.join(work, "table.pro"), "wb") as f:
    f.write(b"".join(records))
with open(os.path.join(work, "c", "PROG", "davazad.cfg"), "wb") as f:
    f.write(b"C:\\\r\n\r\n1\r\n\r\n\r\n")
with open(os.path.join(work, "keys.lst"), "wb") as f:
    f.write(b"\n".join(keys) + b"\n")
PY
  printf 'faj<Return>q' >"$work/keys"
  mkdir "$work/floor"
  cp "$work/table.pro" "$work/floor/filecfg.pro"
  size=$(stat -c %s "$work/table.pro")
  cd "$work/c"
  # The program's own work folder lies there too.
  export DAVAZAD_DRIVES="C=$work/c" PB='C:\PB' ZEP='C:\PROG' LC_ALL=C TMPDIR=$work
  # The unsorted table goes back before every sort (the program's and the floor's),
  # settled on disk first so that writing it does not compete with the run for the disk.
  BENCH_BEFORE_PROGRAM="dd if='$work/table.pro' of='$work/c/PB/filecfg.pro' conv=fdatasync status=none" \
  BENCH_BEFORE_FLOOR="dd if='$work/table.pro' of='$work/floor/filecfg.pro' conv=fdatasync status=none" \
  BENCH_FLOOR_LABEL="the same sort and safe replacement, no screen" \
    bench_pair "file-area sort, 9,999 areas" "<= 0.65" \
    "$(bench_place_label "$place"), table $size bytes" \
    -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- sort -o "$work/sorted.lst" "$work/keys.lst" \
    --then dd if=/dev/zero of="$work/flushed" bs="$size" count=1 conv=fdatasync status=none \
    -- "$BENCH_FLOOR" sort-areas "$work/floor/filecfg.pro" "$work/floor/filecfg.sik"
  # The last run really sorted: same size, other order.
  [ "$(stat -c %s "$work/c/PB/filecfg.pro")" = "$size" ] && ! cmp -s "$work/table.pro" "$work/c/PB/filecfg.pro" ||
    { echo "bench: the table was not sorted" >&2; exit 1; }
  # The floor did the same work: its table came out the same.
  cmp -s "$work/floor/filecfg.pro" "$work/c/PB/filecfg.pro" ||
    { echo "bench: the floor's sort gave another order" >&2; exit 1; }
done < <(bench_places)
