// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A physics world without the rest of the game: a stand-in for the driver that answers from the
// built-in state table and keeps the sounds it is asked for, an owner screen that keeps the
// world's reports, and bodies to build stages with (a floor, a kinematic platform, a probe).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"
#include "support/GameHarness.h"

namespace physics_test {

struct Call {
  std::string command, p1, p2, p3, p4;
};

// Answers "StateData" and "RandomState" from the real table; keeps every "sound" it hears.
class DriverStandIn : public TavObject {
 public:
  StateData* data = nullptr;
  std::vector<Call> sounds;
  std::vector<std::string> exclusions;  // the lists "RandomState" was asked with
  int forcedState = 0;                  // > 0: the answer to "RandomState"

  void Build() {
    data = NewObject<StateData>("Stand-in: State Data");
    data->Set(this, 3, 1, 0);
    AddChild(data, 0, true);
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c == "StateData") return data->GetData(p1, p2);
    if (c == "RandomState") {
      exclusions.push_back(p1);
      return std::to_string(forcedState > 0 ? forcedState : data->RandomState(p1));
    }
    if (c == "sound") sounds.push_back({c, p1, p2, p3, p4});
    return "";
  }
  int SoundCount(const std::string& name) const {
    int n = 0;
    for (const Call& s : sounds) n += s.p1 == name;
    return n;
  }
};

// The screen that owns the world: keeps every "PHYSICS-" report.
class ReportKeeper : public TavObject {
 public:
  std::vector<Call> reports;
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c.rfind("PHYSICS-", 0) == 0) reports.push_back({c, p1, p2, p3, p4});
    return "";
  }
  int Count(const std::string& c) const {
    int n = 0;
    for (const Call& r : reports) n += r.command == c;
    return n;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Call& r : reports) out.push_back(r.command + (r.p1.empty() ? "" : " " + r.p1));
    return out;
  }
};

// A body of some other kind, named like the prop it stands for.
class PropStandIn : public PhysicsObject {
 public:
  std::string kind = "PhysicsObject";
  int word = 0;
  int releases = 0;
  const char* ClassName() const override { return kind.c_str(); }
  int CountdownWord() const override { return word; }
  void ReleaseBase() override { ++releases; }
  float FullWidth() override { return 40; }
  float FullHeight() override { return 40; }
  float CurrWidth() override { return 40 * CurrScaleX; }
  float CurrHeight() override { return 40 * CurrScaleY; }
};

class WorldTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  DriverStandIn* driver = nullptr;
  TavPhysics* world = nullptr;
  ReportKeeper* owner = nullptr;

  void SetUp() override {
    driver = NewObject<DriverStandIn>("Stand-in: Main");
    driver->Build();
    world = NewObject<TavPhysics>("Main: Physics");
    world->Set(driver);
    driver->AddChild(world, 0, false);
    world->SetXY(0, 0);
    owner = NewObject<ReportKeeper>("Stand-in: Screen");
    world->mcOwner = owner;
  }

  void Frames(int n) { game.Step(n); }
  template <class Pred>
  bool FramesUntil(Pred pred, int maxFrames) {
    return game.StepUntil(pred, maxFrames);
  }
  static float S() { return global::ScreenScale(); }
  static float Ptu() { return global::PixelsToUnits(); }

  // A body that is not a state, in the world's other list, at (x, y) game pixels.
  PropStandIn* Prop(const std::string& kind, float x, float y, bool collider = false) {
    PropStandIn* p = NewObject<PropStandIn>("Prop: " + kind);
    p->kind = kind;
    p->Set();
    p->SetXY(x, y);
    if (collider) p->GameObject()->AddComponent<platform::BoxCollider>(platform::Vec2{40 / Ptu(), 40 / Ptu()});
    world->AddChild(p, 20, true);
    world->aryMisc.emplace_back(p);
    return p;
  }

  // A static floor (a collider without a body) whose top is at y game pixels, across the screen.
  platform::SceneObject* Floor(float topY, float width = 2000, float x = -1) {
    if (x < 0) x = global::X(50);
    TavObject* floor = NewObject<TavObject>("Test: Floor");
    world->AddChild(floor, 10, true);
    floor->SetXY(x, topY - 20);
    auto* box = floor->GameObject()->AddComponent<platform::BoxCollider>(platform::Vec2{width / Ptu(), 40 / Ptu()});
    box->SetMaterial("PedestalMaterial");
    return floor->GameObject();
  }

  // A kinematic platform (the pedestal's kind of body), top at y, `width` game pixels wide.
  TavObject* Platform(float x, float topY, float width) {
    TavObject* p = NewObject<TavObject>("Test: Platform");
    world->AddChild(p, 10, true);
    p->SetXY(x, topY - 30);
    auto* body = p->GameObject()->AddComponent<platform::RigidBody>();
    body->SetKinematic(true);
    p->GameObject()->AddComponent<platform::BoxCollider>(platform::Vec2{width / Ptu(), 60 / Ptu()})
        ->SetMaterial("PedestalMaterial");
    p->PhysicsOn = true;
    return p;
  }

  bool AllAtRest() const {
    for (const auto& r : world->aryStates)
      if (::State* s = r; s && s->Active) return false;
    return true;
  }
};

}  // namespace physics_test
