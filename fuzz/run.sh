#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets one after another (or JOBS at a time), each for SECONDS, starting from
# the starting corpus in fuzz/corpus/<target>/. Everything they write (the growing corpus, crash
# inputs, logs) goes under the build tree, never into the source tree.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]      (JOBS=2 to run two at once)
set -eu
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
shift
seconds=${1:-240}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
out="$build/fuzz/run"
targets=${*:-$(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' )}
jobs=${JOBS:-1}

run_one() {
  t=$1
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  [ -d "$here/corpus/$t" ] && cp -n "$here/corpus/$t"/* "$out/corpus/$t"/ 2>/dev/null || true
  # The text-driven targets read better with the dictionary-free defaults; inputs are kept
  # small so that the parsers, not the copying, take the time.
  ( cd "$out/artifacts/$t" && \
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" ) \
    > "$out/$t.log" 2>&1 && status=ok || status="FOUND SOMETHING (see $out/$t.log)"
  printf '%-20s %s  %s\n' "$t" "$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$out/$t.log" | tail -1 | cut -c1-90)" "$status"
}

n=0
for t in $targets; do
  run_one "$t" &
  n=$((n + 1))
  if [ "$n" -ge "$jobs" ]; then wait; n=0; fi
done
wait
