# Shared by the row scripts bench/*/run.sh (source it, then call bench_init):
# timing of whole processes in alternating pairs, medians, and the ROW lines that
# bench/run gathers into its table:
#   ROW|measure|this program ms|peer ms|ratio|target|conditions|floor|program MiB|peer MiB
# The ratio is the median of the per-pair ratios; the times are medians too. The
# peak resident sizes are the largest any run of that side reached. Both sides run
# pinned to the same CPU.
#
# Settings from the environment:
#   BENCH_PAIRS   pairs per comparison (default 15)
#   BENCH_BUILD   the release build folder (default build in the repository)
#   BENCH_BUILT   1: the build is up to date, do not build again (bench/run sets it)
#   BENCH_TIMEOUT_MS  a run still going after this long is killed and the row says
#                 so (default 20000), so that one very slow case cannot stall the table
#   BENCH_CPU     the CPU every timed process runs on (default: the least busy one
#                 when the row script starts)

BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH_BUILD=${BENCH_BUILD:-$BENCH_ROOT/build}
BENCH_PAIRS=${BENCH_PAIRS:-15}
BENCH_TIMEOUT_MS=${BENCH_TIMEOUT_MS:-20000}
BENCH_CORES=$(nproc)
BENCH_DAVAZAD=$BENCH_BUILD/davazad
BENCH_CLOCK=$BENCH_BUILD/bench/bench_clock
BENCH_FLOOR=$BENCH_BUILD/bench/bench_floor
# The temporary folder as the caller had it; rows point TMPDIR elsewhere.
BENCH_TMP=${TMPDIR:-/tmp}
BENCH_FOLDERS=()
BENCH_MOUNTS=()

# Makes the release build (unless BENCH_BUILT=1), picks the CPU and sets up the
# clean-up of the work folders.
bench_init() {
  if [ "${BENCH_BUILT:-0}" != 1 ]; then
    cmake -S "$BENCH_ROOT" -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
    cmake --build "$BENCH_BUILD" -j4 --target davazad davazad_tools bench_clock bench_floor >/dev/null || return 1
  fi
  BENCH_CPU=${BENCH_CPU:-$(bench_quiet_cpu)}
  trap bench_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# The CPU that was busy least over a short look at /proc/stat, so that the
# pinned runs share it with as little other work as the machine allows.
bench_quiet_cpu() {
  local before after
  before=$(grep '^cpu[0-9]' /proc/stat)
  sleep 0.5
  after=$(grep '^cpu[0-9]' /proc/stat)
  # Busy time: everything but idle (4) and iowait (5).
  paste -d' ' <(echo "$before") <(echo "$after") | awk '{
    n = NF / 2; busy = 0
    for (i = 2; i <= n; i++) if (i != 5 && i != 6) busy += $(n + i) - $i
    sub(/^cpu/, "", $1); print busy, $1
  }' | sort -n | head -n 1 | awk '{ print $2 }'
}

bench_cleanup() {
  local folder mount
  for mount in "${BENCH_MOUNTS[@]}"; do umount "$mount"; done
  for folder in "${BENCH_FOLDERS[@]}"; do rm -rf "$folder"; done
}

# The places every comparison runs on: the temporary folder and RAM.
bench_places() {
  echo "$BENCH_TMP"
  echo /dev/shm
}

# A fresh work folder under the place, in BENCH_DIR; removed at the end of the
# script (so call it directly, not in a subshell).
bench_workdir() {
  BENCH_DIR=$(mktemp -d -p "$1") || return 1
  BENCH_FOLDERS+=("$BENCH_DIR")
}

# bench_reflink_place SIZE: a fresh XFS file system with reflinks in a loop image
# of SIZE (sparse, on the temporary folder), mounted on the folder BENCH_DIR and
# unmounted at the end of the script. Needs root and xfsprogs.
bench_reflink_place() {
  bench_workdir "$BENCH_TMP" || return 1
  local image=$BENCH_DIR/xfs.img
  truncate -s "$1" "$image" && mkfs.xfs -q -m reflink=1 "$image" && mkdir "$BENCH_DIR/mnt" &&
    mount -o loop "$image" "$BENCH_DIR/mnt" || return 1
  BENCH_MOUNTS+=("$BENCH_DIR/mnt")
  BENCH_DIR=$BENCH_DIR/mnt
}

