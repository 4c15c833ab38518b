#!/usr/bin/env bash
# The bash completion offers what the program's --help names: options, STATI,
# file names after --keys and --dump, and subcommands once the help lists them.
# Usage: completion_test.sh DAVAZAD_BINARY COMPLETION_SCRIPT
set -euo pipefail
binary=$1
# shellcheck source=/dev/null
source "$2"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
touch "$work/keys.txt" "$work/kein-treffer"

status=0
# expect "WORDS ON THE LINE" "EXPECTED REPLIES": the last word is the one completed.
expect() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _davazad
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
  if [[ ${got% } != "$2" ]]; then
    echo "FAIL: '$1' gave '${got% }', expected '$2'"
    status=1
  fi
}

expect "$binary -" "--board --dump --help --keys --keytest --version"
expect "$binary --k" "--keys --keytest"
expect "$binary " "STATI check delete dupes export html import list move prune sort stati stats"
expect "$binary --keys $work/k" "$work/kein-treffer $work/keys.txt"
expect "$binary --dump $work/key" "$work/keys.txt"

# A help that lists subcommands: they complete too.
cat >"$work/davazad" <<'HELP'
#!/bin/sh
printf 'Usage: davazad [OPTIONS] [STATI | COMMAND ...]\n  check         checks the board\n  stats DAY     statistics\n  --keys FILE   run headless\n'
HELP
chmod +x "$work/davazad"
expect "$work/davazad " "STATI check stati stats"
expect "$work/davazad st" "stati stats"
exit "$status"
