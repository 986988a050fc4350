#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Crash-safety soak of the player's store: the crash test of the unit tests (a writer process
# killed with SIGKILL at random moments; after each kill the store must open and hold every
# write the writer had reported done), with many more kills, several copies at once on
# separate stores, each with its own random seed.
#
# Usage: scripts/store-soak.sh [KILLS_PER_JOB] [JOBS] [BUILD_DIR]
#   defaults: 5000 kills, 4 jobs, build dir "build" (a build-asan dir works too)
# FIFTYUP_STORE_TEST_DIR chooses the file system the stores are made on (default: TMPDIR or /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-5000}"
jobs="${2:-4}"
build="${3:-build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target fiftyup_tests store_writer

logs="$(mktemp -d "${TMPDIR:-/tmp}/fiftyup-store-soak-XXXXXX")"
echo "store soak: $jobs jobs x $kills kills, logs in $logs"
start=$SECONDS
pids=()
for job in $(seq 1 "$jobs"); do
  seed=$(( (RANDOM << 15 | RANDOM) + job ))
  echo "  job $job: FIFTYUP_STORE_SEED=$seed"
  FIFTYUP_STORE_KILLS="$kills" FIFTYUP_STORE_SEED="$seed" \
    "$build/tests/fiftyup_tests" --gtest_filter='KeyValueStoreTest.EveryAcknowledgedCommitSurvivesSigkill' \
    >"$logs/job-$job.log" 2>&1 &
  pids+=("$!")
done

failed=0
for i in "${!pids[@]}"; do
  job=$((i + 1))
  if wait "${pids[$i]}"; then
    echo "  job $job: passed ($(grep -o '[0-9]* kills, [0-9]* acknowledged commits' "$logs/job-$job.log" || true))"
  else
    echo "  job $job: FAILED, see $logs/job-$job.log"
    failed=1
  fi
done
echo "store soak: $(( SECONDS - start )) s"
exit "$failed"
