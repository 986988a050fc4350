// SPDX-License-Identifier: GPL-3.0-or-later
// The player's store: committed writes (each one fsynced before it returns) and reads (served
// from memory). Committed writes report their median and 99th percentile as counters, in
// microseconds, besides the mean that the benchmark library gives.
//
// The store is made in a fresh folder under FIFTYUP_BENCH_DIR (else TMPDIR, else /tmp); put it
// on the file system the game will use, since the cost of a commit is the cost of its fsync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;

class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("FIFTYUP_BENCH_DIR");
    if (!base || !*base) base = std::getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    std::string pattern = (fs::path(base) / "fiftyup-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string path;
};

// About what a family of six players fills the store with over time.
constexpr int kPlayerKeys = 300;

std::string KeyName(int i) { return "P" + std::to_string(i % 7) + "-Item-" + std::to_string(i); }

void FillLikeAPlayer(KeyValueStore& store) {
  for (int i = 0; i < kPlayerKeys; ++i) store.SetKey(KeyName(i), "4,17,22,50,1,8,33", false);
  store.Save();
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

// One SetKey with commit, as every setter of the player data makes: state.range(0) is the
// length of the value.
void BM_SetKeyCommit(benchmark::State& state) {
  platform::SetLogToStderr(false);
  BenchFolder folder;
  auto store = KeyValueStore::Open(folder.path);
  if (!store->IsPersistent()) {
    state.SkipWithError("the store is not on disk");
    return;
  }
  FillLikeAPlayer(*store);
  const std::string value(static_cast<std::size_t>(state.range(0)), '7');
  std::vector<double> micros;
  micros.reserve(100000);
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = store->SetKey(KeyName(i++ % kPlayerKeys), value, true);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (!ok) state.SkipWithError("a commit failed");
  }
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_SetKeyCommit)->Arg(4)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A write without commit (the value is only kept in memory until the next save).
void BM_SetKeyPending(benchmark::State& state) {
  platform::SetLogToStderr(false);
  BenchFolder folder;
  auto store = KeyValueStore::Open(folder.path);
  FillLikeAPlayer(*store);
  int i = 0;
  for (auto _ : state) store->SetKey(KeyName(i++ % kPlayerKeys), "95", false);
}
BENCHMARK(BM_SetKeyPending);

// GetKey of a stored key and of one never written: memory only.
void BM_GetKey(benchmark::State& state) {
  platform::SetLogToStderr(false);
  BenchFolder folder;
  auto store = KeyValueStore::Open(folder.path);
  FillLikeAPlayer(*store);
  const bool present = state.range(0) != 0;
  std::vector<std::string> keys;
  for (int i = 0; i < kPlayerKeys; ++i) keys.push_back(present ? KeyName(i) : KeyName(i) + "x");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetKey(keys[i]));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_GetKey)->ArgName("present")->Arg(1)->Arg(0);

void BM_GetInt16(benchmark::State& state) {
  platform::SetLogToStderr(false);
  auto store = KeyValueStore::OpenInMemory();
  store->SetKey("P1-HighScorePileUp-2", "95", false);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt16("P1-HighScorePileUp-2", -1));
}
BENCHMARK(BM_GetInt16);

// Opening a store at start-up: reading, checking and loading every key.
void BM_OpenStore(benchmark::State& state) {
  platform::SetLogToStderr(false);
  BenchFolder folder;
  { FillLikeAPlayer(*KeyValueStore::Open(folder.path)); }
  for (auto _ : state) {
    auto store = KeyValueStore::Open(folder.path);
    if (store->Size() != static_cast<std::size_t>(kPlayerKeys))
      state.SkipWithError("the store lost keys");
  }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace
