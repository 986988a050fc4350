// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world's effects and special builders: the star pool and its three effects (the
// shower ring, the single star, the star fall sorted into red, white and blue), ghosts thrown out
// by name, waking everything, invisible boxes, Pile Up's walls of balls, Capital Drop's ramps,
// gears (direction, speed, what they carry) and capital boxes with their list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/global.h"
#include "physics/Box.h"
#include "physics/CapitalBox.h"
#include "physics/Gear.h"
#include "physics/Star.h"
#include "physics/TavPhysics.h"
#include "physics/WallBall.h"
#include "platform/PhysicsComponents.h"
#include "unit/physics/PhysicsTestWorld.h"

namespace {

using physics_test::WorldTest;
using platform::Vec2;

// Each test starts from a fresh fixture and reads the world back through these helpers. The pool
// is judged by one flag: a star with StaticBody set is parked, and one without it counts as
// flying, even if it merely hangs in the air. The helpers return new vectors in the order of the
// world's own lists, so tests can match an index to the order of building or taking, and must call
// again after the world changes.
class EffectsTest : public WorldTest {
 protected:
  std::vector<Star*> Stars() {
    std::vector<Star*> out;
    for (const auto& r : world->aryStars)
      if (Star* s = r) out.push_back(s);
    return out;
  }
  // Filters Stars(), so the result keeps pool order. The tests lean on this when they compare
  // flying[i] with Stars()[i] or take back() as the newest star.
  std::vector<Star*> Flying() {
    std::vector<Star*> out;
    for (Star* s : Stars())
      if (!s->StaticBody) out.push_back(s);
    return out;
  }
  // Takes n stars out of the pool as an effect would, and leaves them hanging in the air.
  std::vector<Star*> TakeStars(int n) {
    std::vector<Star*> taken;
    // The pool may run out before n is reached, so the result can be shorter than asked. One test
    // passes 100 just to drain whatever is left.
    for (int i = 0; i < n; ++i) {
      Star* s = world->GetFreeStar();
      if (!s) break;
      // This has to come before the next GetFreeStar call. Being handed out does not take a star
      // out of the pool; only making its body dynamic does, so without this line the same star
      // would come back every time.
      TavPhysics::MakeBodyDynamic(s);
      // With gravity off the star neither falls nor gets parked again, so it stays taken for the
      // whole test unless the test parks it itself.
      s->RigidBody2D(false)->SetGravityScale(0);
      s->SetXY(global::X(50), global::Y(50));
      taken.push_back(s);
    }
    return taken;
  }
  // The engine reports velocity in its own units per second. Multiplying by Ptu() gives pixels per
  // second, the measure in which the expected speeds are written.
  Vec2 VelocityPixels(PhysicsObject* o) {
    const Vec2 v = o->RigidBody2D(false)->Velocity();
    return {v.x * Ptu(), v.y * Ptu()};
  }
  // Picks the entries of one type out of the mixed aryMisc list and keeps their order. An empty
  // reference fails the cast like an object of another type, so neither gets into the result.
  template <class T>
  std::vector<T*> MiscOf() {
    std::vector<T*> out;
    for (const auto& r : world->aryMisc)
      if (T* t = dynamic_cast<T*>(r.Get())) out.push_back(t);
    return out;
  }
  // The outline of a body's colliders in game pixels: width and height of its bounding box.
  static Vec2 OutlineSize(TavObject* o) {
    // The limits start inside out so that the first point replaces all four. All colliders and all
    // their pieces share one box. An object with no collider at all would give a huge negative
    // size, which fails a size check plainly.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto* c : o->GameObject()->GetComponents<platform::Collider>())
      for (const auto& piece : c->WorldOutline())
        for (Vec2 p : piece) {
          minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    return {(maxX - minX) * Ptu(), (maxY - minY) * Ptu()};
  }
  // atan2 gives -180 to 180, and negative results are moved up by a full turn: a vector pointing
  // straight down gives -90 and becomes 270. A ring of stars then reads as steadily rising angles
  // from 0 to 360.
  static double Degrees(Vec2 v) {
    double a = std::atan2(v.y, v.x) * 180 / 3.14159265358979;
    return a < 0 ? a + 360 : a;
  }
};

// ---------------------------------------------------------------- the star pool

TEST_F(EffectsTest, ThePoolIsBuiltAtSetUpWithEveryStarParkedHiddenAndATrigger) {
  const auto stars = Stars();
  ASSERT_EQ(static_cast<int>(stars.size()), world->kNumStars);
  // The other tests do their sums with this number, such as 46 - 26 = 20 stars left, so a change
  // in the pool size should show up here first.
  ASSERT_EQ(world->kNumStars, 46);  // a 1024-pixel-high screen
  for (std::size_t i = 0; i < stars.size(); ++i) {
    Star* s = stars[i];
    EXPECT_EQ(s->name, "Star" + std::to_string(i));
    // Colours run 1, 2, 3 and repeat in pool order: star 0 has 1, star 2 has 3, star 3 has 1
    // again. The sorted star fall uses iColor - 1 as the third of the screen.
    EXPECT_EQ(s->iColor, static_cast<int>(i % 3) + 1);
    EXPECT_EQ(s->GameObject()->Name(), "Physics: Star");
    EXPECT_EQ(s->Parent.Get(), world);
    EXPECT_FLOAT_EQ(s->CurrZ, 190);
    EXPECT_TRUE(s->StaticBody);
    EXPECT_FALSE(s->CurrVisible);
    EXPECT_TRUE(s->RigidBody2D(false)->IsKinematic());
    auto circles = s->GameObject()->GetComponents<platform::CircleCollider>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(circles[0]->IsTrigger());
    EXPECT_NEAR(circles[0]->Radius() * Ptu(), 27, 1e-3);
  }
  // Parked stars lie off the screen and stay there.
  Frames(30);
  for (Star* s : Stars()) {
    EXPECT_FLOAT_EQ(s->CurrX, -100);
    EXPECT_FLOAT_EQ(s->CurrY, -100);
  }
}

TEST_F(EffectsTest, TheFreeStarIsTheFirstParkedOneAndNeverOneInFlight) {
  const auto stars = Stars();
  // Stars 0, 1 and 3 are flying; 2 is the first free one.
  for (int i : {0, 1, 3}) TavPhysics::MakeBodyDynamic(stars[static_cast<std::size_t>(i)]);
  // Star 2 is shown by this call but stays static, so it is still free. That is why it is left out
  // of the set below and is handed out a second time by the loop.
  Star* free = world->GetFreeStar();
  EXPECT_EQ(free, stars[2]);
  EXPECT_TRUE(free->CurrVisible);
  // Taking stars one by one hands each out once, and none that flies.
  std::set<Star*> seen = {stars[0], stars[1], stars[3]};
  // The set begins with the three flying stars, so an insert fails both for a star given twice and
  // for one already in flight. The loop ends because every star it receives is made dynamic and so
  // leaves the pool.
  for (;;) {
    Star* s = world->GetFreeStar();
    if (!s) break;
    EXPECT_TRUE(s->StaticBody);
    EXPECT_TRUE(seen.insert(s).second) << s->name << " handed out twice";
    TavPhysics::MakeBodyDynamic(s);
  }
  EXPECT_EQ(seen.size(), stars.size());
  EXPECT_EQ(world->GetFreeStar(), nullptr);
  // Parking one frees it again.
  TavPhysics::MakeBodyStatic(stars[40]);
  // All the others are flying at this point, so star 40 is the only possible answer whichever end
  // the search starts from.
  EXPECT_EQ(world->GetFreeStar(), stars[40]);
}

// ---------------------------------------------------------------- the shower

TEST_F(EffectsTest, AShowerBurstsARingOfSixteenEvenlySpacedStarsOutOfThePoint) {
  const float x = 300, y = 500, radius = 40, scale = 0.5f;
  world->StarShower(x, y, radius, scale);
  ASSERT_EQ(driver->sounds.size(), 1u);
  EXPECT_EQ(driver->sounds[0].p1, "StarsTwinkle");
  EXPECT_EQ(driver->sounds[0].p2, "1.0");
  EXPECT_EQ(driver->sounds[0].p3, "1.0");
  const auto flying = Flying();
  ASSERT_EQ(flying.size(), 16u);
  std::vector<double> angles;
  for (std::size_t i = 0; i < flying.size(); ++i) {
    Star* s = flying[i];
    EXPECT_EQ(s, Stars()[i]) << "taken in pool order";
    EXPECT_TRUE(s->CurrVisible);
    EXPECT_FALSE(s->RigidBody2D(false)->IsKinematic());
    // The size passed in is relative to the screen's scale, so 0.5 gives half of S(), while the
    // radius above is used in pixels as it is.
    EXPECT_FLOAT_EQ(s->CurrScale, S() * scale);
    EXPECT_NEAR(global::ComputeDistance(x, y, s->CurrX, s->CurrY), radius, 1e-3);
    const Vec2 v = VelocityPixels(s);
    EXPECT_NEAR(std::hypot(v.x, v.y), 190 * S(), 1e-2);
    // Each star flies straight out from the point, in the direction of its place on the ring.
    const double place = Degrees({s->CurrX - x, s->CurrY - y});
    // Comparing the heading with the star's own place on the ring avoids having to know the ring's
    // random starting angle.
    EXPECT_NEAR(Degrees(v), place, 0.05);
    EXPECT_LE(std::fabs(s->RigidBody2D(false)->AngularVelocity()), 3.0f);
    angles.push_back(place);
  }
  // Sixteen stars over 360 degrees make steps of 22.5. With the first star at 22.5 or less, the
  // last lies at most 15 * 22.5 = 337.5 further on, so no angle wraps past 360 and the plain
  // differences below are valid.
  EXPECT_LE(angles[0], 22.5 + 1e-3);  // the ring starts somewhere in the first step
  for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 22.5, 0.05);
}

TEST_F(EffectsTest, ShowersShareThePoolAndAShortShowerKeepsItsSpacing) {
  // The numbers run 46 - 26 = 20 parked, then 16 for the first shower, which leaves 4 for the
  // second.
  TakeStars(26);  // 20 left parked
  world->StarShower(200, 400, 20, 1);
  EXPECT_EQ(Flying().size(), 26u + 16u);
  world->StarShower(500, 400, 20, 1);
  const auto flying = Flying();
  ASSERT_EQ(flying.size(), 46u);  // the second got only the four the first left
  std::vector<double> angles;
  // The second ring has a radius of 20 about x = 500, so a band of 25 pixels picks out its stars
  // and leaves out the first ring at 200 and the stars held in mid-air.
  for (Star* s : flying)
    if (std::fabs(s->CurrX - 500) < 25) angles.push_back(Degrees({s->CurrX - 500, s->CurrY - 400}));
  ASSERT_EQ(angles.size(), 4u);
  // Four stars still stand 22.5 degrees apart and cover only 67.5 degrees. The step comes from the
  // full ring of sixteen, not from the number of stars that could be had.
  for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 22.5, 0.05);
  // With nothing left, a shower shows nothing (and still twinkles).
  world->StarShower(300, 300, 20, 1);
  // The sound is played once per call, before or regardless of whether a star is found, so three
  // calls count three even though the last one shows nothing.
  EXPECT_EQ(driver->SoundCount("StarsTwinkle"), 3);
  EXPECT_EQ(world->GetFreeStar(), nullptr);
}

TEST_F(EffectsTest, ASingleStarHopsUpOutOfThePointOrIsSkippedWhenNoneIsFree) {
  // The velocity is drawn at random, so the ranges are checked over twenty stars and not on a
  // single lucky one.
  for (int i = 0; i < 20; ++i) {
    world->StarSingle(300, 300, 99, 0.6f);
    // The lowest parked star is taken each time and no frames run in between, so the last flying
    // star in pool order is the one just launched.
    Star* s = Flying().back();
    EXPECT_FLOAT_EQ(s->CurrX, 300);
    EXPECT_FLOAT_EQ(s->CurrY, 300);
    EXPECT_FLOAT_EQ(s->CurrScale, 0.6f * S());
    const Vec2 v = VelocityPixels(s);
    // Sideways speed may go either way up to 48 * S(), while upward speed lies between 16 * S()
    // and 48 * S(), so no star starts level or downwards.
    EXPECT_LE(std::fabs(v.x), 3 * 16 * S() + 1e-3);
    EXPECT_GE(v.y, 16 * S() - 1e-3);  // always upwards
    EXPECT_LE(v.y, 3 * 16 * S() + 1e-3);
    EXPECT_LE(std::fabs(s->RigidBody2D(false)->AngularVelocity()), 4.0f);
  }
  EXPECT_EQ(Flying().size(), 20u);
  // Twenty are already flying, so this takes the remaining 26 and then stops. The StarSingle call
  // after it finds no star and must leave the count at 46.
  TakeStars(100);
  world->StarSingle(300, 300, 0, 1);
  EXPECT_EQ(Flying().size(), 46u);
  EXPECT_TRUE(driver->sounds.empty());
}

// ---------------------------------------------------------------- the star fall

TEST_F(EffectsTest, ARedWhiteAndBlueFallSortsEveryParkedStarIntoItsColoursThird) {
  // The twinkle value grows with the height of the fall at 0.84 per screen: 2 * 0.84 = 1.68 and 3
  // * 0.84 = 2.52. Sorting has no effect on it.
  struct Case {
    bool sorted;
    float screensHigh;
    std::string twinkle;
  } cases[] = {{true, 2, "1.68"}, {false, 2, "1.68"}, {true, 3, "2.52"}};
  const float w = global::GameWidth(), h = global::GameHeight();
  for (const Case& c : cases) {
    driver->sounds.clear();
    world->StarFall(0.5f, c.sorted, c.screensHigh);
    ASSERT_EQ(driver->sounds.size(), 1u);
    EXPECT_EQ(driver->sounds[0].p1, "StarsTwinkle");
    EXPECT_EQ(driver->sounds[0].p2, c.twinkle);
    const auto flying = Flying();
    ASSERT_EQ(flying.size(), 46u);
    int outsideThird = 0;
    for (Star* s : flying) {
      EXPECT_TRUE(s->CurrVisible);
      EXPECT_FLOAT_EQ(s->CurrScale, 0.5f * S());
      // Every star starts between the top edge and screensHigh screens up, so the whole fall
      // begins out of sight and the spread in height spreads the arrivals in time.
      EXPECT_GE(s->CurrY, h);
      EXPECT_LE(s->CurrY, h * c.screensHigh);
      EXPECT_GE(s->CurrX, 0);
      EXPECT_LE(s->CurrX, w);
      // Dividing by a third of the width gives 0, 1 or 2, but a star exactly at the right edge
      // gives 3, and min brings it back into the last third.
      const int third = std::min(2, static_cast<int>(s->CurrX / (w / 3)));
      outsideThird += third != s->iColor - 1;
      EXPECT_FLOAT_EQ(VelocityPixels(s).x, 0);  // gravity does the rest
      EXPECT_LE(std::fabs(s->RigidBody2D(false)->AngularVelocity()), 55.0f);
    }
    if (c.sorted) {
      EXPECT_EQ(outsideThird, 0);
    } else {
      // With random places about two thirds of the 46 stars, some 30, land outside their own
      // colour's third, so a bound of 10 leaves ample room for chance.
      EXPECT_GT(outsideThird, 10);  // scattered over the whole width
    }
    // No frames run in this test, so the stars never fall out by themselves. Parking them by hand
    // gives the next case the full pool again.
    for (Star* s : flying) TavPhysics::MakeBodyStatic(s);
  }
}

TEST_F(EffectsTest, AFallTakesOnlyParkedStarsAndTheyAreParkedAgainAsTheyLeaveTheBottom) {
  // Six stars are held, so the fall can launch only 40. The total of 46 below shows that it took
  // all the parked ones.
  const auto held = TakeStars(6);
  world->StarFall(0.5f, true);
  EXPECT_EQ(Flying().size(), 46u);
  for (Star* s : held) {
    EXPECT_FLOAT_EQ(s->CurrX, global::X(50));  // left where they were
    EXPECT_FLOAT_EQ(s->CurrY, global::Y(50));
  }
  for (Star* s : held) {
    TavPhysics::MakeBodyStatic(s);
    // Parked by hand, these six would otherwise still be visible and would trip the check below
    // that no parked star is shown.
    s->SetVisible(false, true);
  }
  // Taken after the six are parked, so it starts at the 40 falling stars. From here the count may
  // only shrink, since nothing launches another star.
  std::size_t last = Flying().size();
  bool sawFallingIn = false;
  const int frames = 60 * 6;
  for (int f = 0; f < frames && !Flying().empty(); ++f) {
    Frames(1);
    const auto flying = Flying();
    EXPECT_LE(flying.size(), last);
    last = flying.size();
    for (Star* s : flying) {
      // A flying star is on the screen or above it, never parked late below it.
      EXPECT_GE(s->CurrY, -100 - 45 * S()) << s->name;
      // Without this flag the test would also pass if stars were parked straight from above the
      // screen and never crossed it.
      sawFallingIn = sawFallingIn || (s->CurrY < global::GameHeight() && s->CurrY > 0);
    }
    for (Star* s : Stars()) {
      EXPECT_TRUE(!s->StaticBody || !s->CurrVisible) << s->name << " parked but shown";
    }
  }
  EXPECT_TRUE(sawFallingIn);
  EXPECT_TRUE(Flying().empty()) << "every star back in the pool";
  EXPECT_EQ(static_cast<int>(world->aryStars.size()), world->kNumStars);
  // A second fall that again launches all 46 proves that the returned stars are truly reusable and
  // not merely marked as static.
  world->StarFall(0.5f);
  EXPECT_EQ(Flying().size(), 46u);
}

// ---------------------------------------------------------------- ghosts and waking

TEST_F(EffectsTest, ANamedStateAndItsCapitalBecomeGhostsInFrontWithStarsAndAThrow) {
  // The screen is set before anything is built, because changing the screen clears the stage.
  world->NewScreen("Capital Drop");
  ::State* utah = world->BuildState(44, 200, 500, 350, true, 0, 0);
  ::State* idaho = world->BuildState(12, 500, 500, 350, true, 0, 0);
  CapitalBox* utahCapital = world->BuildCapitalBox(44, 300, 300, true);
  CapitalBox* idahoCapital = world->BuildCapitalBox(12, 500, 300, true);
  ASSERT_EQ(utahCapital->name, "Utah");
  world->MakeStateNameGhost("Utah", true, true);
  for (PhysicsObject* o : std::vector<PhysicsObject*>{utah, utahCapital}) {
    EXPECT_TRUE(o->IsGhost);
    for (auto* c : o->GameObject()->GetComponents<platform::Collider>()) EXPECT_FALSE(c->Enabled());
    EXPECT_FLOAT_EQ(o->CurrZ, 42);
    EXPECT_GT(VelocityPixels(o).y, 0);  // thrown up and out
  }
  for (PhysicsObject* o : std::vector<PhysicsObject*>{idaho, idahoCapital}) {
    EXPECT_FALSE(o->IsGhost);
    EXPECT_NE(o->CurrZ, 42);
  }
  // A shower of half-size stars at each of the two.
  const auto flying = Flying();
  ASSERT_EQ(flying.size(), 32u);
  for (std::size_t i = 0; i < flying.size(); ++i) {
    // Both showers take stars in pool order, the state's first, so stars 0 to 15 ring the state
    // and 16 to 31 ring its capital.
    PhysicsObject* at = i < 16 ? static_cast<PhysicsObject*>(utah) : utahCapital;
    EXPECT_NEAR(global::ComputeDistance(at->CurrX, at->CurrY, flying[i]->CurrX, flying[i]->CurrY), 20 * S(), 1e-3);
    EXPECT_FLOAT_EQ(flying[i]->CurrScale, 0.5f * S());
  }
  EXPECT_EQ(driver->SoundCount("StarsTwinkle"), 2);
  // The pair drops out of both lists at once.
  EXPECT_EQ(world->StateIDsOnScreen(99999), "12");
  EXPECT_EQ(world->CapitalsOnScreen(), "12");

  // Without a throw or stars, a ghost just falls through.
  world->MakeStateNameGhost("Idaho", false, false);
  EXPECT_TRUE(idaho->IsGhost);
  EXPECT_FLOAT_EQ(VelocityPixels(idaho).x, 0);
  // No frames have run since the first pair was thrown, so the 32 stars are still in flight and an
  // unchanged count means that no new shower was made.
  EXPECT_EQ(Flying().size(), 32u);
  EXPECT_EQ(world->CapitalsOnScreen(), "");
}

TEST_F(EffectsTest, EverythingBuiltStaticIsWokenAtOnce) {
  ::State* a = world->BuildState(6, 200, 500, 350, true, 0, 0);
  CapitalBox* c = world->BuildCapitalBox(6, 400, 500, true);
  EXPECT_TRUE(c->StaticBody);
  EXPECT_TRUE(c->RigidBody2D(false)->IsKinematic());
  world->MakeAllStatesDynamic();
  for (PhysicsObject* o : std::vector<PhysicsObject*>{a, c}) {
    EXPECT_FALSE(o->StaticBody);
    EXPECT_FALSE(o->RigidBody2D(false)->IsKinematic());
  }
  // The y axis points up, so a body that has really been woken shows a smaller CurrY after twenty
  // frames.
  const float ay = a->CurrY, cy = c->CurrY;
  Frames(20);
  EXPECT_LT(a->CurrY, ay);
  EXPECT_LT(c->CurrY, cy);
}

// ---------------------------------------------------------------- boxes and walls

TEST_F(EffectsTest, ABoxIsAnInvisibleKinematicWallOfTheAskedSize) {
  Box* box = world->BuildBox(600, 200, 30, 200, 50, true);
  EXPECT_EQ(box->GameObject()->Name(), "Physics: Box");
  EXPECT_FLOAT_EQ(box->CurrZ, 20);
  EXPECT_FLOAT_EQ(box->CurrX, 600);
  EXPECT_FLOAT_EQ(box->CurrY, 200);
  EXPECT_FLOAT_EQ(box->CurrRot, 30);
  // The box is 94 pixels square at scale 1, so the asked size is reached by scaling each axis: 200
  // / 94 across and 50 / 94 up.
  EXPECT_FLOAT_EQ(box->CurrScaleX, 200.0f / 94);
  EXPECT_FLOAT_EQ(box->CurrScaleY, 50.0f / 94);
  EXPECT_FALSE(box->CurrVisible);
  EXPECT_TRUE(box->RigidBody2D(false)->IsKinematic());
  auto colliders = box->GameObject()->GetComponents<platform::BoxCollider>();
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_EQ(colliders[0]->Material()->name, "SlipperyMaterial");
  ASSERT_EQ(MiscOf<Box>().size(), 1u);
  Box* loose = world->BuildBox(300, 400, 0, 200, 50, false);
  // The last argument decides whether the box joins aryMisc. This one was built with false, so the
  // count stays at 1 and the test alone keeps track of it.
  EXPECT_EQ(MiscOf<Box>().size(), 1u);
  Frames(1);
  // Unturned, its outline is the asked size.
  const Vec2 size = OutlineSize(loose);
  EXPECT_NEAR(size.x, 200, 0.5f);
  EXPECT_NEAR(size.y, 50, 0.5f);
  // A state falls onto it and stays; the wall does not move.
  ::State* s = world->BuildState(6, 300, 520, 300, false, 0, 0);
  // Active turns false once the state has come to rest. The wait is capped at 600 frames so that a
  // state that never settles fails the test and does not hang it.
  ASSERT_TRUE(FramesUntil([&] { return !s->Active; }, 600));
  EXPECT_GT(s->CurrY, 400);
  EXPECT_FLOAT_EQ(loose->CurrY, 400);
}

TEST_F(EffectsTest, PileUpsWallsAreThirteenRowsOfBallPostsThatAppearRowByRow) {
  const float width = 528 * S();
  world->BuildBonusWalls(width);
  const auto balls = MiscOf<WallBall>();
  ASSERT_EQ(balls.size(), 26u);
  for (std::size_t k = 0; k < balls.size(); ++k) {
    WallBall* b = balls[k];
    // Balls are built in pairs, left then right, from the bottom up: k = 5 is the right-hand ball
    // of row 2. The last row, 12, sits at (158 + 12 * 68) * S() = 974 * S().
    const int row = static_cast<int>(k / 2);
    EXPECT_EQ(b->GameObject()->Name(), "Physics: WallBall");
    EXPECT_FLOAT_EQ(b->CurrX, global::X(50) + (k % 2 == 0 ? -width / 2 : width / 2));
    EXPECT_NEAR(b->CurrY, 158 * S() + row * 68 * S(), 1e-3);
    EXPECT_EQ(b->CurrVisible, row < 10) << row;
    EXPECT_FLOAT_EQ(b->CurrScale, S());
    EXPECT_FLOAT_EQ(b->CurrZ, 4);
    EXPECT_TRUE(b->StaticBody);
    EXPECT_TRUE(b->RigidBody2D(false)->IsKinematic());
    auto circles = b->GameObject()->GetComponents<platform::CircleCollider>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->Radius() * Ptu(), 18, 1e-3);
    EXPECT_FALSE(circles[0]->IsTrigger());  // the invisible rows hold the pile all the same
  }
  // The bottom row shows at once, each later row 0.35 s after the one below.
  auto shown = [&] {
    int rows = 0;
    // Only the left ball of each pair is looked at, so the sum is a number of rows. It goes by
    // alpha and not by CurrVisible, so the three invisible rows count too and the total can reach
    // 13.
    for (std::size_t k = 0; k < balls.size(); k += 2) rows += balls[k]->mcWallBall->CurrAlpha == 1;
    return rows;
  };
  EXPECT_EQ(shown(), 1);
  // At 60 frames a second 0.35 s is 21 frames, so 22 frames are just past the second row's turn.
  // The next 21 make 43, just past the third row's at 42.
  Frames(22);
  EXPECT_EQ(shown(), 2);
  Frames(21);
  EXPECT_EQ(shown(), 3);
  // The last row is due after 12 * 0.35 = 4.2 s, or 252 frames, and by now 43 + 240 = 283 have
  // run.
  Frames(60 * 4);
  EXPECT_EQ(shown(), 13);
  // The next screen throws them out sideways and they fade.
  world->NewScreen("Learn");
  for (WallBall* b : balls) {
    EXPECT_FALSE(b->StaticBody);
    const float vx = VelocityPixels(b).x;
    EXPECT_TRUE(b->CurrX < global::X(50) ? vx < 0 : vx > 0);
  }
  Frames(60 * 8);
  EXPECT_TRUE(MiscOf<WallBall>().empty());
}

TEST_F(EffectsTest, CapitalDropsWallsAreThreeRampsAndTwoUprightWalls) {
  world->BuildCapitalWalls();
  const auto boxes = MiscOf<Box>();
  ASSERT_EQ(boxes.size(), 5u);
  // A ramp's centre lies d = 0.35 * w outside the edge. At 55 degrees half its length reaches back
  // 0.5 * w * cos 55, about 0.287 * w, and half its thickness adds 50 * s * sin 55, about 41 * s.
  // Together these bring the tip close to the screen's edge, so w, d and h have to change
  // together.
  const float s = S(), w = global::GameWidth() * 0.8f, d = w * 0.35f, h = 100 * s;
  struct Case {
    float x, y, rot, width;
  } cases[] = {
      {global::X(0) - d, global::Y(75) + 294 * s, 55, w},
      {global::X(0) - d, global::Y(15) + 294 * s, 55, w},
      {global::X(100) + d, global::Y(45) + 294 * s, -55, w},
      {global::X(0) - w * 0.6f, global::Y(75) + 880 * s, 90, w * 1.8f},
      {global::X(100) + w * 0.6f, global::Y(75) + 750 * s, 90, w * 2.3f},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(boxes[i]->CurrX, cases[i].x, 1e-3) << i;
    EXPECT_NEAR(boxes[i]->CurrY, cases[i].y, 1e-3) << i;
    EXPECT_FLOAT_EQ(boxes[i]->CurrRot, cases[i].rot) << i;
    EXPECT_NEAR(boxes[i]->CurrScaleX * 94, cases[i].width, 1e-2) << i;
    EXPECT_NEAR(boxes[i]->CurrScaleY * 94, h, 1e-2) << i;
  }
  Frames(1);
  // Clockwise: the left ramps run down to the right, the right one down to the left, and each
  // reaches into the screen only as far as its edge, just above the gear row it feeds.
  for (std::size_t i = 0; i < 3; ++i) {
    const bool left = i < 2;
    Vec2 tip{left ? -1e9f : 1e9f, 0};
    for (auto* c : boxes[i]->GameObject()->GetComponents<platform::Collider>())
      for (const auto& piece : c->WorldOutline())
        for (Vec2 p : piece) {
          const Vec2 q{p.x * Ptu(), p.y * Ptu()};
          // Keeps the outline point that reaches furthest into the screen: the largest x for a
          // left ramp, the smallest for the right one. The starting value lies far out on the
          // other side, so the first point always replaces it.
          if (left ? q.x > tip.x : q.x < tip.x) tip = q;
        }
    const float edge = left ? global::X(0) : global::X(100);
    const float rowY = i == 0 ? global::Y(75) : i == 1 ? global::Y(15) : global::Y(45);
    EXPECT_NEAR(tip.x, edge, 10 * s) << i;
    EXPECT_GT(tip.y, rowY + 40 * s) << i;  // above the gears' tops
    EXPECT_LT(tip.y, rowY + 120 * s) << i;
  }
  // They vanish at once with the stage.
  world->NewScreen("Learn");
  Frames(1);
  EXPECT_TRUE(MiscOf<Box>().empty());
}

// ---------------------------------------------------------------- gears

TEST_F(EffectsTest, CapitalDropsGearsAreThreeRowsEachGearAPixelLowerThanTheLast) {
  const float lastX = world->BuildGears();
  const float g = 84 * S();
  // Adding half a gear before cutting off the fraction rounds to the nearest whole number of gears
  // across three quarters of the screen's width.
  const int n = static_cast<int>((global::GameWidth() * 0.75f + g * 0.5f) / g);
  ASSERT_EQ(n, 7);
  // The returned x is that of the sixth and last gear in the low row, at index 5, and not that of
  // a seven-gear row.
  EXPECT_FLOAT_EQ(lastX, global::X(0) + g * 5);
  const auto gears = MiscOf<Gear>();
  ASSERT_EQ(gears.size(), static_cast<std::size_t>(n + 6 + n));
  std::vector<Gear*> top, low, right;
  for (Gear* gear : gears) {
    // Gears sink one pixel each along a row, at most 6 for the seventh, so a tolerance of 10 still
    // catches the whole row.
    if (std::fabs(gear->CurrY - global::Y(75)) < 10) top.push_back(gear);
    else if (std::fabs(gear->CurrY - global::Y(15)) < 10) low.push_back(gear);
    else right.push_back(gear);
  }
  ASSERT_EQ(top.size(), 7u);
  ASSERT_EQ(low.size(), 6u);
  ASSERT_EQ(right.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    const float fi = static_cast<float>(i);
    EXPECT_NEAR(top[i]->CurrX, global::X(0) + g * fi, 1e-3);
    EXPECT_NEAR(top[i]->CurrY, global::Y(75) - fi, 1e-3);
    EXPECT_FLOAT_EQ(top[i]->Direction, 1);
    // This row is built from the right edge inwards, so its drop of a pixel per gear runs to the
    // left, the way its direction of -1 carries things.
    EXPECT_NEAR(right[i]->CurrX, global::X(100) - g * fi, 1e-3);
    EXPECT_NEAR(right[i]->CurrY, global::Y(45) - fi, 1e-3);
    EXPECT_FLOAT_EQ(right[i]->Direction, -1);
    if (i < 6) {
      EXPECT_NEAR(low[i]->CurrX, global::X(0) + g * fi, 1e-3);
      EXPECT_NEAR(low[i]->CurrY, global::Y(15) - fi, 1e-3);
    }
  }
  for (Gear* gear : gears) {
    EXPECT_EQ(gear->GameObject()->Name(), "Physics: Gear");
    EXPECT_FLOAT_EQ(gear->CurrScale, S());
    // The gear itself is a dynamic body so that the motor can turn it. What keeps it in place is
    // the hinge to its kinematic base.
    EXPECT_FALSE(gear->RigidBody2D(false)->IsKinematic());
    auto circles = gear->GameObject()->GetComponents<platform::CircleCollider>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->Radius() * Ptu(), 40, 1e-3);
    EXPECT_EQ(circles[0]->Material()->name, "GearMaterial");
    // Gears are built with their colliders off and carry nothing until GearCollidersOn is called.
    EXPECT_FALSE(circles[0]->Enabled());
    Box* base = gear->Base;
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->CurrX, gear->CurrX);
    EXPECT_FLOAT_EQ(base->CurrY, gear->CurrY);
    EXPECT_TRUE(base->RigidBody2D(false)->IsKinematic());
    for (auto* c : base->GameObject()->GetComponents<platform::Collider>()) EXPECT_FALSE(c->Enabled());
    platform::HingeJoint* hinge = gear->Hinge();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->ConnectedBody(), gear->RigidBody2D(false));
    EXPECT_FLOAT_EQ(hinge->MotorSpeed(), gear->Direction * -90);
    EXPECT_FLOAT_EQ(hinge->MaxMotorTorque(), 1000000);
    EXPECT_TRUE(hinge->UseMotor());
  }
  EXPECT_TRUE(MiscOf<Box>().empty());  // the bases are in no list
  world->GearCollidersOn();
  for (Gear* gear : gears) {
    EXPECT_TRUE(gear->GameObject()->GetComponents<platform::CircleCollider>()[0]->Enabled());
    // The bases sit exactly where the gears are, so their colliders must stay off when the gears'
    // are switched on.
    for (auto* c : gear->Base->GameObject()->GetComponents<platform::Collider>()) EXPECT_FALSE(c->Enabled());
  }
}

TEST_F(EffectsTest, GearsOfOppositeDirectionsTurnOppositeWaysAtEverySpeed) {
  Gear* clockwise = world->BuildGear(200, 500, 1);
  Gear* anticlockwise = world->BuildGear(500, 500, -1);
  const float speeds[] = {44, 90, 150, 220};
  for (float speed : speeds) {
    world->SetGearSpeed(speed);
    EXPECT_FLOAT_EQ(clockwise->Hinge()->MotorSpeed(), -speed);
    EXPECT_FLOAT_EQ(anticlockwise->Hinge()->MotorSpeed(), speed);
    EXPECT_FLOAT_EQ(clockwise->Hinge()->MaxMotorTorque(), 1000000);
    // The motor needs a few frames to bring the gear to the new speed before the measured rate can
    // be compared with the one asked for.
    Frames(10);
    // Counter-clockwise is positive for the engine: direction 1 turns clockwise.
    EXPECT_NEAR(clockwise->RigidBody2D(false)->AngularVelocity(), -speed, 1) << speed;
    EXPECT_NEAR(anticlockwise->RigidBody2D(false)->AngularVelocity(), speed, 1) << speed;
    // Pinned to their bases: gravity does not pull them down.
    EXPECT_NEAR(clockwise->GameObject()->WorldPosition().y * Ptu(), 500, 0.5f);
  }
  // A gear that has lost its base is skipped.
  clockwise->ReleaseBase();
  world->SetGearSpeed(60);
  EXPECT_FLOAT_EQ(anticlockwise->Hinge()->MotorSpeed(), 60);
}

TEST_F(EffectsTest, ARowOfTurningGearsCarriesAStateAndACapitalBoxTheWayItTurns) {
  world->NewScreen("Capital Drop");
  world->mcOwner = owner;
  struct Case {
    float direction;
    float sign;  // which way things travel
  } cases[] = {{1, 1}, {-1, -1}};
  for (const Case& c : cases) {
    const float y = 300;
    // The row drops to the right in both cases, so in the second the load is carried slightly
    // uphill. That shows it is the turning, and not the slope, that moves it.
    for (int i = 0; i < 6; ++i) world->BuildGear(global::X(20) + 84 * S() * i, y - i, c.direction);
    world->GearCollidersOn();
    world->SetGearSpeed(120);
    // Halfway between the third and fourth of six gears, so there is row left on either side for
    // the load to travel along.
    const float startX = global::X(20) + 84 * S() * 2.5f;
    ::State* s = world->BuildState(6, startX, y + 120 * S(), 600, false, 0, 0);
    // Starts well above the state, so the two come down one after the other and do not overlap
    // when built.
    CapitalBox* box = world->BuildCapitalBox(12, startX, y + 260 * S(), false);
    // The first second is for falling and settling. Only the movement of the second one is
    // measured.
    Frames(60);
    const float sx = s->CurrX, bx = box->CurrX;
    Frames(60);
    // Multiplying by the sign turns travel in the expected direction into a positive number, so
    // one check serves both cases.
    EXPECT_GT((s->CurrX - sx) * c.sign, 20 * S()) << c.direction;
    EXPECT_GT((box->CurrX - bx) * c.sign, 20 * S()) << c.direction;
    EXPECT_GT(s->CurrY, y);  // on the gears, not through them
    EXPECT_GT(box->CurrY, y);
    world->NewScreen("Capital Drop");  // clears the stage for the next case
    Frames(60 * 8);
    EXPECT_TRUE(world->aryMisc.empty());
    EXPECT_TRUE(world->aryStates.empty());
    EXPECT_TRUE(world->aryCapitals.empty());
  }
}

TEST_F(EffectsTest, ClearingTheStageThrowsTheGearsAndTakesTheirBasesAtOnce) {
  Gear* gear = world->BuildGear(100, 500, 1);
  // These references read as null once their object is destroyed, which is how the test sees it
  // happen. The raw gear pointer may be used only until the frames below have run.
  Ref<Box> base = gear->Base.Get();
  Ref<Gear> g = gear;
  world->NewScreen("Learn");
  EXPECT_EQ(base.Get(), nullptr);
  EXPECT_EQ(gear->Hinge(), nullptr);
  // The gear stands at x = 100, in the left part of the screen, so its own side is the left and
  // its speed must be negative.
  EXPECT_LT(VelocityPixels(gear).x, 0);  // to its own side
  Frames(60 * 8);
  EXPECT_EQ(g.Get(), nullptr);
}

// ---------------------------------------------------------------- capital boxes

TEST_F(EffectsTest, CapitalBoxesAreBodiesWithCutCornersListedOnceEachWithoutGhosts) {
  CapitalBox* box = world->BuildCapitalBox(44, 300, 600, true);
  EXPECT_EQ(box->GameObject()->Name(), "CapitalBox: CapitalBox");
  EXPECT_EQ(box->Parent.Get(), world);
  EXPECT_FLOAT_EQ(box->CurrZ, 30);
  EXPECT_FLOAT_EQ(box->CurrX, 300);
  EXPECT_FLOAT_EQ(box->CurrY, 600);
  EXPECT_TRUE(box->StaticBody);
  auto polygons = box->GameObject()->GetComponents<platform::PolygonCollider>();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0]->Material()->name, "GearMaterial");
  ASSERT_EQ(polygons[0]->PathCount(), 1);
  // Cutting each of a rectangle's four corners replaces one point by two, which makes eight.
  EXPECT_EQ(polygons[0]->Path(0).size(), 8u);
  Frames(1);
  const Vec2 size = OutlineSize(box);
  EXPECT_NEAR(size.x, 130 * S(), 0.5f);
  EXPECT_NEAR(size.y, 94 * S(), 0.5f);
  CapitalBox* falling = world->BuildCapitalBox(6, 500, 600, false);
  EXPECT_FALSE(falling->RigidBody2D(false)->IsKinematic());
  world->BuildCapitalBox(44, 600, 600, true);
  world->BuildCapitalBox(12, 600, 400, true);
  ASSERT_EQ(world->aryCapitals.size(), 4u);
  // Four boxes stand in the list but two share the ID 44. It is reported once, at the place of its
  // first box, and the others follow in the order they were built.
  EXPECT_EQ(world->CapitalsOnScreen(), "44,6,12");
  TavPhysics::MakeGhost(falling);
  EXPECT_EQ(world->CapitalsOnScreen(), "44,12");
  // A tap on a box reports its state.
  world->NewScreen("Capital Drop");  // the boxes so far are thrown out as ghosts
  CapitalBox* tapped = world->BuildCapitalBox(12, 300, 300, true);
  // The touch is 10 pixels off centre, which is still well inside the box, so the hit has to come
  // from its area and not from an exact match of position.
  world->TouchEvent(1, 1, tapped->CurrX + 10, tapped->CurrY);
  ASSERT_EQ(owner->reports.size(), 1u);
  EXPECT_EQ(owner->reports[0].command, "PHYSICS-CapitalTouched");
  EXPECT_EQ(owner->reports[0].p1, "12");
  EXPECT_EQ(owner->reports[0].p2, "Idaho");
}

}  // namespace
