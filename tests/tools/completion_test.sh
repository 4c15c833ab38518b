#!/usr/bin/env bash
# The bash completion, sourced into this shell and asked as bash asks it, offers
# what the program's help names: the options and commands, each command's options
# and arguments (a choice, the area numbers of the board, the names of an area's
# list, file names), profile
# names after --board from the user's folder and /etc/davazad, today's date after
# --date; and a command the help names later completes the same way.
# Usage: completion_test.sh DAVAZAD_BINARY COMPLETION_SCRIPT DAVAZAD_DEMO
# Run as root, it also gives /etc/davazad a profile, in a mount namespace of its own.
set -euo pipefail
binary=$1 script=$2 demo_writer=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf -- "$work"' EXIT

# The demo board, named by a profile of the user's and by the environment.
"$demo_writer" "$work/demo" >"$work/environment"
mkdir -p "$work/config/davazad"
sed 's/^DAVAZAD_DRIVES=/DRIVES=/' "$work/environment" >"$work/config/davazad/demo.conf"
touch "$work/config/davazad/zweites.conf" "$work/config/davazad/keines.txt"
export XDG_CONFIG_HOME=$work/config
touch "$work/keys.txt" "$work/kein-treffer"

status=0
# expect "WORDS ON THE LINE" "EXPECTED REPLIES": the last word is the one completed.
expect() {
  local got
  got=$(complete_line "$1")
  if [[ $got != "$2" ]]; then
    echo "FAIL: '$1' gave '$got', expected '$2'"
    status=1
  fi
}
# expect_some "WORDS ON THE LINE" WORD...: the replies hold at least these words.
expect_some() {
  local line=$1 got word
  shift
  got=" $(complete_line "$line") "
  for word in "$@"; do
    if [[ $got != *" $word "* ]]; then
      echo "FAIL: '$line' gave '${got:1:-1}', which lacks '$word'"
      status=1
    fi
  done
}
complete_line() (
  # shellcheck source=/dev/null
  source "$script"
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _davazad
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
)

# The demo board's areas (its empty slots left out), in the order the replies are compared.
sorted() { tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }
numbers=$("$binary" --board demo list --names | cut -f1 | tr '\n' ' ')
areas=$(sorted <<<"$numbers")
[[ $numbers == "1 2 "* && $numbers == *" 41 "* ]] || { echo "FAIL: the demo board's areas: $numbers"; exit 1; }

expect "$binary -" "--board --dump --help --keys --keytest --quiet --version"
expect "$binary --k" "--keys --keytest"
expect_some "$binary " STATI stati check import export stats sort list dupes html move delete prune
expect "$binary --keys $work/k" "$work/kein-treffer $work/keys.txt"
expect "$binary --dump $work/key" "$work/keys.txt"
expect_some "$binary --keys $work/keys.txt --dump $work/kein " STATI stati check stats
# Each command's own options.
expect "$binary check --" "--board --fix-case --fix-line-ends --help --quiet"
expect "$binary import --d" "--description"
expect "$binary sort --utility -" "--board --help --quiet --utility"
expect "$binary stats " "--board --date --help --json --quiet"
# Arguments: a choice, area numbers of the board of --board or of the environment,
# file names after the area of an import, nothing after a text.
expect "$binary sort " "files messages"
expect "$binary --board demo sort m" "messages"
expect "$binary --board demo check " "$areas"
expect "$binary check --board demo 4" "$(grep -o '\b4[0-9]*\b' <<<"$numbers" | sorted)"
expect "$binary --board demo export 1 2 3" "3 30 31 32 33 34 35 36 37 38 39"
expect "$binary --board demo import 3" "3 30 31 32 33 34 35 36 37 38 39"
expect "$binary --board demo import 3 $work/k" "$work/kein-treffer $work/keys.txt"
expect "$binary --board demo import --description " ""
expect "$binary --board demo move 2 4" "$(grep -o '\b4[0-9]*\b' <<<"$numbers" | sorted)"
# The entries of move and delete: the names the list of the area given first holds
# (as the full list shows them), not the working directory's files.
area2=$("$binary" --board demo list --quiet 2 | cut -c1-12 | sed 's/ *$//' | sorted)
[[ $area2 == *GRAFIK1.LZH* ]] || { echo "FAIL: area 2 of the demo board: $area2"; status=1; }
expect "$binary --board demo delete 2 " "$area2"
expect "$binary --board demo delete --dry-run 2 GRAFIK1.LZH G" "$(tr ' ' '\n' <<<"$area2" | grep '^G' | sorted)"
expect "$binary --board demo move 2 4 " "$area2"
expect "$binary --board demo move 2 4 GRAFIK2.EXE F" "FEHLT.ZIP"
expect "$binary --board demo move 99 4 " ""
expect "$binary --board demo prune 3 --older-than " ""
expect "$binary --board demo prune 3 --older-than 30 --to 4" "$(grep -o '\b4[0-9]*\b' <<<"$numbers" | sorted)"
expect "$binary --board demo prune --dry-run 3 --older-than 30 4" "$(grep -o '\b4[0-9]*\b' <<<"$numbers" | sorted)"
expect "$binary export 4" ""
mkdir "$work/seiten"
expect "$binary html $work/sei" "$work/seiten"
(
  mapfile -t entries <"$work/environment"
  export "${entries[@]}"
  expect "$binary export 7 8" "8"
  exit "$status"
) || status=1
# Values: profiles after --board, today after --date.
expect "$binary --board " "demo zweites"
expect "$binary check --board z" "zweites"
expect "$binary stats --date " "$(date +%d.%m.%Y)"

