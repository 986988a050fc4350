#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that docs/ARCHITECTURE.md stays true to the tree: every folder and file it names in
# backticks (src/..., tests/..., scripts/..., docs/...) exists, and the layer picture is the one
# drawn from the current layer rules.
set -euo pipefail
cd "$(dirname "$0")/.."
doc=docs/ARCHITECTURE.md
status=0
while IFS= read -r path; do
  if [ ! -e "$path" ]; then
    echo "$doc names \`$path\`, which does not exist"
    status=1
  fi
done < <(grep -oE '`(src|tests|scripts|docs)/[^` ]*`' "$doc" | tr -d '`' | sort -u)
if command -v node >/dev/null 2>&1; then
  drawn="$(mktemp -d)"
  trap 'rm -rf "$drawn"' EXIT
  mkdir -p "$drawn/docs" "$drawn/scripts"
  cp docs/draw-layers.mjs "$drawn/docs/"
  cp scripts/check-layers.sh "$drawn/scripts/"
  node "$drawn/docs/draw-layers.mjs" >/dev/null
  if ! cmp -s "$drawn/docs/layers.svg" docs/layers.svg; then
    echo "docs/layers.svg is out of date: run node docs/draw-layers.mjs"
    status=1
  fi
fi
[ $status -eq 0 ] && echo "$doc: every path it names exists"
exit $status
