#!/usr/bin/env bash
# The layer check passes a tree that includes only downwards and fails one with an
# include that goes up a layer, or sideways into a layer it does not build on, or
# into a header private to another folder, naming the file and line.
set -euo pipefail
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cat >"$root"/CMakeLists.txt <<'EOF'
davazad_layer(base FOLDERS base)
davazad_layer(screen FOLDERS screen BELOW base)
davazad_layer(board FOLDERS board BELOW base)
davazad_layer(features
  FOLDERS features/areas features/import
  BELOW screen board)
EOF
mkdir -p "$root"/src/base "$root"/src/screen "$root"/src/board "$root"/src/features/areas "$root"/src/features/import
printf '#include "base/a.h"\n' >"$root"/src/screen/b.h
printf '#include "base/a.h"\n' >"$root"/src/board/t.h
printf '#include "features/import/d.h"\n#include "screen/b.h"\n#include "board/t.h"\n' >"$root"/src/features/areas/c.cpp
printf '#include "features/areas/c.h"\n' >"$root"/src/features/import/d.cpp
printf '#include "features/areas/c.h"\n' >"$root"/src/main.cpp
python3 "$check" "$root" || { echo "a clean tree was refused"; exit 1; }

printf '#pragma once\n\n#include "screen/b.h"\n' >"$root"/src/base/a.h
if out=$(python3 "$check" "$root"); then
  echo "an upward include passed"; exit 1
fi
[[ $out == "src/base/a.h:3: base includes screen, a layer not below it" ]] || { echo "unexpected: $out"; exit 1; }
echo "upward include caught: $out"

printf '#pragma once\n' >"$root"/src/base/a.h
printf '#include "screen/b.h"\n' >"$root"/src/board/t.h
if out=$(python3 "$check" "$root"); then
  echo "a sideways include passed"; exit 1
fi
[[ $out == "src/board/t.h:1: board includes screen, a layer not below it" ]] || { echo "unexpected: $out"; exit 1; }
echo "sideways include caught: $out"

# A header private to base/: its folder and its tests may include it, a layer
# above may not, nor a test of another folder; a marker must name its own folder.
printf '// The inside of base.\n// Private to base/.\n#pragma once\n' >"$root"/src/base/inner.h
mkdir -p "$root"/tests/base "$root"/tests/screen
printf '#include "base/inner.h"\n' >"$root"/src/base/a.cpp
printf '#include "base/inner.h"\n' >"$root"/tests/base/inner_test.cpp
printf '#include "base/a.h"\n' >"$root"/src/board/t.h
python3 "$check" "$root" || { echo "includes of a private header from its own folder and tests were refused"; exit 1; }

printf '#include "base/a.h"\n#include "base/inner.h"\n' >"$root"/src/screen/b.h
printf '#include "../../src/base/inner.h"\n' >"$root"/tests/screen/b_test.cpp
if out=$(python3 "$check" "$root"); then
  echo "an include of another folder's private header passed"; exit 1
fi
expected="src/screen/b.h:2: includes base/inner.h, private to base/
tests/screen/b_test.cpp:1: includes base/inner.h, private to base/"
[[ $out == "$expected" ]] || { echo "unexpected: $out"; exit 1; }
echo "private header caught: $out"

printf '#include "base/a.h"\n' >"$root"/src/screen/b.h
rm "$root"/tests/screen/b_test.cpp
printf '// Private to screen/.\n#pragma once\n' >"$root"/src/base/inner.h
if out=$(python3 "$check" "$root"); then
  echo "a private marker naming another folder passed"; exit 1
fi
[[ $out == "src/base/inner.h:1: marked private to screen/ but lives in base/" ]] || { echo "unexpected: $out"; exit 1; }
echo "misplaced marker caught: $out"
