// SPDX-License-Identifier: GPL-3.0-or-later
// Making the letterbox bars' pictures for a screen change: the background's small variant
// decoded, then both bars sampled, blurred and dimmed, on a laptop and a large monitor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Resources.h"
#include "platform/Texture.h"
#include "shell/BarPicture.h"

namespace {

void BM_BarPictures(benchmark::State& state) {
  const float sw = static_cast<float>(state.range(0)), sh = static_cast<float>(state.range(1));
  const float gw = sh * 0.75f;
  platform::Resources res(platform::Resources::FindAssetDirectory(""));
  const std::string path = res.ImagePath("BackgroundMountRushmoreLowRes");
  for (auto _ : state) {
    std::shared_ptr<platform::Texture> picture = platform::Texture::LoadPng(path);
    if (!picture) {
      state.SkipWithError("no picture");
      return;
    }
    auto left = bars::MakeBarPicture(*picture, sw, sh, gw, true);
    auto right = bars::MakeBarPicture(*picture, sw, sh, gw, false);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
  }
}
BENCHMARK(BM_BarPictures)->Args({1366, 768})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

}  // namespace
