// SPDX-License-Identifier: GPL-3.0-or-later
// Scene objects: transforms, re-parenting, behaviour order, deferred destruction, weak handles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Ref.h"
#include "framework/TavObject.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/GameHarness.h"

using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Tests of the scene graph, run against an engine-only harness that each test steps frame by
// frame. They build small object trees, change them through parenting, components or destruction,
// then read back world placement, behaviour logs, weak handles and live counts. Destruction has
// two phases that shape many tests: the object drops out of lookups and handles at once, while its
// memory is released by the next step. Raw pointers to destroyed objects are therefore usable only
// until that step. Placements are compared with a tolerance, and angles by their shortest
// difference.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// fmod keeps the sign of its first operand, so d lies strictly between -360 and 360 and one
// correction brings it into [-180, 180]. For 296 against -64 the difference of 360 reduces to 0,
// so two spellings of the same turn compare equal.
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Writes its calls to a log it does not own. Start and Update use the pointer unchecked, so log
// must be set before the first step and the vector must outlive the steps.
struct Recorder : platform::Behaviour {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Start() override { log->push_back(tag + ".start"); }
  void Update() override { log->push_back(tag + ".update"); }
};

// Destroys its own object in the middle of Update, then writes to it, which works only because the
// memory is released after the behaviours have run.
struct SelfDestroyer : platform::Behaviour {
  int updates = 0;
  void Update() override {
    ++updates;
    platform::Engine::Get().Destroy(Owner());
    // Still safe to touch the object for the rest of this step.
    Owner()->SetLocalPosition({1, 2, 3});
  }
};

class SceneTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so names, counts and the clock do not carry
  // over.
  GameHarness game{HarnessOptions::EngineOnly()};
  platform::Scene& scene() { return game.Engine().GetScene(); }
};

TEST_F(SceneTest, WorldTransformsFollowTheParentChain) {
  SceneObject* parent = scene().CreateObject("parent");
  SceneObject* child = scene().CreateObject("child");
  child->SetParent(parent, false);
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  child->SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90
  // degrees to (0,2,0) and moves to (10,2,0). Another order would give a different point.
  ExpectNear(child->WorldPosition(), {10, 2, 0});
  EXPECT_NEAR(AngleDiff(child->WorldEulerAngles().z, 90), 0, 1e-3);
  ExpectNear(child->LossyScale(), {2, 2, 1});
}

// An upright child rides on its turning parent (position and scale) but keeps its own
// rotation in the world, and its own children follow it.
TEST_F(SceneTest, AnUprightChildFollowsItsParentButNotItsTurning) {
  SceneObject* parent = scene().CreateObject("parent");
  SceneObject* child = scene().CreateObject("child");
  SceneObject* grandchild = scene().CreateObject("grandchild");
  child->SetParent(parent, false);
  grandchild->SetParent(child, false);
  child->SetKeepUpright(true);
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  child->SetLocalPosition({1, 0, 0});
  grandchild->SetLocalPosition({0, 1, 0});
  // The last turn matters after the loop: the parent is left at -64 degrees for the final check.
  for (const float turn : {0.0f, 37.0f, 90.0f, 181.0f, -64.0f}) {
    SCOPED_TRACE(turn);
    parent->SetLocalEulerAngles({0, 0, turn});
    const float r = turn * 3.14159265f / 180.0f;
    // The child's offset of 1 is doubled by the scale and swung round the parent: (12,0,0) at 0
    // degrees, (10,2,0) at 90.
    ExpectNear(child->WorldPosition(), {10 + 2 * std::cos(r), 2 * std::sin(r), 0});
    EXPECT_NEAR(AngleDiff(child->WorldEulerAngles().z, 0), 0, 1e-3);
    ExpectNear(child->LossyScale(), {2, 2, 1});
    // Straight above the child, whatever the parent's turn.
    ExpectNear(grandchild->WorldPosition(), child->WorldPosition() + Vec3{0, 2, 0});
  }
  // Its own rotation is its rotation in the world.
  child->SetLocalEulerAngles({0, 0, 15});
  EXPECT_NEAR(AngleDiff(child->WorldEulerAngles().z, 15), 0, 1e-3);
  child->SetWorldEulerAngles({0, 0, 0});
  EXPECT_NEAR(AngleDiff(child->WorldEulerAngles().z, 0), 0, 1e-3);
  // Upright again off: it turns with the parent.
  child->SetKeepUpright(false);
  // The child's own rotation was just set to zero, so all that remains is the parent's last turn.
  EXPECT_NEAR(AngleDiff(child->WorldEulerAngles().z, -64), 0, 1e-3);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacement) {
  // A table of parent placements: translation, full 3D rotation and non-uniform scale.
  struct Case { Vec3 pos, euler, scale; };
  // The one scaled parent turns only about z and has equal x and y scale, so no shear arises and
  // the child's placement can be kept exactly up to rounding.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{5, -3, 2}, {0, 0, 37}, {1, 1, 1}},
      {{-4, 8, 0}, {0, 180, 0}, {1, 1, 1}},  // a flipped parent
      {{1, 1, 1}, {20, 30, 40}, {1, 1, 1}},
      {{2, 0, 0}, {0, 0, 45}, {3, 3, 1}},
  };
  for (const Case& c : cases) {
    SceneObject* parent = scene().CreateObject("p");
    parent->SetLocalPosition(c.pos);
    parent->SetLocalEulerAngles(c.euler);
    parent->SetLocalScale(c.scale);
    SceneObject* child = scene().CreateObject("c");
    child->SetLocalPosition({3, 4, 5});
    child->SetLocalEulerAngles({0, 0, 30});
    const Vec3 before = child->WorldPosition();
    const Quat rotBefore = child->WorldRotation();
    child->SetParent(parent, true);
    ExpectNear(child->WorldPosition(), before);
    const Quat rotAfter = child->WorldRotation();
    // q and -q describe the same rotation, so the sign of the dot product is dropped; for unit
    // quaternions 1 means equal.
    const float dot = std::fabs(rotBefore.x * rotAfter.x + rotBefore.y * rotAfter.y + rotBefore.z * rotAfter.z +
                                rotBefore.w * rotAfter.w);
    EXPECT_NEAR(dot, 1.0f, 1e-4f);
    // Detaching must undo the conversion into the parent's space, bringing the child back to its
    // starting position.
    child->SetParent(nullptr, true);
    ExpectNear(child->WorldPosition(), before);
  }
}

