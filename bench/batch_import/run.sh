#!/usr/bin/env bash
# "davazad import AREA FILE..." of 100 ZIP archives (256 KiB each, FILE_ID.DIZ
# after the data) in one call: each copied into the area with its date and listed
# with its description. The peer does the same work with the archiver and cp:
# unzip -p of each description plus cp of each archive, flushed with sync (the
# program flushes its copies before it lists them). The floor is what the program
# cannot do with less: the same extraction and each copy written and flushed by dd.
# Every run starts with the page cache written back, so that no side pays for
# the writes of the one before.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

# The archives are made once, by the real archiver: random bytes, which it cannot
# shrink, then the description.
bench_workdir "$BENCH_TMP"
stage=$BENCH_DIR
(
  cd "$stage"
  for n in $(seq -w 1 100); do
    head -c 256K /dev/urandom >DATA.BIN
    printf 'Spiel %s\r\nmit zwei Zeilen\r\n' "$n" >FILE_ID.DIZ
    zip -q "SPIEL$n.ZIP" DATA.BIN FILE_ID.DIZ
  done
  rm DATA.BIN FILE_ID.DIZ
)

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  bench_board "$work/c" 'C:\' 'Ziel|C:\PB\ZIEL.BBS|C:\DL\ZIEL'
  mkdir -p "$work/c/DL/ZIEL" "$work/peer"
  cp -r "$stage" "$work/cd"
  cd "$work/c/PROG"
  export DAVAZAD_DRIVES="C=$work/c;F=$work/cd" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  archives=("$work"/cd/*.ZIP)
  peer=() floor=()
  for archive in "${archives[@]}"; do
    [ ${#peer[@]} -gt 0 ] && peer+=(--then) && floor+=(--then)
    peer+=(unzip -p "$archive" FILE_ID.DIZ --then cp "$archive" "$work/peer/" --then sync "$work/peer/${archive##*/}")
    floor+=(unzip -p "$archive" FILE_ID.DIZ --then dd if="$archive" of="$work/peer/${archive##*/}" bs=1M conv=fsync status=none)
  done
  reset="rm -f '$work/c/DL/ZIEL/'* '$work/c/PB/ZIEL.BBS' '$work/peer/'*; sync"
  eval "$reset"
  "$BENCH_DAVAZAD" import 1 "${archives[@]}" >/dev/null
  [ "$(grep -c $'^SPIEL[0-9]*\\.ZIP Spiel [0-9]*\r$' "$work/c/PB/ZIEL.BBS")" = 100 ] &&
    cmp -s "$work/cd/SPIEL100.ZIP" "$work/c/DL/ZIEL/SPIEL100.ZIP" ||
    { echo "bench: the import did not list or copy the 100 archives" >&2; exit 1; }
  BENCH_BEFORE=$reset BENCH_FLOOR_LABEL="unzip -p and dd conv=fsync" \
    bench_pair "import of 100 ZIP archives in one call" "<= 2" \
    "$(bench_place_label "$place"), 256 KiB each, FILE_ID.DIZ last" \
    -- "$BENCH_DAVAZAD" import 1 "${archives[@]}" \
    -- "${peer[@]}" \
    -- "${floor[@]}"
done < <(bench_places)
