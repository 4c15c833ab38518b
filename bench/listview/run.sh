#!/usr/bin/env bash
# Opening the file list view of a list of 100,000 lines and leaving it, the whole
# process (menu, area list, the first page of the list, back, quit), against cp of
# the list. The floor is a process with the program's libraries that reads the
# list and writes it once, as a view that made a copy of the list to show would.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

lines=100000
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
  # Editor, area 1, the view; Esc to the area list, Esc to the menu, Q ends.
  printf 'fb<Return><dump><Esc><Esc>Q' >"$work/keys"
  "$BENCH_DAVAZAD" --keys "$work/keys" --dump "$work/dump"
  grep -q 'FILE0.ZIP Beschreibung' "$work/dump" || { echo "bench: the view did not show the list" >&2; exit 1; }
  printf 'fb<Return><Esc><Esc>Q' >"$work/keys"
  BENCH_BEFORE="rm -f '$work/copy.bbs'" BENCH_FLOOR_LABEL="libraries loaded, list read and written once" \
    bench_pair "file list view of $(bench_thousands $lines) lines, open and leave" "<= 1.0" \
    "$(bench_place_label "$place"), list $(stat -c %s "$list") bytes" \
    -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- cp "$list" "$work/copy.bbs" \
    -- "$BENCH_FLOOR" copy "$list" "$work/copy.bbs"
done < <(bench_places)
