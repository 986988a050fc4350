// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world with real bodies stepped by the engine: building states, the screen table
// and clearing the stage, the main menu's rain, taps and their reports, the bump-sound limits,
// removing bodies, the checkered zone, the stacking game's judgement with its timings and the
// Pile Up notifications, and the by-name queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/TavPhysics.h"
#include "platform/Engine.h"
#include "platform/PhysicsComponents.h"
#include "platform/PhysicsWorld.h"
#include "unit/physics/PhysicsTestWorld.h"

namespace {

using physics_test::PropStandIn;
using physics_test::WorldTest;

// Tests call the world directly, then let frames run, because removals, reports and sounds come
// out of the world's per-frame step. Positions passed to these helpers are game pixels with y
// growing upward, while the rigid bodies work in scene units, so velocities have to be converted
// before they are compared.
class TavPhysicsTest : public WorldTest {
 protected:
  // A state held still by the world (kinematic, asleep), its picture centred on (x, y).
  ::State* StillState(int id, float x, float y, float relativeScale = 350) {
    // The true makes the body static, and the two zeros mean no box to fit into. The size that
    // results is relativeScale divided by the record's scale, times the screen scale, so a state
    // with a large record scale comes out small.
    return world->BuildState(id, x, y, relativeScale, true, 0, 0);
  }
  platform::Vec2 VelocityPixels(PhysicsObject* o) {
    // The body stores scene units per second. Multiplying by Ptu() gives game pixels per second,
    // which is how the expected speeds in the tests are written.
    const platform::Vec2 v = o->RigidBody2D(false)->Velocity();
    return {v.x * Ptu(), v.y * Ptu()};
  }
  // The checkered zone across the screen at height y.
  void Zone(float y, float height = 20) {
    // These three fields are the whole definition of the zone, so a test can call this again at
    // any moment to move it. A height such as -1000 takes the zone out of reach of every body in
    // the tests that do so.
    world->CheckeredY = y;
    world->CheckeredWidth = global::GameWidth();
    world->CheckeredHeight = height;
  }
};

// ---------------------------------------------------------------- building

TEST_F(TavPhysicsTest, BuildStatePutsThePicturesCentreOnThePointAtItsTrueSize) {
  ::State* s = world->BuildState(6, 300, 500, 350, false, 0, 0);
  // Fatal on purpose, since everything below dereferences the state.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GameObject()->Name(), "TavPhysics: mcState 6");
  EXPECT_EQ(s->Parent.Get(), world);
  EXPECT_FLOAT_EQ(s->CurrZ, 40);
  // The centre is placed at scale 1; the scale then shrinks the picture about its anchor.
  const float k = s->ScaleRelative(350) * S();
  EXPECT_NEAR(s->CurrScale, k, 1e-5);
  // At scale 1 the centre is 300 - CurrX away from the anchor, and scaling about the anchor
  // shrinks that distance by k. With the anchor at 260 and k = 0.5 the centre ends at 260 + 40 *
  // 0.5 = 280, not at 300.
  EXPECT_NEAR(s->RealX(), s->CurrX + (300 - s->CurrX) * k, 1e-2);
  EXPECT_NEAR(s->RealY(), s->CurrY + (500 - s->CurrY) * k, 1e-2);
  ASSERT_EQ(world->aryStates.size(), 1u);
  EXPECT_EQ(world->aryStates[0].Get(), s);
  EXPECT_FALSE(s->StaticBody);
  EXPECT_FALSE(s->RigidBody2D(false)->IsKinematic());
  EXPECT_FALSE(s->GameObject()->GetComponents<platform::PolygonCollider>().empty());
  // It falls.
  const float y0 = s->CurrY;
  Frames(30);
  EXPECT_LT(s->CurrY, y0 - 10);

  // The smallest states get a little extra, a box fits the picture into it, static ones hang.
  ::State* tiny = world->BuildState(39, 300, 500, 350, true, 0, 0);
  const float kTiny = tiny->ScaleRelative(350) * S();
  // The extra 0.03 below is expected for a computed scale under 0.1, for example 0.08 becoming
  // 0.11. If the table or screen scale moved state 39 out of that range, the next expectation
  // would no longer apply, so the test stops here.
  ASSERT_LT(kTiny, 0.1f);
  EXPECT_NEAR(tiny->CurrScale, kTiny + 0.03f, 1e-5);
  EXPECT_TRUE(tiny->StaticBody);
  EXPECT_TRUE(tiny->RigidBody2D(false)->IsKinematic());
  EXPECT_TRUE(tiny->RigidBody2D(false)->IsSleeping());
  ::State* boxed = world->BuildState(2, 300, 500, 350, true, 100, 60);
  EXPECT_LE(boxed->CurrWidth(), 100.01f);
  EXPECT_LE(boxed->CurrHeight(), 60.01f);
  // Staying inside the box is not enough, as a picture that is far too small would pass. One side
  // has to meet its limit, width 100 or height 60, which shows that the largest fitting scale was
  // chosen.
  EXPECT_TRUE(std::fabs(boxed->CurrWidth() - 100) < 0.01f || std::fabs(boxed->CurrHeight() - 60) < 0.01f);
  const float y1 = tiny->CurrY;
  Frames(30);
  // Exact equality is right here: a kinematic, sleeping body is not integrated, so not even
  // rounding may shift it during the half second.
  EXPECT_FLOAT_EQ(tiny->CurrY, y1);
}

TEST_F(TavPhysicsTest, RandomStatesAvoidThoseInTheWorldUntilFewAreLeft) {
  StillState(6, 100, 100);
  StillState(16, 200, 100);
  world->BuildRandomState(300, 300, 350, false, true);
  // The driver records the exclusion list it was handed for each random pick. The ids stand in the
  // order in which the states joined the world.
  EXPECT_EQ(driver->exclusions.back(), "6,16");
  world->BuildRandomState(300, 300, 350, true, true);
  // Searching with rfind from position 0 is a starts-with test. The fourth argument puts 2, 5 and
  // 43 in front, and the id picked at random by the call before follows 6 and 16, so the end of
  // the list cannot be known.
  EXPECT_EQ(driver->exclusions.back().rfind("2,5,43,6,16", 0), 0u) << driver->exclusions.back();
  // The new states are never among the excluded ones.
  for (const auto& r : world->aryStates) EXPECT_TRUE(r.Get() != nullptr);
  std::vector<int> ids;
  for (const auto& r : world->aryStates) ids.push_back(r->StateID);
  std::sort(ids.begin(), ids.end());
  // After sorting, equal ids would be neighbours, so finding no adjacent pair proves that no state
  // came twice.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

  // With 49 states in the world the list is dropped, so any state may come again.
  for (int id = 1; id <= 50; ++id)
    if (std::find(ids.begin(), ids.end(), id) == ids.end() && world->aryStates.size() < 49) StillState(id, 300, 300);
  // Four states are present before the loop, which adds 45 ids not yet in use and leaves one of
  // the fifty out. The fatal check makes sure the next call really meets the count at which the
  // exclusions are dropped.
  ASSERT_EQ(world->aryStates.size(), 49u);
  world->BuildRandomState(300, 300, 350, false, true);
  EXPECT_EQ(driver->exclusions.back(), "");
}

TEST_F(TavPhysicsTest, TheMainMenuRainStartsAfterHalfASecondThenOneEveryThreeAboveTheHighest) {
  world->NewScreen("Main Menu");
  EXPECT_TRUE(world->RandomStateActive);
  std::vector<int> arrivals;
  ::State* newest = nullptr;
  // Seven seconds are enough for arrivals at frames 30, 210 and 390. The next one would be due at
  // frame 570, so exactly three are expected.
  for (int f = 1; f <= 60 * 7; ++f) {
    Frames(1);
    ::State* last = world->aryStates.empty() ? nullptr : world->aryStates.back().Get();
    // New states are appended to aryStates, so a changed last element marks an arrival, and f is
    // the frame in which it was built.
    if (last && last != newest) {
      newest = last;
      arrivals.push_back(f);
      // Built at its centre at scale 1, then scaled about its anchor, above the screen.
      EXPECT_GE(last->CurrX, global::X(30) - 100);
      // The range from 30 to 70 percent of the width applies to the centre, while CurrX is the
      // anchor. The 100 pixels on either side allow for the distance between the two.
      EXPECT_LE(last->CurrX, global::X(70) + 100);
      // RealY is the middle of the picture, so subtracting half the height gives its lower edge.
      // Even that edge has to be above the screen, or the state would pop into view.
      EXPECT_GT(last->RealY() - last->CurrHeight() * 0.5f, global::GameHeight());
    }
  }
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[0], 30);
  EXPECT_EQ(arrivals[1] - arrivals[0], 180);
  EXPECT_EQ(arrivals[2] - arrivals[1], 180);
  // A state already higher than the start line pushes the next one 400 s above it.
  ::State* high = StillState(6, 300, global::GameHeight() + 500);
  ::State* next = world->BuildRandomState();
  const float k = next->CurrScale;
  // The same shrinking about the anchor as in BuildState, with the target centre 400 s above the
  // anchor of the high state. Comparing RealY with that target directly would fail for any scale
  // other than 1.
  EXPECT_NEAR(next->RealY(), next->CurrY + (high->CurrY + 400 * S() - next->CurrY) * k, 1e-2);
  world->NewScreen("Settings");
  EXPECT_FALSE(world->RandomStateActive);
}

