#!/usr/bin/env bash
# "davazad check" over boards of 100 and 1,000 file areas with 100 files each (made
# by make_board.py: 8.3 and long names, many sharing a prefix, lists with
# continuation lines, four findings in every hundredth area) against ls -lR of the
# same download folders: the peer reads the same folders and stats every file,
# which the check cannot do with less. The last row is the growth from 100 to
# 1,000 areas, with the run over an empty table subtracted, beside the growth of
# ls -lR on the same folders (what the page and inode caches add at that size).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  export TMPDIR=$work PB='C:\PB' ZEP='C:\PROG'
  # check AREAS: the command line of the check over that board.
  check() { echo env "DAVAZAD_DRIVES=C=$work/$1" "$BENCH_DAVAZAD" check; }
  for areas in 0 100 1000; do
    python3 "$here/make_board.py" "$work/$areas" "$areas"
    ( cd "$work/$areas/PROG" && $(check "$areas") >"$work/out.txt" ) && status=0 || status=$?
    expected=$((areas / 100 * 4))
    [ "$status" = "$((expected > 0 ? 1 : 0))" ] && tail -n 1 "$work/out.txt" | grep -q "^$areas Areas geprüft, $expected Befunde$" ||
      { echo "bench: the check of $areas areas did not give its $expected findings" >&2; cat "$work/out.txt" >&2; exit 1; }
  done
  cd "$work"
  # The empty table: the part of the time that does not depend on the areas.
  # shellcheck disable=SC2046
  bench_pair "check, empty table" "-" "$label" -- $(check 0) -- ls -lR "$work/0/DL" >/dev/null
  base=$BENCH_PROGRAM_MS peer_base=$BENCH_PEER_MS
  for areas in 100 1000; do
    # shellcheck disable=SC2046
    bench_pair "check, $(bench_thousands "$areas") areas of 100 files" "<= 2" \
      "$label, $((areas / 100 * 4)) findings, peer ls -lR of the download folders" \
      -- --status=$((areas >= 100 ? 1 : 0)) $(check "$areas") -- ls -lR "$work/$areas/DL"
    eval "ms_$areas=\$BENCH_PROGRAM_MS peer_$areas=\$BENCH_PEER_MS"
  done
  # The peer's own growth on the same folders tells what the machine adds.
  peer_growth=$(awk -v s="$peer_100" -v l="$peer_1000" -v b="$peer_base" 'BEGIN { printf "%.2f", (l - b) / (s - b) }')
  bench_growth "check, growth from 100 to 1,000 areas" "$ms_100" "$ms_1000" "$base" 10 \
    "$label, ls -lR grows $peer_growth" "$peer_growth"
done < <(bench_places)
