// SPDX-License-Identifier: GPL-3.0-or-later
// Outline texts of the state table's "vertices" column ("x,y-x,y-...@x,y-..." in picture
// pixels) on their whole way into the physics world: State::OutlinePaths reads them, the
// pieces become polygon colliders of a dynamic body exactly as a state gets them, and the
// headless engine runs a few frames with the body falling onto a floor and a second body of
// the same outline. Box2D aborts on any shape or mass it cannot take; the body must stay
// somewhere finite.
//
// Input: the outline text, optionally preceded by "SCALE|" (the state object's scale).
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/State.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return 0;
  fuzz::QuietLog();
  platform::Engine& engine = fuzz::HeadlessEngine();
  std::string text = fuzz::Text(data, size);
  float scale = 1;
  if (const std::size_t bar = text.find('|'); bar != std::string::npos) {
    if (!SuperGlobal::TryParseFloat(text.substr(0, bar), scale)) scale = 1;
    text.erase(0, bar + 1);
  }

  const auto paths = State::OutlinePaths(text);
  for (const auto& path : paths)
    for (const auto& p : path) FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y), "an outline point not finite");

  const float ptu = global::PixelsToUnits();
  platform::SceneObject* floor = engine.CreateObject("floor");
  floor->SetLocalPosition({0, -5, 0});
  floor->AddComponent<platform::BoxCollider>(platform::Vec2{200, 2});
  std::vector<platform::SceneObject*> bodies;
  for (int k = 0; k < 2; ++k) {
    platform::SceneObject* so = engine.CreateObject("state");
    so->SetLocalPosition({0.3f * static_cast<float>(k), 2.0f * static_cast<float>(k), 0});
    so->SetLocalEulerAngles({0, 0, 17.0f * static_cast<float>(k)});
    so->SetLocalScale({scale, scale, scale});
    auto* body = so->AddComponent<platform::RigidBody>();
    body->SetMass(3);
    for (auto path : paths) {
      for (auto& p : path) p = {p.x / ptu, p.y / ptu};
      auto* collider = so->AddComponent<platform::PolygonCollider>();
      collider->SetPoints(std::move(path));
      collider->SetMaterial("StateMaterial");
    }
    bodies.push_back(so);
  }
  for (int frame = 0; frame < 6; ++frame) engine.RunFrame(false);
  for (platform::SceneObject* so : bodies) {
    const platform::Vec3 w = so->WorldPosition();
    FUZZ_CHECK(std::isfinite(w.x) && std::isfinite(w.y), "a body left for infinity");
    engine.Destroy(so);
  }
  engine.Destroy(floor);
  engine.RunFrame(false);
  return 0;
}
