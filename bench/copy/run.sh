#!/usr/bin/env bash
# CopyFile of a 1 GiB file through the whole program (the real binary, headless:
# the file-area editor, F9 on the file's line, the copy to the copy path, quit)
# against cp of the same file followed by a sync of the copy (the program flushes
# the copy and its folder before it counts as done). Three places: a loop-mounted
# XFS image, where both clone (shared blocks, no data moves; needs root and
# xfsprogs, else it is left out); the temporary folder; and RAM. Each run starts
# with the disk settled (sync, outside the timing). The floor is the cheapest copy
# the host offers from a process with the program's libraries (a clone, else the
# kernel's copy), flushed by sync as well.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

places=()
if bench_reflink_place 4G 2>/dev/null; then
  places+=("$BENCH_DIR")
else
  echo "bench: no XFS image (needs root and mkfs.xfs): that place is left out" >&2
fi
while read -r place; do places+=("$place"); done < <(bench_places)

for place in "${places[@]}"; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  case $label in *xfs*) label="$label, reflinks" ;; esac
  bench_board "$work/c" 'C:\COPY\' 'Gross|C:\PB\GROSS.BBS|C:\DL'
  printf 'BIG.BIN Ein Gigabyte\r\n' >"$work/c/PB/GROSS.BBS"
  mkdir -p "$work/c/DL" "$work/c/COPY" "$work/c/CP"
  source=$work/c/DL/BIG.BIN
  python3 - "$source" <<'PY'
import os, sys
block = os.urandom(1 << 20)
with open(sys.argv[1], "wb") as f:
    for i in range(1024):
        f.write(block[i:] + block[:i])
    os.fsync(f.fileno())
PY
  printf 'fb<Return><F9><Return><Esc><Esc>Q' >"$work/keys"
  cd "$work/c"
  export DAVAZAD_DRIVES="C=$work/c" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null
  cmp -s "$source" "$work/c/COPY/BIG.BIN" || { echo "bench: the copy differs" >&2; exit 1; }
  BENCH_BEFORE="rm -f '$work/c/COPY/BIG.BIN' '$work/c/CP/BIG.BIN'; sync" \
  BENCH_FLOOR_LABEL="libraries loaded, clone or kernel copy, sync" \
    bench_pair "CopyFile of 1 GiB (F9 in the view)" "<= 2" "$label" \
    -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- cp "$source" "$work/c/CP/BIG.BIN" --then sync "$work/c/CP/BIG.BIN" \
    -- "$BENCH_FLOOR" clone "$source" "$work/c/CP/BIG.BIN" --then sync "$work/c/CP/BIG.BIN"
done
