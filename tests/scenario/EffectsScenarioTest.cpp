// SPDX-License-Identifier: GPL-3.0-or-later
// The effects and the bonus games' furniture inside the whole game, headless: the splash rains
// red, white and blue stars in three columns; on the stacking stage the pedestal rises with the
// player's name under the checkered line and a finished tower gets its shower and star fall; a
// state dropped into Capital Drop rides all three rows of gears and falls out past the end of the
// bottom row; and Pile Up's walls of balls rise row by row and hold the pile on the pedestal.
// With FIFTYUP_SHOT_DIR set, the scenes are also written there as PNG pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/global.h"
#include "physics/Checkered.h"
#include "physics/Gear.h"
#include "physics/Pedestal.h"
#include "physics/TavPhysics.h"
#include "physics/WallBall.h"
#include "shell/BackgroundImage.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

void Shot(GameHarness& game, const std::string& file) {
  const char* dir = std::getenv("FIFTYUP_SHOT_DIR");
  if (!dir) return;
  std::filesystem::create_directories(dir);
  game.Engine().SaveScreenshot((std::filesystem::path(dir) / file).string());
}

float S() { return global::ScreenScale(); }

std::vector<Star*> FlyingStars(TavPhysics* world) {
  std::vector<Star*> out;
  for (const auto& r : world->aryStars)
    if (Star* s = r; s && !s->StaticBody) out.push_back(s);
  return out;
}

// The game on a screen of its own, past the splash, its cross-fade and its star fall, with the
// screen's background picture behind the stage.
class EffectsStage : public ::testing::Test {
 protected:
  std::unique_ptr<GameHarness> game;
  TavPhysics* world = nullptr;
  TavObject* screen = nullptr;

  void Open(const std::string& screenName, const std::string& background) {
    HarnessOptions o;
    o.startScreen = screenName;
    game = std::make_unique<GameHarness>(o);
    ASSERT_TRUE(game->StepUntil(
        [&] { return game->Driver() && game->Driver()->CurrentScreenName == screenName && !game->Driver()->Transitioning; },
        600));
    world = game->Driver()->mcPhysics;
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(game->StepUntil([&] { return FlyingStars(world).empty(); }, 60 * 8)) << "the splash's stars";
    screen = game->Driver()->CurrentScreen;
    ASSERT_NE(screen, nullptr);
    BackgroundImage* b = NewObject<BackgroundImage>("Test: BackgroundImage");
    b->Set(background, false, true);
    screen->AddChild(b, 0, true);
  }
};

// ---------------------------------------------------------------- the splash

TEST(EffectsScenario, TheSplashRainsRedWhiteAndBlueStarsInThreeColumns) {
  GameHarness game;
  TavPhysics* world = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    world = game.Driver() ? game.Driver()->mcPhysics.Get() : nullptr;
    return world && !FlyingStars(world).empty();
  }, 60));
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Quen Splash");
  EXPECT_EQ(static_cast<int>(FlyingStars(world).size()), world->kNumStars);
  const float w = global::GameWidth(), h = global::GameHeight();
  int mostOnScreen = 0;
  for (int frame = 1; frame <= 170; ++frame) {
    game.Step(1);
    int onScreen = 0;
    for (Star* s : FlyingStars(world)) {
      if (s->CurrY > h || s->CurrY < 0) continue;
      ++onScreen;
      const int third = std::min(2, static_cast<int>(s->CurrX / (w / 3)));
      EXPECT_EQ(third, s->iColor - 1) << s->name << " in the wrong column";
      EXPECT_NEAR(s->CurrScale, 0.75f * S(), 1e-4);
    }
    mostOnScreen = std::max(mostOnScreen, onScreen);
    if (frame % 40 == 10) Shot(game, "splash-stars-" + std::to_string(frame) + ".png");
  }
  // From up to three screens high: by the end of the splash a good share has fallen in.
  EXPECT_GT(mostOnScreen, 10);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
}

// ---------------------------------------------------------------- the stacking stage

