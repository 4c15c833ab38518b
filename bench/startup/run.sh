#!/usr/bin/env bash
# Start-up to the first screen: the program headless on a small board with an
# empty key script (it dumps the main screen at the first wait for a key and ends
# with status 3) against /bin/true. The floor is a process that loads the same
# libraries and does nothing.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  mkdir -p "$work/c/PROG" "$work/c/PB"
  printf 'C:\\\r\n\r\n1\r\n\r\n\r\n' >"$work/c/PROG/davazad.cfg"
  : >"$work/keys"
  cd "$work/c"
  export DAVAZAD_DRIVES="C=$work/c" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  BENCH_FLOOR_LABEL="the same libraries loaded" \
    bench_pair "start-up to the first screen" "<= 1.2" "$(bench_place_label "$place"), empty board" \
    -- --status=3 "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
    -- /bin/true \
    -- "$BENCH_FLOOR"
done < <(bench_places)
