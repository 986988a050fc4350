// SPDX-License-Identifier: GPL-3.0-or-later
// Text: building a font's glyph atlas, laying out and measuring a long caption, and turning a
// caption into the renderer's triangles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"

namespace {

const std::string kFontDir = std::string(FIFTYUP_ASSET_DIR) + "/fonts";
const char* const kFonts[] = {"Impactdata", "Arialdata"};

// A long caption of the kind the fact screens show: several wrapped lines, accents and the okina.
const std::string kLongCaption =
    "Hawai\xCA\xBBi is the only state made up entirely of islands.\n"
    "Its capital, Honolulu, is on O\xCA\xBB" "ahu; M\xC4\x81" "noa and K\xC4\xAB" "lauea are\n"
    "famous places there. The state fish is the humuhumunukunukuapua\xCA\xBB" "a,\n"
    "and the nickname is \xE2\x80\x9CThe Aloha State\xE2\x80\x9D. Caf\xC3\xA9s in Montr\xC3\xA9" "al\n"
    "are far away, but the trade winds blow all year long.";

std::shared_ptr<platform::Font> SharedFont(int which) {
  static std::shared_ptr<platform::Font> fonts[2];
  if (!fonts[which]) fonts[which] = platform::Font::LoadNamed(kFontDir, kFonts[which]);
  return fonts[which];
}

void BM_FontAtlasBuild(benchmark::State& state) {
  const char* name = kFonts[state.range(0)];
  for (auto _ : state) {
    auto font = platform::Font::LoadNamed(kFontDir, name);
    benchmark::DoNotOptimize(font.get());
  }
  state.SetLabel(name);
}
BENCHMARK(BM_FontAtlasBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Layout after every change of text (two texts alternate so that each pass really lays out).
void BM_TextLayoutLongCaption(benchmark::State& state) {
  platform::TextMesh mesh;
  mesh.SetFont(SharedFont(static_cast<int>(state.range(0))));
  mesh.SetAnchor(platform::TextAnchor::MiddleCenter);
  const std::string texts[2] = {kLongCaption, kLongCaption + " "};
  int i = 0;
  for (auto _ : state) {
    mesh.SetText(texts[i ^= 1]);
    mesh.Commit();
    benchmark::DoNotOptimize(mesh.QuadCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(kLongCaption.size()));
  state.SetLabel(kFonts[state.range(0)]);
}
BENCHMARK(BM_TextLayoutLongCaption)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextMeasureLongCaption(benchmark::State& state) {
  platform::TextMesh mesh;
  mesh.SetFont(SharedFont(0));
  for (auto _ : state) benchmark::DoNotOptimize(mesh.Measure(kLongCaption));
}
BENCHMARK(BM_TextMeasureLongCaption)->Unit(benchmark::kMicrosecond);

// The per-frame cost of a laid-out caption: its quads transformed into screen triangles.
void BM_TextEmitLongCaption(benchmark::State& state) {
  platform::Scene scene;
  platform::SceneObject* so = scene.CreateObject("caption");
  so->SetLocalScale({0.55f, 0.55f, 1});
  so->SetLocalEulerAngles({0, 0, 5});
  auto* mesh = so->AddComponent<platform::TextMesh>();
  mesh->SetFont(SharedFont(0));
  mesh->MakePixelPerfect(300);
  mesh->SetText(kLongCaption);
  mesh->Commit();
  platform::ViewTransform view;
  view.scale = 30;
  view.screenHeight = 1024;
  std::vector<platform::Vertex> vertices;
  std::vector<int> indices;
  for (auto _ : state) {
    vertices.clear();
    indices.clear();
    mesh->Emit(view, vertices, indices);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * mesh->QuadCount());
}
BENCHMARK(BM_TextEmitLongCaption)->Unit(benchmark::kMicrosecond);

}  // namespace
