#!/usr/bin/env bash
# The map check passes a tree whose README "Layout" and docs/map.md name what is
# there, and fails one whose texts name a file that is gone, leave out a layer's
# folder, list a folder that is no layer's, or name nothing it could check.
set -euo pipefail
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cat >"$root"/CMakeLists.txt <<'CMAKE'
davazad_layer(base FOLDERS base)
davazad_layer(features FOLDERS features/one features/two BELOW base)
CMAKE
mkdir -p "$root"/src/base "$root"/src/features/one "$root"/src/features/two "$root"/docs
touch "$root"/src/base/world.h "$root"/src/base/world.cpp "$root"/src/features/one/a_command.cpp
readme() {
  printf '# Board\n\n## Layout\n\n| folder | layer |\n|---|---|\n'
  for row in "$@"; do printf '| `src/%s/` | a layer |\n' "$row"; done
  printf '\nThe world is `base/world.h`; `features/one/*_command.cpp` are the commands.\n\n## Fuzzing\n\n`src/gone.h` is outside the section.\n'
}
readme base features >"$root"/README.md
printf '# Map\n\nThe world: `base/world`, its `src/base/world.cpp`, and `features/two/`.\n' >"$root"/docs/map.md
python3 "$check" "$root" || { echo "a map that matches the tree was refused"; exit 1; }

expect_failure() {
  local what=$1 expected=$2 out
  if out=$(python3 "$check" "$root"); then
    echo "$what passed"; exit 1
  fi
  [[ $out == "$expected" ]] || { echo "$what: unexpected: $out"; exit 1; }
  echo "$what caught: $out"
}

rm "$root"/src/base/world.h "$root"/src/base/world.cpp
expect_failure "a name that is gone" "README.md:10: \`base/world.h\` is not in the tree
docs/map.md:3: \`base/world\` is not in the tree
docs/map.md:3: \`src/base/world.cpp\` is not in the tree"
touch "$root"/src/base/world.h "$root"/src/base/world.cpp

readme base >"$root"/README.md
expect_failure "a layer's folder left out" "README.md: the Layout table has no row for src/features/"
mkdir "$root"/src/probo
readme base features probo >"$root"/README.md
expect_failure "a folder that is no layer's" "README.md: the Layout table names src/probo/, which is no layer's folder"
readme base features >"$root"/README.md

printf '# Map\n\nNothing in backticks but `Settings`.\n' >"$root"/docs/map.md
expect_failure "a map that names nothing" "docs/map.md: names no place in the tree, so there is nothing to check"
