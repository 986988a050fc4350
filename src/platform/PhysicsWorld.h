// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one 2D physics world (Box2D underneath, never visible to the game). The engine steps it
// at its fixed rate (0.02 s); every step:
//   1. bodies whose objects the game moved are placed there (kinematic bodies moved a short way
//      are swept there, so that they carry what lies on them); colliders whose object changed
//      scale are rebuilt; hinge joints whose ends exist are (re)built;
//   2. Box2D steps;
//   3. awake bodies write their pose back to their objects (x, y and z rotation);
//   4. world changes asked for while Box2D was busy are applied;
//   5. the contacts that began are delivered to the objects' ContactListener components.
// Materials are shared by name; "StateMaterial", "StateMaterial2", "SlipperyMaterial",
// "GearMaterial" and "PedestalMaterial" exist from the start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/PhysicsComponents.h"

namespace platform {

class SceneObject;

struct OverlapOptions {
  bool includeTriggers = true;
};

struct PhysicsStats {
  int bodies = 0;       // Box2D bodies, including obstacles' static bodies
  int awakeBodies = 0;
  int pieces = 0;       // convex shapes
  int joints = 0;
  int contacts = 0;     // touching contacts
  // What the last step did beside Box2D: bodies it compared with their objects (those the game
  // moved, or new ones) and objects it moved to their bodies (awake bodies).
  int syncedLastStep = 0;
  int writtenLastStep = 0;
};

class PhysicsWorld {
 public:
  // The world of the running engine, made on first use and stepped by the engine's fixed-step
  // hook. Without an engine, a world stepped only by hand (Step).
  static PhysicsWorld& Get();
  // A separate world stepped by hand (benchmarks, tools).
  static std::shared_ptr<PhysicsWorld> Create();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(Vec2 g);
  Vec2 Gravity() const;
  void SetIterations(int velocity, int position);

  // One fixed step of dt seconds (the engine calls this; tests without an engine may too).
  void Step(float dt);
  long long StepCount() const;

  // Materials.
  std::shared_ptr<PhysicsMaterial> FindMaterial(const std::string& name) const;
  // Defines or updates a material; live colliders using it pick the values up.
  std::shared_ptr<PhysicsMaterial> DefineMaterial(const std::string& name, float friction,
                                                  float bounciness, float density = 1.0f);
  const std::shared_ptr<PhysicsMaterial>& DefaultMaterial() const;

  // Area queries: the live objects with a collider overlapping the area (each once, in no
  // particular order). They see the world as of the last step plus colliders made since.
  std::vector<SceneObject*> OverlapArea(Vec2 cornerA, Vec2 cornerB, OverlapOptions o = {}) const;
  std::vector<SceneObject*> OverlapBox(Vec2 center, Vec2 size, float angleDegrees = 0,
                                       OverlapOptions o = {}) const;
  std::vector<SceneObject*> OverlapCircle(Vec2 center, float radius, OverlapOptions o = {}) const;
  std::vector<SceneObject*> OverlapPoint(Vec2 point, OverlapOptions o = {}) const;

  PhysicsStats Stats() const;

  // Engine internals.
  const std::shared_ptr<physics::WorldImpl>& Impl() const { return impl_; }

 private:
  PhysicsWorld();
  std::shared_ptr<physics::WorldImpl> impl_;
};

}  // namespace platform
