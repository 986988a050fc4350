#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the same set of screens with a game binary, headless on the offscreen GL path, for
# comparing pictures before and after a change:
#   bench/screens.sh BINARY OUTDIR             renders OUTDIR/<size>-<screen>.png, and with
#                                              FRAME_TIMES=1 the run's OUTDIR/<size>-<screen>.csv
#   bench/screens.sh --summary OUTDIR          the drawn frame's batches, drawables, overdraw
#   bench/screens.sh --compare DIR_A DIR_B     compares every picture of A with B's
# The player "Rosa" has earned all 50 states, so My States and the bonus games are full.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
compare="${COMPARE_SHOTS:-$here/../build/bench/compare-shots}"

if [ "${1:-}" = "--summary" ]; then
  for csv in "$2"/*.csv; do
    printf '%-32s ' "$(basename "$csv" .csv)"
    awk -F, 'NR > 1 && $8 > 0 { line = sprintf("batches %d, drawables %d, overdraw %s, prepare+submit %.2f ms", $7, $8, $11, $4 + $5) } END { print line }' "$csv"
  done
  exit 0
fi

if [ "${1:-}" = "--compare" ]; then
  for a in "$2"/*.png; do
    b="$3/$(basename "$a")"
    printf '%-40s ' "$(basename "$a")"
    if [ -f "$b" ]; then "$compare" "$a" "$b"; else echo "missing in $3"; fi
  done
  exit 0
fi

binary="$1"
out="$2"
mkdir -p "$out"
states="$(seq -s, 1 50)"
screens=("Main Menu:400" "My States:1500" "Learn:400" "Flashcards:400" "Map It:500" "Pile Up:500"
         "Puzzler:500" "Capital Drop:500" "Profile Choose:400" "Stack Game:600" "Settings:400" "Info:400")
for size in ${SIZES:-768x1024 1080x2340}; do
  for entry in "${screens[@]}"; do
    screen="${entry%%:*}"
    frames="${entry##*:}"
    data="$(mktemp -d)"
    "$binary" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1  # a fresh store of the game's own
    sqlite3 "$data/store.sqlite3" "INSERT OR REPLACE INTO kv VALUES('CurrentProfile','1'),('P1-Name','Rosa'),('P1-State','43'),('P1-StatesAchieved','$states');"
    name="$out/$size-${screen// /}"
    extra=()
    if [ -n "${FRAME_TIMES:-}" ]; then extra=(--frame-times "$name.csv"); fi
    "$binary" --headless --size "$size" --seed 7 --data-dir "$data" --start-screen "$screen" --frames "$frames" \
      --screenshot "$name.png@$((frames - 1))" "${extra[@]}" >/dev/null 2>&1 || echo "failed: $screen at $size" >&2
    rm -rf "$data"
  done
done