TEST_F(EffectsStage, ThePedestalRisesWithTheNameUnderTheLineAndAFinishedTowerGetsItsStars) {
  Open("Stack Game", "Stack Game");
  Pedestal* pedestal = NewObject<Pedestal>("StackGame: Pedestal");
  pedestal->Set(screen, "Charlotte");
  screen->AddChild(pedestal, 4, true);
  pedestal->SetWidth(std::min(528 * S(), global::GameWidth()), true);
  pedestal->AddPedestalPhysics();
  pedestal->Raise();
  Checkered* line = NewObject<Checkered>("StackGame: CheckeredLine");
  line->Set(screen);
  screen->AddChild(line, 4, true);
  line->SetScale(1);
  line->AlphaAdjust = 0.75f;
  line->SetAlpha(1);
  line->SetWidth(global::GameWidth(), true);
  line->SetXY(global::X(50), 160 * S() + 330 * S());
  game->Step(30);
  Shot(*game, "stack-pedestal-rising.png");
  game->Step(40);
  EXPECT_NEAR(pedestal->CurrY, 2 * S() + global::BottomMargin(), 1e-3);
  Shot(*game, "stack-pedestal-name-line.png");

  // A small tower up to the line, then the level-completed moment: a shower over the top state
  // and the red, white and blue fall.
  const int ids[] = {6, 16, 50, 34};
  ::State* top = nullptr;
  for (int id : ids) {
    const float y = std::max(world->HighestStateY(), pedestal->CurrY + 66 * S()) + 90 * S();
    top = world->BuildState(id, global::X(50), y, 400, false, 0, 0);
    ASSERT_TRUE(game->StepUntil([&] { return !top->Active; }, 60 * 10));
  }
  Shot(*game, "stack-tower.png");
  world->StarShower(top->CurrX, top->CurrY, 20 * S(), 1);
  game->Step(12);
  Shot(*game, "stack-shower.png");
  const auto burst = FlyingStars(world);
  ASSERT_EQ(burst.size(), 16u);
  world->StarFall(0.5f, true);
  EXPECT_EQ(FlyingStars(world).size(), 46u);
  game->Step(60);
  Shot(*game, "stack-star-fall.png");
  // The stars fly through the tower: it stands where it stood.
  for (const auto& r : world->aryStates)
    if (::State* s = r) {
      EXPECT_FALSE(s->IsGhost);
    }
  ASSERT_TRUE(game->StepUntil([&] { return FlyingStars(world).empty(); }, 60 * 8));
  EXPECT_EQ(world->aryStates.size(), 4u);
  for (const auto& r : world->aryStates)
    if (::State* s = r) {
      EXPECT_LT(std::fabs(s->CurrX - global::X(50)), 264 * S()) << s->name;
    }
}

// ---------------------------------------------------------------- Capital Drop

TEST_F(EffectsStage, AStateDroppedIntoCapitalDropRidesAllThreeRowsAndFallsOutAtTheEnd) {
  Open("Capital Drop", "Capital Drop");
  const float lastX = world->BuildGears();
  world->BuildCapitalWalls();
  world->GearCollidersOn();
  world->SetGearSpeed(160);
  // A capital box and a state over the start of the top row, as the game drops them.
  const float most = 130 * S();  // the game fits its states into this square
  ::State* state = world->BuildState(6, global::X(20), global::GameHeight() + 60 * S(), 0, false, most, most);
  world->BuildCapitalBox(44, global::X(12), global::GameHeight() + 240 * S(), false);
  world->BuildCapitalBox(12, global::X(30), global::GameHeight() + 420 * S(), false);
  Ref<::State> ref = state;
  bool rodeTop = false, rodeMiddle = false, rodeBottom = false;
  int frame = 0;
  while (ref && frame < 60 * 60) {
    game->Step(1);
    ++frame;
    if (!ref) break;
    const float x = state->CurrX, y = state->CurrY;
    if (y > global::Y(60) && y < global::Y(90) && x > global::X(55)) rodeTop = true;
    if (rodeTop && y > global::Y(30) && y < global::Y(60) && x < global::X(40)) rodeMiddle = true;
    if (rodeMiddle && y < global::Y(30) && x > lastX - 40 * S()) rodeBottom = true;
    if (frame == 60 * 3) Shot(*game, "capital-drop-top-row.png");
    if (frame == 60 * 9) Shot(*game, "capital-drop-middle-row.png");
  }
  Shot(*game, "capital-drop-end.png");
  EXPECT_TRUE(rodeTop);
  EXPECT_TRUE(rodeMiddle);
  EXPECT_TRUE(rodeBottom);
  EXPECT_EQ(ref.Get(), nullptr) << "still in the world after " << frame << " frames";
  // Tapping a box tells the screen which state it stands for.
  for (const auto& r : world->aryCapitals)
    if (CapitalBox* c = r) {
      EXPECT_GT(c->BodyStateID(), 0);
    }
}

