#!/bin/sh
# Times "davazad stati" (headless, Esc at once) over a caller log of 1,000 records
# and over one of 1,000,000 records (200 MB), both ending in the same 100 calls of
# today. The cost should follow today's calls, not the length of the log.
# Usage: bench/statistics/run.sh [path/to/davazad] [runs]
set -eu
binary=${1:-build/davazad}
runs=${2:-31}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import datetime, os, struct, sys
work = sys.argv[1]
today = datetime.date.today()
yesterday = today - datetime.timedelta(days=1)

def call(day, hour, minute, name):
    r = bytearray(200)
    r[0:9] = bytes([day.day, day.month, day.year % 100, hour, minute, 0, hour, minute + 1, 0])
    r[9:9 + len(name)] = name.encode()
    r[45:49] = b"Bonn"
    struct.pack_into("<iH", r, 97, 60, 1)
    return bytes(r)

old = call(yesterday, 12, 0, "Gestern")
new = b"".join(call(today, 8 + i // 50, i % 50, "Heute %d" % i) for i in range(100))
for name, history in (("small", 900), ("large", 999_900)):
    pb = os.path.join(work, name, "pb")
    zep = os.path.join(work, name, "zep")
    os.makedirs(pb)
    os.makedirs(zep)
    with open(os.path.join(pb, "binlog.pb"), "wb") as f:
        f.write(old * history)
        f.write(new)
    with open(os.path.join(zep, "davazad.cfg"), "wb") as f:
        f.write(b"C:\\\r\n\r\n1\r\n\r\n\r\n")
PY
printf '<Esc>' > "$work/keys"

# One timed start over a board, in microseconds.
time_us() {
  start=$(date +%s%N)
  PB="$work/$1/pb" ZEP="$work/$1/zep" "$binary" --keys "$work/keys" --dump /dev/null stati >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

# Median in milliseconds of the numbers on standard input.
median_ms() {
  sort -n | awk '{ a[NR] = $1 } END { printf "%.2f\n", a[int((NR + 1) / 2)] / 1000 }'
}

# Read the large log once so that both boards are timed from the page cache, and
# alternate the boards so that both see the same machine.
cat "$work/large/pb/binlog.pb" >/dev/null
time_us small >/dev/null
for i in $(seq "$runs"); do
  time_us small >>"$work/small.times"
  time_us large >>"$work/large.times"
done
small=$(median_ms <"$work/small.times")
large=$(median_ms <"$work/large.times")
echo "caller log of     1,000 records: ${small} ms (median of $runs starts)"
echo "caller log of 1,000,000 records: ${large} ms (median of $runs starts)"
awk -v s="$small" -v l="$large" 'BEGIN { printf "ratio large/small: %.2f (target at most 1.50)\n", l / s }'
