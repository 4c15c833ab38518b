#!/usr/bin/env bash
# The operator's commands on boards of 100 and 1,000 file areas of 1,000 files each
# (made by make_board.py; 1,000 x 1,000 is the million), on disk and in RAM:
#   list (every area's figures) and html (every page written; all of them again,
#   unchanged) against cat of all the lists followed by find printing every file's
#   size and date: the same reading, and the least any program with those figures
#   can do;
#   dupes against jdupes -r of the download folders (the same groups);
#   prune of every area (the files older than 1,643 days, about one in ten) and
#   delete of 200 files of one area against find -delete of the same files with the
#   lists of their areas rewritten and flushed (peer_delete.sh);
#   move of 200 files into another area against mv of them with both lists
#   rewritten and flushed (peer_move.sh); the program flushes each file and both
#   lists after every file, as the editor's move pass does, so that every file is
#   whole in exactly one place before the next one goes;
# and the growth from 100 to 1,000 areas of list, dupes, html and prune, beside that
# of their peers. The rows that change a board run on a copy whose files are links
# to the board's and which restore.py puts back, untimed, before every run.
# BENCH_TOOLKIT_AREAS and BENCH_TOOLKIT_FILES make the boards smaller (for a try);
# BENCH_TOOLKIT_TIMEOUT_MS is the time a run may take (default two minutes).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
# A million files take longer than the usual 20 s on a busy disk.
BENCH_TIMEOUT_MS=${BENCH_TOOLKIT_TIMEOUT_MS:-120000}
bench_init

areas=${BENCH_TOOLKIT_AREAS:-1000}
files=${BENCH_TOOLKIT_FILES:-1000}
small=$((areas / 10))
days=1643

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  label=$(bench_place_label "$place")
  export TMPDIR=$work PB='C:\PB' ZEP='C:\PROG'
  for n in "$small" "$areas"; do
    python3 "$here/make_board.py" "$work/b$n" "$n" "$files" >/dev/null
    mkdir "$work/w$n"
    cp -al "$work/b$n/DL" "$work/w$n/DL"
    cp -a "$work/b$n/LISTS" "$work/b$n/PB" "$work/b$n/PROG" "$work/w$n/"
  done
  davazad() { echo env "DAVAZAD_DRIVES=C=$1" "$BENCH_DAVAZAD"; }
  before=$(($(date +%s) - days * 86400))
  size="$(bench_thousands "$files") files"
  for n in "$small" "$areas"; do
    board=$work/b$n copy=$work/w$n
    what="$(bench_thousands "$n") areas of $size"
    lists=("$board"/LISTS/*.BBS)
    reading=(-- cat "${lists[@]}" --then find "$board/DL" -type f -printf '%s %T@\n')
    # shellcheck disable=SC2046
    bench_pair "list, $what" "<= 1.5" "$label, peer cat of the lists + find of each file's size and date" \
      -- $(davazad "$board") list "${reading[@]}"
    eval "list_$n=\$BENCH_PROGRAM_MS list_peer_$n=\$BENCH_PEER_MS"
    # shellcheck disable=SC2046
    BENCH_BEFORE_PROGRAM="rm -rf '$work/www' '$work/www.pages'" \
      bench_pair "html, $what, every page written" "<= 2" "$label, the same peer" \
      -- $(davazad "$board") html "$work/www" "${reading[@]}"
    eval "html_$n=\$BENCH_PROGRAM_MS html_peer_$n=\$BENCH_PEER_MS"
    # shellcheck disable=SC2046
    bench_pair "html, $what, unchanged" "<= 1.5" "$label, the same peer" \
      -- $(davazad "$board") html "$work/www" "${reading[@]}"
    # shellcheck disable=SC2046
    bench_pair "dupes, $what" "<= 1.0" "$label, peer jdupes -r of the download folders" \
      -- --status=1 $(davazad "$board") dupes -- jdupes -r -q "$board/DL"
    eval "dupes_$n=\$BENCH_PROGRAM_MS dupes_peer_$n=\$BENCH_PEER_MS"
    (cd "$board" && find DL -type f ! -newermt "@$before") >"$work/old$n"
    # The floor's work list: every area's list and download folder.
    for a in $(seq 1 "$n"); do printf '%s/LISTS/A%04d.BBS\t%s/DL/A%04d\n' "$copy" "$a" "$copy" "$a"; done >"$work/areas$n"
    # shellcheck disable=SC2046
    BENCH_BEFORE="python3 '$here/restore.py' '$board' '$copy' '$work/old$n'" \
      BENCH_FLOOR_LABEL="bench_floor prune: the holds noted and flushed, held, the folder flushed, the list replaced and flushed, per area" \
      bench_pair "prune, $what, $(bench_thousands "$(wc -l <"$work/old$n")") files older than $days days" "<= 2" \
      "$label, peer find -delete + the lists rewritten and flushed" \
      -- $(davazad "$copy") prune --quiet $(seq 1 "$n") --older-than "$days" \
      -- "$here/peer_delete.sh" "$copy" DL ! -newermt "@$before" \
      -- "$BENCH_FLOOR" prune "$work/areas$n" "$before" "$copy/PROG/floor.jnl"
    eval "prune_$n=\$BENCH_PROGRAM_MS prune_peer_$n=\$BENCH_PEER_MS"
  done
  # One area of the large board: 200 files deleted, 200 moved.
  board=$work/b$areas copy=$work/w$areas
  middle=$(printf 'A%04d' $((areas / 2)))
  (cd "$board" && find "DL/$middle" -name 'F*.ARJ') >"$work/one"
  # shellcheck disable=SC2046
  BENCH_BEFORE="python3 '$here/restore.py' '$board' '$copy' '$work/one'" \
    bench_pair "delete, $(wc -l <"$work/one") files (F*.ARJ) of an area, board of $(bench_thousands "$areas") areas" "<= 2" \
    "$label, peer find -delete + the list rewritten and flushed" \
    -- $(davazad "$copy") delete --quiet $((areas / 2)) 'F*.ARJ' \
    -- "$here/peer_delete.sh" "$copy" "DL/$middle" -name 'F*.ARJ'
  (cd "$board" && find DL/A0002 -name 'F*.ZIP') >"$work/moved"
  sed 's|DL/A0002/|DL/A0003/|' "$work/moved" >"$work/stray"
  # shellcheck disable=SC2046
  BENCH_BEFORE="python3 '$here/restore.py' '$board' '$copy' '$work/moved' '$work/stray'" \
    bench_pair "move, $(wc -l <"$work/moved") files (F*.ZIP) into another area" "-" \
    "$label, peer mv + both lists rewritten and flushed; the program flushes after each file" \
    -- $(davazad "$copy") move --quiet 2 3 'F*.ZIP' -- "$here/peer_move.sh" "$copy" A0002 A0003 'F*.ZIP'
  # Growth from the small board to the large one (ten times the areas).
  for row in list dupes html prune; do
    eval "s=\$${row}_$small l=\$${row}_$areas ps=\$${row}_peer_$small pl=\$${row}_peer_$areas"
    peer_growth=$(awk -v s="$ps" -v l="$pl" 'BEGIN { printf "%.2f", l / s }')
    bench_growth "$row, growth from $(bench_thousands "$small") to $(bench_thousands "$areas") areas" "$s" "$l" 0 10 \
      "$label, the peer grows $peer_growth" "$peer_growth"
  done
done < <(bench_places)