TEST_F(EffectsStage, CapitalDropsStageWithItsWallsShown) {
  Open("Capital Drop", "Capital Drop");
  world->BuildGears();
  world->BuildCapitalWalls();
  world->GearCollidersOn();
  world->SetGearSpeed(120);
  // Invisible walls, drawn only for this picture.
  for (const auto& r : world->aryMisc)
    if (PhysicsObject* o = r; o && std::string(o->ClassName()) == "Box") {
      o->SetVisible(true, true);
      o->ShowBoxes();
    }
  // One object every second and a half over the start of the top row, states and capitals by
  // turns, as the game drops them.
  const int ids[] = {6, 44, 16, 12, 36, 5};
  const float most = 130 * S();
  for (int i = 0; i < 12; ++i) {
    const int id = ids[(i / 2 + (i % 2) * 3) % 6];
    const float y = std::max(world->HighestStateY() + most, global::GameHeight() + most * 0.5f);
    if (i % 2 == 0) world->BuildState(id, global::X(20), y, 0, false, most, most);
    else world->BuildCapitalBox(id, global::X(20), y, false);
    game->Step(90);
  }
  Shot(*game, "capital-drop-stage.png");
  EXPECT_FALSE(world->CapitalsOnScreen().empty());
}

// ---------------------------------------------------------------- Pile Up

TEST_F(EffectsStage, PileUpsWallsRiseRowByRowAndHoldThePileOnThePedestal) {
  Open("Pile Up", "Pile Up");
  Pedestal* pedestal = NewObject<Pedestal>("PileUp: Pedestal");
  pedestal->Set(screen, "Sam");
  screen->AddChild(pedestal, 4, true);
  pedestal->SetXY(0, 0);
  pedestal->SetWidth(std::min(528 * S(), global::GameWidth()), true);
  pedestal->Raise(2);
  pedestal->AddPedestalPhysics();
  world->BuildBonusWalls(pedestal->CurrWidth());
  Checkered* line = NewObject<Checkered>("PileUp: CheckeredLine");
  line->Set(screen);
  screen->AddChild(line, 4, true);
  line->SetScale(1);
  line->AlphaAdjust = 0.75f;
  line->SetAlpha(1);
  line->SetXY(global::X(50), 820 * S());
  line->SetWidth(global::GameWidth(), true);
  game->Step(60);
  Shot(*game, "pile-up-walls-rising.png");
  game->Step(60 * 3);
  Shot(*game, "pile-up-walls.png");
  int shown = 0;
  for (const auto& r : world->aryMisc)
    if (WallBall* b = dynamic_cast<WallBall*>(r.Get()); b && b->CurrVisible && b->mcWallBall->CurrAlpha == 1) ++shown;
  EXPECT_EQ(shown, 20);

  for (int i = 0; i < 14; ++i) {
    world->BuildRandomState(global::RandomNumber(global::X(40), global::X(60), false), global::GameHeight() + 80 * S(),
                            600, true, false);
    game->Step(45);
  }
  game->Step(60 * 3);
  Shot(*game, "pile-up-pile.png");
  // Nothing got through the walls of balls.
  const float half = pedestal->CurrWidth() * 0.5f;
  for (const auto& r : world->aryStates)
    if (::State* s = r) {
      EXPECT_LT(std::fabs(s->CurrX - global::X(50)), half) << s->name;
    }
  EXPECT_EQ(world->aryStates.size(), 14u);
}

}  // namespace
