#!/usr/bin/env bash
# "davazad stati" (headless, Esc at once) over caller logs of 1,000 and 1,000,000
# records (200 MB) that end in the same 100 calls of today, against tail reading
# the same bytes: today's calls and the record before them, from the end of the
# log. The cost should follow today's calls, not the length of the log: the last
# row compares the two logs with each other.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
bench_init

while read -r place; do
  bench_workdir "$place"
  work=$BENCH_DIR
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
for name, history in (("1000", 900), ("1000000", 999_900)):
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
  printf '<Esc>' >"$work/keys"
  label=$(bench_place_label "$place")
  unset DAVAZAD_DRIVES
  export TMPDIR=$work
  # Runs the program over one of the logs; the board is chosen by PB and ZEP.
  stati() { echo env "PB=$work/$1/pb" "ZEP=$work/$1/zep" "$BENCH_DAVAZAD" --keys "$work/keys" --dump /dev/null stati; }
  for records in 1000 1000000; do
    log=$work/$records/pb/binlog.pb
    # The peer starts through env as well, so that both pay the same extra start.
    # shellcheck disable=SC2046
    bench_pair "statistics, $(bench_thousands "$records") caller records" "<= 1.5" \
      "$label, $(stat -c %s "$log") bytes, 100 calls today" \
      -- $(stati "$records") \
      -- env "PB=$work/$records/pb" tail -c $((101 * 200)) "$log"
  done
  # shellcheck disable=SC2046
  bench_pair "statistics, 1,000,000 over 1,000 records" "<= 1.5 (follows today's calls)" \
    "$label, peer column: the program over 1,000 records" \
    -- $(stati 1000000) -- $(stati 1000)
done < <(bench_places)
