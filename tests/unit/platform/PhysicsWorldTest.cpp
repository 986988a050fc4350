// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world stepped by the real engine (headless, fixed clock of 1/60 s a frame, fixed
// physics steps of 0.02 s): towers, teleports, sweeps, callbacks, deferred changes, scale,
// hinge motors, queries, materials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsComponents.h"
#include "platform/PhysicsInternal.h"
#include "platform/PhysicsWorld.h"
#include "platform/SceneObject.h"

namespace {

using platform::BoxCollider;
using platform::CircleCollider;
using platform::ContactEvent;
using platform::HingeJoint;
using platform::PolygonCollider;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Records the contacts its object begins; optionally reacts to them.
class Recorder : public platform::Component, public platform::ContactListener {
 public:
  // Copies of the events. The object pointers inside them may dangle once a handler destroys
  // something, so names are taken into the next field while the object still exists.
  std::vector<ContactEvent> events;
  std::vector<std::string> others;  // names, read at delivery time
  // Sticky: one delivery made while the world was locked leaves it set for the rest of the test.
  bool sawLockedWorld = false;
  // Runs last in the delivery, after the event and name are stored.
  std::function<void(const ContactEvent&)> react;
  std::vector<std::string>* sink = nullptr;  // outlives the object: "own name>other name"
  // The order matters. The sink is written before react runs, so a handler that looks at the
  // sink's size counts the event it is being told about. No member is touched after react returns,
  // which lets react destroy or remove things freely.
  void OnContactBegin(const ContactEvent& e) override {
    if (sink) sink->push_back(Owner()->Name() + ">" + (e.other ? e.other->Name() : ""));
    events.push_back(e);
    others.push_back(e.other ? e.other->Name() : "");
    sawLockedWorld |= platform::PhysicsWorld::Get().Impl()->Locked();
    if (react) react(e);
  }
};

float Deg(float a) {  // into (-180, 180]
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough: 270 becomes -90, -180 becomes 180, and 540 becomes 180.
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// Gives each test an engine of its own, so bodies and objects from one test cannot reach the next.
// The helpers build objects through that engine, while World() reaches the physics through its
// global accessor.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EngineConfig c;
    c.headless = true;
    // Time advances by frame count and not by real time, so counts convert exactly: 60 frames make
    // 50 physics steps, which is one second. A frame is shorter than a step, so a single frame may
    // run no step at all, and two frames contain at least one.
    c.fixedClock = true;
    engine_ = std::make_unique<platform::Engine>(c);
    engine_->Start();
  }
  void TearDown() override { engine_.reset(); }

  platform::Engine& Eng() { return *engine_; }
  platform::PhysicsWorld& World() { return platform::PhysicsWorld::Get(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(false);
  }
  // Frames until the predicate holds; false after maxFrames.
  bool FramesUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Frames(1);
    }
    return pred();
  }

  // The pose is local. It equals the world pose until the object gets a parent, and the tests that
  // call SetParent with false rely on these same numbers then being read relative to the parent.
  SceneObject* Obj(const std::string& name, Vec2 p, float rotDeg = 0, float z = 0) {
    SceneObject* o = engine_->CreateObject(name);
    o->SetLocalPosition({p.x, p.y, z});
    o->SetLocalEulerAngles({0, 0, rotDeg});
    return o;
  }
  // A static obstacle: a box collider on an object without a body.
  SceneObject* Floor(float topY = 0, float width = 60, const char* material = "PedestalMaterial") {
    // The box is 1 high and centred on its object, so the centre goes half a unit down to put the
    // upper face at topY: Floor(-20) sits at -20.5.
    SceneObject* o = Obj("floor", {0, topY - 0.5f});
    o->AddComponent<BoxCollider>(Vec2{width, 1})->SetMaterial(material);
    return o;
  }
  // The size is the full width and height, so a box 1 high rests on the default floor with its
  // centre at 0.5. The body has no explicit mass; tests that need one set it afterwards.
  SceneObject* DynBox(const std::string& name, Vec2 p, Vec2 size, const char* material = "StateMaterial",
                      float rotDeg = 0) {
    SceneObject* o = Obj(name, p, rotDeg);
    o->AddComponent<RigidBody>();
    o->AddComponent<BoxCollider>(size)->SetMaterial(material);
    return o;
  }
  static RigidBody* Body(SceneObject* o) { return o->GetComponent<RigidBody>(); }
  static Vec3 Pos(SceneObject* o) { return o->WorldPosition(); }

  std::unique_ptr<platform::Engine> engine_;
};

// ---------------------------------------------------------------- resting, sleeping, towers

TEST_F(PhysicsWorldTest, StackedTowerComesToRestAndSleepsWithoutSinkingOrJitter) {
  Floor();
  std::vector<SceneObject*> boxes;
  const int kCount = 10;
  for (int i = 0; i < kCount; ++i) {
    // State-sized boxes, alternately offset; each a little above the one below.
    const float x = (i % 2) ? 0.3f : -0.3f;
    // Each box starts 0.02 clear of the one below: box 1 is centred at 1.52 with its underside at
    // 1.02, above the top of box 0 at 1.0. Nothing overlaps at the start, so no push-out force
    // disturbs the tower.
    SceneObject* b = DynBox("box" + std::to_string(i), {x, 0.5f + i * 1.02f}, {2.0f, 1.0f});
    Body(b)->SetMass(3);
    boxes.push_back(b);
  }
  // All ten must be asleep in the same frame, within 20 simulated seconds. One box that keeps
  // jittering is enough to fail this.
  const bool slept = FramesUntil([&] {
    for (auto* b : boxes)
      if (!Body(b)->IsSleeping()) return false;
    return true;
  }, 1200);
  ASSERT_TRUE(slept) << "the tower never fell asleep";
  for (int i = 0; i < kCount; ++i) {
    const Vec3 p = Pos(boxes[i]);
    EXPECT_NEAR(p.x, (i % 2) ? 0.3f : -0.3f, 0.05f) << i;
    EXPECT_NEAR(Deg(boxes[i]->LocalEulerAngles().z), 0.0f, 1.0f) << i;
    if (i == 0) {
      EXPECT_NEAR(p.y, 0.5f, 0.03f);
    } else {
      // Neither sunk into the box below nor floating above it.
      const float gap = p.y - Pos(boxes[i - 1]).y;
      // Boxes are 1 high, so a perfect stack has a gap of exactly 1. The bounds allow 0.01 of
      // sinking and 0.03 of floating, and checking neighbours keeps small errors from adding up
      // over the height.
      EXPECT_GT(gap, 0.99f) << i;
      EXPECT_LT(gap, 1.03f) << i;
    }
  }
  // At rest nothing moves any more, not even by rounding.
  std::vector<Vec3> before;
  for (auto* b : boxes) before.push_back(Pos(b));
  Frames(120);
  // Exact comparison on purpose: a tolerance would hide a slow creep over these two seconds.
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(Pos(boxes[i]), before[i]) << i;
}

