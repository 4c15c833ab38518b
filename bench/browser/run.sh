#!/usr/bin/env bash
# The drive browser against ls -l on the same folder, as whole processes: the real
# binary, headless, starts, opens the browser on a folder of N files with long
# names that share a prefix (bulletin_report_000123.txt, so every one gets an
# alias), reads, sorts and draws it, and ends; ls -l lists the same folder. At
# 5,000 and 50,000 names, and the growth between them beside that of ls -l.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  # The browser starts on F:, the folder measured.
  bench_board "$work/c" 'F:\'
  mkdir -p "$work/cd"
  cd "$work/c/PROG"
  export DAVAZAD_DRIVES="C=$work/c;F=$work/cd" PB='C:\PB' ZEP='C:\PROG' LC_ALL=C TMPDIR=$work
  # Menu, Files/Import opens the browser, its screen, Esc, quit.
  printf '<Return>f<dump><Esc>Q' >"$work/keys"
  made=0
  for names in 5000 50000; do
    python3 - "$work/cd" "$made" "$names" <<'PY'
import os, sys
folder, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for i in range(first, last):
    with open(os.path.join(folder, "bulletin_report_%06d.txt" % i), "wb") as f:
        f.write(b"x" * (i % 7))
PY
    made=$names
    "$BENCH_DAVAZAD" --keys "$work/keys" --dump "$work/dump"
    grep -q 'BULLET~1.TXT' "$work/dump" || { echo "bench: the browser did not show the folder" >&2; exit 1; }
    bench_pair "browser reads $(bench_thousands "$names") long names" "<= 1.5" "$label, LC_ALL=C" \
      -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
      -- ls -l "$work/cd"
    eval "ms_$names=\$BENCH_PROGRAM_MS peer_$names=\$BENCH_PEER_MS kib_$names=\$BENCH_PROGRAM_KIB"
  done
  peer_growth=$(awk -v s="$peer_5000" -v l="$peer_50000" 'BEGIN { printf "%.2f", l / s }')
  bench_growth "browser, growth from 5,000 to 50,000 names" "$ms_5000" "$ms_50000" 0 10 \
    "$label, ls -l grows $peer_growth, nothing subtracted; memory columns: 50,000 and 5,000" \
    "$peer_growth" "$kib_5000" "$kib_50000"
done < <(bench_places)
