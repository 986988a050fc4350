// SPDX-License-Identifier: GPL-3.0-or-later
// The fact memory in play: choosing the next question for a player with 500 facts remembered
// (nothing due, and a review due), and recording an answer with its memory in one commit to
// the store on disk, beside the plain committed write the game makes for a finished game.
// The store is made in a fresh folder under FIFTYUP_BENCH_DIR (else TMPDIR, else /tmp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchEngine.h"
#include "facts/FactMemory.h"
#include "facts/Questions.h"
#include "facts/StateData.h"
#include "platform/Log.h"
#include "shell/PlayerData.h"

namespace {

namespace fs = std::filesystem;
constexpr int kDay = 20261225;

// Every type about every state: 500 facts, one in three missed once and answered right since.
void Fill(FactMemory& m) {
  for (int t = 1; t <= 10; ++t)
    for (int s = 1; s <= 50; ++s) {
      if ((t + s) % 3 == 0) m.RecordAnswer(t, s, false, s % 50 + 1, kDay);
      m.RecordAnswer(t, s, true, s, kDay);
    }
}

void BM_CreateQuestionWithFactMemory(benchmark::State& state) {
  auto engine = HeadlessEngine();
  StateData* data = NewObject<StateData>("data");
  data->Set(nullptr, 3, 1, 0);
  Questions* q = NewObject<Questions>("questions");
  q->Set(nullptr, data);
  q->SetQuestionTypes("XXXXXXXXXXXXXXXXXXXX");
  FactMemory memory;
  Fill(memory);
  if (state.range(0) == 1) memory.RecordAnswer(1, 45, false, 29, kDay);  // a miss...
  for (int i = 0; i < 3; ++i) memory.RecordAnswer(10, i + 1, true, i + 1, kDay);  // ...now due
  q->SetFactMemory(&memory, [] { return kDay; });
  for (int i = 0; i < 200; ++i) q->CreateQuestion();
  for (auto _ : state) benchmark::DoNotOptimize(q->CreateQuestion());
  state.SetLabel(state.range(0) == 1 ? "500 facts, a review due" : "500 facts, nothing due");
}
BENCHMARK(BM_CreateQuestionWithFactMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class Player {
 public:
  Player() {
    platform::SetLogToStderr(false);
    const char* base = std::getenv("FIFTYUP_BENCH_DIR");
    if (!base || !*base) base = std::getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    std::string pattern = (fs::path(base) / "fiftyup-factmemory-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder = pattern;
    engine = HeadlessEngine(folder);
    data = NewObject<PlayerData>("Main: PlayerData");
    data->Set();
    data->SetCurrentProfile(2);
    Fill(data->CurrentFactMemory());
    data->RecordFactAnswer(1, 1, true, 1);
  }
  ~Player() {
    engine.reset();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
  std::string folder;
  std::unique_ptr<platform::Engine> engine;
  PlayerData* data = nullptr;
};

void BM_RecordAnswerWithFactMemory(benchmark::State& state) {
  Player p;
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(p.data->RecordFactAnswer(i % 10 + 1, i % 50 + 1, i % 4 != 0, i % 50 + 1));
  }
  state.SetLabel(std::to_string(p.data->CurrentFactMemory().Serialize().size()) + " bytes, one commit");
}
BENCHMARK(BM_RecordAnswerWithFactMemory)->Unit(benchmark::kMicrosecond);

// The committed write of a finished game, for comparison.
void BM_CommittedCounterWrite(benchmark::State& state) {
  Player p;
  for (auto _ : state) p.data->IncreaseGamesPlayed(2);
}
BENCHMARK(BM_CommittedCounterWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