TEST_F(TavPhysicsTest, AddStateAndAddObjectTakeBodiesOverAtRestOrThrowThem) {
  ::State* s = NewObject<::State>("Screen: State");
  s->Set(world, 6);
  s->SetZ(7, true);
  s->AddStatePhysics(false);
  // The speed is given so that the later check for zero shows AddState stopping the body, not
  // merely finding it at rest.
  s->RigidBody2D(false)->SetVelocity({5, 5});
  world->AddState(s);
  world->AddState(s);
  world->AddState(nullptr);
  // Adding the same state again or adding null leaves the list as it is, so callers may repeat the
  // call.
  EXPECT_EQ(world->aryStates.size(), 1u);
  // A state taken over keeps the depth its screen gave it, unlike one from BuildState, which is
  // put at 40.
  EXPECT_FLOAT_EQ(s->CurrZ, 7);
  EXPECT_FLOAT_EQ(s->RigidBody2D(false)->Speed(), 0);

  // The throw has a random part, so twenty props are checked against its limits. At a screen scale
  // of 1 the sideways speed lies between 330 and 440 pixels per second, to either side, and the
  // upward speed between 242 and 484.
  for (int round = 0; round < 20; ++round) {
    PropStandIn* p = NewObject<PropStandIn>("Prop: thrown");
    p->Set();
    p->SetXY(300, 300);
    world->AddObject(p, true, 1);
    const platform::Vec2 v = VelocityPixels(p);
    EXPECT_GE(std::fabs(v.x), 0.3f * 1100 * S() - 0.01f);
    EXPECT_LE(std::fabs(v.x), 0.4f * 1100 * S() + 0.01f);
    EXPECT_GE(v.y, 0.2f * 1210 * S() - 0.01f);
    EXPECT_LE(v.y, 0.4f * 1210 * S() + 0.01f);
    EXPECT_LE(std::fabs(p->RigidBody2D(false)->AngularVelocity()), 100.85f + 1e-3f);
    EXPECT_TRUE(p->PhysicsOn);
  }
  PropStandIn* q = NewObject<PropStandIn>("Prop: held");
  q->Set();
  world->AddObject(q, false, 0);
  EXPECT_FLOAT_EQ(q->RigidBody2D(false)->Speed(), 0);
  EXPECT_FLOAT_EQ(q->RigidBody2D(false)->AngularVelocity(), 0);
  world->AddObject(nullptr, true, 1);
  // Twenty thrown props and one held prop. The null adds nothing.
  EXPECT_EQ(world->aryMisc.size(), 21u);
}

// ---------------------------------------------------------------- screens and the stage

TEST_F(TavPhysicsTest, EachScreenSetsItsFlagsAndClearsTheStageOrNot) {
  // One row per screen: first the mode flags NewScreen must leave behind, then what happens to the
  // stage. boxesGo means the box is marked for removal, statesThrown that the state becomes a
  // ghost and fades. The main menu differs from the other clearing screens in that boxes go but
  // states stay.
  struct Case {
    const char* screen;
    bool stack, pile, capital, report, funny, menu, rain;
    bool boxesGo, statesThrown;
  } cases[] = {
      {"Main Menu", false, false, false, false, true, true, true, true, false},
      {"Stack Game", true, false, false, false, true, false, false, true, true},
      {"Pile Up", false, true, false, true, false, false, false, true, true},
      {"Capital Drop", false, false, true, true, false, false, false, true, true},
      {"Profile Choose", false, false, false, false, false, false, false, true, true},
      {"Learn", false, false, false, false, false, false, false, true, true},
      {"Flashcards", false, false, false, false, false, false, false, true, true},
      {"My States", false, false, false, false, false, false, false, true, true},
      {"Info", false, false, false, false, false, false, false, true, true},
      {"Choose Questions", false, false, false, false, false, false, false, true, true},
      {"Map It", false, false, false, false, false, false, false, false, false},
      {"Puzzler", false, false, false, false, false, false, false, false, false},
      {"Settings", false, false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Everything is switched on beforehand, so a false afterwards proves that NewScreen reset the
    // flag and did not just find it false.
    world->LevelIsCompleted = world->IsChecking = world->CheckingForWin = world->MeasuringHeight = true;
    world->bStackGameStarted = true;
    ::State* s = StillState(6, 300, 400);
    PropStandIn* box = Prop("Box", 300, 200);
    world->NewScreen(c.screen);
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(world->IsStackGame, c.stack);
    EXPECT_EQ(world->IsPileGame, c.pile);
    EXPECT_EQ(world->IsCapitalDrop, c.capital);
    EXPECT_EQ(world->ReportTappedState, c.report);
    EXPECT_EQ(world->TappedStateFunny, c.funny);
    EXPECT_EQ(world->IsMainMenu, c.menu);
    EXPECT_EQ(world->RandomStateActive, c.rain);
    EXPECT_FALSE(world->LevelIsCompleted || world->IsChecking || world->CheckingForWin || world->MeasuringHeight);
    if (c.stack) {
      // bStackGameStarted is checked for the stacking game alone. There it has to be false again,
      // because judging waits for StackGameStarted after every entry to that screen.
      EXPECT_FALSE(world->bStackGameStarted);
    }
    EXPECT_EQ(box->DestroyMe, c.boxesGo);
    EXPECT_EQ(s->IsGhost, c.statesThrown);
    // Thrown states fade away within the screens' cross-fade instead of tumbling across the
    // new screen.
    EXPECT_EQ(s->CurrentTargetName == "DestroyMe", c.statesThrown);
    if (c.statesThrown) {
      // With its colliders off, a departing state can neither push bodies of the new screen nor be
      // hit by them while it fades.
      for (auto* col : s->GameObject()->GetComponents<platform::PolygonCollider>()) EXPECT_FALSE(col->Enabled());
      EXPECT_FLOAT_EQ(s->GetTotalTime(), TavPhysics::kClearFadeSeconds);
      EXPECT_LT(TavPhysics::kClearFadeSeconds, 0.48f);
    }
    // Clean up for the next screen.
    world->DestroyBody(s);
    world->DestroyBody(box);
    world->RandomStateActive = false;
  }
}

TEST_F(TavPhysicsTest, ThrownStatesFlyOutToTheirOwnSideAndFadeAway) {
  ::State* left = StillState(6, global::X(30), 400);
  ::State* middle = StillState(16, global::X(50) + 5, 400);
  ::State* right = world->BuildState(36, global::X(90), 400, 350, false, 0, 0);
  world->NewScreen("Learn");
  const float s = S();
  // The sideways factor has a magnitude of at least 0.2, so at a screen scale of 1 the left state
  // leaves at 88 pixels per second or faster. The 0.01 absorbs rounding from the unit conversion.
  EXPECT_LT(VelocityPixels(left).x, -0.2f * 440 * s + 0.01f);
  EXPECT_NEAR(VelocityPixels(middle).x, 0.2f * 440 * s, 0.01f);  // never straight up
  EXPECT_GT(VelocityPixels(right).x, 0.2f * 440 * s);
  for (::State* st : {left, middle, right}) EXPECT_NEAR(VelocityPixels(st).y, 220 * s, 0.01f);
  // A static state glides in a straight line, a dynamic one falls in an arc, while both fade
  // away within the screens' cross-fade.
  Frames(15);
  // The static state is moved by its velocity without gravity and keeps its upward speed. The
  // right one was built dynamic, so a quarter second of gravity has already slowed it.
  EXPECT_NEAR(VelocityPixels(left).y, 220 * s, 0.5f);
  EXPECT_LT(VelocityPixels(right).y, 220 * s - 1);
  EXPECT_LT(left->CurrAlpha, 0.6f);
  // A Ref becomes null once its object is destroyed, so it can be checked after the removal, when
  // the raw pointer must not be touched.
  Ref<::State> l = left;
  Frames(30);
  EXPECT_EQ(l.Get(), nullptr);  // removed after its fade
  EXPECT_TRUE(world->aryStates.empty());
  EXPECT_EQ(owner->Count("PHYSICS-StateDestroyed"), 0);  // ghosts leave unreported
}

TEST_F(TavPhysicsTest, ClearingTheStageTreatsEachKindOfPropItsOwnWay) {
  PropStandIn* box = Prop("Box", 100, 100);
  PropStandIn* line = Prop("Checkered", 100, 100);
  PropStandIn* ballLeft = Prop("WallBall", global::X(20), 300);
  PropStandIn* ballRight = Prop("WallBall", global::X(80), 300);
  PropStandIn* word = Prop("ReadySetGo", 300, 300);
  PropStandIn* gear = Prop("Gear", global::X(50), 300);
  PropStandIn* other = Prop("PhysicsObject", 300, 300);
  for (PropStandIn* p : {ballLeft, ballRight, gear}) {
    // These three start kinematic so that the test can see DestroyBoxes release them. A kinematic
    // body would not fall after being pushed.
    p->GameObject()->AddComponent<platform::RigidBody>()->SetKinematic(true);
  }
  world->DestroyBoxes();
  for (PropStandIn* p : {box, line, ballLeft, ballRight, word, gear, other}) EXPECT_TRUE(p->IsGhost) << p->kind;
  EXPECT_TRUE(box->DestroyMe);
  EXPECT_TRUE(line->DestroyMe);
  EXPECT_FALSE(ballLeft->RigidBody2D(false)->IsKinematic());
  EXPECT_LT(VelocityPixels(ballLeft).x, 0);
  EXPECT_GT(VelocityPixels(ballRight).x, 0);
  EXPECT_EQ(ballLeft->CurrentTargetName, "DestroyFade");
  EXPECT_EQ(word->CurrentTargetName, "DestroyFade");
  EXPECT_FLOAT_EQ(word->GetTotalTime(), 0.1f);
  EXPECT_EQ(gear->releases, 1);
  EXPECT_FALSE(gear->RigidBody2D(false)->IsKinematic());
  // A gear in the middle is pushed aside: f = +/-0.3, so 90 px/s sideways and 96 up.
  EXPECT_NEAR(std::fabs(VelocityPixels(gear).x), 90, 0.01f);
  EXPECT_NEAR(VelocityPixels(gear).y, 96, 0.01f);
  EXPECT_EQ(other->CurrentTargetName, "DestroyFade");
  EXPECT_GE(other->GetTotalTime(), 4);
  Ref<PropStandIn> b = box;
  Frames(1);
  EXPECT_EQ(b.Get(), nullptr);  // boxes go in the next frame
  // Counted again after a frame, since a gear already released must not be released a second time
  // while it is falling away.
  EXPECT_EQ(gear->releases, 1);
  Ref<PropStandIn> w = word;
  // Together with the frame above this makes 61 frames, about 1.02 s, while delay and fade need
  // 1.3 s or 78 frames. The 30 frames that follow reach 91, past the end.
  Frames(60);  // 0.1 s, then its 1.2 s fade
  EXPECT_NE(w.Get(), nullptr);
  Frames(30);
  EXPECT_EQ(w.Get(), nullptr);
}

// ---------------------------------------------------------------- taps

TEST_F(TavPhysicsTest, TapsAreReportedWithTheNearestStateOrZeroForAMiss) {
  // Pile Up is used because it turns reporting on and funny faces off, so the reports can be
  // checked alone.
  world->NewScreen("Pile Up");
  ::State* a = StillState(6, 200, 400);
  ::State* b = StillState(16, 260, 400);
  ::State* ghost = StillState(36, 500, 700);
  TavPhysics::MakeGhost(ghost);
  struct Case {
    int type;
    float x, y;
    const char* id;  // nullptr: no report at all
  } cases[] = {
      {1, 205, 400, "6"},    // nearer a's anchor
      {1, 250, 400, "16"},   // nearer b's
      {1, 500, 700, "0"},    // the ghost is not there for taps
      {1, 700, 50, "0"},     // nothing
      {2, 205, 400, nullptr},  // only the touch that begins counts
      {3, 205, 400, nullptr},
  };
  for (const Case& c : cases) {
    owner->reports.clear();
    world->TouchEvent(1, c.type, c.x, c.y);
    // A null id and the id "0" are different outcomes: null means the touch is ignored without a
    // report, "0" means a tap was reported that hit no state.
    if (!c.id) {
      EXPECT_TRUE(owner->reports.empty()) << c.type;
      continue;
    }
    ASSERT_EQ(owner->reports.size(), 1u) << c.x;
    const auto& r = owner->reports[0];
    EXPECT_EQ(r.command, "PHYSICS-StateIDTouched");
    EXPECT_EQ(r.p1, c.id) << c.x;
    if (std::string(c.id) == "0") {
      EXPECT_EQ(r.p2, "");
      // A miss still fills the position parameters with "0", so the receiver can parse them
      // without a special case.
      EXPECT_EQ(r.p3, "0");
      EXPECT_EQ(r.p4, "0");
    } else {
      ::State* hit = r.p1 == "6" ? a : b;
      EXPECT_EQ(r.p2, hit->name);
      EXPECT_NEAR(global::ParseFloat(r.p3), hit->CurrX, 1e-2);
      EXPECT_NEAR(global::ParseFloat(r.p4), hit->CurrY, 1e-2);
    }
  }
  EXPECT_FALSE(a->ShowingFunny);  // Pile Up reports but pulls no faces
}

TEST_F(TavPhysicsTest, ATinyStateIsHitWithinTwentyOfItsAnchorExceptInCapitalDrop) {
  ::State* tiny = StillState(39, 300, 300, 100);
  // The picture is narrower than 30 pixels, so a tap 19 s from the anchor tests the minimum reach
  // of 20 s and not the picture itself.
  ASSERT_LT(tiny->CurrWidth(), 30);
  const float x = tiny->CurrX, y = tiny->CurrY;
  EXPECT_EQ(world->StateFromXY(x + 19 * S(), y), tiny);
  EXPECT_EQ(world->StateFromXY(x + 21 * S(), y), nullptr);
  // After a miss the shortest distance still holds its large starting value. It is an ordinary
  // number, so whoever reads it has to check for a hit first.
  EXPECT_NEAR(world->fDistShortest, 99999.9f, 1);
  world->NewScreen("Capital Drop");
  // Entering Capital Drop turned the first one into a ghost, which taps ignore, so a fresh state
  // is needed.
  tiny = StillState(39, 300, 300, 100);
  // In this mode the reach is half the longer side, with no minimum. For a picture 20 by 12 that
  // is 10 pixels: a tap 11 away misses and one 5 away hits.
  const float half = std::max(tiny->CurrWidth(), tiny->CurrHeight()) * 0.5f;
  EXPECT_EQ(world->StateFromXY(tiny->CurrX + half + 1, tiny->CurrY), nullptr);
  EXPECT_EQ(world->StateFromXY(tiny->CurrX + half * 0.5f, tiny->CurrY), tiny);
}

TEST_F(TavPhysicsTest, CapitalBoxesAreTappedOnlyWhenNoStateIs) {
  world->NewScreen("Capital Drop");
  world->BuildCapitalBox(44, 600, 600, true);
  world->TouchEvent(1, 1, 605, 600);
  ASSERT_EQ(owner->reports.size(), 1u);
  EXPECT_EQ(owner->reports[0].command, "PHYSICS-CapitalTouched");
  EXPECT_EQ(owner->reports[0].p1, "44");
  EXPECT_EQ(owner->reports[0].p2, "Utah");
  StillState(6, 600, 600);
  // The same tap as before, now with a state over the box. The state takes it.
  world->TouchEvent(1, 1, 605, 600);
  EXPECT_EQ(owner->reports[1].command, "PHYSICS-StateIDTouched");
  EXPECT_EQ(owner->reports[1].p1, "6");
}

TEST_F(TavPhysicsTest, TheStackGameMakesFacesButNotInTheDropButtonStrip) {
  world->NewScreen("Stack Game");
  ::State* low = StillState(6, 300, 40);
  // The height of the tap decides, not the state under it: 63 s lies in the strip at the bottom,
  // so the low state is left alone although the tap is in line with it.
  world->TouchEvent(1, 1, low->CurrX, 63 * S());
  EXPECT_FALSE(low->ShowingFunny);
  ::State* high = StillState(16, 300, 400);
  world->TouchEvent(1, 1, high->CurrX, high->CurrY);
  EXPECT_TRUE(high->ShowingFunny);
  EXPECT_TRUE(owner->reports.empty());  // the stacking game does not want taps reported
  EXPECT_FALSE(high->Nudge);
}

TEST_F(TavPhysicsTest, InTheMainMenuATappedStateIsNudgedInTheNextFrame) {
  world->NewScreen("Main Menu");
  // Switches the rain off so that no further state drops in and disturbs the tap or the count of
  // bumps.
  world->RandomStateActive = false;
  ::State* s = world->BuildState(6, 300, 500, 350, false, 0, 0);
  Frames(1);
  world->TouchEvent(-1, 1, s->CurrX, s->CurrY);
  EXPECT_TRUE(s->ShowingFunny);
  // The tap only sets a flag. The world applies the push and clears the flag in its next frame, so
  // the velocity cannot be checked yet.
  EXPECT_TRUE(s->Nudge);
  const int bumps = driver->SoundCount("StateBump");
  Frames(1);
  EXPECT_FALSE(s->Nudge);
  EXPECT_EQ(driver->SoundCount("StateBump"), bumps + 1);
  const platform::Vec2 v = VelocityPixels(s);
  // At a screen scale of 1 the push is 140 pixels per second upward, and 15 are allowed for
  // gravity. Sideways it is random, up to 84 either way.
  EXPECT_GT(v.y, 2 * 70 * S() - 15);  // less one frame of gravity
  EXPECT_LT(std::fabs(v.x), 1.2f * 70 * S() + 0.5f);
}

// ---------------------------------------------------------------- sounds

TEST_F(TavPhysicsTest, BumpSoundsAreLimitedOverAllStatesAndPerState) {
  ::State* chatty = StillState(6, 100, 500);
  ::State* calm = StillState(16, 300, 500);
  ::State* loud = StillState(36, 500, 500);
  Frames(30);  // past the first 0.4 s of the run, still moving
  int chattyPlays = 0;
  // Negative means that no bump has been heard yet, so the first one is not measured against an
  // imaginary predecessor.
  double lastPlay = -1;
  double smallestGap = 99;
  for (int f = 0; f < 60; ++f) {
    chatty->PlaySound = "StateBump";  // every frame: always too soon for this state
    // calm asks at frames 0 and 30, half a second apart, which is long enough for both to be
    // played.
    if (f % 30 == 0) {
      calm->PlaySound = "StateBump";
      calm->PlaySoundParam = "0.5";
    }
    loud->PlaySound = "Splat";  // any other sound plays at once
    const std::size_t before = driver->sounds.size();
    Frames(1);
    // Looks at the sounds added by this frame only. The parameter tells the speakers apart: chatty
    // sends none, calm sends 0.5.
    for (std::size_t i = before; i < driver->sounds.size(); ++i) {
      if (driver->sounds[i].p1 != "StateBump") continue;
      const double now = game.Engine().GetTime().realtime;
      if (lastPlay >= 0) smallestGap = std::min(smallestGap, now - lastPlay);
      lastPlay = now;
      if (driver->sounds[i].p2.empty()) ++chattyPlays;
    }
    // A request is used up even when it is refused. If it were kept, a bump held back by the limit
    // would sound later, with nothing touching.
    EXPECT_TRUE(chatty->PlaySound.empty());
  }
  EXPECT_EQ(chattyPlays, 0);
  EXPECT_EQ(driver->SoundCount("StateBump"), 2);  // calm, twice
  EXPECT_GT(smallestGap, 0.2);
  EXPECT_EQ(driver->SoundCount("Splat"), 60);
  // A state at rest makes no bump.
  Frames(60);
  // By now calm has lain still for more than the 61 frames a state needs to come to rest, so the
  // refusal below is due to rest and not to the time limit.
  ASSERT_FALSE(calm->Active);
  calm->PlaySound = "StateBump";
  Frames(1);
  EXPECT_EQ(driver->SoundCount("StateBump"), 2);
}

TEST_F(TavPhysicsTest, AStateLandingOnTheFloorAsksForOneBumpWithItsSpeed) {
  Floor(100);
  ::State* s = world->BuildState(6, 300, 400, 350, false, 0, 0);
  // Fatal because the next line reads the last recorded sound, which would not exist without a
  // bump.
  ASSERT_TRUE(FramesUntil([&] { return driver->SoundCount("StateBump") > 0; }, 120));
  const float v = global::ParseFloat(driver->sounds.back().p2);
  // The parameter is the speed as a share of full speed, 14 s scene units per second, capped at 1.
  // At or below 0.2 the state asks for no sound, so a landing at half of full speed sends 0.5.
  EXPECT_GT(v, 0.2f);
  EXPECT_LE(v, 1.0f);
  EXPECT_TRUE(FramesUntil([&] { return !s->Active; }, 600));
  EXPECT_LE(driver->SoundCount("StateBump"), 3);
}

// ---------------------------------------------------------------- removing bodies

TEST_F(TavPhysicsTest, BodiesThatLeaveTheStageOrAskToGoAreRemovedAndStatesReported) {
  ::State* fallen = StillState(6, 300, 300);
  // The report carries Name, which is empty for a state unless someone sets it, and not the name
  // from the record.
  fallen->Name = "Piece";
  ::State* ghost = StillState(16, 300, 300);
  TavPhysics::MakeGhost(ghost);
  ::State* named = StillState(36, 300, 300);
  Ref<::State> f = fallen, g = ghost, n = named;
  fallen->SetXY(300, -201 * S());
  ghost->SetXY(300, -201 * S());
  world->DestroyStateByName(named->name);
  Frames(1);
  EXPECT_EQ(f.Get(), nullptr);
  EXPECT_EQ(g.Get(), nullptr);
  EXPECT_EQ(n.Get(), nullptr);
  EXPECT_TRUE(world->aryStates.empty());
  ASSERT_EQ(owner->Count("PHYSICS-StateDestroyed"), 2);  // not the ghost
  // Joining both parameters makes the check independent of the order of removal: one is "Piece",
  // the other empty.
  EXPECT_EQ(owner->reports[0].p1 + owner->reports[1].p1, "Piece");

  // The stage reaches half a screen width beyond either side and 200 s below the bottom. Three
  // rows lie just past one of those limits, while the last stays within both and has to survive.
  struct Case {
    float x, y;
    bool removed;
  } cases[] = {
      {-global::GameWidth() * 0.5f - 1, 300, true}, {global::X(100) + global::GameWidth() * 0.5f + 1, 300, true},
      {300, -200 * S() - 1, true},                   {-global::GameWidth() * 0.5f + 1, -199 * S(), false},
  };
  for (const Case& c : cases) {
    PropStandIn* p = Prop("Box", c.x, c.y);
    CapitalBox* cap = world->BuildCapitalBox(6, c.x, c.y, true);
    Ref<PhysicsObject> pr = p, cr = cap;
    Frames(1);
    EXPECT_EQ(pr.Get() == nullptr, c.removed) << c.x << "," << c.y;
    EXPECT_EQ(cr.Get() == nullptr, c.removed) << c.x << "," << c.y;
  }
  // The "Go" word reports itself; "Ready" and "Set" do not.
  for (int word = 1; word <= 3; ++word) {
    PropStandIn* w = Prop("ReadySetGo", 300, 300);
    w->word = word;
    w->DestroyMe = true;
  }
  Frames(1);
  EXPECT_EQ(owner->Count("PHYSICS-GoDestroyed"), 1);
  // Without an owner nothing is sent and nothing breaks.
  world->mcOwner = nullptr;
  ::State* last = StillState(6, 300, 300);
  last->DestroyMe = true;
  Frames(1);
  // The report has nowhere to go, but the state is still taken out of the list.
  EXPECT_TRUE(world->aryStates.empty());
}

TEST_F(TavPhysicsTest, StarsThatLeaveTheScreenAreParkedNotRemoved) {
  Star* star = world->GetFreeStar();
  ASSERT_NE(star, nullptr);
  // A parked star is static. It has to be dynamic here, or the parked condition checked below
  // would simply be the one it started with.
  TavPhysics::MakeBodyDynamic(star);
  star->SetXY(300, -101);
  Frames(2);
  EXPECT_TRUE(star->StaticBody);
  EXPECT_FALSE(star->CurrVisible);
  EXPECT_TRUE(star->RigidBody2D(false)->IsKinematic());
  // Stars form a fixed pool handed out by GetFreeStar, so one that leaves is hidden and made
  // static again while the list keeps its length. Destroying it would shrink the pool for good.
  EXPECT_EQ(world->aryStars.size(), static_cast<std::size_t>(world->kNumStars));
}

// ---------------------------------------------------------------- the checkered zone

TEST_F(TavPhysicsTest, WithoutAStateTheZoneIsNeverOccupiedWhateverLiesInIt) {
  world->NewScreen("Pile Up");
  Zone(300);
  Prop("Box", 300, 300, true);
  Frames(5);
  EXPECT_FALSE(world->StateIsTouchingCheckered);
  // The two disagree on purpose: CheckeredZoneOccupied looks at the colliders alone, while
  // StateIsTouchingCheckered also needs a state somewhere in the world.
  EXPECT_TRUE(world->CheckeredZoneOccupied());
  EXPECT_EQ(owner->Count("PHYSICS-StateTouchingCheckered"), 0);
  // Once a state is anywhere in the world, any collider in the zone counts.
  StillState(6, 300, 800);
  Frames(1);
  EXPECT_TRUE(world->StateIsTouchingCheckered);
  EXPECT_EQ(owner->Count("PHYSICS-StateTouchingCheckered"), 1);
}

TEST_F(TavPhysicsTest, ATriggerInTheZoneDoesNotCount) {
  Zone(300);
  StillState(6, 300, 800);
  PropStandIn* star = Prop("Star", 300, 300, true);
  star->SetTrigger(true);
  Frames(2);
  EXPECT_FALSE(world->StateIsTouchingCheckered);
}

TEST_F(TavPhysicsTest, PileUpIsToldOnceEachTimeTheZoneFillsOrEmpties) {
  world->NewScreen("Pile Up");
  ::State* s = StillState(6, 300, 800);
  Zone(300);
  Frames(3);
  // The zone was empty from the start, and an unchanged answer is not reported.
  EXPECT_TRUE(owner->reports.empty());
  for (int round = 0; round < 3; ++round) {
    s->SetXY(s->CurrX, 300);
    // Five frames in the zone still give a single report, because it is the change that is sent
    // and not the condition.
    Frames(5);
    s->SetXY(s->CurrX, 800);
    Frames(5);
  }
  std::vector<std::string> expected;
  for (int round = 0; round < 3; ++round) {
    expected.push_back("PHYSICS-StateTouchingCheckered");
    expected.push_back("PHYSICS-StateNotTouchingCheckered");
  }
  EXPECT_EQ(owner->Names(), expected);
}

// ---------------------------------------------------------------- the stacking game's judgement

class JudgementTest : public TavPhysicsTest {
 protected:
  ::State* state = nullptr;
  void SetUp() override {
    TavPhysicsTest::SetUp();
    // The order matters. NewScreen clears the started flag and throws out any states, so
    // StackGameStarted and the state have to come after it.
    world->NewScreen("Stack Game");
    world->StackGameStarted();
    state = StillState(6, 300, 400);
    Zone(-1000);  // nowhere until a test puts it somewhere
  }
  // Moves the state a pixel to and fro, so that it never comes to rest.
  void Wobble(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The sign follows the parity of the frame number, so two consecutive frames cancel out and
      // the state stays in place however long it wobbles.
      state->SetXY(state->CurrX + ((game.Engine().GetTime().frameCount % 2) ? 1.0f : -1.0f), state->CurrY);
      Frames(1);
    }
  }
  // Returns the number of frames until the report exists, counting from 1, or -1 if it never
  // comes, which fails the lower bounds in the tests. An older report of the same name would make
  // it return 1, so the list has to be cleared before a second measurement.
  int FirstFrameOf(const std::string& report, int maxFrames, bool wobble) {
    for (int f = 1; f <= maxFrames; ++f) {
      if (wobble) Wobble(1);
      else Frames(1);
      if (owner->Count(report) > 0) return f;
    }
    return -1;
  }
};

