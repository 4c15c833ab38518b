#!/usr/bin/env bash
# The state check passes the program's libraries, fails them with one more
# writable variable beside them, fails a part of them in which it cannot find the
# variables it knows of, and never passes link-time optimised objects.
# Usage: check_process_state_test.sh CHECK COMPILER LIBRARY...
set -euo pipefail
check=$1 compiler=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'namespace { int counter = 0; }\nint Next() { return ++counter; }\n' >"$work"/extra.cpp
"$compiler" -c -O2 -flto -fno-fat-lto-objects "$work"/extra.cpp -o "$work"/extra-lto.o
ar rcs "$work"/liblto.a "$work"/extra-lto.o
status=0
out=$(python3 "$check" "$@" "$work"/liblto.a) || status=$?
[[ $status -eq 77 ]] || { echo "link-time optimised objects gave $status: $out"; exit 1; }
echo "link-time optimised objects refused: $out"

status=0
python3 "$check" "$@" >/dev/null || status=$?
# A build whose own libraries are link-time optimised can show no more than that.
[[ $status -ne 77 ]] || exit 77
[[ $status -eq 0 ]] || { echo "the program's libraries were refused"; exit 1; }

"$compiler" -c -O0 -fno-lto "$work"/extra.cpp -o "$work"/extra.o
ar rcs "$work"/libextra.a "$work"/extra.o
if out=$(python3 "$check" "$@" "$work"/libextra.a); then
  echo "a new writable variable passed"; exit 1
fi
[[ $out == "not saved by the test guard: (anonymous namespace)::counter" ]] || { echo "unexpected: $out"; exit 1; }
echo "new variable caught: $out"

status=0
out=$(python3 "$check" "$1") || status=$?
[[ $status -eq 1 && $out == *"sees too little"* ]] || { echo "a part of the libraries gave $status: $out"; exit 1; }
echo "too little seen: status $status"

