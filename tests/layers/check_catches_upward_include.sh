#!/usr/bin/env bash
# The layer check passes a tree that includes only downwards and fails one with an
# include that goes up a layer, or sideways into a layer it does not build on,
# naming the file and line.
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
