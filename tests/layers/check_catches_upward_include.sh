#!/usr/bin/env bash
# The layer check passes a tree that includes only downwards and fails one with an
# include that goes up a layer, naming the file and line.
set -euo pipefail
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/platform "$root"/screen "$root"/areas "$root"/import
printf '#include "platform/a.h"\n' >"$root"/screen/b.h
printf '#include "import/d.h"\n#include "screen/b.h"\n' >"$root"/areas/c.cpp
printf '#include "areas/c.h"\n' >"$root"/import/d.cpp
python3 "$check" "$root" || { echo "a clean tree was refused"; exit 1; }
printf '#pragma once\n\n#include "screen/b.h"\n' >"$root"/platform/a.h
if out=$(python3 "$check" "$root"); then
  echo "an upward include passed"; exit 1
fi
[[ $out == "platform/a.h:3: platform includes screen, a layer above it" ]] || { echo "unexpected: $out"; exit 1; }
echo "upward include caught: $out"
