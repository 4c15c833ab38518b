#!/usr/bin/env bash
# The drive browser against ls -l on the same folder, as whole processes: the real
# binary, headless, starts, opens the browser on a folder of N files with long names
# that share a prefix (bulletin_report_000123.txt, so every one gets an alias), reads,
# sorts and draws it, and ends; ls -l lists the same folder. Pairs alternate which of
# the two runs first; the result is the median of the per-pair ratios. It runs at
# 5,000 and 50,000 names, once with the folder in the temporary folder ($TMPDIR or
# /tmp) and once in RAM (/dev/shm), and says whether the time grows worse than linearly.
# Prints one line per measure:
#   ROW|measure|this program ms|peer ms|ratio|target|conditions
# Usage: bench/browser/run.sh [path/to/davazad] [pairs]   (default build/davazad, 15)
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ $# -ge 1 ]; then
  binary=$(realpath "$1")
else
  if [ ! -x build/davazad ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target davazad >/dev/null
  fi
  binary=$(realpath build/davazad)
fi
pairs=${2:-15}
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$(dirname "$binary")/CMakeCache.txt" 2>/dev/null || true)

places="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$places")" ]; then
  places="$places /dev/shm"
fi

work=""
trap 'if [ -n "$work" ]; then rm -rf "$work"; fi' EXIT
for place in $places; do
  work=$(mktemp -d -p "$place")
  python3 - "$work" "$binary" "$pairs" "$place" "$(stat -f -c %T "$place")" "${build_type:-unknown}" <<'PY'
import os, statistics, subprocess, sys, time
work, binary, pairs, place, fstype, build_type = sys.argv[1:7]
pairs = int(pairs)
c, cd, prog = (os.path.join(work, d) for d in ("c", "cd", os.path.join("c", "PROG")))
os.makedirs(prog)
os.makedirs(os.path.join(c, "PB"))
os.makedirs(cd)
with open(os.path.join(prog, "davazad.cfg"), "wb") as f:
    f.write(b"F:\\\r\n\r\n1\r\n\r\n\r\n")  # the browser starts on F:, the folder measured
open(os.path.join(c, "PB", "filecfg.pro"), "wb").close()
keys = os.path.join(work, "keys.txt")
with open(keys, "wb") as f:
    f.write(b"<Return>f<dump><Esc>Q")  # menu, Files/Import opens the browser, its screen, Esc, quit
env = dict(os.environ, DAVAZAD_DRIVES="C=%s;F=%s" % (c, cd), ZEP="C:\\PROG", PB="C:\\PB", LC_ALL="C", TMPDIR=work)

def timed(argv, **kw):
    start = time.perf_counter()
    subprocess.run(argv, env=env, check=True, stdout=subprocess.DEVNULL, **kw)
    return (time.perf_counter() - start) * 1000

def ours(dump="/dev/null"):
    return timed([binary, "--keys", keys, "--dump", dump], cwd=prog)

def peer():
    return timed(["ls", "-l", cd])

made = 0
medians, peer_medians = {}, {}
for names in (5000, 50000):
    for i in range(made, names):
        with open(os.path.join(cd, "bulletin_report_%06d.txt" % i), "wb") as f:
            f.write(b"x" * (i % 7))
    made = names
    # Once to check that the browser shows the folder, and to warm the caches.
    dump = os.path.join(work, "dump.txt")
    ours(dump)
    with open(dump, encoding="utf-8") as f:
        assert "BULLET~1.TXT" in f.read(), "the browser did not show the folder"
    peer()
    ratios, mine, theirs = [], [], []
    for n in range(pairs):
        if n % 2 == 0:
            a = ours(); b = peer()
        else:
            b = peer(); a = ours()
        mine.append(a); theirs.append(b); ratios.append(a / b)
    medians[names] = statistics.median(mine)
    peer_medians[names] = statistics.median(theirs)
    print("ROW|browser reads %s long names|%.1f|%.1f|%.2f|<= 1.5|%s (%s), ls -l, %d alternating pairs, "
          "median of per-pair ratios, LC_ALL=C, %s build"
          % (format(names, ","), statistics.median(mine), statistics.median(theirs), statistics.median(ratios), place, fstype,
             pairs, build_type), flush=True)
# Linear: ten times the 5,000 median, or as much more as ls -l itself grew on the
# same folder (what the machine's caches add at that size).
peer_growth = peer_medians[50000] / peer_medians[5000]
linear = medians[5000] * max(10, peer_growth)
growth = round(medians[50000] / linear, 2)
print("ROW|browser growth 5,000 to 50,000 names|%.1f|%.1f|%.2f|<= 1.2|%s (%s), peer = %.1f x the 5,000 median "
      "(ls -l grew %.1f x), %s"
      % (medians[50000], linear, growth, place, fstype, max(10, peer_growth), peer_growth,
         "WORSE THAN LINEAR" if growth > 1.2 else "linear"),
      flush=True)
PY
  rm -rf "$work"
  work=""
done
