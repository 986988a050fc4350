// SPDX-License-Identifier: GPL-3.0-or-later
// The player data service as the screens use it: reading a full collection (every item checked
// as it is read), a record, and the settings, and the setters that save at once. The store is
// made in a fresh folder under FIFTYUP_BENCH_DIR (else TMPDIR, else /tmp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/PlayerData.h"

namespace {

namespace fs = std::filesystem;

// A headless engine with a player who has collected every state once and some of them again.
class PlayedGame {
 public:
  PlayedGame() {
    platform::SetLogToStderr(false);
    const char* base = std::getenv("FIFTYUP_BENCH_DIR");
    if (!base || !*base) base = std::getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    std::string pattern = (fs::path(base) / "fiftyup-playerdata-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder = pattern;
    platform::EngineConfig config;
    config.headless = true;
    config.fixedClock = true;
    config.dataDirectory = folder;
    engine = std::make_unique<platform::Engine>(config);
    engine->Start();
    data = NewObject<PlayerData>("Main: PlayerData");
    data->Set();
    data->SetCurrentProfile(3);
    for (int id = 1; id <= 50; ++id) data->SetStateAchieved(id);
    data->SetStateAchieved(7);
    data->SubmitScorePileUp(88, 2);
  }
  ~PlayedGame() {
    engine.reset();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
  std::string folder;
  std::unique_ptr<platform::Engine> engine;
  PlayerData* data = nullptr;
};

void BM_ReadFullCollection(benchmark::State& state) {
  PlayedGame game;
  game.data->SetCurrentProfile(4);
  for (int id = 1; id <= 50; ++id) game.data->SetStateAchieved(id);
  for (auto _ : state) benchmark::DoNotOptimize(game.data->NumStatesAchievedTotal());
}
BENCHMARK(BM_ReadFullCollection);

void BM_ReadRecordAndSettings(benchmark::State& state) {
  PlayedGame game;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.data->HighScorePileUp(2));
    benchmark::DoNotOptimize(game.data->GetMusic());
    benchmark::DoNotOptimize(game.data->ShowInstructionsPileUp());
  }
}
BENCHMARK(BM_ReadRecordAndSettings);

// A record submitted and kept on disk before the call returns.
void BM_SubmitNewRecord(benchmark::State& state) {
  PlayedGame game;
  int seconds = 30000;
  for (auto _ : state) {
    if (--seconds < 1) seconds = 30000, game.data->SetKey("P3-HighScorePuzzler-1", "", true);
    benchmark::DoNotOptimize(game.data->SubmitScorePuzzler(seconds, 1));
  }
}
BENCHMARK(BM_SubmitNewRecord)->Unit(benchmark::kMicrosecond);

// A profile cleared in one transaction: 23 keys.
void BM_ClearProfile(benchmark::State& state) {
  PlayedGame game;
  for (auto _ : state) {
    game.data->SetPlayerName("Ann");
    game.data->ClearProfile(3);
  }
}
BENCHMARK(BM_ClearProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
