// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world's effects and furniture: a frame with the whole star pool parked against one
// with every star falling; throwing a shower ring out of the pool and parking it again; building
// the world with its pool of stars; and a frame of Capital Drop's three rows of turning gears,
// empty and carrying states and capital boxes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "game/GameApp.h"

namespace {

// Stands in for the driver: the state table and nothing else.
class TableOwner : public TavObject {
 public:
  StateData* data = nullptr;
  void Build() {
    data = NewObject<StateData>("Bench: State Data");
    data->Set(this, 3, 1, 0);
    AddChild(data, 0, true);
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string&,
                      const std::string&) override {
    if (c == "StateData") return data->GetData(p1, p2);
    if (c == "RandomState") return std::to_string(data->RandomState(p1));
    return "";
  }
};

struct EffectsStage {
  std::unique_ptr<platform::Engine> engine = HeadlessEngine();
  TableOwner* owner = nullptr;
  TavPhysics* world = nullptr;

  EffectsStage() {
    DefineSpriteMaterials();
    owner = NewObject<TableOwner>("Bench: Main");
    owner->Build();
    world = NewObject<TavPhysics>("Main: Physics");
    world->Set(owner);
    owner->AddChild(world, 0, false);
    world->SetXY(0, 0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(false);
  }
  int Flying() const {
    int n = 0;
    for (const auto& r : world->aryStars)
      if (Star* s = r; s && !s->StaticBody) ++n;
    return n;
  }
  void ParkAll() {
    for (const auto& r : world->aryStars)
      if (Star* s = r) {
        TavPhysics::MakeBodyStatic(s);
        s->SetVisible(false, true);
      }
  }
};

void BM_Frame_StarPoolParked(benchmark::State& state) {
  EffectsStage stage;
  stage.Frames(10);
  for (auto _ : state) stage.Frames(1);
  state.counters["flying"] = stage.Flying();
}
BENCHMARK(BM_Frame_StarPoolParked)->Unit(benchmark::kMicrosecond);

// Every star of the pool in the air, falling from one to three screens high and spinning.
void BM_Frame_StarFallOfTheWholePool(benchmark::State& state) {
  EffectsStage stage;
  int frames = 0;
  for (auto _ : state) {
    if (stage.Flying() < stage.world->kNumStars) {
      state.PauseTiming();
      stage.ParkAll();
      stage.world->StarFall(0.75f, true, 3);
      stage.Frames(30);  // all in the air, a few on the screen
      state.ResumeTiming();
    }
    stage.Frames(1);
    ++frames;
  }
  state.counters["stars"] = stage.world->kNumStars;
}
BENCHMARK(BM_Frame_StarFallOfTheWholePool)->Unit(benchmark::kMicrosecond);

// The call itself: sixteen stars taken from the pool and thrown out in a ring.
void BM_StarShower(benchmark::State& state) {
  EffectsStage stage;
  for (auto _ : state) {
    stage.world->StarShower(300, 500, 20, 0.5f);
    state.PauseTiming();
    stage.ParkAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StarShower)->Unit(benchmark::kMicrosecond);

// The world's set-up, most of which is its pool of 46 stars with pictures and trigger bodies.
void BM_WorldSetUpWithStarPool(benchmark::State& state) {
  EffectsStage stage;
  for (auto _ : state) {
    TavPhysics* world = NewObject<TavPhysics>("Bench: Physics");
    world->Set(stage.owner);
    state.PauseTiming();
    world->Destroy();
    stage.Frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorldSetUpWithStarPool)->Unit(benchmark::kMicrosecond);

// Capital Drop's twenty gears turning on their hinges, with nothing on them (0) or with eight
// states and eight capital boxes riding them (16); riders that reach the end are dropped in again.
void BM_Frame_CapitalDropGears(benchmark::State& state) {
  EffectsStage stage;
  stage.world->NewScreen("Capital Drop");
  stage.world->BuildGears();
  stage.world->BuildCapitalWalls();
  stage.world->GearCollidersOn();
  stage.world->SetGearSpeed(150);
  const int riders = static_cast<int>(state.range(0));
  auto riding = [&] { return static_cast<int>(stage.world->aryStates.size() + stage.world->aryCapitals.size()); };
  auto dropRiders = [&] {
    for (const auto& r : std::vector<Ref<::State>>(stage.world->aryStates)) stage.world->DestroyBody(r);
    for (const auto& r : std::vector<Ref<CapitalBox>>(stage.world->aryCapitals)) stage.world->DestroyBody(r);
    const float most = 130 * global::ScreenScale();
    for (int i = 0; i < riders; ++i) {
      const float x = global::X(8 + 20 * static_cast<float>(i % 4));
      const float y = global::Y(80) + static_cast<float>(i / 4) * most * 1.5f;
      if (i % 2 == 0) stage.world->BuildState(i % 50 + 1, x, y, 0, false, most, most);
      else stage.world->BuildCapitalBox(i % 50 + 1, x, y, false);
    }
    stage.Frames(90);  // landed and riding
  };
  dropRiders();
  double ridingFrames = 0, frames = 0;
  for (auto _ : state) {
    if (riding() < riders) {
      state.PauseTiming();
      dropRiders();
      state.ResumeTiming();
    }
    stage.Frames(1);
    ridingFrames += riding();
    ++frames;
  }
  state.counters["gears"] = 20;
  state.counters["riding"] = frames > 0 ? ridingFrames / frames : 0;
}
BENCHMARK(BM_Frame_CapitalDropGears)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
