#!/usr/bin/env bash
# "davazad check" over boards made by make_board.py (8.3 and long names, many
# sharing a prefix, lists with continuation lines, four findings in every
# hundredth area): 100 and 1,000 areas of 100 files, 1,000 areas of 1,000 files,
# and 100 areas of 100, 1,000 and 10,000 files. The peer is find printing every
# download folder's file names and sizes: it reads the same folders and asks the
# status of every file, which the check cannot do with less; ls -lR of the same
# folders is timed in the same rounds. The growth rows compare the sizes with the
# run over an empty table subtracted, beside the growth of find on the same
# folders (what the page and inode caches add at that size). The floor is a
# process with the program's libraries that reads each list once, reads each
# folder once and asks every file's status (bench_floor check). Each board is made,
# timed and removed before the next, so that at most one big one takes room.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  export TMPDIR=$work PB='C:\PB' ZEP='C:\PROG'
  # check BOARD: the command line of the check over that board.
  check() { echo env "DAVAZAD_DRIVES=C=$work/$1" "$BENCH_DAVAZAD" check; }
  # measure AREAS FILES: makes the board, checks that the check finds what it
  # should, times it and keeps the medians in ms_AREAS_FILES, peer_..., kib_...
  measure() {
    local areas=$1 files=$2 board="$1x$2" status expected
    python3 "$here/make_board.py" "$work/$board" "$areas" "$files"
    ( cd "$work/$board/PROG" && $(check "$board") >"$work/out.txt" ) && status=0 || status=$?
    expected=$((areas / 100 * 4))
    [ "$status" = "$((expected > 0 ? 1 : 0))" ] && tail -n 1 "$work/out.txt" | grep -Eq "^$areas Areas? gepr(ü|ue)ft, $expected Befunde?$" ||
      { echo "bench: the check of $areas areas did not give its $expected findings" >&2; cat "$work/out.txt" >&2; exit 1; }
    local name="check, $(bench_thousands "$areas") areas of $(bench_thousands "$files") files"
    [ "$areas" = 0 ] && name="check, empty table"
    cd "$work"
    # The floor's work list: every area's list and download folder as host paths.
    python3 - "$work/$board" >"$work/areas.txt" <<'PY'
import sys
root = sys.argv[1]
table = open(root + "/PB/filecfg.pro", "rb").read()
for at in range(0, len(table), 266):
    field = lambda offset: table[at + offset:at + offset + 80].split(b"\0")[0].decode()
    host = lambda dos: root + "/" + dos[3:].replace("\\", "/")
    print(host(field(80)) + "\t" + host(field(160)))
PY
    # shellcheck disable=SC2046
    BENCH_FLOOR_LABEL="bench_floor check: each list read, each folder read and every file's status asked" \
    BENCH_SECOND_PEER_LABEL="ls -lR" bench_pair "$name" "<= 1.2" \
      "$label, $expected findings, peer find -printf '%f %s' over the download folders" \
      -- --status=$((expected > 0 ? 1 : 0)) $(check "$board") \
      -- find "$work/$board/DL" -printf '%f %s\n' \
      -- "$BENCH_FLOOR" check "$work/areas.txt" \
      -- ls -lR "$work/$board/DL" >"$work/row.txt"
    cat "$work/row.txt"
    # The medians from the ROW line: program and peer ms, program KiB (from MiB).
    eval "$(awk -F'|' -v b="$areas"_"$files" '{ printf "ms_%s=%s peer_%s=%s kib_%s=%.0f\n", b, $3, b, $4, b, $9 * 1024 }' "$work/row.txt")"
    rm -rf "$work/$board"
  }
  measure 0 100
  base=$ms_0_100 peer_base=$peer_0_100
  measure 100 100
  measure 1000 100
  measure 100 1000
  measure 100 10000
  measure 1000 1000
  # growth NAME SMALL LARGE: the program's growth from board SMALL to board LARGE
  # (AREAS_FILES) beside the peer's.
  growth() {
    local name=$1 small=$2 large=$3 peer_growth
    local ms_small="ms_$small" ms_large="ms_$large" peer_small="peer_$small" peer_large="peer_$large"
    local kib_small="kib_$small" kib_large="kib_$large"
    peer_growth=$(awk -v s="${!peer_small}" -v l="${!peer_large}" -v b="$peer_base" 'BEGIN { printf "%.2f", (l - b) / (s - b) }')
    bench_growth "$name" "${!ms_small}" "${!ms_large}" "$base" 10 \
      "$label, find grows $peer_growth; memory columns: the larger and the smaller board" "$peer_growth" \
      "${!kib_small}" "${!kib_large}"
  }
  growth "check, growth from 100 to 1,000 areas of 100 files" 100_100 1000_100
  growth "check, growth from 100 to 1,000 files in 100 areas" 100_100 100_1000
  growth "check, growth from 1,000 to 10,000 files in 100 areas" 100_1000 100_10000
done < <(bench_places)
