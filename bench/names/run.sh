#!/usr/bin/env bash
# The drive browser over folders of 5,000 and 50,000 names that are not 8.3 and
# share a prefix (bulletin_report_000123.txt, so every one needs a short alias):
# the whole process (import, the browser reads, sorts and draws the folder, Esc,
# quit) against ls -l of the folder. The floor is find reading the folder and the
# status of every name. A growth row compares the two sizes, less the same run
# over an empty folder. This row gives way to bench/browser/run.sh once that
# script prints rows itself.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
if grep -q bench_pair "$BENCH_ROOT/bench/browser/run.sh" 2>/dev/null; then exit 0; fi
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  bench_board "$work/c" 'F:\'
  cd "$work/c/PROG"
  printf '<Return>f<Esc>Q' >"$work/keys"
  declare -A ms=()
  for names in 0 5000 50000; do
    rm -rf "$work/cd"
    mkdir "$work/cd"
    python3 -c "
import sys
for i in range(int(sys.argv[2])):
    open(f'{sys.argv[1]}/bulletin_report_{i:06d}.txt', 'w').write('x' * (i % 7))
" "$work/cd" "$names"
    export DAVAZAD_DRIVES="C=$work/c;F=$work/cd" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
    if [ "$names" = 0 ]; then
      # Only the program at size zero, for the growth row.
      for _ in $(seq 0 "$BENCH_PAIRS"); do "$BENCH_CLOCK" "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null; done >"$work/zero"
      ms[0]=$(tail -n +2 "$work/zero" | bench_median)
      continue
    fi
    BENCH_FLOOR_LABEL="find reading every name and its status" \
      bench_pair "drive browser, $(bench_thousands "$names") long names" "<= 1.5" "$label, names like bulletin_report_000123.txt" \
      -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
      -- ls -l "$work/cd" \
      -- find "$work/cd" -mindepth 1 -maxdepth 1 -printf '%f %s %T@\n'
    ms[$names]=$BENCH_PROGRAM_MS
  done
  bench_growth "drive browser, 50,000 over 5,000 long names" "${ms[5000]}" "${ms[50000]}" "${ms[0]}" 10 \
    "$label, peer column: the program over 5,000 names"
done < <(bench_places)
