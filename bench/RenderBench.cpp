// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a busy 768x1024 frame: 500 sprites (pictures of five kinds, turned, scaled, tinted
// and faded) and 100 texts in both fonts, a third with shadows. Measured: building the frame's
// triangles (sorting by depth, vertex lists, batching draws that share a texture), handing
// them to SDL, and the whole headless frame on the offscreen OpenGL path and in software.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/MainCamera.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "game/GameApp.h"

namespace {

constexpr int kSprites = 500;
constexpr int kTexts = 100;

enum class Order {
  Grouped,      // each kind of picture on its own layer: consecutive draws share a texture
  Interleaved,  // all on one layer, kinds alternating: every draw changes texture
};

struct BusyFrame {
  std::unique_ptr<platform::Engine> engine;
  TavObject* root = nullptr;
};

BusyFrame MakeFrame(platform::HeadlessRenderer backend, Order order) {
  platform::SetLogToStderr(false);
  BusyFrame f;
  platform::EngineConfig config;
  config.headless = true;
  config.width = 768;
  config.height = 1024;
  config.fixedClock = true;
  config.seed = 1;
  config.headlessRenderer = backend;
  f.engine = std::make_unique<platform::Engine>(config);
  f.engine->Start();
  DefineSpriteMaterials();
  platform::SceneObject* cam = f.engine->CreateObject("Camera");
  cam->AddComponent<platform::Camera>()->background = {0.2f, 0.25f, 0.35f, 1};
  cam->AddComponent<MainCamera>();
  f.root = NewObject<TavObject>("Bench: Root");

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  struct Kind {
    const char* file;
    float x, y, w, h;  // section, -1 for the whole picture
  };
  const Kind kinds[] = {{"Gear", -1, -1, -1, -1},
                        {"Box", -1, -1, -1, -1},
                        {"Circle", -1, -1, -1, -1},
                        {"MainSS", 70, 0, 64, 61},
                        {"ReadySetGo", 0, 165, 250, 170}};
  constexpr int kKinds = static_cast<int>(std::size(kinds));
  for (int i = 0; i < kSprites; ++i) {
    const int kind = order == Order::Grouped ? i * kKinds / kSprites : i % kKinds;
    const Kind& k = kinds[kind];
    TavSprite* s = NewObject<TavSprite>("Bench: Sprite");
    s->Set(k.file, k.x, k.y, k.w, k.h);
    f.root->AddChild(s, order == Order::Grouped ? 10.0f + static_cast<float>(kind) : 10.0f, true);
    s->SetScale(0.3f + 0.5f * u(rng));
    s->SetXYRot(768 * u(rng), 1024 * u(rng), 360 * u(rng));
    if (i % 3 == 0) s->SetColor(u(rng), u(rng), u(rng));
    s->SetAlpha(i % 4 == 0 ? 0.5f + 0.5f * u(rng) : 1.0f);
  }
  const char* captions[] = {"Tap the CAPITAL of Ohio", "Montpelier", "Level 12", "Hawai\xCA\xBBi",
                            "The Beehive State", "01:02:05"};
  for (int i = 0; i < kTexts; ++i) {
    TavText* t = NewObject<TavText>("Bench: Text");
    t->DropShadow(i % 3 == 0);
    const bool arial = order == Order::Grouped ? i >= kTexts / 2 : i % 2 != 0;
    t->Set(f.root, arial ? "Arial" : "Impact", captions[i % std::size(captions)], "center", "center", 100);
    f.root->AddChild(t, 20, true);
    t->SetScale(0.35f + 0.3f * u(rng));
    t->SetXY(768 * u(rng), 1024 * u(rng));
    t->SetColor(1, 1, 0.8f);
    t->SetAlpha(1);
  }
  f.engine->RunFrame(false);  // start the camera and the objects
  f.engine->EnsureRenderer();
  return f;
}

void Label(benchmark::State& state, const platform::Renderer& r) {
  state.counters["drawables"] = r.Stats().drawables;
  state.counters["batches"] = r.Stats().batches;
  state.counters["vertices"] = r.Stats().vertices;
}

// Sorting, vertex lists and batching. range(1) 1: the whole tree moved since the last frame,
// so every world matrix is computed again.
void BM_RenderPrepare(benchmark::State& state) {
  BusyFrame f = MakeFrame(platform::HeadlessRenderer::Software, static_cast<Order>(state.range(0)));
  platform::Renderer& r = f.engine->GetRenderer();
  platform::Scene& scene = f.engine->GetScene();
  platform::Camera* camera = f.engine->MainCamera();
  const bool moving = state.range(1) != 0;
  float x = 0;
  for (auto _ : state) {
    if (moving) f.root->GameObject()->SetLocalPosition({x += 0.001f, 0, 0});
    r.Prepare(scene, camera);
  }
  Label(state, r);
}
BENCHMARK(BM_RenderPrepare)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"interleaved", "moving"})
    ->Unit(benchmark::kMicrosecond);

// Handing the prepared frame to SDL. On OpenGL this is the CPU side only (the rasteriser runs
// behind it); in software it is the drawing itself.
void BM_RenderSubmit(benchmark::State& state) {
  const auto backend = state.range(0) ? platform::HeadlessRenderer::Auto : platform::HeadlessRenderer::Software;
  BusyFrame f = MakeFrame(backend, static_cast<Order>(state.range(1)));
  platform::Renderer& r = f.engine->GetRenderer();
  r.Prepare(f.engine->GetScene(), f.engine->MainCamera());
  std::vector<std::uint8_t> rgb;
  for (auto _ : state) r.Submit();
  r.ReadPixels(rgb);  // let the last frame finish before the context goes
  Label(state, r);
  state.SetLabel(r.BackendName());
}
BENCHMARK(BM_RenderSubmit)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"gl", "interleaved"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One whole headless frame (input, behaviours, physics hooks, render), waited for by reading
// the frame back; BM_ReadBackFrame is the read-back alone, to subtract.
void BM_HeadlessFrame(benchmark::State& state) {
  const auto backend = state.range(0) ? platform::HeadlessRenderer::Auto : platform::HeadlessRenderer::Software;
  BusyFrame f = MakeFrame(backend, Order::Grouped);
  platform::Renderer& r = f.engine->GetRenderer();
  std::vector<std::uint8_t> rgb;
  for (auto _ : state) {
    f.engine->RunFrame(true);
    r.ReadPixels(rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  Label(state, r);
  state.SetLabel(r.BackendName());
  if (const char* dir = std::getenv("FIFTYUP_LOOK_DIR"))
    r.SaveScreenshot(std::string(dir) + "/render-bench-" + r.BackendName() + ".png");
}
BENCHMARK(BM_HeadlessFrame)->Arg(1)->Arg(0)->ArgName("gl")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBackFrame(benchmark::State& state) {
  const auto backend = state.range(0) ? platform::HeadlessRenderer::Auto : platform::HeadlessRenderer::Software;
  BusyFrame f = MakeFrame(backend, Order::Grouped);
  platform::Renderer& r = f.engine->GetRenderer();
  f.engine->RunFrame(true);
  std::vector<std::uint8_t> rgb;
  for (auto _ : state) {
    r.ReadPixels(rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetLabel(r.BackendName());
}
BENCHMARK(BM_ReadBackFrame)->Arg(1)->Arg(0)->ArgName("gl")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
