#!/usr/bin/env bash
# Builds the .deb from a build folder, unpacks it into a temporary root and runs
# the installed program: its version, and an import on the demo board whose
# description comes out of the archive, so the tool folder was found from the
# installed layout. Exit 77 (skipped) without dpkg-deb.
# Usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(echo "$work"/out/davazad_"$version"_*.deb)
[[ -f $deb ]] || fail "no package davazad_${version}_*.deb"
field() { dpkg-deb -f "$deb" "$1"; }
# The terminal database always; the terminal library itself where the build links it shared.
[[ $(field Depends) == *ncurses-base* ]] || fail "Depends: $(field Depends)"
if readelf -d "$build/davazad" 2>/dev/null | grep -q 'NEEDED.*libncursesw'; then
  [[ $(field Depends) == *libncursesw6* ]] || fail "Depends: $(field Depends)"
fi
[[ $(field Recommends) == "zip, unzip, arj, lhasa" ]] || fail "Recommends: $(field Recommends)"
[[ $(field Suggests) == "jlha-utils" ]] || fail "Suggests: $(field Suggests)"

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/davazad
# The tool folder lies where the build put libexec (usr/libexec/davazad by default).
tools=$(find "$root" -name davazad-archiver -printf '%h\n')
[[ -n $tools && -f $tools/pkunzip ]] || fail "no tool folder"
[[ -f $root/usr/share/bash-completion/completions/davazad ]] || fail "no completion"
[[ $(head -1 "$root/usr/share/man/man1/davazad.1") == *"\"davazad $version\""* ]] ||
  fail "manual page heading: $(head -1 "$root/usr/share/man/man1/davazad.1")"
if readelf -S "$program" | grep -q '\.symtab'; then fail "the binary is not stripped"; fi
[[ $("$program" --version) == "davazad $version" ]] || fail "--version: $("$program" --version)"

# The demo board; F:\SPIELE\TETRIS.ZIP into area 1, date J, keep it, no box info.
"$build/davazad-demo" "$work/demo" >"$work/environment"
mapfile -t entries <"$work/environment"
keys='<Return>f<Tab><Down><Down><Down><Down><Down><Down><Down><Return><Down><Down><Return><Return>JNN<Esc>Q'
printf '%s' "$keys" >"$work/import.keys"
cd "$work/demo/c/DAVAZAD"
env "${entries[@]}" "$program" --keys "$work/import.keys" --dump "$work/dump" 2>"$work/stderr" ||
  { cat "$work/stderr"; fail "the import run ended with $?"; }
[[ ! -s $work/stderr ]] || { cat "$work/stderr"; fail "the import run said something"; }
grep -aq "^TETRIS.ZIP TETRIS 2.0 - Steine fallen" "$work/demo/c/FILES/SPIELE/file.bbs" ||
  fail "the description did not come from the archive"

# Without the tool folder the program says so in one line at start.
mv "$tools" "$work/tools-away"
printf '<Esc>Q' >"$work/leave.keys"
env "${entries[@]}" "$program" --keys "$work/leave.keys" --dump /dev/null 2>"$work/stderr" || true
[[ $(cat "$work/stderr") == "davazad: Werkzeugordner $tools fehlt"* &&
  $(wc -l <"$work/stderr") -eq 1 ]] || { cat "$work/stderr"; fail "no line about the missing tool folder"; }
echo "package $deb: installed and run"