TEST_F(SceneTest, EulerAnglesRoundTripInDegrees) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 359}, {10, 20, 30}, {0, 180, 0}, {45, 0, 270}};
  for (const Vec3& e : cases) {
    const Quat q = Quat::FromEulerDegrees(e);
    // Compares rotations, not angles, because different triples can mean the same rotation: a half
    // turn about y equals half turns about x and z together.
    const Quat back = Quat::FromEulerDegrees(q.ToEulerDegrees());
    const float dot = std::fabs(q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w);
    EXPECT_NEAR(dot, 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    const Vec3 r = q.ToEulerDegrees();
    for (float v : {r.x, r.y, r.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
  }
}

TEST_F(SceneTest, BehavioursStartThenUpdateInCreationOrder) {
  std::vector<std::string> log;
  for (const char* tag : {"a", "b", "c"}) {
    auto* r = scene().CreateObject(tag)->AddComponent<Recorder>();
    // Setting the log after AddComponent is early enough because Start waits for the next step.
    r->log = &log;
    r->tag = tag;
  }
  game.Step();
  // Every Start comes before the first Update, so a behaviour can rely on the others having
  // started.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"}));
  // Emptied so that a repeated Start would show in the second step.
  log.clear();
  game.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "c.update"}));
}

TEST_F(SceneTest, DestroyDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
  SceneObject* parent = scene().CreateObject("parent");
  SceneObject* child = scene().CreateObject("child");
  child->SetParent(parent, false);
  platform::ObjectRef weakChild(child);
  const std::size_t live = scene().LiveCount();
  scene().Destroy(parent);
  EXPECT_EQ(scene().Find("parent"), nullptr);
  EXPECT_EQ(scene().Find("child"), nullptr);
  EXPECT_EQ(weakChild.Get(), nullptr);  // handles read null at once
  // Two fewer, though only the parent was destroyed: the child goes with it.
  EXPECT_EQ(scene().LiveCount(), live - 2);
  EXPECT_EQ(scene().PendingFreeCount(), 2u);  // the memory is still there this frame
  game.Step();
  EXPECT_EQ(scene().PendingFreeCount(), 0u);
}

TEST_F(SceneTest, ReparentingAcrossADestroyedObjectLeavesNoDanglingLinks) {
  // A live object given to a destroyed parent goes with it; a destroyed object is not given to
  // a live parent. Either way nothing live points at freed memory once the frame ends (ASan
  // sees any use after free below).
  SceneObject* doomed = scene().CreateObject("doomed");
  SceneObject* late = scene().CreateObject("late");
  scene().Destroy(doomed);
  // doomed is destroyed but not yet freed, so passing its pointer is still valid until the step
  // below.
  late->SetParent(doomed, true);
  EXPECT_TRUE(late->IsDestroyed());
  EXPECT_EQ(scene().Find("late"), nullptr);

  SceneObject* keeper = scene().CreateObject("keeper");
  SceneObject* gone = scene().CreateObject("gone");
  scene().Destroy(gone);
  gone->SetParent(keeper, true);
  EXPECT_TRUE(keeper->Children().empty());

  SceneObject* orphan = scene().CreateObject("orphan");
  game.Step();  // frees doomed, late and gone
  keeper->SetLocalPosition({1, 2, 3});  // walks keeper's children
  ExpectNear(keeper->WorldPosition(), {1, 2, 3});
  orphan->SetLocalPosition({4, 5, 6});
  ExpectNear(orphan->WorldPosition(), {4, 5, 6});
  EXPECT_EQ(scene().PendingFreeCount(), 0u);
}

