#!/usr/bin/env bash
# Builds the .deb as scripts/package does (a release build, kept in the build
# folder between runs so that a rerun only rebuilds what changed), runs lintian
# on it, unpacks it with dpkg -x into a temporary root and runs the installed
# program: from the host, and alone in a chroot of the package (the binary needs
# no library); an import on the demo board whose description comes out of the
# archive (so the tool folder was found from the installed layout); the installed
# completion; the example profile; and, as root, a terminal type that only
# ncurses-term knows with ncurses-term out of sight. Exit 77 (skipped) without
# dpkg-deb or lintian.
# Usage: check_package.sh BUILD_DIR VERSION SOURCE_DIR DAVAZAD_DEMO
set -euo pipefail
build=$1 version=$2 source=$3 demo_writer=$4
for tool in dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf -- "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

release=$build/package-release
{ cmake -S "$source" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
  cmake --build "$release" -j 2 &&
  cpack -G DEB --config "$release/CPackConfig.cmake" -B "$work/out"; } >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the release build or cpack"; }
deb=$(echo "$work"/out/davazad_"$version"_*.deb)
[[ -f $deb ]] || fail "no package davazad_${version}_*.deb"

# lintian: no error and no warning that an override with its reason does not cover
# (shown, the overridden tags end its status in 2).
lintian_status=0
TMPDIR=$work lintian --pedantic --display-info --show-overrides "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian" || true
[[ $lintian_status -le 2 ]] || fail "lintian ended with $lintian_status"
if grep -q '^[EW]: ' "$work/lintian"; then fail "lintian: errors or warnings"; fi

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Depends) == *sensible-utils* && $(field Depends) != *ncurses-base* ]] || fail "Depends: $(field Depends)"
if readelf -d "$release/davazad" 2>/dev/null | grep -q 'NEEDED.*libncursesw'; then
  [[ $(field Depends) == *libncursesw6* ]] || fail "Depends: $(field Depends)"
fi
[[ $(field Recommends) == "ncurses-term, zip, unzip, arj, lhasa" ]] || fail "Recommends: $(field Recommends)"
[[ $(field Suggests) == "jlha-utils" ]] || fail "Suggests: $(field Suggests)"

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/davazad
doc=$root/usr/share/doc/davazad
for file in copyright changelog.gz stats.schema.json examples/davazad.crontab examples/davazad-check@.service \
  examples/davazad-check@.timer examples/mailbox.conf; do
  [[ -f $doc/$file ]] || fail "no $doc/$file"
done
# Every override says why, in the comment lines above it.
awk '/^#/ { reason = 1; next } /^$/ { next } !reason { print "no reason: " $0; bad = 1 } { reason = 0 } END { exit bad }' \
  "$root/usr/share/lintian/overrides/davazad" || fail "an override without its reason"
