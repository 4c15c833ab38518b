#!/usr/bin/env bash
# Browser speed against ls -l on the same directory of 5,000 files, side by side.
# Usage: bench/browser/run.sh [FILES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
files=${1:-5000}
runs=${2:-20}
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target davazad_core >/dev/null
c++ -std=c++20 -O2 -I. bench/browser/browser_bench.cpp "$build/libdavazad_core.a" -lncursesw -o "$build/browser_bench"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 -c "
import sys
for i in range(int(sys.argv[2])):
    open(f'{sys.argv[1]}/F{100000 + i}.TXT', 'w').write('x' * (i % 7))
" "$dir" "$files"

ls_ms=$(python3 - "$dir" "$runs" <<'PY'
import subprocess, sys, time
d, runs = sys.argv[1], int(sys.argv[2])
total = 0.0
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run(["ls", "-l", d], stdout=subprocess.DEVNULL, check=True)
    total += time.perf_counter() - t
print(f"{total / runs * 1000:.2f}")
PY
)
browser_ms=$("$build/browser_bench" "$dir" "$runs")
echo "files: $files  runs: $runs"
echo "ls -l:            $ls_ms ms"
echo "browser (read, sort, draw): $browser_ms ms"
python3 -c "print(f'ratio: {float(\"$browser_ms\") / float(\"$ls_ms\"):.2f} (target <= 2)')"
