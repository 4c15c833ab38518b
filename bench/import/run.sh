#!/bin/sh
# Times the import of a 50 MB archive that carries a FILE_ID.DIZ (ZIP, ARJ, LZH):
# the real binary headless, whole process (menu, browser, area, extraction of the
# description, copy into the area, file-list entry, quit), against the archiver
# extracting that one member plus cp of the archive into the area. Alternating
# pairs, median of the per-pair ratios. Runs with the files in the temporary
# folder ($TMPDIR or /tmp) and again in RAM (/dev/shm).
# Prints one line per measure:
#   ROW|measure|this program ms|peer ms|ratio|target|conditions
# Usage: bench/import/run.sh [path/to/davazad] [pairs]
set -eu
binary=$(realpath "${1:-build/davazad}")
pairs=${2:-15}
places="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  places="$places /dev/shm"
fi

for place in $places; do
  work=$(mktemp -d -p "$place")
  trap 'rm -rf "$work"' EXIT
  TMPDIR=$work python3 - "$work" "$binary" "$pairs" "$place" <<'PY'
import os, shutil, statistics, subprocess, sys, time
work, binary, pairs, place = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
c, cd = os.path.join(work, "c"), os.path.join(work, "cd")
for d in ("PROG", "PB", "DL/ZIEL", "PEER"):
    os.makedirs(os.path.join(c, d))
os.makedirs(cd)
record = bytearray(266)
for offset, text in ((0, b"Ziel"), (80, b"C:\\PB\\ZIEL.BBS"), (160, b"C:\\DL\\ZIEL")):
    record[offset:offset + len(text)] = text
open(os.path.join(c, "PB", "filecfg.pro"), "wb").write(record)
# Start path F:\, no box-info file, so no box-info question.
open(os.path.join(c, "PROG", "davazad.cfg"), "wb").write(b"F:\\\r\n\r\n1\r\n\r\n\r\n")
# Import, the archive (the only file on F:), area 1, date N, keep the source; quit.
keys = os.path.join(work, "keys.txt")
open(keys, "wb").write(b"<Return>f<Return><Return>NN<Esc>Q")

stage = os.path.join(work, "stage")
os.makedirs(stage)
open(os.path.join(stage, "PROGRAMM.DAT"), "wb").write(os.urandom(50 * 1000 * 1000))
open(os.path.join(stage, "FILE_ID.DIZ"), "wb").write(b"Ein Programm\r\nzum Messen\r\n")
members = ["PROGRAMM.DAT", "FILE_ID.DIZ"]  # the description behind the big member
kinds = [
    ("ZIP", ["zip", "-q", "-0"], lambda a, out: ["unzip", "-qq", "-o", a, "FILE_ID.DIZ", "-d", out]),
    ("ARJ", ["arj", "a", "-y", "-m0"], lambda a, out: ["arj", "e", "-y", a, out + "/", "FILE_ID.DIZ"]),
    ("LZH", ["jlha", "a"], lambda a, out: ["lhasa", "-eqfw=" + out, a, "file_id.diz"]),
]
env = dict(os.environ, DAVAZAD_DRIVES="C=" + c + ";F=" + cd, PB="C:\\PB", ZEP="C:\\PROG", LC_ALL="C",
           TMPDIR=work)
quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def timed(argvs, **kwargs):
    start = time.perf_counter()
    for argv in argvs:
        subprocess.run(argv, check=True, **kwargs)
    return time.perf_counter() - start

for kind, make, extract in kinds:
    for name in os.listdir(cd):
        os.remove(os.path.join(cd, name))
    archive = os.path.join(cd, "PROGRAMM." + kind)
    subprocess.run(make + [archive] + members, cwd=stage, check=True, **quiet)
    copy = os.path.join(c, "DL", "ZIEL", "PROGRAMM." + kind)
    peer_out = os.path.join(c, "PEER")
    ratios, ours, theirs = [], [], []
    for _ in range(pairs):
        for path in (copy, os.path.join(c, "PB", "ZIEL.BBS")):
            if os.path.exists(path):
                os.remove(path)
        shutil.rmtree(peer_out)
        os.makedirs(peer_out)
        a = timed([[binary, "--keys", keys, "--dump", "/dev/null"]], env=env, cwd=os.path.join(c, "PROG"), **quiet)
        listed = open(os.path.join(c, "PB", "ZIEL.BBS"), "rb").read()
        assert listed.startswith(b"PROGRAMM." + kind.encode() + b" Ein Programm"), listed
        b = timed([extract(archive, peer_out), ["cp", archive, os.path.join(peer_out, "COPY")]], env=env, **quiet)
        ours.append(a)
        theirs.append(b)
        ratios.append(a / b)
    print("ROW|import of a 50 MB %s with FILE_ID.DIZ|%.1f|%.1f|%.2f|<= 2|files in %s, median of %d pairs" %
          (kind, statistics.median(ours) * 1000, statistics.median(theirs) * 1000, statistics.median(ratios),
           place, pairs), flush=True)
PY
  rm -rf "$work"
  trap - EXIT
done
