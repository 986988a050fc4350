// SPDX-License-Identifier: GPL-3.0-or-later
// Timeline steps ("NAME,SECONDS,EASING,PARAM,X,Y,SCALEX,SCALEY,ROTATION,ALPHA") queued with
// TavObject::AddTarget on a picture and a caption of a headless game, then a few frames run
// and the last one drawn. A step either runs or is skipped with a log line; the queue drains
// in order, completions reach the parent, and what the renderer is handed stays finite.
//
// Input: one step per line; a line starting with '!' clears the queue first, and lines go in
// turn to the picture and to the caption.
//
// FUZZ_NO_DRAW=1 skips drawing the last frame (see README.md: SDL's software rasteriser itself
// crashes on some huge triangles, which stops every run that draws soon after it starts).
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/MainCamera.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"

namespace {

class Parent : public TavObject {
 public:
  int completions = 0;
  bool requeue = false;
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c == "TargetCompleted") ++completions;
    return "";
  }
};

bool Finite(const TavObject* o) {
  return std::isfinite(o->CurrX) && std::isfinite(o->CurrY) && std::isfinite(o->CurrScaleX) &&
         std::isfinite(o->CurrScaleY) && std::isfinite(o->CurrRot) && std::isfinite(o->CurrAlpha);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  fuzz::QuietLog();
  platform::Engine& engine = fuzz::HeadlessEngine();
  static bool scene = [&] {
    platform::SceneObject* cam = engine.CreateObject("Camera");
    engine.SetMainCamera(cam->AddComponent<platform::Camera>());
    cam->AddComponent<MainCamera>();
    engine.GetResources().DefineMaterial("TavSpriteMaterial", {1, 1, 1, 1});
    engine.RunFrame(false);
    return true;
  }();
  (void)scene;

  Parent* root = NewObject<Parent>("Fuzz: Root");
  TavSprite* sprite = NewObject<TavSprite>("Fuzz: Picture");
  sprite->Set("BlueSquare");
  root->AddChild(sprite, 5, true);
  sprite->SetXY(90, 120);
  TavText* caption = NewObject<TavText>("Fuzz: Caption");
  caption->Set(root, "Impact", "Fifty Up", "center", "center", 100);
  root->AddChild(caption, 6, true);
  caption->SetXY(90, 60);
  TavObject* targets[2] = {sprite, caption};

  int added = 0;
  for (const std::string& line : fuzz::SplitAt(fuzz::Text(data, size), '\n')) {
    const bool clear = !line.empty() && line[0] == '!';
    targets[added % 2]->AddTarget(clear ? line.substr(1) : line, clear);
    ++added;
  }
  static const bool draw = std::getenv("FUZZ_NO_DRAW") == nullptr;
  for (int frame = 0; frame < 8; ++frame) {
    engine.RunFrame(draw && frame == 7);
    for (TavObject* t : targets) {
      FUZZ_CHECK(t->MovingTarget || t->TargetQueue().empty(), "steps left waiting with nothing running");
      FUZZ_CHECK(static_cast<int>(t->TargetQueue().size()) <= added, "more steps waiting than were queued");
    }
  }
  FUZZ_CHECK(root->completions <= added, "more completions than steps");
  for (TavObject* t : targets) FUZZ_CHECK(Finite(t), "a placement that is not finite after the steps");
  root->Destroy();
  engine.RunFrame(false);
  return 0;
}
