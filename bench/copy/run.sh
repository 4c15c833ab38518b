#!/bin/sh
# Times CopyFile of a 1 GiB file through the whole program (the real binary,
# headless: the file-area editor, F9 on the file's line, the copy to the copy
# path, quit) against cp of the same file, in alternating pairs; the ratio is the
# median of the per-pair ratios. Three places: a loop-mounted XFS image, where
# both clone (shared blocks, no data moves); the temporary folder ($TMPDIR or
# /tmp); and RAM (/dev/shm). The program flushes the copy and its folder before it
# counts as done, cp flushes nothing; on a plain disk that flush of 1 GiB is most
# of the time. Each run starts with the disk settled (sync, outside the timing).
# Needs root for the XFS image (mkfs.xfs from xfsprogs); without it that place is left out.
# Usage: bench/copy/run.sh [path/to/davazad] [pairs]
set -eu
binary=$(realpath "${1:-build/davazad}")
pairs=${2:-15}
base=${TMPDIR:-/tmp}
holder=$(mktemp -d -p "$base")
cleanup() {
  if mountpoint -q "$holder/xfs"; then umount "$holder/xfs"; fi
  rm -rf "$holder"
}
trap cleanup EXIT INT TERM

places="$base"
mkdir "$holder/xfs"
if truncate -s 4G "$holder/xfs.img" && mkfs.xfs -q "$holder/xfs.img" >/dev/null 2>&1 &&
  mount -o loop "$holder/xfs.img" "$holder/xfs" 2>/dev/null; then
  places="$holder/xfs $places"
else
  echo "no XFS image (needs root and mkfs.xfs): that place is left out" >&2
fi
if [ -d /dev/shm ] && [ -w /dev/shm ]; then places="$places /dev/shm"; fi

for place in $places; do
  work=$(mktemp -d -p "$place")
  case $place in
    "$holder/xfs") label="XFS loop image, reflinks" ;;
    /dev/shm) label="/dev/shm (tmpfs)" ;;
    *) label="temporary folder $place ($(df -PT "$place" | awk 'NR==2{print $2}'))" ;;
  esac
  python3 - "$work" "$binary" "$pairs" "$label" <<'PY'
import os, statistics, subprocess, sys, time
work, binary, pairs, label = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
c = os.path.join(work, "c")
for d in ("PROG", "PB", "DL", "COPY", "CP", "tmp"):
    os.makedirs(os.path.join(c, d))

def record(name, listPath, downloadPath):
    r = bytearray(266)
    r[0:len(name)] = name
    r[80:80 + len(listPath)] = listPath
    r[160:160 + len(downloadPath)] = downloadPath
    return bytes(r)

with open(os.path.join(c, "PROG", "davazad.cfg"), "wb") as f:
    f.write(b"C:\\COPY\\\r\nBOXINFO.TXT\r\n1\r\n\r\n\r\n")
with open(os.path.join(c, "PB", "filecfg.pro"), "wb") as f:
    f.write(record(b"Gross", b"C:\\PB\\GROSS.BBS", b"C:\\DL"))
with open(os.path.join(c, "PB", "GROSS.BBS"), "wb") as f:
    f.write(b"BIG.BIN Ein Gigabyte\r\n")
source = os.path.join(c, "DL", "BIG.BIN")
block = os.urandom(1 << 20)
with open(source, "wb") as f:
    for i in range(1024):
        f.write(block[i:] + block[:i])
    os.fsync(f.fileno())
keys = os.path.join(work, "keys.txt")
with open(keys, "wb") as f:
    f.write(b"fb<Return><F9><Return><Esc><Esc>Q")
env = dict(os.environ, DAVAZAD_DRIVES="C=" + c, PB="C:\\PB", ZEP="C:\\PROG", TMPDIR=os.path.join(c, "tmp"))
ours_target = os.path.join(c, "COPY", "BIG.BIN")
cp_target = os.path.join(c, "CP", "BIG.BIN")

def timed(command, target):
    if os.path.exists(target):
        os.unlink(target)
    os.sync()
    start = time.perf_counter()
    subprocess.run(command, env=env, cwd=c, check=True, stdout=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    assert os.path.getsize(target) == 1 << 30, "the copy has another size"
    return seconds

ours, theirs, ratios = [], [], []
for _ in range(pairs):
    a = timed([binary, "--keys", keys, "--dump", "/dev/null"], ours_target)
    b = timed(["cp", source, cp_target], cp_target)
    ours.append(a)
    theirs.append(b)
    ratios.append(a / b)
print("ROW|CopyFile of 1 GiB (F9 copy, whole process) against cp|%.1f|%.1f|%.2f|<= 2|%s, %d pairs"
      % (statistics.median(ours) * 1000, statistics.median(theirs) * 1000, statistics.median(ratios), label, pairs))
PY
  rm -rf "$work"
done