# "RAM (tmpfs)" or "disk (ext4)": what the folder lies on.
bench_place_label() {
  local type
  type=$(findmnt -n -o FSTYPE -T "$1" 2>/dev/null | tail -n 1)
  [ -n "$type" ] || type=$(stat -f -c %T "$1")
  case $type in
    tmpfs | ramfs) echo "RAM ($type)" ;;
    *) echo "disk ($type)" ;;
  esac
}

# bench_board ROOT COPY_PATH [NAME|LIST|DOWNLOAD]...
# A board on drive C: = ROOT: the program folder C:\PROG with its settings (the
# copy path in line 1), and the area table C:\PB\filecfg.pro with the areas given.
bench_board() {
  python3 - "$@" <<'PY'
import os, sys
root, copy_path, areas = sys.argv[1], sys.argv[2], sys.argv[3:]
for folder in ("PROG", "PB"):
    os.makedirs(os.path.join(root, folder), exist_ok=True)
with open(os.path.join(root, "PROG", "davazad.cfg"), "wb") as f:
    f.write(copy_path.encode() + b"\r\n\r\n1\r\n\r\n\r\n")
with open(os.path.join(root, "PB", "filecfg.pro"), "wb") as f:
    for area in areas:
        record = bytearray(266)
        for offset, text in zip((0, 80, 160), area.split("|")):
            record[offset:offset + len(text)] = text.encode()[:80]
        f.write(record)
PY
}

# The median of the numbers on standard input.
bench_median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m }'
}

# A time in milliseconds for the table: three significant places at least.
bench_ms() {
  awk -v v="$1" 'BEGIN { if (v < 10) printf "%.2f", v; else if (v < 1000) printf "%.1f", v; else printf "%.0f", v }'
}

# 50000 as 50,000.
bench_thousands() {
  echo "$1" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta'
}

# KiB as MiB for the table.
bench_mib() {
  awk -v k="$1" 'BEGIN { if (k == "") print "-"; else printf "%.1f", k / 1024 }'
}

# Times one side once, pinned to BENCH_CPU (the clock and what it starts); prints
# "MS KIB" or "timeout". The hook (shell code) runs untimed just before.
bench_time_once() {
  local hook=$1
  shift
  if [ -n "$hook" ]; then eval "$hook" || return 1; fi
  taskset -c "$BENCH_CPU" "$BENCH_CLOCK" --timeout="$BENCH_TIMEOUT_MS" "$@"
}