TEST_F(JudgementTest, ATowerInTheZoneWinsOnceEverythingIsAtRest) {
  Zone(state->CurrY);
  world->CheckForWin();
  const int f = FirstFrameOf("PHYSICS-LevelComplete", 200, false);
  // The state comes to rest after about 61 still frames, and the win follows at once. The range
  // leaves room for the frame in which each side notices.
  EXPECT_GE(f, 60);
  EXPECT_LE(f, 63);
  EXPECT_EQ(owner->reports.back().p1, "NO");
  // Twelve seconds is the limit after which a drop is judged as failed, so this shows that the
  // timer no longer runs after a win.
  Frames(60 * 12);
  EXPECT_EQ(owner->Count("PHYSICS-LevelComplete"), 1);
  EXPECT_EQ(owner->Count("PHYSICS-Checking"), 0);  // never after the level is complete
  EXPECT_EQ(owner->Count("PHYSICS-NoWinAchieved"), 0);
  world->CheckForWin();
  Frames(60);
  EXPECT_EQ(owner->Count("PHYSICS-LevelComplete"), 1);
}

TEST_F(JudgementTest, ADropThatFallsShortIsJudgedOnceAllIsStillOrAfterTwelveSeconds) {
  world->CheckForWin();
  const int still = FirstFrameOf("PHYSICS-NoWinAchieved", 200, false);
  EXPECT_GE(still, 60);
  EXPECT_LE(still, 63);
  Frames(120);
  EXPECT_EQ(owner->Count("PHYSICS-NoWinAchieved"), 1);  // once per drop

  owner->reports.clear();
  // Wakes the state first. It is still at rest from the first half, and a check started now would
  // be judged at once instead of running to the time limit.
  Wobble(1);
  world->CheckForWin();
  const int moving = FirstFrameOf("PHYSICS-NoWinAchieved", 800, true);
  // 720 frames are the twelve seconds at 60 frames per second.
  EXPECT_GE(moving, 720);
  EXPECT_LE(moving, 722);
  EXPECT_EQ(owner->Count("PHYSICS-LevelComplete"), 0);
}

