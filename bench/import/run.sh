#!/usr/bin/env bash
# Import of a 50 MB archive (ZIP, ARJ, LZH) whose FILE_ID.DIZ comes after a large
# member: the whole process (import, browser, the archive, area 1, the questions,
# back, quit) copies the archive into the area and lists it with its description.
# The peer is the archiver itself extracting that one member plus cp of the
# archive and its flush (the program flushes its copy before it lists it, so the
# peer does too); no program doing the same work can do less, so the peer is the
# floor. Every run starts with the page cache written back, so that no side pays
# for the writes of the one before.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

# The archives are made once, by the real archivers: random bytes, which no
# archiver can shrink, then the description.
bench_workdir "$BENCH_TMP"
stage=$BENCH_DIR
head -c 50M /dev/urandom >"$stage/DATA.BIN"
printf 'Ein Spiel\r\nmit zwei Zeilen\r\n' >"$stage/FILE_ID.DIZ"
(
  cd "$stage"
  zip -q SPIEL.ZIP DATA.BIN FILE_ID.DIZ
  arj a -y SPIEL.ARJ DATA.BIN FILE_ID.DIZ >/dev/null
  jlha a SPIEL.LZH DATA.BIN FILE_ID.DIZ >/dev/null
)

# The archiver's own extraction of the description into the folder.
extract() {
  case $1 in
    ZIP) echo unzip -qq -o -j "$2" FILE_ID.DIZ -d "$3" ;;
    ARJ) echo arj e -y "$2" "$3/" FILE_ID.DIZ ;;
    LZH) echo lhasa -eifqw="$3" "$2" file_id.diz ;;
  esac
}

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
  bench_board "$work/c" 'F:\' 'Ziel|C:\PB\ZIEL.BBS|C:\DL\ZIEL'
  mkdir -p "$work/c/DL/ZIEL" "$work/peer"
  cd "$work/c/PROG"
  export DAVAZAD_DRIVES="C=$work/c;F=$work/cd" PB='C:\PB' ZEP='C:\PROG' TMPDIR=$work
  # Import, the first file, area 1, date N, keep the source N; Esc, Q.
  printf '<Return>f<Return><Return>NN<Esc>Q' >"$work/keys"
  for kind in ZIP ARJ LZH; do
    rm -rf "$work/cd"
    mkdir "$work/cd"
    archive=$work/cd/SPIEL.$kind
    cp "$stage/SPIEL.$kind" "$archive"
    copy=$work/c/DL/ZIEL/SPIEL.$kind
    reset="rm -f '$copy' '$work/c/PB/ZIEL.BBS' '$work/peer/'*; sync"
    eval "$reset"
    "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null
    grep -q "^SPIEL.$kind Ein Spiel" "$work/c/PB/ZIEL.BBS" && cmp -s "$archive" "$copy" ||
      { echo "bench: the import of SPIEL.$kind did not list it or copy it" >&2; exit 1; }
    # shellcheck disable=SC2046
    BENCH_BEFORE=$reset BENCH_FLOOR_NOTE="= peer (the archiver, cp and sync)" \
      bench_pair "import from a 50 MB $kind with FILE_ID.DIZ" "<= 2" \
      "$(bench_place_label "$place"), archive $(stat -c %s "$archive") bytes, description last" \
      -- "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null \
      -- $(extract "$kind" "$archive" "$work/peer") --then cp "$archive" "$work/peer/SPIEL.$kind" \
      --then sync "$work/peer/SPIEL.$kind"
  done
done < <(bench_places)
