#!/usr/bin/env bash
# The demo board as scripts/demo starts it: its CD is read-only, so the program's
# CD messages show, and "PBUTIL FI" runs the demo's stand-in for the utility.
# Usage: demo_test.sh DAVAZAD DAVAZAD_DEMO WITH_READ_ONLY_CD
set -euo pipefail
davazad=$1 demo=$2 readOnly=$3
work=$(mktemp -d)
trap 'chmod -R u+w -- "$work"; rm -rf -- "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

"$demo" "$work/bbs" >"$work/environment"
mapfile -t entries <"$work/environment"
[[ -z $(find "$work/bbs/cd" -perm /222) ]] || fail "the CD has write bits"
# Root writes past mode bits: for root the CD is a read-only mount, and only
# for the command run on it.
if [[ $(id -u) -eq 0 ]]; then
  if "$readOnly" "$work/bbs/cd" touch "$work/bbs/cd/written" 2>/dev/null; then fail "root could write on the CD"; fi
  if grep -qF " $work/bbs/cd " /proc/self/mountinfo; then fail "the CD stays mounted"; fi
fi
cd "$work/bbs/c/DAVAZAD"
# run KEYS: the program headless on the board with its CD read-only; the screen
# dumps go to $work/dump, its output to $work/output.
run() {
  printf '%s' "$1" >"$work/keys"
  rm -f "$work/dump"
  local ended=0
  env "${entries[@]}" "$readOnly" "$work/bbs/cd" "$davazad" --keys "$work/keys" --dump "$work/dump" \
    >"$work/output" 2>&1 || ended=$?
  [[ $ended -eq 0 || $ended -eq 3 ]] || { cat "$work/output"; fail "the run ended with $ended"; }
}

# F:\SPIELE\TETRIS.ZIP into the CD's own area (the last one), then into area 1,
# deleting the source.
run '<Return>f<Tab><Down><Down><Down><Down><Down><Down><Down><Return><Down><Down><Return><End><Up><Return><dump><Return><Home><Return>JJ<dump>'
grep -q "Scheint wohl ein CD-Laufwerk zu sein" "$work/dump" || fail "no notice for the area on the CD"
grep -q "Löschen bei CD-Laufwerk" "$work/dump" || fail "no notice for deleting on the CD"
[[ -f $work/bbs/cd/SPIELE/TETRIS.ZIP ]] || fail "the CD lost a file"

# Diverse, "Aufruf pbutil FI": the stand-in says what it would do.
run 'da<dump><Return>Q'
grep -q "^PBUTIL (Ersatz der Demo-Mailbox) FI$" "$work/output" || { cat "$work/output"; fail "PBUTIL did not run"; }
grep -q "Das war's" "$work/dump" || fail "no end box after PBUTIL"
exit "$status"