TEST_F(JudgementTest, AWobblingTowerInTheZoneShowsCheckingAfterThreeSecondsAndWinsAfterNine) {
  Zone(state->CurrY);
  world->CheckForWin();
  const int checking = FirstFrameOf("PHYSICS-Checking", 300, true);
  EXPECT_GE(checking, 180);
  EXPECT_LE(checking, 182);
  EXPECT_EQ(owner->reports.back().p1, "YES");
  // With the three seconds before, the tower has now held for seven of the nine it needs. If
  // leaving the zone did not reset the count, the win would come after about 120 more frames and
  // not after 540.
  Wobble(60 * 4);
  // Out of the zone for a moment: the count starts again, the indicator goes off.
  Zone(-1000);
  Wobble(3);
  EXPECT_EQ(owner->reports.back().command, "PHYSICS-Checking");
  EXPECT_EQ(owner->reports.back().p1, "NO");
  Zone(state->CurrY);
  const int won = FirstFrameOf("PHYSICS-LevelComplete", 700, true);
  EXPECT_GE(won, 540);
  EXPECT_LE(won, 542);
  EXPECT_EQ(owner->Names(), (std::vector<std::string>{"PHYSICS-Checking YES", "PHYSICS-Checking NO",
                                                       "PHYSICS-Checking YES", "PHYSICS-LevelComplete NO"}));
}

