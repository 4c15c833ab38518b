#!/usr/bin/env bash
# The file list view of a list of 1,000,000 lines, the whole process: menu, area
# list, the view's first page, End (the last page: the whole list read), Esc back
# to the area list and the menu, quit; against cat of the same list, which reads
# it once. The floor is a process with the program's libraries that reads the list
# once and counts its lines, the least a view that shows its end can do.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

lines=1000000
while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  bench_board "$work/c" 'C:\COPY\' 'Liste|C:\PB\FILE.BBS|C:\DL'
  mkdir -p "$work/c/DL" "$work/c/COPY"
  awk -v n="$lines" 'BEGIN {
    for (i = 0; i < n; i++)
      if (i % 3 == 0) printf "FILE%d.ZIP Beschreibung der Datei Nummer %d mit etwas Text\r\n", i, i
      else printf "+ weitere Zeile %d der Beschreibung, etwas laenger als die erste\r\n", i
  }' >"$work/c/PB/FILE.BBS"
  list=$work/c/PB/FILE.BBS
  cd "$work/c/PROG"
  # The program's work copy lies in the same place.
  export DAVAZAD_DRIVES="C=$work/c" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  # Editor, area 1, the view, its end; Esc to the area list, Esc to the menu, Q ends.
  printf 'fb<Return><End><dump><Esc><Esc>Q' >"$work/keys"
  "$BENCH_DAVAZAD" --keys "$work/keys" --dump "$work/dump"
  last=$((lines - 1))
  grep -q -e "Nummer $last mit" -e "Zeile $last der" "$work/dump" ||
    { echo "bench: the view did not show the end of the list" >&2; exit 1; }
  printf 'fb<Return><End><Esc><Esc>Q' >"$work/keys"
  BENCH_FLOOR_LABEL="libraries loaded, list read once and its lines counted" \
    bench_pair "file list view of $(bench_thousands $lines) lines: open, End, Esc" "<= 1.2, RSS <= 4 MiB" \
    "$(bench_place_label "$place"), list $(stat -c %s "$list") bytes" \
    -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- cat "$list" \
    -- "$BENCH_FLOOR" lines "$list"
done < <(bench_places)