# The tool folder lies where the build put libexec (usr/libexec/davazad by default).
tools=$(find "$root" -name davazad-archiver -printf '%h\n')
[[ -n $tools && -f $tools/pkunzip ]] || fail "no tool folder"
completion=$root/usr/share/bash-completion/completions/davazad
[[ -f $completion ]] || fail "no completion"
page=$root/usr/share/man/man1/davazad.1.gz
[[ $(zcat "$page" | head -1) =~ ^\.TH\ DAVAZAD\ 1\ \"[0-9]{4}-[0-9]{2}-[0-9]{2}\"\ \"davazad\ $version\" ]] ||
  fail "manual page heading: $(zcat "$page" | head -1)"
if command -v mandoc >/dev/null; then
  lint=$(zcat "$page" | mandoc -Tlint -W warning 2>&1) || true
  [[ -z $lint ]] || fail "mandoc -Tlint: $lint"
fi
if readelf -S "$program" | grep -q '\.symtab'; then fail "the binary is not stripped"; fi
[[ $("$program" --version) == "davazad $version" ]] || fail "--version: $("$program" --version)"

# The demo board; F:\SPIELE\TETRIS.ZIP into area 1, date J, keep it, no box info.
"$demo_writer" "$work/demo" >"$work/environment"
mapfile -t entries <"$work/environment"
keys='<Return>f<Tab><Down><Down><Down><Down><Down><Down><Down><Return><Down><Down><Return><Return>JNN<Esc>Q'
printf '%s' "$keys" >"$work/import.keys"
(
  cd "$work/demo/c/DAVAZAD"
  env "${entries[@]}" "$program" --keys "$work/import.keys" --dump "$work/dump" 2>"$work/stderr"
) || { cat "$work/stderr"; fail "the import run ended with $?"; }
[[ ! -s $work/stderr ]] || { cat "$work/stderr"; fail "the import run said something"; }
grep -aq "^TETRIS.ZIP TETRIS 2.0 - Steine fallen" "$work/demo/c/FILES/SPIELE/file.bbs" ||
  fail "the description did not come from the archive"

# Alone in a root that holds nothing but the package (and a board): the binary
# loads no library, so a command runs there.
if [[ $(id -u) -eq 0 ]]; then
  "$demo_writer" "$root/srv/demo" >/dev/null
  mkdir -p "$root/tmp"
  json=$(env -i PB='C:\PB\' ZEP='C:\DAVAZAD\' 'DAVAZAD_DRIVES=C=/srv/demo/c;F=/srv/demo/cd' \
    "$(command -v chroot)" "$root" /usr/bin/davazad stats --json 2>&1) || fail "stats in the package's own root: $json"
  [[ $json == '{"date": '* ]] || fail "stats in the package's own root: $json"
fi

# The example profile is one the program understands (its board is not there).
mkdir -p "$work/config/davazad"
cp "$doc/examples/mailbox.conf" "$work/config/davazad/"
set +e
XDG_CONFIG_HOME=$work/config "$program" --board mailbox stats >/dev/null 2>"$work/stderr"
profile_status=$?
set -e
[[ $profile_status -ne 2 && $(cat "$work/stderr") != *verstehe* ]] ||
  fail "the example profile: status $profile_status, $(cat "$work/stderr")"

# The example crontab's line for the web page's figures, as cron runs it on that
# board: the page gets the figures with status 0 and with a finding (which is the
# one line mailed), and stays as it was when there are none to give.
stats_line=$(grep -m1 ' stats --json ' "$doc/examples/davazad.crontab" | sed 's/^\([^ ]* *\)\{5\}//')
stats_line=${stats_line//\/var\/www\/html/$work/www}
stats_line=${stats_line//davazad --board/$program --board}
sed "s|^PB=.*|PB=$work/demo/c/PB|; s|^ZEP=.*|ZEP=$work/demo/c/DAVAZAD|; s|^DRIVES=.*|DRIVES=C=$work/demo/c|" \
  "$doc/examples/mailbox.conf" >"$work/config/davazad/mailbox.conf"
mkdir -p "$work/www"
cron() { env -i PATH=/usr/bin:/bin XDG_CONFIG_HOME="$work/config" sh -c "$stats_line" 2>"$work/mail"; }
cron || true
grep -q '"findings": \[\]' "$work/www/statistik.json" && [[ ! -s $work/mail ]] ||
  fail "crontab, figures: $(cat "$work/www/statistik.json" "$work/mail")"
cp "$work/demo/c/DAVAZAD/zeptele.dat" "$work/zeptele.dat"
printf '\000\000\000\000\000\000\360\177' | dd of="$work/demo/c/DAVAZAD/zeptele.dat" bs=1 seek=16 conv=notrunc 2>/dev/null
cron || true
grep -q '"total": null' "$work/www/statistik.json" && [[ $(wc -l <"$work/mail") -eq 1 ]] ||
  fail "crontab, a charge that is infinite: $(cat "$work/www/statistik.json" "$work/mail")"
cp "$work/www/statistik.json" "$work/before.json"
mv "$work/demo/c/PB/binlog.pb" "$work/binlog.pb"
cron || true
cmp -s "$work/www/statistik.json" "$work/before.json" || fail "crontab: the page changed without figures"
mv "$work/binlog.pb" "$work/demo/c/PB/binlog.pb"
cp "$work/zeptele.dat" "$work/demo/c/DAVAZAD/zeptele.dat"

# The example units are valid for systemd with the installed program, and the
# service counts as success exactly the statuses of findings and of a busy board.
if command -v systemd-analyze >/dev/null; then
  mkdir "$work/units"
  for unit in "$doc"/examples/davazad-check@.*; do
    sed "s|/usr/bin/davazad|$program|" "$unit" >"$work/units/${unit##*/}"
  done
  for kind in service timer; do ln -sf "davazad-check@.$kind" "$work/units/davazad-check@mailbox.$kind"; done
  verified=$(systemd-analyze verify --man=no "$work"/units/davazad-check@mailbox.* 2>&1) ||
    fail "systemd-analyze verify: $verified"
  [[ -z $verified ]] || fail "systemd-analyze verify: $verified"
fi
success=$(sed -n 's/^SuccessExitStatus=//p' "$doc/examples/davazad-check@.service")
expected=$("$program" check --help | sed -n 's/^  \([0-9][0-9]*\) .*\(Befunde\|belegt\).*/\1/p' | tr '\n' ' ')
[[ "$success " == "$expected" ]] || fail "SuccessExitStatus=$success, the help's findings and busy: $expected"

# The installed completion with the installed program.
got=$(
  # shellcheck source=/dev/null
  source "$completion"
  COMP_WORDS=("$program" sort "")
  COMP_CWORD=2
  _davazad
  echo "${COMPREPLY[*]}"
)
[[ $got == "files messages" ]] || fail "completion after sort: $got"

# Without the tool folder the program says so in one line at start.
mv "$tools" "$work/tools-away"
printf '<Esc>Q' >"$work/leave.keys"
env "${entries[@]}" "$program" --keys "$work/leave.keys" --dump /dev/null 2>"$work/stderr" || true
[[ $(cat "$work/stderr") == "davazad: Werkzeugordner $tools fehlt"* &&
  $(wc -l <"$work/stderr") -eq 1 ]] || { cat "$work/stderr"; fail "no line about the missing tool folder"; }
mv "$work/tools-away" "$tools"

# TERM=putty with only the base terminal descriptions (ncurses-term hidden in a
# mount namespace of the test's own): a close entry, and one line that names the
# package. The key test runs in a real terminal (tmux) and ends on Esc Esc.
if [[ $(id -u) -eq 0 ]] && command -v tmux >/dev/null && command -v unshare >/dev/null; then
  cat >"$work/putty.sh" <<EOF
mount --make-rprivate / && mount -t tmpfs davazad-no-ncurses-term /usr/share/terminfo || exit 1
tmux() { command tmux -S "$work/tmux" -f /dev/null "\$@"; }
tmux new-session -d -x 90 -y 25 "TERM=putty '$program' --keytest; echo rc=\\\$?; sleep 60"
for _ in \$(seq 100); do tmux capture-pane -p | grep -q Tastentest && break; sleep 0.1; done
tmux send-keys Escape; sleep 0.3; tmux send-keys Escape
for _ in \$(seq 100); do tmux capture-pane -p | grep -q 'rc=' && break; sleep 0.1; done
tmux capture-pane -p
tmux kill-server
EOF
  seen=$(unshare --mount sh "$work/putty.sh")
  [[ $seen == *"davazad: Terminaltyp putty unbekannt, nehme xterm (Paket ncurses-term kennt ihn)"* &&
    $seen == *"rc=0"* ]] || fail "TERM=putty without ncurses-term: $seen"
fi
echo "package $deb: lintian accepts it, installed and run"