TEST_F(JudgementTest, CheckingFollowsTheZoneEvenBetweenDropsButNothingIsJudgedBeforeTheFirstQuestion) {
  Zone(state->CurrY);
  // No CheckForWin was called, so the 200 frames pass the three-second mark of the indicator
  // without anything being judged.
  Wobble(200);
  EXPECT_EQ(owner->Names(), std::vector<std::string>{"PHYSICS-Checking YES"});
  Zone(-1000);
  Wobble(2);
  EXPECT_EQ(owner->Names(), (std::vector<std::string>{"PHYSICS-Checking YES", "PHYSICS-Checking NO"}));

  owner->reports.clear();
  world->NewScreen("Stack Game");  // no first question yet
  // The earlier state was thrown out by NewScreen, and without one the zone would count as empty
  // for that reason alone.
  state = StillState(6, 300, 400);
  Zone(state->CurrY);
  world->CheckForWin();
  // Thirteen seconds outlast the indicator at three, the wobbling win at nine and the failure at
  // twelve, so silence means that none of them ran.
  Frames(60 * 13);
  EXPECT_TRUE(owner->reports.empty());
}

TEST_F(JudgementTest, MeasuringKeepsEveryStateAwake) {
  ::State* s = world->BuildState(16, 300, 600, 350, false, 0, 0);
  Floor(100);
  // The body has to be asleep first, otherwise being awake after MeasureHeight would prove
  // nothing.
  ASSERT_TRUE(FramesUntil([&] { return s->RigidBody2D(false)->IsSleeping(); }, 1200));
  world->MeasureHeight();
  Frames(1);
  EXPECT_FALSE(s->RigidBody2D(false)->IsSleeping());
  world->MeasureHeightCompleted();
  EXPECT_FALSE(world->MeasuringHeight);
}

// ---------------------------------------------------------------- queries and commands

TEST_F(TavPhysicsTest, QueriesByNameAndHeight) {
  // An empty world gives 0, the same as a state ending at the bottom of the screen.
  EXPECT_FLOAT_EQ(world->HighestStateY(), 0);
  ::State* a = StillState(6, 200, 300);
  ::State* b = StillState(16, 400, 500);
  ::State* c = StillState(6, 600, 700);
  EXPECT_NEAR(world->HighestStateY(), c->CurrY + c->CurrHeight() * 0.5f, 1e-3);
  // a and c share id 6 and therefore a name, which is listed once, at the place of the first.
  EXPECT_EQ(world->StateNamesOnScreen(), a->name + "|" + b->name);
  c->DestroyMe = true;
  TavPhysics::MakeGhost(a);
  EXPECT_EQ(world->StateNamesOnScreen(), a->name + "|" + b->name);
  // a is now a ghost, so id 6 comes from c and stands after 16. c still counts although it is
  // marked for removal, because no frame has run to take it away.
  EXPECT_EQ(world->StateIDsOnScreen(9999), "16,6");  // only ghosts are left out
  // The limit leaves out states at or above it: b sits exactly on it and c is higher. a is lower
  // but a ghost, so nothing remains.
  EXPECT_EQ(world->StateIDsOnScreen(b->CurrY), "");
  world->SetStateInvisibleByName(b->name);
  EXPECT_FALSE(b->CurrVisible);
  world->SetStateVisibleByName(b->name);
  EXPECT_TRUE(b->CurrVisible);
  world->AllStatesLookAtStateByName(b->name);
  EXPECT_EQ(a->mcEyes->mcPupilControl->CurrentTargetName, "LookAt");
  // The state being looked at is skipped, as it cannot turn its eyes to itself.
  EXPECT_NE(b->mcEyes->mcPupilControl->CurrentTargetName, "LookAt");
  EXPECT_EQ(world->Command("StateData", "16", "name", "", ""), b->name);
  EXPECT_EQ(world->Command("TargetCompleted", "Anything", "", "", ""), "");
  EXPECT_EQ(world->Command("GetKey", "x", "", "", ""), "");
}

TEST(TavPhysicsSetUp, StarPoolSizeFollowsTheScreenHeightAndGravityPointsDown) {
  struct Case {
    int height;
    int stars;
  } cases[] = {{1024, 46}, {700, 36}, {2048, 56}};
  for (const Case& c : cases) {
    // Built anew for each row, because the pool size and the limits are taken from the screen when
    // Set runs.
    HarnessOptions o = HarnessOptions::EngineOnly();
    o.width = c.height * 3 / 4;
    o.height = c.height;
    GameHarness game(o);
    TavPhysics* world = NewObject<TavPhysics>("Main: Physics");
    // Set accepts a null owner, and the world is then simply without a receiver for its reports.
    world->Set(nullptr);
    EXPECT_EQ(world->kNumStars, c.stars) << c.height;
    EXPECT_EQ(world->kNumStarsShower, 16);
    EXPECT_FLOAT_EQ(world->kScreenWidthHalf, global::GameWidth() * 0.5f);
    EXPECT_FLOAT_EQ(world->kScreenHeightQuarter, 200 * global::ScreenScale());
    EXPECT_FLOAT_EQ(platform::PhysicsWorld::Get().Gravity().y, -9.81f);
    // These are the zone's values before a game places it. They are plain pixels here and do not
    // follow the three screen heights.
    EXPECT_FLOAT_EQ(world->CheckeredWidth, 100);
    EXPECT_FLOAT_EQ(world->CheckeredHeight, 10);
  }
}

}  // namespace