# The system's profiles in /etc/davazad as well, where a mount namespace can show
# some without touching the machine's own /etc.
if [[ $(id -u) -eq 0 ]] && command -v unshare >/dev/null; then
  mkdir "$work/etc"
  export binary script work status
  export -f expect complete_line
  unshare --mount bash -euo pipefail -c '
    mount --make-rprivate /
    mount -t tmpfs davazad-etc "$work/etc"
    mkdir "$work/etc/upper" "$work/etc/work"
    mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc/upper,workdir=$work/etc/work" /etc
    mkdir -p /etc/davazad
    touch /etc/davazad/system.conf /etc/davazad/demo.conf
    expect "$binary --board " "demo system zweites"
    exit "$status"' || status=1
fi

# In a real interactive bash in a terminal: Tab completes the line.
if command -v tmux >/dev/null; then
  mkdir -p "$work/bin" "$work/home"
  ln -s "$(realpath "$binary")" "$work/bin/davazad"
  tmux_() { LC_ALL=C.UTF-8 HOME=$work/home tmux -S "$work/tmux" -f /dev/null "$@"; }
  tmux_ new-session -d -x 100 -y 20 "env PATH=$work/bin:$PATH PS1='$ ' bash --norc --noprofile -i"
  tmux_ send-keys "source $(printf %q "$(realpath "$script")")" Enter
  tmux_ send-keys "davazad --board demo sort m" Tab
  seen=
  for _ in $(seq 100); do
    seen=$(tmux_ capture-pane -p)
    [[ $seen == *"davazad --board demo sort messages"* ]] && break
    sleep 0.1
  done
  tmux_ kill-server
  [[ $seen == *"davazad --board demo sort messages"* ]] || { echo "FAIL: Tab in bash: $seen"; status=1; }
fi

# A command the help names later, with options and arguments of its own.
cat >"$work/davazad" <<'HELP'
#!/bin/sh
case "$1" in
  prune) printf 'Aufruf: davazad prune [--older TAGE] files|messages|beide\n  --older TAGE  älter als TAGE\n' ;;
  *) printf 'Aufruf: davazad [OPTIONEN] [STATI | BEFEHL ...]\n  check         prüft das Board\n  prune         räumt auf\n  --keys DATEI  ohne Terminal\n' ;;
esac
HELP
chmod +x "$work/davazad"
expect "$work/davazad " "STATI check prune stati"
expect "$work/davazad pr" "prune"
expect "$work/davazad prune " "beide files messages"
expect "$work/davazad prune --" "--older"
expect "$work/davazad prune --older " ""
expect "$work/davazad prune --older 30 f" "files"
exit "$status"