TEST_F(PhysicsWorldTest, SimulatedObjectsWriteBackXYAndZRotationOnly) {
  // The z of 3.5 and the 30 degrees are there to be kept. A write-back that rebuilt the whole
  // placement from the 2D body would lose the z.
  SceneObject* b = Obj("spinner", {0, 10}, 30, 3.5f);
  b->AddComponent<RigidBody>()->SetAngularVelocity(90);
  b->AddComponent<BoxCollider>(Vec2{1, 1});
  // Without gravity the height must stay at 10, so any change in y comes from the write-back and
  // not from falling.
  Body(b)->SetGravityScale(0);
  Body(b)->SetVelocity({2, 0});
  Frames(60);  // 50 steps: one second
  const Vec3 p = Pos(b);
  EXPECT_NEAR(p.x, 2.0f, 0.01f);
  EXPECT_NEAR(p.y, 10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p.z, 3.5f);
  const Vec3 e = b->LocalEulerAngles();
  EXPECT_EQ(e.x, 0.0f);
  EXPECT_EQ(e.y, 0.0f);
  EXPECT_NEAR(Deg(e.z), 120.0f, 0.5f) << "30 degrees plus 90 degrees per second for a second";
  EXPECT_NEAR(Body(b)->AngularVelocity(), 90.0f, 1e-3f);
  EXPECT_NEAR(Body(b)->Speed(), 2.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, BodiesUnderAMovedParentFollowTheParentInWorldSpace) {
  SceneObject* parent = Obj("parent", {5, 0});
  SceneObject* child = Obj("child", {1, 2});
  child->SetParent(parent, false);
  // Kinematic, so that gravity does not blur the comparison: the only thing that can move the body
  // is its parent.
  child->AddComponent<RigidBody>()->SetKinematic(true);
  child->AddComponent<BoxCollider>(Vec2{1, 1});
  Frames(3);
  EXPECT_NEAR(Body(child)->Position().x, 6.0f, 1e-5f);
  parent->SetLocalPosition({20, 0, 0});
  Frames(2);
  // The child's own local position is untouched. Its world x goes from 5 + 1 = 6 to 20 + 1 = 21
  // purely through the parent, and the body has to notice that.
  EXPECT_NEAR(Body(child)->Position().x, 21.0f, 1e-4f);
  EXPECT_NEAR(Body(child)->Position().y, 2.0f, 1e-4f);
}

// Counts the times an object's placement changed after it was last read.
struct PlacementWatch final : platform::TransformWatch {
  int changes = 0;
  void TransformChanged() override { ++changes; }
};

// Sleeping bodies cost a step nothing beside Box2D: their objects are neither compared with
// them nor written (nothing touches their placement), yet each follows at once whatever moves
// or wakes it: the game placing it, its parent moving, a push.
TEST_F(PhysicsWorldTest, SleepingBodiesAreLeftAloneYetFollowWhatMovesOrWakesThem) {
  Floor();
  SceneObject* a = DynBox("a", {-4, 0.5f}, {1, 1});
  SceneObject* b = DynBox("b", {4, 0.5f}, {1, 1});
  SceneObject* rack = Obj("rack", {0, 0});
  SceneObject* k = Obj("k", {0, 5});
  k->SetParent(rack, false);
  k->AddComponent<RigidBody>()->SetKinematic(true);
  k->AddComponent<BoxCollider>(Vec2{1, 1});
  Frames(1);
  // The kinematic body is put to sleep by hand, and so the wait below asks only about the two
  // dynamic boxes.
  Body(k)->Sleep();
  ASSERT_TRUE(FramesUntil([&] { return Body(a)->IsSleeping() && Body(b)->IsSleeping(); }, 300));
  Frames(1);  // a step after the last one that wrote them

  // The watches live on the stack and their addresses are handed to the objects, so they must be
  // removed again before this test returns.
  PlacementWatch wa, wb, wk;
  a->AddTransformWatch(&wa);
  b->AddTransformWatch(&wb);
  k->AddTransformWatch(&wk);
  // Steps the world directly instead of running frames: each call is exactly one physics step,
  // which makes the per-step counters meaningful. The lambda returns its own copy of the stats.
  auto step = [&] {
    World().Step(0.02f);
    return World().Stats();
  };
  // Copies of the matrices, compared byte for byte after the idle steps. Even a write of an almost
  // equal value would show up.
  const platform::Mat4 restA = a->WorldMatrix(), restB = b->WorldMatrix();
  for (int i = 0; i < 30; ++i) {
    const platform::PhysicsStats st = step();
    EXPECT_EQ(st.syncedLastStep, 0) << i;
    EXPECT_EQ(st.writtenLastStep, 0) << i;
    EXPECT_EQ(st.awakeBodies, 0) << i;
  }
  EXPECT_EQ(wa.changes + wb.changes + wk.changes, 0) << "no sleeping object's placement was written";
  EXPECT_EQ(0, std::memcmp(&restA, &a->WorldMatrix(), sizeof restA));
  EXPECT_EQ(0, std::memcmp(&restB, &b->WorldMatrix(), sizeof restB));

  // Placed again where it is: compared, found in place, left asleep.
  a->SetLocalPosition(a->LocalPosition());
  platform::PhysicsStats st = step();
  EXPECT_EQ(st.syncedLastStep, 1);
  EXPECT_EQ(st.writtenLastStep, 0);
  EXPECT_TRUE(Body(a)->IsSleeping());

  // The game moves it: only it is compared, its body goes there awake and falls.
  a->SetLocalPosition({-4, 3, 0});
  st = step();
  EXPECT_EQ(st.syncedLastStep, 1);
  EXPECT_EQ(st.writtenLastStep, 1) << "a falls from where it was put";
  EXPECT_NEAR(Body(a)->Position().x, -4.0f, 1e-4f);
  // One step of gravity has already acted, moving the body by about 9.81 x 0.02 x 0.02 = 0.004,
  // hence the looser tolerance on y than on x.
  EXPECT_NEAR(Body(a)->Position().y, 3.0f, 0.05f);
  EXPECT_FALSE(Body(a)->IsSleeping());
  EXPECT_TRUE(Body(b)->IsSleeping());
  EXPECT_EQ(wb.changes, 0);
  // 60 direct steps are 1.2 seconds. The fall of 2.5 units takes about 0.7, which leaves time to
  // settle.
  for (int i = 0; i < 60; ++i) step();
  EXPECT_NEAR(Pos(a).y, 0.5f, 0.03f) << "the object followed its body down to the floor";
  EXPECT_NEAR(Pos(a).y, Body(a)->Position().y, 1e-5f);

  // A push wakes b: its object follows its body again.
  Body(b)->AddImpulse({0, 5});
  st = step();
  // At least one and not exactly one, because the box that has just landed may still be awake and
  // written as well. The watch on b is what proves that b itself was written.
  EXPECT_GE(st.writtenLastStep, 1);
  EXPECT_GT(wb.changes, 0);
  EXPECT_GT(Pos(b).y, 0.5f);
  EXPECT_NEAR(Pos(b).y, Body(b)->Position().y, 1e-5f);
  EXPECT_NEAR(Pos(b).x, 4.0f, 1e-4f);

  // A sleeping kinematic body under a parent the game moves goes with the parent.
  EXPECT_TRUE(Body(k)->IsSleeping());
  rack->SetLocalPosition({2, 1, 0});
  step();
  // The parent's (2, 1) plus the local (0, 5) gives (2, 6). The body is reached through its
  // parent's change alone, since nothing called a setter on the object itself.
  EXPECT_NEAR(Body(k)->Position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(Body(k)->Position().y, 6.0f, 1e-4f);

  a->RemoveTransformWatch(&wa);
  b->RemoveTransformWatch(&wb);
  k->RemoveTransformWatch(&wk);
}

// Box2D wakes bodies the game never touched: one landing on a sleeping stack wakes the box it
// lands on (their contact begins) and the box under that (the same island), a push on one end of
// a hinged pair wakes the other end. Each woken object follows its body at every step, and once
// all sleep again the steps leave them alone.
TEST_F(PhysicsWorldTest, BodiesBox2DWakesByContactOrJointAreFollowedUntilTheySleep) {
  Floor();
  SceneObject* bottom = DynBox("bottom", {-3, 0.5f}, {1, 1});
  SceneObject* top = DynBox("top", {-3, 1.5f}, {1, 1});
  SceneObject* carrier = DynBox("carrier", {3, 0.5f}, {1, 1});
  SceneObject* rider = DynBox("rider", {6, 0.5f}, {1, 1});
  auto* hinge = rider->AddComponent<HingeJoint>();
  hinge->SetConnectedBody(Body(carrier));
  // In the rider's local space: 6 - 1.5 = 4.5, the middle between the centres at 3 and 6.
  hinge->SetAnchor({-1.5f, 0});  // the pin half way between the two
  const std::vector<SceneObject*> boxes = {bottom, top, carrier, rider};
  auto allAsleep = [&] {
    for (SceneObject* o : boxes)
      if (!Body(o)->IsSleeping()) return false;
    return true;
  };
  ASSERT_TRUE(FramesUntil(allAsleep, 600));
  ASSERT_TRUE(hinge->IsConnected());
  Frames(1);
  // Sized once and not resized afterwards, because the objects hold the addresses of its elements
  // and a reallocation would leave those dangling.
  std::vector<PlacementWatch> watches(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->AddTransformWatch(&watches[i]);
  auto followed = [&](int step) {
    for (SceneObject* o : boxes) {
      // Only awake bodies are compared here. That sleeping ones stay untouched is checked by the
      // counters at the end.
      if (Body(o)->IsSleeping()) continue;
      EXPECT_NEAR(Pos(o).x, Body(o)->Position().x, 1e-4f) << o->Name() << " at step " << step;
      EXPECT_NEAR(Pos(o).y, Body(o)->Position().y, 1e-4f) << o->Name() << " at step " << step;
    }
  };
  // Remembers whether a box was awake after any step so far, since it may have fallen asleep again
  // by the time the loop is over.
  std::vector<bool> wasAwake(boxes.size(), false);
  auto step = [&](int i) {
    // One world step per call; the index only labels failure messages, which is why the second
    // loop continues from 60.
    World().Step(0.02f);
    followed(i);
    for (std::size_t k = 0; k < boxes.size(); ++k) wasAwake[k] = wasAwake[k] || !Body(boxes[k])->IsSleeping();
  };

  // Its underside starts at 3.5 and the stack ends at 2, so it lands after roughly 0.55 seconds,
  // about 28 of the 60 steps below.
  DynBox("dropped", {-3, 4}, {1, 1});
  for (int i = 0; i < 60; ++i) step(i);
  EXPECT_TRUE(wasAwake[0] && wasAwake[1]) << "the landing woke the stack";
  EXPECT_GT(watches[0].changes, 0) << "the bottom box, woken through the one above it, was written";
  EXPECT_FALSE(wasAwake[2] || wasAwake[3]) << "the hinged pair slept on";

  Body(carrier)->AddImpulse({0, 6});
  for (int i = 0; i < 60; ++i) step(60 + i);
  EXPECT_TRUE(wasAwake[3]) << "the push on the carrier woke the rider through the hinge";
  EXPECT_GT(watches[3].changes, 0);
  // The hinge may tilt the rider, lift it or do both, so the two amounts are added and either one
  // is enough.
  EXPECT_GT(std::fabs(Body(rider)->Rotation()) + std::fabs(Pos(rider).y - 0.5f), 1e-3f) << "and moved it";

  // The dropped box has to sleep too: it rests among the others, and an awake neighbour would
  // still be written and spoil the zero counts below. It is looked up by name because its pointer
  // was not kept.
  ASSERT_TRUE(FramesUntil([&] { return allAsleep() && Body(Eng().Find("dropped"))->IsSleeping(); }, 900));
  Frames(1);
  // The counters hold the changes from the two disturbances. Clearing them makes the final check
  // cover only the 30 quiet steps.
  for (auto& w : watches) w.changes = 0;
  for (int i = 0; i < 30; ++i) {
    World().Step(0.02f);
    EXPECT_EQ(World().Stats().writtenLastStep, 0) << i;
    EXPECT_EQ(World().Stats().syncedLastStep, 0) << i;
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(watches[i].changes, 0) << boxes[i]->Name() << " asleep again is left alone";
    boxes[i]->RemoveTransformWatch(&watches[i]);
  }
}

// ---------------------------------------------------------------- the game moving bodies

struct TeleportCase {
  // Serves both as the label in failure messages and, with spaces replaced, as the name of the
  // test case.
  const char* name;
  bool kinematic;
  bool asleep;
};

// Runs the same teleport for each combination of kinematic or dynamic and asleep or awake. A
// sleeping body is the delicate case, because steps otherwise leave its object alone.
class TeleportTest : public PhysicsWorldTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportTest, MovingTheObjectPlacesTheBodyThere) {
  const TeleportCase& c = GetParam();
  Floor();
  SceneObject* b = DynBox("b", {0, 0.5f}, {1, 1});
  if (c.kinematic) Body(b)->SetKinematic(true);
  if (c.asleep) {
    ASSERT_TRUE(FramesUntil([&] { return Body(b)->IsSleeping(); }, 300));
  }
  // Position and rotation change in two separate calls before the next step, and the body must
  // take over both together.
  b->SetLocalPosition({8, 7, 0});
  b->SetLocalEulerAngles({0, 0, 45});
  Frames(2);  // at least one step
  EXPECT_NEAR(Body(b)->Position().x, 8.0f, 1e-4f) << c.name;
  // Looser than x because a dynamic body has already fallen for a step or two, at most about
  // 0.012. The same bound serves the kinematic cases, which are checked tightly further down.
  EXPECT_NEAR(Body(b)->Position().y, 7.0f, 0.05f) << c.name;
  EXPECT_NEAR(Deg(Body(b)->Rotation()), 45.0f, 0.5f) << c.name;
  EXPECT_FALSE(Body(b)->IsSleeping()) << c.name << ": a teleported body is awake";
  // Half a second of free fall is over 1.2 units, so a dynamic body starting at 7 is below 6 by
  // now.
  Frames(30);
  if (c.kinematic) {
    EXPECT_NEAR(Pos(b).y, 7.0f, 1e-4f) << c.name << ": a kinematic body stays where it was put";
  } else {
    EXPECT_LT(Pos(b).y, 6.0f) << c.name << ": a dynamic body falls from where it was put";
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, TeleportTest,
                         ::testing::Values(TeleportCase{"kinematic", true, false},
                                           TeleportCase{"sleeping kinematic", true, true},
                                           TeleportCase{"sleeping dynamic", false, true},
                                           TeleportCase{"awake dynamic", false, false}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so
                           // "sleeping kinematic" becomes "sleeping_kinematic".
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(PhysicsWorldTest, KinematicPlatformMovedByTheGameCarriesWhatLiesOnIt) {
  SceneObject* platform = Obj("platform", {0, 0});
  platform->AddComponent<RigidBody>()->SetKinematic(true);
  platform->AddComponent<BoxCollider>(Vec2{6, 0.5f})->SetMaterial("PedestalMaterial");
  // The platform's half height of 0.25 plus the box's 0.5 puts the centres 0.75 apart, which is
  // the distance checked during and after the ride.
  SceneObject* box = DynBox("box", {0, 0.75f}, {1.5f, 1});
  ASSERT_TRUE(FramesUntil([&] { return Body(box)->IsSleeping(); }, 300));
  // Rise 3 units per second, the way a timeline moves the pedestal.
  float worst = 0;
  for (int f = 1; f <= 120; ++f) {
    platform->SetLocalPosition({0, f * 0.05f, 0});
    Frames(1);
    const float rel = Pos(box).y - Pos(platform).y;
    // Some frames run no physics step. In those the platform's object has already moved up by 0.05
    // while the box has not, so a momentary error of that size is normal and the limit lies a
    // little above it.
    worst = std::max(worst, std::fabs(rel - 0.75f));
  }
  EXPECT_LT(worst, 0.07f) << "the box must ride the platform, not sink through or jump off";
  EXPECT_NEAR(Pos(platform).y, 6.0f, 1e-4f);
  // With the platform standing still the lag is gone, so the tighter tolerance applies.
  Frames(60);
  EXPECT_NEAR(Pos(box).y - Pos(platform).y, 0.75f, 0.03f);
  EXPECT_NEAR(Pos(box).x, 0.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, KinematicBodiesMoveByTheirVelocityOnlyAndSleepStopsThem) {
  SceneObject* k = DynBox("k", {0, 5}, {1, 1});
  Body(k)->SetKinematic(true);
  Body(k)->SetVelocity({3, 0});
  // 50 steps at 3 units per second make 3 units.
  Frames(60);
  EXPECT_NEAR(Pos(k).x, 3.0f, 0.01f);
  EXPECT_NEAR(Pos(k).y, 5.0f, 1e-4f) << "no gravity on a kinematic body";
  Body(k)->Sleep();
  EXPECT_TRUE(Body(k)->IsSleeping());
  // Sleeping must clear the velocity and not merely pause it; otherwise waking the body later
  // would send it off sideways again.
  EXPECT_EQ(Body(k)->Speed(), 0.0f);
  Frames(30);
  EXPECT_NEAR(Pos(k).x, 3.0f, 0.01f);
  Body(k)->SetVelocity({0, 1});  // a parked body sent off glides again
  EXPECT_FALSE(Body(k)->IsSleeping());
  Frames(60);
  EXPECT_NEAR(Pos(k).y, 6.0f, 0.01f);
  Body(k)->SetKinematic(false);
  // The body may still carry its upward speed of 1 when it turns dynamic. Half a second of gravity
  // takes away about 4.9, so the sign is clear either way.
  Frames(30);
  EXPECT_LT(Body(k)->Velocity().y, 0.0f) << "dynamic again: gravity pulls";
}

// ---------------------------------------------------------------- contact callbacks

TEST_F(PhysicsWorldTest, ContactBeginNamesTheOtherObjectAfterTheStep) {
  SceneObject* floor = Floor();
  auto* floorRec = floor->AddComponent<Recorder>();
  SceneObject* box = DynBox("box", {0, 5.5f}, {1, 1});
  auto* boxRec = box->AddComponent<Recorder>();
  ASSERT_TRUE(FramesUntil([&] { return !boxRec->events.empty(); }, 120));
  // Half a second more after the first event, so that a repeated report of the same resting
  // contact would be counted below.
  Frames(30);
  ASSERT_EQ(boxRec->events.size(), 1u) << "one event for the landing";
  ASSERT_EQ(floorRec->events.size(), 1u);
  EXPECT_EQ(boxRec->others[0], "floor");
  EXPECT_EQ(floorRec->others[0], "box");
  EXPECT_EQ(boxRec->events[0].collider, box->GetComponent<BoxCollider>());
  EXPECT_EQ(boxRec->events[0].otherCollider, floor->GetComponent<BoxCollider>());
  EXPECT_FALSE(boxRec->events[0].trigger);
  EXPECT_FALSE(boxRec->sawLockedWorld || floorRec->sawLockedWorld) << "delivered after the step";
  // Dropped 5 units: about sqrt(2 g h) = 9.9 units per second at impact.
  const ContactEvent& e = boxRec->events[0];
  // The velocity is the other object's relative to the listener's own: 0 - (-9.9) = 9.9 for the
  // box. The floor gets the same contact with the sign turned round, as the next check confirms.
  EXPECT_NEAR(e.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 1.0f) << "the floor comes up at the box";
  EXPECT_NEAR(floorRec->events[0].relativeVelocity.y, -e.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(e.normal.y, -1.0f, 1e-3f) << "from the box towards the floor";
  EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, OneEventPerPairOfObjectsPerStepWhateverTheirPieces) {
  Floor();
  // Three pieces side by side land together.
  SceneObject* comb = Obj("comb", {0, 3});
  comb->AddComponent<RigidBody>();
  comb->AddComponent<PolygonCollider>(std::vector<std::vector<Vec2>>{
      {{-1.5f, 0}, {-0.5f, 0}, {-0.5f, 1}, {-1.5f, 1}},
      {{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {-0.5f, 1}},
      {{0.5f, 0}, {1.5f, 0}, {1.5f, 1}, {0.5f, 1}}});
  auto* rec = comb->AddComponent<Recorder>();
  // The three undersides are level, so all the pieces touch the floor in the same step. They count
  // as one pair of objects, and the listener hears of it once.
  Frames(120);
  EXPECT_EQ(comb->GetComponent<PolygonCollider>()->PieceCount(), 3);
  EXPECT_EQ(rec->events.size(), 1u);
}

TEST_F(PhysicsWorldTest, TriggersReportOverlapsWithoutStoppingAnything) {
  Floor(-20);
  SceneObject* zone = Obj("zone", {0, 0});
  auto* zc = zone->AddComponent<BoxCollider>(Vec2{4, 1});
  zc->SetTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  SceneObject* ball = Obj("ball", {0, 4});
  ball->AddComponent<RigidBody>();
  ball->AddComponent<CircleCollider>(0.4f);
  auto* ballRec = ball->AddComponent<Recorder>();
  // The ball falls from 4 to about -19.6, which takes roughly 2.2 seconds of the 3.3 run here, so
  // both the zone and the floor are reached.
  Frames(200);
  ASSERT_EQ(zoneRec->events.size(), 1u);
  EXPECT_TRUE(zoneRec->events[0].trigger);
  EXPECT_EQ(zoneRec->others[0], "ball");
  ASSERT_EQ(ballRec->events.size(), 2u) << "the zone, then the floor far below";
  EXPECT_EQ(ballRec->others[0], "zone");
  EXPECT_EQ(ballRec->others[1], "floor");
  EXPECT_LT(Pos(ball).y, -15.0f) << "fell straight through the trigger";
}

// Landings step after step reach every listener of the floor, once each; a listener taken away
// by an earlier one in the middle of a delivery hears nothing more, and a handler that steps the
// world itself (delivering that step's events from inside a delivery) leaves the outer delivery
// and the ones after it whole.
TEST_F(PhysicsWorldTest, EveryListenerHearsEachLandingOnceUntilTakenAway) {
  SceneObject* floor = Floor();
  auto* first = floor->AddComponent<Recorder>();
  auto* second = floor->AddComponent<Recorder>();
  // Kept outside the recorders because the second one is removed halfway through. Its own vectors
  // go with it, so the result has to be read from here.
  std::vector<std::string> heardFirst, heardSecond;
  first->sink = &heardFirst;
  second->sink = &heardSecond;
  // The staggered heights fix the order of the landings: falls of 1, 2.5, 4.5 and 6.5 units end
  // after about 0.45, 0.71, 0.96 and 1.15 seconds.
  const std::vector<std::pair<std::string, Vec2>> boxes = {
      {"b1", {-6, 1.5f}}, {"b2", {-2, 3}}, {"b3", {2, 5}}, {"b4", {6, 7}}};
  for (const auto& [name, at] : boxes) DynBox(name, at, {1, 1});
  int innerSteps = 0;
  first->react = [&](const ContactEvent&) {
    // The first recorder was added first and is told first. Removing the second during the landing
    // of b2 therefore comes before its turn, and it must not be called for that landing even
    // though the delivery is already under way.
    if (heardFirst.size() == 2) floor->RemoveComponent(second);
    if (heardFirst.size() == 3) {
      // A nested step, run from inside the delivery for b3. Its events are delivered before this
      // call returns, and b4 must still be heard once afterwards.
      World().Step(0.02f);
      ++innerSteps;
    }
  };
  ASSERT_TRUE(FramesUntil([&] { return heardFirst.size() >= 4; }, 240));
  Frames(60);
  EXPECT_EQ(heardFirst, (std::vector<std::string>{"floor>b1", "floor>b2", "floor>b3", "floor>b4"}));
  EXPECT_EQ(heardSecond, (std::vector<std::string>{"floor>b1"})) << "taken away while the second landing was told";
  EXPECT_EQ(innerSteps, 1);
  for (const auto& [name, at] : boxes) EXPECT_NEAR(Pos(Eng().Find(name)).y, 0.5f, 0.05f) << name;
}

TEST_F(PhysicsWorldTest, HandlersMayChangeTheWorldAndDestroyObjects) {
  Floor();
  SceneObject* a = DynBox("a", {0, 2}, {1, 1});
  // This box already lies on the floor, so the handlers also hear about the floor. The test at the
  // top of react ignores those events and waits for the two boxes to meet.
  SceneObject* b = DynBox("b", {0, 0.5f}, {1, 1});
  auto* recA = a->AddComponent<Recorder>();
  auto* recB = b->AddComponent<Recorder>();
  std::vector<std::string> heard;
  recA->sink = recB->sink = &heard;
  // Floor, a and b make 3. Two go and one is made, so 2 must remain at the end.
  const std::size_t liveBefore = Eng().GetScene().LiveCount();
  SceneObject* spawned = nullptr;
  // The first to hear of a-b destroys both, makes a new body and switches the floor's
  // collider off; none of it may abort Box2D.
  auto react = [&](const ContactEvent& e) {
    if (e.other != a && e.other != b) return;
    Eng().Destroy(a);
    Eng().Destroy(b);
    spawned = Obj("spawned", {10, 10});
    spawned->AddComponent<RigidBody>()->SetKinematic(true);
    spawned->AddComponent<CircleCollider>(0.5f);
    Eng().Find("floor")->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  recA->react = react;
  recB->react = react;
  Frames(120);
  // Which of the two is told first is left open, so both spellings are counted and their sum must
  // be 1.
  const std::size_t heardAB = std::count(heard.begin(), heard.end(), "a>b") + std::count(heard.begin(), heard.end(), "b>a");
  EXPECT_EQ(heardAB, 1u) << "the second side is not told once its object is gone";
  EXPECT_EQ(Eng().GetScene().Find("a"), nullptr);
  EXPECT_EQ(Eng().GetScene().Find("b"), nullptr);
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(Body(spawned)->IsKinematic());
  EXPECT_EQ(Eng().GetScene().LiveCount(), liveBefore - 2 + 1);
  // Disabling the floor's collider takes away its shape but not its body, which is why the floor
  // is still counted.
  EXPECT_EQ(World().Stats().bodies, 2) << "the floor's and the new body";
}

TEST_F(PhysicsWorldTest, ChangesAskedForWhileBox2DIsSteppingWaitForTheStepToEnd) {
  Floor();
  SceneObject* a = DynBox("a", {0, 0.6f}, {1, 1});
  SceneObject* b = DynBox("b", {3, 0.6f}, {1, 1});
  SceneObject* c = DynBox("c", {6, 0.6f}, {1, 1});
  SceneObject* fresh = nullptr;
  int probes = 0;
  bool lockedSeen = false;
  auto& impl = *World().Impl();
  impl.insideStepProbe = [&] {
    // The probe can be called at every step, but the changes are made only the first time. Later
    // calls just raise the count.
    if (probes++ > 0) return;
    lockedSeen = impl.Locked();
    // Every one of these would abort Box2D if applied now.
    Body(a)->SetKinematic(true);
    b->GetComponent<BoxCollider>()->SetEnabled(false);
    // Only the body goes and the collider stays, so after the step it must be attached to the
    // world as a static obstacle with its one piece.
    c->RemoveComponent(Body(c));
    fresh = Obj("fresh", {-5, 5});
    fresh->AddComponent<RigidBody>();
    fresh->AddComponent<BoxCollider>(Vec2{1, 1});
    Eng().Destroy(Eng().Find("floor"));
  };
  Frames(10);
  // The probe refers to this test's local variables, so it is taken off before the world can
  // outlive them.
  impl.insideStepProbe = nullptr;
  ASSERT_GT(probes, 0);
  EXPECT_TRUE(lockedSeen);
  EXPECT_TRUE(Body(a)->IsKinematic());
  EXPECT_EQ(b->GetComponent<BoxCollider>()->PieceCount(), 0);
  EXPECT_EQ(c->GetComponent<BoxCollider>()->AttachedBody(), nullptr) << "an obstacle now";
  EXPECT_EQ(c->GetComponent<BoxCollider>()->PieceCount(), 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_LT(Pos(fresh).y, 5.0f) << "the body made during the step is simulated";
  EXPECT_EQ(Eng().Find("floor"), nullptr);
  Frames(60);
  EXPECT_LT(Pos(b).y, -1.0f) << "without its collider and without the floor it falls";
}

// ---------------------------------------------------------------- scale

TEST_F(PhysicsWorldTest, CollidersFollowTheWorldScale) {
  SceneObject* parent = Obj("parent", {0, 0});
  SceneObject* o = Obj("o", {0, 0});
  o->SetParent(parent, false);
  o->AddComponent<RigidBody>()->SetGravityScale(0);
  auto* poly = o->AddComponent<PolygonCollider>();
  poly->SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
  auto* circle = o->AddComponent<CircleCollider>(0.25f);
  circle->SetOffset({2, 0});
  // Measures the real outline in world space instead of trusting the scale. An empty outline would
  // leave a large negative width and fail every comparison.
  auto width = [&] {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& ring : poly->WorldOutline())
      for (const Vec2& p : ring) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
      }
    return hi - lo;
  };
  // Takes the mean x of the outline as the circle's centre, which works because the points lie
  // evenly round it.
  auto circleX = [&] {
    float sx = 0;
    const auto rings = circle->WorldOutline();
    for (const Vec2& p : rings.at(0)) sx += p.x;
    return sx / rings.at(0).size();
  };
  Frames(1);
  EXPECT_NEAR(width(), 1.0f, 1e-4f);
  const float mass1 = Body(o)->Mass();
  struct Step {
    Vec3 own, parent;
    float width, circleCenterX;
  };
  // Own and parent scale multiply: 2 x 3 = 6 gives the unit square a width of 6 and moves the
  // offset of 2 to 12. The x scale of -1 mirrors: the width stays 1 while the offset goes to -2,
  // and the reversed winding must still give a valid piece.
  for (const Step& s : {Step{{2, 2, 1}, {1, 1, 1}, 2, 4}, Step{{2, 1, 1}, {3, 3, 1}, 6, 12},
                        Step{{-1, 1, 1}, {1, 1, 1}, 1, -2}, Step{{0.5f, 0.5f, 1}, {1, 1, 1}, 0.5f, 1}}) {
    o->SetLocalScale(s.own);
    parent->SetLocalScale(s.parent);
    Frames(2);
    EXPECT_NEAR(width(), s.width, 1e-3f);
    EXPECT_NEAR(circleX(), s.circleCenterX, 1e-3f);
    EXPECT_EQ(poly->PieceCount(), 1);
  }
  // The last case halves both directions, so each area, and with it the mass, is 0.5 x 0.5 = 0.25
  // of the first.
  EXPECT_NEAR(Body(o)->Mass(), mass1 * 0.25f, mass1 * 0.01f) << "auto mass follows the area";
  Body(o)->SetMass(5);
  o->SetLocalScale({3, 3, 1});
  Frames(2);
  EXPECT_FLOAT_EQ(Body(o)->Mass(), 5.0f) << "an explicit mass stays";
}

TEST_F(PhysicsWorldTest, ScaledToNothingAColliderHasNoShapeAndComesBack) {
  SceneObject* o = DynBox("o", {0, 0}, {1, 1});
  auto* poly = o->AddComponent<PolygonCollider>();
  poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
  o->SetLocalScale({0, 0, 1});
  Frames(2);
  EXPECT_EQ(poly->PieceCount(), 0);
  EXPECT_EQ(o->GetComponent<BoxCollider>()->PieceCount(), 1) << "boxes keep a minimal size";
  // The outline given to SetPoints must have survived the time without a shape, since it is not
  // set again here.
  o->SetLocalScale({1, 1, 1});
  Frames(2);
  EXPECT_EQ(poly->PieceCount(), 1);
}

// ---------------------------------------------------------------- bad outlines in the world

TEST_F(PhysicsWorldTest, BadOutlinesNeverReachBox2D) {
  // Every outline here would abort Box2D's polygon set-up if passed as it is.
  const std::vector<std::vector<Vec2>> bad = {
      {{0, 0}, {1, 0}, {2, 0}},                                             // collinear
      {{0, 0}, {0, 0}, {0, 0}},                                             // one point
      {{0, 0}, {0.001f, 0}, {0.0005f, 0.001f}},                             // too small
      {{0, 0}, {1, 0}, {1, 1}, {1, 1.0001f}, {0, 1}},                       // near-coincident
      {{0, 0}, {0, 1}, {1, 1}, {1, 0}},                                     // clockwise
      {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}},                          // concave
      {{1, 0}, {0.92f, 0.38f}, {0.71f, 0.71f}, {0.38f, 0.92f}, {0, 1}, {-0.38f, 0.92f},
       {-0.71f, 0.71f}, {-0.92f, 0.38f}, {-1, 0}, {-0.92f, -0.38f}, {-0.71f, -0.71f},
       {-0.38f, -0.92f}, {0, -1}, {0.38f, -0.92f}, {0.71f, -0.71f}, {0.92f, -0.38f}},  // 16 points
      {{0, 0}, {1, 1}, {1, 0}, {0, 1}},                                     // bow tie
      {},
      {{0, 0}, {1, 0.0001f}, {2, 0}, {1, -0.0001f}},                        // sliver
  };
  Floor();
  SceneObject* o = Obj("o", {0, 3});
  o->AddComponent<RigidBody>();
  auto* poly = o->AddComponent<PolygonCollider>();
  // Good and bad outlines share one collider, so a rejected path must not take its usable
  // neighbours with it.
  for (const auto& path : bad) poly->AddPath(path);
  Frames(60);
  EXPECT_GT(poly->PieceCount(), 0) << "the usable outlines are there";
  // Box2D polygons hold at most 8 vertices, so the outline of 16 points has to be cut into several
  // pieces or reduced.
  for (const auto& ring : poly->WorldOutline()) EXPECT_LE(ring.size(), 8u);
  // Each one alone, scaled up and down through the awkward range.
  for (const auto& path : bad) {
    SceneObject* s = Obj("s", {5, 3});
    s->AddComponent<RigidBody>();
    s->AddComponent<PolygonCollider>()->SetPoints(path);
    // Shrinking pushes outlines that were fine into the too-small range, growing brings tiny ones
    // into the usable range, and -1 turns the winding round.
    for (float k : {1.0f, 0.01f, 0.001f, 100.0f, -1.0f}) {
      s->SetLocalScale({k, k, 1});
      Frames(1);
    }
    Eng().Destroy(s);
  }
  // Objects placed or scaled where Box2D's float arithmetic breaks down, or given NaN.
  SceneObject* far = DynBox("far", {1e20f, 0}, {1, 1});
  SceneObject* huge = DynBox("huge", {0, 10}, {1, 1});
  huge->SetLocalScale({1e30f, 1e30f, 1});
  SceneObject* lost = DynBox("lost", {0, 20}, {1, 1});
  lost->SetLocalPosition({std::nanf(""), 0, 0});
  Frames(30);
  EXPECT_EQ(huge->GetComponent<BoxCollider>()->PieceCount(), 0);
  Eng().Destroy(far);
  Eng().Destroy(huge);
  Eng().Destroy(lost);
  Frames(2);
  // Getting here is the result: an assertion inside Box2D would have ended the whole test process.
  SUCCEED() << "still running";
}

// ---------------------------------------------------------------- hinge joints

class HingeMotorTest : public PhysicsWorldTest, public ::testing::WithParamInterface<float> {};

TEST_P(HingeMotorTest, MotorTurnsTheConnectedBodyAboutTheAnchor) {
  const float speed = GetParam();
  SceneObject* base = Obj("base", {0, 5});
  // Kinematic, so the motor's reaction cannot turn the base and all of the speed appears in the
  // gear.
  base->AddComponent<RigidBody>()->SetKinematic(true);
  SceneObject* gear = Obj("gear", {0, 5});
  gear->AddComponent<RigidBody>()->SetMass(2);
  gear->AddComponent<CircleCollider>(1.0f)->SetMaterial("GearMaterial");
  auto* hinge = base->AddComponent<HingeJoint>();
  hinge->SetConnectedBody(Body(gear));
  hinge->SetAnchor({0, 0});
  hinge->SetUseMotor(true);
  hinge->SetMotorSpeed(speed);
  // Far more than this light gear needs, so the motor reaches its speed almost at once and torque
  // does not limit the angle after a second.
  hinge->SetMaxMotorTorque(1000000);
  Frames(60);  // one second
  EXPECT_TRUE(hinge->IsConnected());
  EXPECT_NEAR(hinge->JointSpeed(), speed, std::fabs(speed) * 0.02f);
  // The joint angle is not wrapped: at 360 degrees per second it reads about 360 here, while the
  // gear's Euler angle on the next line is compared after both sides pass through Deg, which makes
  // 360 into 0.
  EXPECT_NEAR(hinge->JointAngle(), speed, std::fabs(speed) * 0.05f);
  EXPECT_NEAR(Deg(gear->LocalEulerAngles().z), Deg(speed), std::fabs(speed) * 0.05f);
  EXPECT_NEAR(Pos(gear).x, 0.0f, 0.01f) << "held at the anchor against gravity";
  EXPECT_NEAR(Pos(gear).y, 5.0f, 0.01f);
  hinge->SetMotorSpeed(-speed);
  Frames(60);
  EXPECT_NEAR(hinge->JointSpeed(), -speed, std::fabs(speed) * 0.02f);
  // The same time at the opposite speed brings the joint back to its starting angle. The tolerance
  // is doubled because the errors of both halves add up.
  EXPECT_NEAR(hinge->JointAngle(), 0.0f, std::fabs(speed) * 0.1f);
}

// Both directions, and one full turn to exercise the difference between the unwrapped joint angle
// and the wrapped rotation.
INSTANTIATE_TEST_SUITE_P(Speeds, HingeMotorTest, ::testing::Values(90.0f, -90.0f, 360.0f));

TEST_F(PhysicsWorldTest, TurningGearCarriesABodyRoundWithIt) {
  SceneObject* base = Obj("base", {0, 0});
  base->AddComponent<RigidBody>()->SetKinematic(true);
  SceneObject* gear = Obj("gear", {0, 0});
  // Heavy beside the box, so the load on its rim hardly disturbs the turning.
  gear->AddComponent<RigidBody>()->SetMass(50);
  gear->AddComponent<CircleCollider>(2.0f)->SetMaterial("GearMaterial");
  auto* hinge = base->AddComponent<HingeJoint>();
  hinge->SetConnectedBody(Body(gear));
  hinge->SetUseMotor(true);
  hinge->SetMotorSpeed(-90);  // clockwise: the top moves right
  hinge->SetMaxMotorTorque(1000000);
  SceneObject* box = DynBox("box", {0, 2.5f}, {1, 1}, "StateMaterial");
  // About 0.4 seconds. The rim moves at 1.57 rad/s x 2 = 3.1 units per second, so a box carried
  // without slipping would get about 1.3 along; 0.4 leaves room for slip while it gathers speed.
  Frames(25);
  EXPECT_GT(Pos(box).x, 0.4f) << "friction on the gear's top pulled the box along";
}

TEST_F(PhysicsWorldTest, HingeWithoutConnectedBodyPinsToTheWorldAndReconnects) {
  SceneObject* bob = Obj("bob", {2, 5});
  bob->AddComponent<RigidBody>();
  bob->AddComponent<CircleCollider>(0.3f);
  auto* hinge = bob->AddComponent<HingeJoint>();
  hinge->SetAnchor({-2, 0});  // the pivot at (0, 5)
  Frames(90);
  ASSERT_TRUE(hinge->IsConnected());
  const Vec3 p = Pos(bob);
  // The distance to the pivot equals the length of the anchor offset however far the bob has
  // swung, so no particular phase of the swing is assumed.
  EXPECT_NEAR(std::hypot(p.x, p.y - 5), 2.0f, 0.02f) << "swings on a circle round the pivot";
  EXPECT_LT(p.y, 5.0f);
  // Its body removed and added again: the joint is rebuilt on the new body.
  bob->RemoveComponent(Body(bob));
  Frames(1);
  EXPECT_FALSE(hinge->IsConnected());
  bob->AddComponent<RigidBody>();
  Frames(2);
  EXPECT_TRUE(hinge->IsConnected());
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsWorldTest, AreaQueriesFindTheObjectsWhoseShapesOverlap) {
  // No frame runs in this test: the queries must see colliders as soon as they are added, and stop
  // seeing them as soon as they are destroyed.
  SceneObject* box = Obj("box", {0, 0});
  box->AddComponent<BoxCollider>(Vec2{1, 1});
  SceneObject* ball = Obj("ball", {5, 0});
  ball->AddComponent<CircleCollider>(0.5f);
  SceneObject* zone = Obj("zone", {10, 0});
  zone->AddComponent<BoxCollider>(Vec2{1, 1})->SetTrigger(true);
  SceneObject* off = Obj("off", {0, 3});
  off->AddComponent<BoxCollider>(Vec2{1, 1})->SetEnabled(false);
  SceneObject* rotated = Obj("rotated", {20, 0}, 45);
  rotated->AddComponent<BoxCollider>(Vec2{2, 2});
  // Sorted, because the order in which a query returns objects is not part of what is checked.
  auto names = [](const std::vector<SceneObject*>& v) {
    std::vector<std::string> n;
    for (auto* o : v) n.push_back(o->Name());
    std::sort(n.begin(), n.end());
    return n;
  };
  using V = std::vector<std::string>;
  platform::OverlapOptions solidOnly;
  solidOnly.includeTriggers = false;
  // The corners are given as upper left and lower right here and as lower left and upper right
  // below, so either diagonal must work.
  EXPECT_EQ(names(World().OverlapArea({-1, 1}, {1, -1})), V{"box"});
  EXPECT_EQ(names(World().OverlapArea({-1, -1}, {11, 0.1f})), (V{"ball", "box", "zone"}));
  EXPECT_EQ(names(World().OverlapArea({-1, -1}, {11, 0.1f}, solidOnly)), (V{"ball", "box"}));
  EXPECT_EQ(names(World().OverlapArea({-1, 2.6f}, {1, 3.4f})), V{}) << "disabled collider";
  // The circle reaches down to y = 0.4 and the ball up to 0.5, so they overlap.
  EXPECT_EQ(names(World().OverlapCircle({5, 0.7f}, 0.3f)), V{"ball"});
  // The centres are about 0.85 apart and the radii add up to 0.7, so the shapes miss each other
  // although their bounding boxes overlap. A query that stopped at the boxes would report the
  // ball.
  EXPECT_EQ(names(World().OverlapCircle({5.6f, 0.6f}, 0.2f)), V{}) << "near the ball, not touching it";
  EXPECT_EQ(names(World().OverlapBox({10, 0}, {0.2f, 0.2f})), V{"zone"});
  EXPECT_EQ(names(World().OverlapBox({10, 0}, {0.2f, 0.2f}, 0, solidOnly)), V{});
  EXPECT_EQ(names(World().OverlapPoint({0.4f, 0.4f})), V{"box"});
  // The rotated square's corner is at (20 + 1.41, 0); its bounding box alone would say yes here.
  EXPECT_EQ(names(World().OverlapPoint({20.9f, 0.9f})), V{});
  // Inside, because the horizontal and vertical distances from the centre add up to 1.3, below the
  // 1.41 of the corner. The point before it adds up to 1.8.
  EXPECT_EQ(names(World().OverlapPoint({21.3f, 0.0f})), V{"rotated"});
  // A zero-height line still finds what it crosses.
  EXPECT_EQ(names(World().OverlapArea({-2, 0.2f}, {2, 0.2f})), V{"box"});
  Eng().Destroy(box);
  EXPECT_EQ(names(World().OverlapArea({-1, 1}, {1, -1})), V{}) << "destroyed at once";
}

// ---------------------------------------------------------------- materials and mass

TEST_F(PhysicsWorldTest, NamedMaterialsExistAndAnUnknownNameFallsBackOnce) {
  for (const char* n : {"StateMaterial", "StateMaterial2", "SlipperyMaterial", "GearMaterial", "PedestalMaterial"})
    EXPECT_NE(World().FindMaterial(n), nullptr) << n;
  // The warning is expected, so it is kept off the console; the lines are still collected and
  // counted below. Clearing them first leaves out whatever start-up logged.
  platform::SetLogToStderr(false);
  platform::ClearLogLines();
  SceneObject* o = Obj("o", {0, 0});
  auto* c = o->AddComponent<BoxCollider>();
  c->SetMaterial("NoSuchMaterial");
  // The same unknown name a second time must not be reported again.
  c->SetMaterial("NoSuchMaterial");
  platform::SetLogToStderr(true);
  EXPECT_EQ(c->Material(), nullptr);
  int lines = 0;
  for (const auto& l : platform::LogLines()) lines += l.find("NoSuchMaterial") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// One material for the slope and whether the box is expected to slide on it. The box itself is the
// same in each case, so the slope's material makes the difference.
struct SlopeCase {
  const char* material;
  bool slides;
};

class SlopeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, FrictionDecidesWhetherABoxSlidesDownA25DegreeSlope) {
  const SlopeCase& c = GetParam();
  const float a = 25 * platform::kDegToRad;
  SceneObject* slope = Obj("slope", {0, 0}, 25);
  slope->AddComponent<BoxCollider>(Vec2{20, 1})->SetMaterial(c.material);
  // Resting on the slope's upper face.
  const Vec2 onTop{-std::sin(a) * 1.0f, std::cos(a) * 1.0f};
  SceneObject* box = DynBox("box", onTop, {1, 1}, "StateMaterial", 25);
  Frames(120);
  // Distance in any direction from the start, so sinking in or bouncing off would also break the
  // limit for the materials that hold.
  const float moved = std::hypot(Pos(box).x - onTop.x, Pos(box).y - onTop.y);
  if (c.slides) {
    EXPECT_GT(moved, 1.0f) << c.material;
  } else {
    EXPECT_LT(moved, 0.05f) << c.material;
  }
}

INSTANTIATE_TEST_SUITE_P(Materials, SlopeTest,
                         ::testing::Values(SlopeCase{"SlipperyMaterial", true}, SlopeCase{"PedestalMaterial", false},
                                           SlopeCase{"StateMaterial", false}, SlopeCase{"GearMaterial", false}),
                         [](const auto& info) { return std::string(info.param.material); });

TEST_F(PhysicsWorldTest, RedefiningAMaterialChangesTheLiveCollidersUsingIt) {
  const float a = 25 * platform::kDegToRad;
  SceneObject* slope = Obj("slope", {0, 0}, 25);
  slope->AddComponent<BoxCollider>(Vec2{20, 1})->SetMaterial("SlipperyMaterial");
  const Vec2 onTop{-std::sin(a) * 1.0f, std::cos(a) * 1.0f};
  SceneObject* box = DynBox("box", onTop, {1, 1}, "StateMaterial", 25);
  // Redefined after the slope's collider has already taken the material. The slope keeps its old
  // definition only if live colliders are not updated, and then the box would slide by more than a
  // unit as it does in the slope test.
  World().DefineMaterial("SlipperyMaterial", 1.0f, 0.0f);
  Frames(120);
  EXPECT_LT(std::hypot(Pos(box).x - onTop.x, Pos(box).y - onTop.y), 0.05f);
}

TEST_F(PhysicsWorldTest, AGhostKeepsItsMassFallsThroughEverythingAndStillSpins) {
  Floor();
  SceneObject* o = Obj("ghost", {0, 2});
  o->AddComponent<RigidBody>()->SetMass(6);
  o->AddComponent<PolygonCollider>()->SetPoints({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}});
  const float inertia = Body(o)->Inertia();
  EXPECT_FLOAT_EQ(Body(o)->Mass(), 6.0f);
  // A solid rectangle's inertia about its centre is m(w x w + h x h) / 12, here 6 x (4 + 1) / 12 =
  // 2.5.
  EXPECT_NEAR(inertia, 6.0f * (4 + 1) / 12, 1e-3f);
  o->GetComponent<PolygonCollider>()->SetEnabled(false);
  EXPECT_FLOAT_EQ(Body(o)->Mass(), 6.0f);
  // With no enabled shape left there is nothing to compute an inertia from, so the body has to
  // keep the earlier value. Without it the spin set below would have no inertia behind it.
  EXPECT_NEAR(Body(o)->Inertia(), inertia, 1e-4f);
  Body(o)->SetAngularVelocity(180);
  Frames(60);
  EXPECT_LT(Pos(o).y, -1.0f);
  EXPECT_NEAR(Body(o)->AngularVelocity(), 180.0f, 0.5f);
  // Half a turn may read as 179.9 or as -179.9, hence the absolute value.
  EXPECT_NEAR(std::fabs(Deg(o->LocalEulerAngles().z)), 180.0f, 2.0f);
  // Colliders on again (the game's off-and-on rebuild): solid once more.
  o->GetComponent<PolygonCollider>()->SetEnabled(true);
  EXPECT_EQ(o->GetComponent<PolygonCollider>()->PieceCount(), 1);
}

TEST_F(PhysicsWorldTest, ACollidersBodyComesAndGoesWithTheRigidBody) {
  SceneObject* o = Obj("o", {0, 5});
  auto* box = o->AddComponent<BoxCollider>(Vec2{1, 1});
  // A collider without a rigid body reports none, although it still stands in the world as a
  // static obstacle.
  EXPECT_EQ(box->AttachedBody(), nullptr);
  Frames(30);
  EXPECT_FLOAT_EQ(Pos(o).y, 5.0f) << "an obstacle does not fall";
  auto* rb = o->AddComponent<RigidBody>();
  // Adding the body takes over the existing collider at once, with no frame in between and without
  // leaving a second piece behind.
  EXPECT_EQ(box->AttachedBody(), rb);
  EXPECT_EQ(box->PieceCount(), 1);
  Frames(30);
  EXPECT_LT(Pos(o).y, 4.0f) << "now it falls";
  const float y = Pos(o).y;
  o->RemoveComponent(rb);
  EXPECT_EQ(box->AttachedBody(), nullptr);
  EXPECT_EQ(box->PieceCount(), 1);
  Frames(30);
  EXPECT_FLOAT_EQ(Pos(o).y, y) << "an obstacle again, where it was";
  // The obstacle's own body is the only one left. A higher count would mean that one of the two
  // switches had left a body behind.
  EXPECT_EQ(World().Stats().bodies, 1);
}

TEST_F(PhysicsWorldTest, DestroyingObjectsTakesTheirBodiesOutAtOnce) {
  Floor();
  std::vector<SceneObject*> v;
  // Five columns and four rows, 1.2 apart, so the unit boxes start with gaps of 0.2. They all
  // share one name and are reached only through the vector.
  for (int i = 0; i < 20; ++i) v.push_back(DynBox("b", {float(i % 5) * 1.2f, 1.0f + (i / 5) * 1.2f}, {1, 1}));
  Frames(10);
  EXPECT_EQ(World().Stats().bodies, 21);
  for (auto* o : v) Eng().Destroy(o);
  // Counted before another frame runs: the bodies go during Destroy itself and do not wait for the
  // next step. The floor's is the one that remains.
  EXPECT_EQ(World().Stats().bodies, 1);
  // The area begins at 0.1, just above the floor's top face, so the floor is not found and the
  // expected count is zero.
  EXPECT_EQ(World().OverlapArea({-1, 0.1f}, {7, 7}).size(), 0u);
  Frames(2);
  EXPECT_EQ(Eng().GetScene().LiveCount(), 1u);
}

}  // namespace
