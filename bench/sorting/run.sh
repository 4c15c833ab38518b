#!/bin/sh
# Times "FileAreas-AlphaSort" on 9,999 areas through the whole menu action (the real
# binary, headless: menu, question, sort, rebuild with the flush of the new table,
# restart, quit) against GNU sort on the same 9,999 sort keys as text lines, side by
# side, median of several runs. Both run once with their files in the temporary
# folder ($TMPDIR or /tmp) and once in RAM (/dev/shm), where flushing costs nothing:
# GNU sort flushes nothing, the sort must flush its new table before it replaces
# the old one, and on a slow disk that flush alone can take longer than GNU sort.
# Usage: bench/sorting/run.sh [path/to/davazad] [runs]
set -eu
binary=$(realpath "${1:-build/davazad}")
runs=${2:-21}
places="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -P /dev/shm | awk 'NR==2{print $1}')" != "$(df -P "$places" | awk 'NR==2{print $1}')" ]; then
  places="$places /dev/shm"
fi

for place in $places; do
  work=$(mktemp -d -p "$place")
  trap 'rm -rf "$work"' EXIT
  TMPDIR=$work python3 - "$work" "$binary" "$runs" "$place" <<'PY'
import os, random, shutil, statistics, subprocess, sys, time
work, binary, runs, place = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
random.seed(7)
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
records, keys = [], []
for n in range(1, 10000):
    name = "".join(random.choice(letters) for _ in range(random.randint(5, 30))).encode()
    group = random.randint(0, 3)
    r = bytearray(266)
    r[0:len(name)] = name
    r[80:88] = b"C:\\L.BBS"
    r[160:164] = b"C:\\D"
    r[253] = group
    records.append(bytes(r))
    keys.append(b"%03d" % group + name[:47].ljust(47) + b"%04d" % (n % 10000))
os.makedirs(os.path.join(work, "c", "PB"))
os.makedirs(os.path.join(work, "c", "PROG"))
table = b"".join(records)
with open(os.path.join(work, "c", "PROG", "davazad.cfg"), "wb") as f:
    f.write(b"C:\\\r\n\r\n1\r\n\r\n\r\n")
with open(os.path.join(work, "keys.txt"), "wb") as f:
    f.write(b"faj<Return>q")
with open(os.path.join(work, "keys.lst"), "wb") as f:
    f.write(b"\n".join(keys) + b"\n")
# The program's own work folder lies there too (TMPDIR).
env = dict(os.environ, DAVAZAD_DRIVES="C=" + os.path.join(work, "c"), PB="C:\\PB", ZEP="C:\\PROG",
           LC_ALL="C", TMPDIR=work)
pro = os.path.join(work, "c", "PB", "filecfg.pro")

def run_sort():
    # The table is settled on disk first, so that writing it here does not compete
    # with the run for the disk.
    with open(pro, "wb") as f:
        f.write(table)
        f.flush()
        os.fsync(f.fileno())
    start = time.perf_counter()
    subprocess.run([binary, "--keys", os.path.join(work, "keys.txt"), "--dump", "/dev/null"],
                   env=env, cwd=os.path.join(work, "c"), check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def run_gnu_sort():
    start = time.perf_counter()
    subprocess.run(["sort", "-o", os.path.join(work, "sorted.lst"), os.path.join(work, "keys.lst")],
                   env=env, check=True)
    return time.perf_counter() - start

ours, theirs = [], []
for _ in range(runs):
    ours.append(run_sort())
    theirs.append(run_gnu_sort())
with open(pro, "rb") as f:
    assert len(f.read()) == len(table), "the sorted table has another size"
a, b = statistics.median(ours), statistics.median(theirs)
print("files in %s:" % place)
print("  sort of 9,999 areas through the menu: median %.1f ms" % (a * 1000))
print("  GNU sort of the 9,999 keys:           median %.1f ms" % (b * 1000))
print("  ratio %.2f (target <= 2)" % (a / b))
PY
  rm -rf "$work"
done
