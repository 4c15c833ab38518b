#!/usr/bin/env bash
# CopyFile of a file of 1 GiB: the whole process (editor, area, the view, F9 to
# the copy path, back, quit) against cp of the file, on a file system with
# reflinks (XFS in a loop image, where cp clones), on the temporary folder and in
# RAM. The floor is a process with the program's libraries that makes the copy the
# cheapest way the host offers (a clone, else a copy inside the kernel).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

size_mib=1024
# The source is made once, of bytes that no file system can leave out.
bench_workdir "$BENCH_TMP"
source_file=$BENCH_DIR/BIG.BIN
head -c "${size_mib}M" /dev/urandom >"$source_file"

# One place: the folder and what it is called in the table.
run_place() {
  local work=$1 label=$2
  bench_board "$work/c" 'C:\COPY\' 'Gross|C:\PB\FILE.BBS|C:\DL\'
  mkdir -p "$work/c/DL" "$work/c/COPY"
  printf 'BIG.BIN Eine grosse Datei\r\n' >"$work/c/PB/FILE.BBS"
  cp --reflink=never "$source_file" "$work/c/DL/BIG.BIN"
  local big=$work/c/DL/BIG.BIN copy=$work/c/COPY/BIG.BIN
  cd "$work/c/PROG"
  export DAVAZAD_DRIVES="C=$work/c" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  # Editor, area 1, the view, F9, Return on the box that says it worked, back, quit.
  printf 'fb<Return><F9><Return><Esc><Esc>Q' >"$work/keys"
  "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null
  cmp -s "$big" "$copy" || { echo "bench: CopyFile made no copy" >&2; exit 1; }
  BENCH_BEFORE="rm -f '$copy'" BENCH_FLOOR_LABEL="libraries loaded, clone or kernel copy" \
    bench_pair "CopyFile, 1 GiB" "<= 2" "$label, $size_mib MiB of random bytes" \
    -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- cp "$big" "$copy" \
    -- "$BENCH_FLOOR" clone "$big" "$copy"
  rm -f "$copy" "$big"
}

if bench_reflink_place 4G; then
  run_place "$BENCH_DIR" "XFS with reflinks, loop image on $(bench_place_label "$BENCH_TMP")"
else
  echo "bench: no XFS loop image here (needs root and xfsprogs); the reflink row is left out" >&2
fi
while read -r place; do
  bench_workdir "$place"
  run_place "$BENCH_DIR" "$(bench_place_label "$place")"
done < <(bench_places)