# bench_pair NAME TARGET CONDITIONS -- PROGRAM... -- PEER... [-- FLOOR... [-- SECOND-PEER...]]
# Times the program and its peer in pairs, the order alternating from pair to
# pair (and the floor, when given, in the same rounds), and prints the ROW line.
# A side is one or more whole processes, joined by --then (see bench/clock.cpp).
# Shell code in BENCH_BEFORE, BENCH_BEFORE_PROGRAM, BENCH_BEFORE_PEER and
# BENCH_BEFORE_FLOOR runs untimed before each run (for example to put back a file
# that the run changed). Where the peer is the floor itself, BENCH_FLOOR_NOTE says
# so in the floor column. With BENCH_THIRD=peer the third side is a second peer,
# not a floor: the note gives the program's ratio to it. A fourth side is a second
# peer (named by BENCH_SECOND_PEER_LABEL) timed in the same rounds, given so too. Sets BENCH_PROGRAM_MS,
# BENCH_PEER_MS, BENCH_RATIO, BENCH_FLOOR_MS, BENCH_PROGRAM_KIB and BENCH_PEER_KIB.
bench_pair() {
  local name=$1 target=$2 conditions="$3, CPU $BENCH_CPU of $BENCH_CORES, $BENCH_PAIRS pairs"
  shift 3
  local -a program=() peer=() floor=() second=()
  local part=0 word
  for word in "$@"; do
    if [ "$word" = -- ]; then part=$((part + 1)); continue; fi
    case $part in
      1) program+=("$word") ;;
      2) peer+=("$word") ;;
      3) floor+=("$word") ;;
      4) second+=("$word") ;;
    esac
  done
  local log
  log=$(mktemp) || return 1
  BENCH_FOLDERS+=("$log")
  local round p q f="" g="" failed=0
  # Round 0 warms the caches and is not counted.
  for round in $(seq 0 "$BENCH_PAIRS"); do
    if [ $((round % 2)) = 0 ]; then
      p=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_PROGRAM:-}" "${program[@]}") || [ "$p" = timeout ] || { failed=1; break; }
      q=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_PEER:-}" "${peer[@]}") || { failed=1; break; }
    else
      q=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_PEER:-}" "${peer[@]}") || { failed=1; break; }
      p=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_PROGRAM:-}" "${program[@]}") || [ "$p" = timeout ] || { failed=1; break; }
    fi
    if [ "$p" = timeout ]; then
      if [ ${#floor[@]} -gt 0 ]; then
        f=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_FLOOR:-}" "${floor[@]}") || f=""
      fi
      bench_timed_out "$name" "$target" "$conditions" "$q" "$f" "${BENCH_FLOOR_LABEL:-${floor[0]:-}}"
      return 0
    fi
    if [ ${#floor[@]} -gt 0 ]; then
      f=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_FLOOR:-}" "${floor[@]}") || { failed=1; break; }
    fi
    if [ ${#second[@]} -gt 0 ]; then
      g=$(bench_time_once "${BENCH_BEFORE:-}"$'\n'"${BENCH_BEFORE_PEER:-}" "${second[@]}") || { failed=1; break; }
    fi
    # Columns: program ms, KiB; peer ms, KiB; floor ms, KiB; second peer ms, KiB.
    [ "$round" -gt 0 ] && echo "$p $q ${f:-0 0} ${g:-0 0}" >>"$log"
  done
  if [ "$failed" = 1 ]; then
    echo "bench: $name: a run failed" >&2
    echo "ROW|$name|failed|failed|-|$target|$conditions||-|-"
    return 1
  fi
  BENCH_PROGRAM_MS=$(awk '{ print $1 }' "$log" | bench_median)
  BENCH_PEER_MS=$(awk '{ print $3 }' "$log" | bench_median)
  BENCH_RATIO=$(awk '{ print $1 / $3 }' "$log" | bench_median)
  BENCH_PROGRAM_KIB=$(awk '$2 > m { m = $2 } END { print m + 0 }' "$log")
  BENCH_PEER_KIB=$(awk '$4 > m { m = $4 } END { print m + 0 }' "$log")
  local note=${BENCH_FLOOR_NOTE:-}
  BENCH_FLOOR_MS=""
  if [ ${#floor[@]} -gt 0 ]; then
    BENCH_FLOOR_MS=$(awk '{ print $5 }' "$log" | bench_median)
    local floor_kib label=${BENCH_FLOOR_LABEL:-${floor[0]##*/}}
    floor_kib=$(awk '$6 > m { m = $6 } END { print m + 0 }' "$log")
    if [ "${BENCH_THIRD:-floor}" = peer ]; then
      note="against $label: $(bench_ms "$BENCH_FLOOR_MS") ms, $(bench_mib "$floor_kib") MiB, ratio $(awk '{ print $1 / $5 }' "$log" | bench_median | xargs printf '%.2f')"
    else
      note="$(bench_ms "$BENCH_FLOOR_MS") ms = $(awk '{ print $5 / $3 }' "$log" | bench_median | xargs printf '%.2f') x peer, $(bench_mib "$floor_kib") MiB ($label)"
    fi
  fi
  if [ ${#second[@]} -gt 0 ]; then
    local second_ms second_kib
    second_ms=$(awk '{ print $7 }' "$log" | bench_median)
    second_kib=$(awk '$8 > m { m = $8 } END { print m + 0 }' "$log")
    note="$note; against ${BENCH_SECOND_PEER_LABEL:-${second[0]##*/}}: $(bench_ms "$second_ms") ms, $(bench_mib "$second_kib") MiB, ratio $(awk '{ print $1 / $7 }' "$log" | bench_median | xargs printf '%.2f')"
  fi
  echo "ROW|$name|$(bench_ms "$BENCH_PROGRAM_MS")|$(bench_ms "$BENCH_PEER_MS")|$(printf '%.2f' "$BENCH_RATIO")|$target|$conditions|$note|$(bench_mib "$BENCH_PROGRAM_KIB")|$(bench_mib "$BENCH_PEER_KIB")"
}

# The row of a program run that was killed at the timeout: the program took
# longer than that, so the ratio is at least the timeout over the peer's time.
# The peer and floor are "MS KIB" of one run.
bench_timed_out() {
  local name=$1 target=$2 conditions=$3 peer=${4%% *} peer_kib=${4##* } floor=${5%% *} floor_label=${6:-}
  BENCH_PROGRAM_MS=">$BENCH_TIMEOUT_MS"
  BENCH_PEER_MS=$peer
  BENCH_PROGRAM_KIB=""
  BENCH_PEER_KIB=$peer_kib
  BENCH_RATIO=">$(awk -v t="$BENCH_TIMEOUT_MS" -v p="$peer" 'BEGIN { printf "%.0f", t / p }')"
  echo "bench: $name: killed after $BENCH_TIMEOUT_MS ms" >&2
  local note=${BENCH_FLOOR_NOTE:-}
  if [ -n "$floor" ]; then
    note="$(bench_ms "$floor") ms = $(awk -v f="$floor" -v p="$peer" 'BEGIN { printf "%.2f", f / p }') x peer (${floor_label##*/}, one run)"
  fi
  echo "ROW|$name|> $BENCH_TIMEOUT_MS|$(bench_ms "$peer")|$BENCH_RATIO|$target|${conditions/%, $BENCH_PAIRS pairs/, one run killed at the timeout}|$note|-|$(bench_mib "$peer_kib")"
}

# bench_growth NAME SMALL_MS LARGE_MS BASE_MS FACTOR CONDITIONS [PEER_GROWTH [SMALL_KIB LARGE_KIB]]
# A scaling row: the program's times at two sizes FACTOR apart. The ratio is the
# growth of the part that depends on the size, (LARGE - BASE) / (SMALL - BASE),
# where BASE is the same run at size zero; more than FACTOR is worse than linear.
# Where the peer, doing the same file work at both sizes, grew by more than FACTOR
# (the caches of the machine at the larger size), the program may grow as much.
# The memory columns are the program's peak at the large and at the small size.
bench_growth() {
  local name=$1 small=$2 large=$3 base=$4 factor=$5 conditions=$6 peer_growth=${7:-} small_kib=${8:-} large_kib=${9:-}
  if [ -n "$peer_growth" ] && awk -v p="$peer_growth" -v f="$factor" 'BEGIN { exit !(p > f) }'; then
    factor=$peer_growth
  fi
  # A large run killed at the timeout gives a growth of at least this much.
  local at_least=""
  if [[ $large == ">"* ]]; then
    at_least=">"
    large=${large#>}
  fi
  local growth
  growth=$(awk -v s="$small" -v l="$large" -v b="$base" 'BEGIN { d = s - b; if (d <= 0) d = 0.001; printf "%.2f", (l - b) / d }')
  local note
  note=$(awk -v g="$growth" -v f="$factor" 'BEGIN { print (g > f) ? "worse than linear" : "linear or better" }')
  [ -n "$at_least" ] && [ "$note" != "worse than linear" ] && note="unknown: the large run was killed"
  echo "ROW|$name|$at_least$(bench_ms "$large")|$(bench_ms "$small")|$at_least$growth|<= $factor (linear)|$conditions, size zero $(bench_ms "$base") ms subtracted, CPU $BENCH_CPU of $BENCH_CORES|$note|$(bench_mib "$large_kib")|$(bench_mib "$small_kib")"
}
