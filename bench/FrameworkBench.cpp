// SPDX-License-Identifier: GPL-3.0-or-later
// Frame cost of the game framework: many TavObjects each running a timeline step, and
// re-parenting objects (AddChild keeps the world placement).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/TavObject.h"
#include "BenchEngine.h"

namespace {

// One frame with N objects each running a long step: range(1) 0 is a plain timer, 1 a move,
// 2 a move that also scales and turns.
void BM_FrameWithTimelines(benchmark::State& state) {
  auto engine = HeadlessEngine();
  const int n = static_cast<int>(state.range(0));
  const char* steps[] = {"Wait,1000,linear", "Drift,1000,easeinout,,500,400",
                         "Drift,1000,easeinout,,500,400,2,2,90"};
  const char* step = steps[state.range(1)];
  TavObject* root = NewObject<TavObject>("root");
  for (int i = 0; i < n; ++i) {
    TavObject* o = NewObject<TavObject>("o");
    root->AddChild(o, 1, true);
    o->AddTarget(step, false);
  }
  engine->RunFrame(false);  // start steps
  for (auto _ : state) engine->RunFrame(false);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTimelines)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->ArgNames({"objects", "step"})
    ->Unit(benchmark::kMicrosecond);

// Moving a subtree of 10 objects between two rotated, scaled parents.
void BM_Reparent(benchmark::State& state) {
  auto engine = HeadlessEngine();
  TavObject* a = NewObject<TavObject>("a");
  TavObject* b = NewObject<TavObject>("b");
  a->SetXYRot(100, 200, 30);
  b->SetXYRot(-50, 10, -75);
  b->SetScale(1.5f);
  TavObject* moving = NewObject<TavObject>("moving");
  for (int i = 0; i < 10; ++i) moving->AddChild(NewObject<TavObject>("leaf"), 1, true);
  bool toA = true;
  for (auto _ : state) {
    (toA ? a : b)->AddChild(moving, 2, true);
    toA = !toA;
  }
}
BENCHMARK(BM_Reparent);

}  // namespace
