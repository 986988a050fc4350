#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every folder of src/ includes only its own layer and the layers below it, and that
# only the engine layer includes the libraries underneath (SDL, Box2D, SQLite, curl).
# Run from anywhere; exits non-zero and names each offending line when a rule is broken.
set -euo pipefail
cd "$(dirname "$0")/../src"

# What each folder may include besides itself, lowest layer first.
declare -A allowed=(
  [platform]=""
  [framework]="platform"
  [facts]="framework platform"
  [physics]="facts framework platform"
  [shell]="physics facts framework platform"
  [study]="shell physics facts framework platform"
  [stackgame]="study shell physics facts framework platform"
  [bonus]="stackgame study shell physics facts framework platform"
  [players]="promotion shell physics facts framework platform"
  [promotion]="shell physics facts framework platform"
  [game]="bonus stackgame study players promotion shell physics facts framework platform"
  [feed]="promotion shell physics facts framework platform"
)

status=0
for dir in */; do
  dir="${dir%/}"
  [ "$dir" = data ] && continue
  if [ -z "${allowed[$dir]+set}" ]; then
    echo "src/$dir/: a folder with no place among the layers (add it to scripts/check-layers.sh)"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file="${hit%%:*}"
    target="$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$hit")"
    [ "$target" = "$dir" ] && continue
    if ! grep -qw -- "$target" <<<"${allowed[$dir]}"; then
      echo "src/$file: $dir/ may not include $target/ (${hit#*:})"
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$dir" || true)
  if [ "$dir" != platform ]; then
    if grep -rnE '^#include <(SDL|box2d/|sqlite3|curl/)' "$dir"; then
      echo "  ^ only src/platform/ may include the libraries underneath"
      status=1
    fi
  fi
done
[ $status -eq 0 ] && echo "layers: every include goes down"
exit $status
