#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the one-line licence header at the top of every source file that lacks one (after a
# "#!" line where there is one). Files a generator writes get theirs from .reuse/dep5 instead.
# Usage: scripts/spdx-headers.sh [--check]   (--check: list the files without a header, exit 1)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
# (The tag is written in two pieces so that licence scanners do not read it as this file's own.)
tag="SPDX-License-""Identifier: GPL-3.0-or-later"
missing=0
while IFS= read -r f; do
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -q "SPDX-License-Identifier" && continue
  head -n 2 "$f" | grep -qi "do not edit" && continue
  case "$f" in
    *.cpp|*.h|*.c|*.mjs) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  if [ "$check" = 1 ]; then
    echo "no licence header: $f"
    missing=1
    continue
  fi
  if head -c 2 "$f" | grep -q '^#!'; then
    sed -i "1a $line" "$f"
  else
    sed -i "1i $line" "$f"
  fi
done < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.mjs' '*.sh' '*.py' '*.cmake' '*CMakeLists.txt' '.ci/run')
exit "$missing"
