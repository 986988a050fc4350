// SPDX-License-Identifier: GPL-3.0-or-later
// The text layer on any bytes: platform::DecodeUtf8 turns them into code points (valid UTF-8
// exactly, anything else with U+FFFD, never a surrogate or a value beyond U+10FFFF), and a
// TextMesh in the game's display font lays them out and draws them on a headless frame:
// glyphs never met before are rasterised into the atlas's spare room, and lines, capacity and
// bounds agree with the text.
//
// Input: one byte of settings (capacity and anchor), then the text.
#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 2048) return 0;
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data + 1, size - 1);

  const std::u32string codes = platform::DecodeUtf8(text);
  FUZZ_CHECK(codes.size() <= text.size(), "more code points than bytes");
  for (char32_t c : codes) FUZZ_CHECK(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF), "an impossible code point");
  if (fuzz::IsValidUtf8(text)) {
    FUZZ_CHECK(codes == fuzz::CodePoints(text), "valid UTF-8 decoded wrongly");
  } else {
    FUZZ_CHECK(codes.find(0xFFFD) != std::u32string::npos, "invalid UTF-8 without a replacement character");
  }

  platform::Engine& engine = fuzz::HeadlessEngine();
  static platform::TextMesh* mesh = [&] {
    platform::SceneObject* cam = engine.CreateObject("Camera");
    auto* camera = cam->AddComponent<platform::Camera>();
    camera->orthographicSize = 4;
    engine.SetMainCamera(camera);
    platform::SceneObject* so = engine.CreateObject("Fuzz: Text");
    auto* m = so->AddComponent<platform::TextMesh>();
    auto font = engine.GetResources().LoadFont("Impactdata");
    FUZZ_CHECK(font != nullptr, "the display font did not load");
    m->SetFont(font);
    m->MakePixelPerfect(64);
    return m;
  }();
  const int capacity = (data[0] & 0x1F) == 0 ? 1 << 30 : (data[0] & 0x1F) * 3;
  mesh->SetMaxCharacters(capacity);
  mesh->SetAnchor(static_cast<platform::TextAnchor>((data[0] >> 5) % 9));
  mesh->SetText(text);
  mesh->Commit();

  const std::size_t shown = std::min<std::size_t>(codes.size(), static_cast<std::size_t>(capacity));
  FUZZ_CHECK(mesh->ShownCharacters() == static_cast<int>(shown), "shown characters differ from the capacity");
  const std::size_t breaks = static_cast<std::size_t>(std::count(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(shown), U'\n'));
  FUZZ_CHECK(mesh->LineCount() == (shown == 0 ? 0 : static_cast<int>(breaks) + 1), "line count");
  FUZZ_CHECK(mesh->QuadCount() <= static_cast<int>(shown), "more quads than characters");
  const platform::Rect b = mesh->Bounds();
  FUZZ_CHECK(std::isfinite(b.x) && std::isfinite(b.y) && b.w >= 0 && b.h >= 0 && std::isfinite(b.w) &&
                 std::isfinite(b.h),
             "bounds not finite");
  const platform::Vec2 all = mesh->Measure(text);
  FUZZ_CHECK(all.x >= b.w - 1e-3f && all.y >= b.h - 1e-3f, "the whole text measures smaller than its part");
  engine.RunFrame(true);
  return 0;
}
