#!/usr/bin/env bash
# "davazad import AREA FILE..." of 100 and of 1,000 small ZIP archives (64 KiB of
# data each, FILE_ID.DIZ after it) in one call: each copied into the area with its
# date and listed with its description. The peer does the same work in one shell
# loop: unzip -p of each description and cp -p of each archive, and at the end
# one sync of the copies and their folder (the program flushes every copy before
# its name and the folder before the list). The floor is the same safe work done
# the fastest way: bench_floor import takes each description by unzip -p (no
# shell), copies each archive under a private name, flushes the copies and gives
# them their names without replacing, flushes the folder and replaces the list by
# a flushed new version. The growth row compares the two sizes
# beside the peer's own growth. Every run starts with the page cache written back,
# so that no side pays for the writes of the one before.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

# The archives are made once, by the real archiver: random bytes, which it cannot
# shrink, then the description; 8.3 names (SPIE0001.ZIP), as a board's archives have.
bench_workdir "$BENCH_TMP"
stage=$BENCH_DIR
(
  cd "$stage"
  for n in $(seq -w 1 1000); do
    head -c 64K /dev/urandom >DATA.BIN
    printf 'Spiel %s\r\nmit zwei Zeilen\r\n' "$n" >FILE_ID.DIZ
    zip -q "SPIE$n.ZIP" DATA.BIN FILE_ID.DIZ
  done
  rm DATA.BIN FILE_ID.DIZ
)

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  bench_board "$work/c" 'C:\' 'Ziel|C:\PB\ZIEL.BBS|C:\DL\ZIEL'
  mkdir -p "$work/c/DL/ZIEL" "$work/peer" "$work/floor"
  cp -r "$stage" "$work/cd"
  cd "$work/c/PROG"
  export DAVAZAD_DRIVES="C=$work/c;F=$work/cd" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  reset="rm -f '$work/c/DL/ZIEL/'* '$work/c/PB/ZIEL.BBS' '$work/peer/'* '$work/floor/'* '$work/floor.bbs'; sync"
  for count in 100 1000; do
    archives=("$work"/cd/*.ZIP)
    archives=("${archives[@]:0:$count}")
    printf '%s\n' "${archives[@]}" >"$work/archives.txt"
    eval "$reset"
    "$BENCH_DAVAZAD" import 1 "${archives[@]}" >/dev/null
    [ "$(grep -c $'^SPIE[0-9]*\\.ZIP Spiel [0-9]*\r$' "$work/c/PB/ZIEL.BBS")" = "$count" ] &&
      cmp -s "${archives[-1]}" "$work/c/DL/ZIEL/${archives[-1]##*/}" ||
      { echo "bench: the import did not list or copy the $count archives" >&2; exit 1; }
    BENCH_BEFORE=$reset BENCH_FLOOR_LABEL="the same safe work without a shell" \
      bench_pair "import of $(bench_thousands "$count") ZIP archives in one call" "<= 1.0" \
      "$label, 64 KiB each, FILE_ID.DIZ last" \
      -- "$BENCH_DAVAZAD" import 1 "${archives[@]}" \
      -- sh -c 'while read -r a; do unzip -p "$a" FILE_ID.DIZ; cp -p "$a" "$1/"; done <"$2"; sync "$1"/* "$1"' \
      sh "$work/peer" "$work/archives.txt" \
      -- "$BENCH_FLOOR" import "$work/floor.bbs" "$work/floor" "${archives[@]}"
    eval "ms_$count=\$BENCH_PROGRAM_MS peer_$count=\$BENCH_PEER_MS kib_$count=\$BENCH_PROGRAM_KIB"
  done
  peer_growth=$(awk -v s="$peer_100" -v l="$peer_1000" 'BEGIN { printf "%.2f", l / s }')
  bench_growth "import, growth from 100 to 1,000 archives" "$ms_100" "$ms_1000" 0 10 \
    "$label, the shell loop grows $peer_growth, nothing subtracted; memory columns: 1,000 and 100" \
    "$peer_growth" "$kib_100" "$kib_1000"
done < <(bench_places)