TEST_F(SceneTest, AnObjectCannotBecomeItsOwnAncestor) {
  SceneObject* a = scene().CreateObject("a");
  SceneObject* b = scene().CreateObject("b");
  SceneObject* c = scene().CreateObject("c");
  b->SetParent(a, false);
  c->SetParent(b, false);
  a->SetLocalPosition({1, 0, 0});
  // Covers the object itself, its child and its grandchild.
  for (SceneObject* descendant : {a, b, c}) {
    a->SetParent(descendant, true);  // refused: the chain would loop
    EXPECT_EQ(a->Parent(), nullptr);
  }
  c->SetLocalPosition({0, 1, 0});
  // a's (1,0,0) plus c's (0,1,0), with b at the origin, shows that the refused calls left the
  // chain whole.
  ExpectNear(c->WorldPosition(), {1, 1, 0});
  EXPECT_EQ(a->Children(), (std::vector<SceneObject*>{b}));
}

TEST_F(SceneTest, ABehaviourAddedAgainAfterRemovalRunsOncePerFrame) {
  std::vector<std::string> log;
  SceneObject* o = scene().CreateObject("o");
  auto* first = o->AddComponent<Recorder>();
  first->log = &log;
  first->tag = "first";
  game.Step();
  o->RemoveComponent(first);
  auto* second = o->AddComponent<Recorder>();
  second->log = &log;
  second->tag = "second";
  log.clear();
  game.Step();
  game.Step();
  // Two steps give one start and two updates; a leftover entry for the removed behaviour, or a
  // double one for the new, would add lines.
  EXPECT_EQ(log, (std::vector<std::string>{"second.start", "second.update", "second.update"}));
}

TEST_F(SceneTest, TheMainCameraIsForgottenWhenItsObjectIsDestroyed) {
  SceneObject* cameraObject = scene().CreateObject("Camera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  game.Engine().SetMainCamera(camera);
  EXPECT_EQ(game.Engine().MainCamera(), camera);
  scene().Destroy(cameraObject);
  // Cleared by Destroy itself, before any step has released the camera.
  EXPECT_EQ(game.Engine().MainCamera(), nullptr);
  game.Step(2, true);  // drawn after the camera is freed: ASan sees any use of it
  EXPECT_EQ(game.Engine().MainCamera(), nullptr);
}

TEST_F(SceneTest, AnObjectThatDestroysItselfFinishesItsStepSafely) {
  // self is freed during the step, so the checks after it go through the weak handle and the
  // scene's counts.
  auto* self = scene().CreateObject("self")->AddComponent<SelfDestroyer>();
  platform::ObjectRef weak(self->Owner());
  const std::size_t live = scene().LiveCount();
  game.Step();  // ASan catches any use after free here
  EXPECT_EQ(weak.Get(), nullptr);
  EXPECT_EQ(scene().LiveCount(), live - 1);
  EXPECT_EQ(scene().PendingFreeCount(), 0u);
}

TEST_F(SceneTest, WeakGameRefsReadNullAfterDestroy) {
  TavObject* o = NewObject<TavObject>("o");
  Ref<TavObject> ref(o);
  EXPECT_EQ(ref.Get(), o);
  o->Destroy();
  EXPECT_EQ(ref.Get(), nullptr);
  // The handle must stay null once the frame has ended too, and o must not be dereferenced from
  // here on.
  game.Step();
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(SceneTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
  // Held by reference, so the reads after each step see current values.
  platform::Time& t = game.Engine().GetTime();
  game.Step();
  EXPECT_NEAR(t.deltaTime, 1.0f / 60, 1e-6);
  t.timeScale = 0;
  const double before = t.time, realBefore = t.realtime;
  game.Step(3);
  // Exact comparison is fine here: a delta multiplied by zero is exactly zero, and adding it
  // leaves the time unchanged.
  EXPECT_EQ(t.deltaTime, 0.0f);
  EXPECT_EQ(t.time, before);
  // Real time still advances by 1/60 second a step, so three steps add 0.05.
  EXPECT_NEAR(t.realtime - realBefore, 3.0 / 60, 1e-6);
}

}  // namespace
