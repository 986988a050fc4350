// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the built-in state table at start, and making questions.
#include <benchmark/benchmark.h>

#include <memory>

#include "facts/Questions.h"
#include "facts/StateData.h"
#include "BenchEngine.h"

namespace {

void BM_ParseStateTable(benchmark::State& state) {
  auto engine = HeadlessEngine();
  StateData* data = NewObject<StateData>("data");
  for (auto _ : state) {
    data->Set(nullptr, 3, 1, 0);
    benchmark::DoNotOptimize(data->RowCount());
  }
}
BENCHMARK(BM_ParseStateTable)->Unit(benchmark::kMicrosecond);

// Every type in the default weights; the derived lists are worked out on the first calls.
void BM_CreateQuestion(benchmark::State& state) {
  auto engine = HeadlessEngine();
  StateData* data = NewObject<StateData>("data");
  data->Set(nullptr, 3, 1, 0);
  Questions* q = NewObject<Questions>("questions");
  q->Set(nullptr, data);
  q->SetQuestionTypes("XXXXXXXXXXXXXXXXXXXX");
  for (int i = 0; i < 200; ++i) q->CreateQuestion();
  for (auto _ : state) benchmark::DoNotOptimize(q->CreateQuestion());
}
BENCHMARK(BM_CreateQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace
