// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world inside the whole game, headless: the developer "Test" screen builds and
// removes 400 states and leaves nothing behind; states raining onto a floor come to rest with
// their faces on them, without sinking into each other or trembling; a stack of ten stays up on
// a kinematic platform; and a tower dropped state by state reaches the checkered line and wins.
// With FIFTYUP_SHOT_DIR set, the scenes are also written there as PNG pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "game/TestScreen.h"
#include "platform/PhysicsComponents.h"
#include "platform/Scene.h"
#include "shell/Main.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"

namespace {

using platform::Vec2;
using Ring = std::vector<Vec2>;

void Shot(GameHarness& game, const std::string& file) {
  const char* dir = std::getenv("FIFTYUP_SHOT_DIR");
  if (!dir) return;
  std::filesystem::create_directories(dir);
  game.Engine().SaveScreenshot((std::filesystem::path(dir) / file).string());
}

// ---------------------------------------------------------------- geometry of the outlines

double Area(const Ring& r) {
  double a = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const Vec2 p = r[i], q = r[(i + 1) % r.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(a) * 0.5;
}

bool Inside(const Ring& convex, Vec2 p) {
  // Counter-clockwise convex piece: p is on the left of every edge.
  for (std::size_t i = 0; i < convex.size(); ++i) {
    const Vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

// The part of `subject` inside the convex, counter-clockwise `clip` (Sutherland-Hodgman).
Ring Clip(Ring subject, const Ring& clip) {
  for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
    auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    Ring out;
    for (std::size_t j = 0; j < subject.size(); ++j) {
      const Vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
      const float sp = side(p), sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        const float t = sp / (sp - sq);
        out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    subject = std::move(out);
  }
  return subject;
}

std::vector<Ring> Pieces(::State* s) {
  std::vector<Ring> out;
  for (auto* c : s->GameObject()->GetComponents<platform::PolygonCollider>())
    for (auto& piece : c->WorldOutline()) out.push_back(piece);
  return out;
}

double PiecesArea(const std::vector<Ring>& pieces) {
  double a = 0;
  for (const Ring& r : pieces) a += Area(r);
  return a;
}

double OverlapArea(const std::vector<Ring>& a, const std::vector<Ring>& b) {
  double area = 0;
  for (const Ring& p : a)
    for (const Ring& q : b) area += Area(Clip(p, q));
  return area;
}

// A point of the face in scene units (world space).
Vec2 WorldPoint(TavObject* o) {
  const platform::Vec3 w = o->GameObject()->WorldPosition();
  return {w.x, w.y};
}

bool InsideState(const std::vector<Ring>& pieces, Vec2 p) {
  return std::any_of(pieces.begin(), pieces.end(), [&](const Ring& r) { return Inside(r, p); });
}

// ---------------------------------------------------------------- a stage without props

// The game on the settings screen (which asks nothing of the world), with a recorder in the
// world's owner slot.
class StageTest : public ::testing::Test {
 protected:
  GameHarness game{[] {
    HarnessOptions o;
    o.startScreen = "Settings";
    return o;
  }()};
  TavPhysics* world = nullptr;

  class Recorder : public TavObject {
   public:
    std::vector<std::string> reports;
    std::string Command(const std::string& c, const std::string& p1, const std::string&, const std::string&,
                        const std::string&) override {
      if (c.rfind("PHYSICS-", 0) == 0) reports.push_back(c + (p1.empty() ? "" : " " + p1));
      return "";
    }
    int Count(const std::string& c) const {
      return static_cast<int>(std::count_if(reports.begin(), reports.end(),
                                            [&](const std::string& r) { return r.rfind(c, 0) == 0; }));
    }
  };
  Recorder* owner = nullptr;

  void SetUp() override {
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Settings"; }, 400));
    game.Step(40);  // past the cross-fade
    world = game.Driver()->mcPhysics;
    ASSERT_NE(world, nullptr);
    owner = NewObject<Recorder>("Test: Owner");
    world->mcOwner = owner;
  }
  static float S() { return global::ScreenScale(); }
  static float Ptu() { return global::PixelsToUnits(); }

  // A static wall or floor: centre, size in game pixels, rotation.
  void Wall(float x, float y, float w, float h) {
    TavObject* o = NewObject<TavObject>("Test: Wall");
    world->AddChild(o, 10, true);
    o->SetXY(x, y);
    o->GameObject()->AddComponent<platform::BoxCollider>(Vec2{w / Ptu(), h / Ptu()})->SetMaterial("PedestalMaterial");
    o->ShowBoxes();
  }
  TavObject* KinematicPlatform(float x, float topY, float width) {
    TavObject* o = NewObject<TavObject>("Test: Platform");
    world->AddChild(o, 10, true);
    o->SetXY(x, topY - 65 * S());
    o->GameObject()->AddComponent<platform::RigidBody>()->SetKinematic(true);
    o->GameObject()->AddComponent<platform::BoxCollider>(Vec2{width / Ptu(), 131 * S() / Ptu()})
        ->SetMaterial("PedestalMaterial");
    o->ShowBoxes();
    return o;
  }
  std::vector<::State*> States() {
    std::vector<::State*> out;
    for (const auto& r : world->aryStates)
      if (::State* s = r) out.push_back(s);
    return out;
  }
  bool AllAtRest() {
    for (::State* s : States())
      if (s->Active) return false;
    return true;
  }
  // Every pair of states: overlap as a share of the smaller one's area.
  double WorstOverlap() {
    const auto states = States();
    std::vector<std::vector<Ring>> pieces;
    for (::State* s : states) pieces.push_back(Pieces(s));
    double worst = 0;
    for (std::size_t i = 0; i < states.size(); ++i)
      for (std::size_t j = i + 1; j < states.size(); ++j) {
        const double smaller = std::min(PiecesArea(pieces[i]), PiecesArea(pieces[j]));
        if (smaller > 0) worst = std::max(worst, OverlapArea(pieces[i], pieces[j]) / smaller);
      }
    return worst;
  }
};

TEST_F(StageTest, ThirtyRandomStatesRainOntoAFloorAndComeToRestWithTheirFacesOn) {
  const float gw = global::GameWidth(), gh = global::GameHeight();
  Wall(gw * 0.5f, 40 * S(), gw, 80 * S());
  Wall(-20 * S(), gh, 40 * S(), gh * 2);
  Wall(gw + 20 * S(), gh, 40 * S(), gh * 2);
  int frame = 0;
  for (int i = 0; i < 30; ++i) {
    ::State* s = world->BuildRandomState(global::RandomNumber(global::X(15), global::X(85), false),
                                         gh + 100 * S(), 260, false, false);
    s->RigidBody2D(false)->SetAngularVelocity(global::RandomNumber(-90, 90, false));
    for (int f = 0; f < 36; ++f, ++frame) {
      game.Step(1, false);
      if (frame % 90 == 0) Shot(game, "rain-" + std::to_string(frame / 90) + ".png");
    }
  }
  ASSERT_EQ(world->aryStates.size(), 30u);
  ASSERT_TRUE(game.StepUntil([&] { return AllAtRest(); }, 60 * 30)) << "the pile never came to rest";
  Shot(game, "rain-rest.png");

  // At rest nothing trembles: a second later every state is where it was.
  std::vector<Vec2> before;
  for (::State* s : States()) before.push_back({s->CurrX, s->CurrY});
  game.Step(60);
  const auto states = States();
  for (std::size_t i = 0; i < states.size(); ++i) {
    EXPECT_NEAR(states[i]->CurrX, before[i].x, 0.07f * S()) << states[i]->name;
    EXPECT_NEAR(states[i]->CurrY, before[i].y, 0.07f * S()) << states[i]->name;
    EXPECT_GT(states[i]->CurrY, 80 * S() - 5) << states[i]->name;  // on the floor, not through it
  }
  // No state sank into another.
  EXPECT_LT(WorstOverlap(), 0.03);
  // Each face sits on its own state.
  for (::State* s : states) {
    const auto pieces = Pieces(s);
    ASSERT_NE(s->mcEyes.Get(), nullptr);
    EXPECT_TRUE(InsideState(pieces, WorldPoint(s->mcEyes))) << s->name << " eyes";
    EXPECT_TRUE(InsideState(pieces, WorldPoint(s->mcMouth))) << s->name << " mouth";
  }
}

TEST_F(StageTest, EveryStatesFaceSitsOnItsOwnOutline) {
  // All fifty side by side, each fitted into a cell of a 7 x 8 grid.
  const float cellW = global::GameWidth() / 7, cellH = global::GameHeight() / 8;
  for (int id = 1; id <= 50; ++id) {
    const int col = (id - 1) % 7, row = (id - 1) / 7;
    world->BuildState(id, cellW * (col + 0.5f), global::GameHeight() - cellH * (row + 0.5f), 350, true, cellW * 0.9f,
                      cellH * 0.8f);
  }
  game.Step(2);  // the colliders take the new scale at the next physics step
  Shot(game, "all-states.png");
  for (::State* s : States()) {
    const auto pieces = Pieces(s);
    ASSERT_FALSE(pieces.empty()) << s->name;
    EXPECT_TRUE(InsideState(pieces, WorldPoint(s->mcEyes))) << s->name << " eyes";
    EXPECT_TRUE(InsideState(pieces, WorldPoint(s->mcMouth))) << s->name << " mouth";
    // The picture and the outline are the same size: the outline's box nearly fills the picture
    // (thin islands and capes may be left out of the outline, so it can be a little smaller).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Ring& r : pieces)
      for (Vec2 p : r) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
    EXPECT_LT((maxX - minX) * Ptu(), s->CurrWidth() * 1.03f) << s->name;
    EXPECT_LT((maxY - minY) * Ptu(), s->CurrHeight() * 1.03f) << s->name;
    EXPECT_GT((maxX - minX) * Ptu(), s->CurrWidth() * 0.8f) << s->name;
    EXPECT_GT((maxY - minY) * Ptu(), s->CurrHeight() * 0.8f) << s->name;
  }
}

TEST_F(StageTest, ATenStateStackStaysUpOnAKinematicPlatform) {
  const float platformTop = 200 * S();
  KinematicPlatform(global::X(50), platformTop, 526 * S());
  // Flat states first, as a child would stack them; each dropped once the one before is still.
  const int ids[] = {6, 50, 16, 34, 27, 41, 26, 42, 38, 33};
  float expectedHeight = 0;
  for (int id : ids) {
    const float top = std::max(world->HighestStateY(), platformTop);
    ::State* s = world->BuildState(id, global::X(50), top + 120 * S(), 330, false, 0, 0);
    expectedHeight += s->CurrHeight();
    ASSERT_TRUE(game.StepUntil([&] { return !s->Active; }, 60 * 12)) << s->name << " never settled";
  }
  game.Step(120);
  Shot(game, "stack-of-ten.png");
  ASSERT_EQ(world->aryStates.size(), 10u);
  // For ten seconds every state stays within a pixel or so of where it is, and never moves
  // visibly from one frame to the next.
  const auto states = States();
  std::vector<Vec2> low, high, last;
  for (::State* s : states) {
    low.push_back({s->CurrX, s->CurrY});
    high.push_back(low.back());
    last.push_back(low.back());
  }
  float fastest = 0;
  for (int f = 0; f < 600; ++f) {
    game.Step(1);
    for (std::size_t i = 0; i < states.size(); ++i) {
      const Vec2 p{states[i]->CurrX, states[i]->CurrY};
      low[i] = {std::min(low[i].x, p.x), std::min(low[i].y, p.y)};
      high[i] = {std::max(high[i].x, p.x), std::max(high[i].y, p.y)};
      fastest = std::max({fastest, std::fabs(p.x - last[i].x), std::fabs(p.y - last[i].y)});
      last[i] = p;
    }
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    EXPECT_LT(high[i].x - low[i].x, 2.0f * S()) << states[i]->name;
    EXPECT_LT(high[i].y - low[i].y, 1.0f * S()) << states[i]->name;
    EXPECT_GT(states[i]->CurrY, platformTop) << states[i]->name;
    EXPECT_FALSE(states[i]->Active) << states[i]->name;
  }
  EXPECT_LT(fastest, 0.07f * S());  // below what the game counts as moving
  // Nothing fell off: every state is over the platform and the tower is about as high as the
  // pictures are tall together (less what the outlines leave around them and what interlocks).
  for (::State* s : states) EXPECT_LT(std::fabs(s->RealX() - global::X(50)), 263 * S()) << s->name;
  EXPECT_GT(world->HighestStateY() - platformTop, expectedHeight * 0.75f);
  EXPECT_LT(WorstOverlap(), 0.03);
  EXPECT_EQ(owner->Count("PHYSICS-StateDestroyed"), 0);
}

TEST_F(StageTest, ATowerDroppedStateByStateReachesTheLineAndWins) {
  world->NewScreen("Stack Game");
  world->mcOwner = owner;
  const float platformTop = 150 * S();
  KinematicPlatform(global::X(50), platformTop, 526 * S());
  world->CheckeredY = platformTop + 330 * S();
  world->CheckeredWidth = global::GameWidth();
  world->CheckeredHeight = 20 * S();
  world->StackGameStarted();
  const int ids[] = {6, 16, 50, 34, 27, 41, 26, 36};
  int drops = 0;
  for (int id : ids) {
    if (owner->Count("PHYSICS-LevelComplete") > 0) break;
    const float top = std::max(world->HighestStateY(), platformTop);
    world->BuildState(id, global::X(50), top + 100 * S(), 400, false, 0, 0);
    world->CheckForWin();
    ++drops;
    ASSERT_TRUE(game.StepUntil([&] { return !world->CheckingForWin; }, 60 * 13)) << "drop " << drops;
    const int judged = owner->Count("PHYSICS-LevelComplete") + owner->Count("PHYSICS-NoWinAchieved");
    EXPECT_EQ(judged, drops) << "every drop is judged once";
  }
  Shot(game, "tower-won.png");
  EXPECT_EQ(owner->Count("PHYSICS-LevelComplete"), 1);
  EXPECT_GE(drops, 2);
  EXPECT_EQ(owner->Count("PHYSICS-NoWinAchieved"), drops - 1);
  EXPECT_EQ(owner->Count("PHYSICS-StateDestroyed"), 0);
  EXPECT_TRUE(world->LevelIsCompleted);
  // The next screen throws the tower out.
  game.Driver()->Command("NewScreen", "Learn", "next", "", "");
  for (::State* s : States()) EXPECT_TRUE(s->IsGhost);
  game.Step(60 * 8);
  EXPECT_TRUE(world->aryStates.empty());
}

// ---------------------------------------------------------------- the developer screen

TEST(PhysicsScenario, TheTestScreenBuildsAndRemovesFourHundredStatesAndLeavesNothingBehind) {
  HarnessOptions o;
  o.startScreen = "Test";
  GameHarness game(o);
  TestScreen* screen = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    screen = game.Driver() ? dynamic_cast<TestScreen*>(game.Driver()->CurrentScreen.Get()) : nullptr;
    return screen != nullptr;
  }, 400));
  Ref<TestScreen> test = screen;
  // Past the cross-fade, at a moment between two states.
  ASSERT_TRUE(game.StepUntil([&] { return !game.Driver()->Transitioning && !test->mcState && test->iCyclesDone >= 3; },
                             200));
  game.Step(1, true);
  const std::size_t start = game.Engine().GetScene().LiveCount();
  std::size_t most = start;
  bool shot = false;
  int checks = 0;
  while (test && test->iCyclesDone < TestScreen::kCycles) {
    game.Step(1);
    most = std::max(most, game.Engine().GetScene().LiveCount());
    if (!test->mcState && test->iCyclesDone > 3) {
      EXPECT_EQ(game.Engine().GetScene().LiveCount(), start) << "after cycle " << test->iCyclesDone;
      ++checks;
    }
    if (!shot && test->mcState && test->iCyclesDone == 10) {
      Shot(game, "test-screen.png");
      shot = true;
    }
    ASSERT_LT(game.Engine().GetTime().frameCount, 60 * 100) << "the cycles take 80 s";
  }
  ASSERT_TRUE(test);
  EXPECT_EQ(test->iCyclesDone, TestScreen::kCycles);
  game.Step(30);
  EXPECT_EQ(test->mcState.Get(), nullptr);
  EXPECT_EQ(game.Engine().GetScene().LiveCount(), start);
  EXPECT_GT(most, start);  // the states were there in between
  EXPECT_GT(checks, 300);
  game.Step(60);  // nothing more happens after the last cycle
  EXPECT_EQ(game.Engine().GetScene().LiveCount(), start);
}

}  // namespace

// ---------------------------------------------------------------- screen changes

namespace {

// The states and stars of the world that can be seen on the current frame.
int SeenOfClass(GameHarness& game, const char* pClass) {
  int n = 0;
  for (const layout::Part& p : layout::VisibleParts(game.Engine()))
    if (p.alpha > 0.05f && layout::EnclosingOfClass(p.object, pClass)) ++n;
  return n;
}

}  // namespace

// The characters and stars of one screen do not tumble across the next: states thrown out by a
// screen that clears the stage have faded away by the end of the cross-fade, and stars still in
// flight are put away at once (but the splash's stars still rain onto the main menu).
TEST(PhysicsScenario, WhatTheLastScreenThrewOutIsGoneWhenTheNextHasFadedIn) {
  for (const char* next : {"Profile Choose", "Settings", "My States"}) {
    SCOPED_TRACE(next);
    GameHarness game;
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 60 * 8));
    EXPECT_GT(SeenOfClass(game, "Star"), 0) << "the splash's stars rain onto the menu";
    game.Step(60 * 5);  // states have fallen onto the menu
    TavPhysics* world = game.Driver()->mcPhysics;
    ASSERT_NE(world, nullptr);
    world->StarShower(global::X(50), global::Y(50), 40, 1);
    game.Step(3);
    ASSERT_GT(SeenOfClass(game, "Star"), 0);
    const bool clears = std::string(next) != "Settings";
    if (clears) {
      ASSERT_GT(SeenOfClass(game, "State"), 0);
    }
    const std::vector<Ref<::State>> menuStates = world->aryStates;
    game.Driver()->Command("NewScreen", next, "next", "", "");
    EXPECT_EQ(SeenOfClass(game, "Star"), 0);
    game.Step(30);  // the cross-fade takes 0.48 s
    for (const Ref<::State>& r : menuStates) {
      const ::State* st = r;
      if (clears) {
        EXPECT_TRUE(!st || st->IsDestroyed() || !st->CurrVisible || st->RealAlpha() < 0.05f);
      }
    }
    EXPECT_EQ(SeenOfClass(game, "Star"), 0);
  }
}

// A menu left before its star fall has begun does not rain stars on the next screen.
TEST(PhysicsScenario, AMenuLeftAtOnceKeepsItsStarFall) {
  GameHarness game;
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 60 * 8));
  game.Step(60 * 4);  // the splash's stars have fallen through
  game.Driver()->Command("NewScreen", "Main Menu", "next", "", "");
  game.Step(2);
  game.Driver()->Command("NewScreen", "Settings", "next", "", "");
  for (int frame = 0; frame < 60 * 3; frame += 10) {
    game.Step(10);
    EXPECT_EQ(SeenOfClass(game, "Star"), 0) << frame;
  }
}
