// SPDX-License-Identifier: GPL-3.0-or-later
// Capital Drop played headless on the real game by a named player: states and capital boxes
// drop onto the turning gears and ride them down, a state and its capital tapped one after the
// other are thrown off and score, taps that do not pair up only move the first tap, a state
// that falls out ends the game with the score, the level and the stored best. Pictures of the
// phases go beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "bonus/BonusGameCapital.h"
#include "framework/global.h"
#include "physics/CapitalBox.h"
#include "physics/TavPhysics.h"
#include "platform/SceneObject.h"
#include "shell/Main.h"
#include "support/BonusGameChecks.h"
#include "support/GameHarness.h"

namespace {

constexpr int kProfile = 3;

HarnessOptions Screen(int w, int h) { return HarnessOptions::Sized(w, h); }

// Makes player 3 current, opens Capital Drop and picks the level on its popup.
BonusGameCapital* OpenGame(GameHarness& game, const std::string& pLevelButton) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(kProfile), "", "", "");
  driver->Command("SetPlayerName", "MILO", "", "", "");
  driver->Command("DontShowInstructionsCapitalDrop", "", "", "", "");
  driver->Command("NewScreen", "Capital Drop", "next", "", "");
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  auto* p = dynamic_cast<BonusGameCapital*>(driver->CurrentScreen.Get());
  if (!p) return nullptr;
  game.StepUntil([&] { return p->mcPopupDifficulty && p->mcReady; }, 120);
  p->Command("Popup-" + pLevelButton, "", "", "", "");
  return p;
}

bool WaitForPlay(GameHarness& game, BonusGameCapital* p) {
  return game.StepUntil([&] { return p->GameStarted; }, 60 * 8);
}

std::filesystem::path ShotFolder() { return GalleryFolder("capitaldrop-gallery"); }
void Shot(GameHarness& game, const std::string& pName) {
  game.Step(1, true);
  EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / (pName + ".png")).string()));
}

std::string Text(const Ref<TavText>& pLabel) { return pLabel ? pLabel->GetText() : "<none>"; }

// A state on screen that is not being thrown off.
::State* LiveState(BonusGameCapital* p) {
  for (const auto& r : p->mcPhysics->aryStates)
    if (::State* s = r; s && !s->IsGhost && !s->name.empty()) return s;
  return nullptr;
}

// What the world reports for a tap on a state and on a capital box.
void TapState(BonusGameCapital* p, ::State* s) {
  p->Command("PHYSICS-StateIDTouched", std::to_string(s->StateID), s->name, "100", "100");
}
void TapCapital(BonusGameCapital* p, ::State* s) {
  p->Command("PHYSICS-CapitalTouched", std::to_string(s->StateID), s->name, "100", "100");
}

}  // namespace

TEST(CapitalDropScenario, ObjectsRideTheGearsAPairScoresAndALostStateEndsTheGame) {
  struct Case { int w, h; const char* level; int levelNumber; };
  for (const Case c : {Case{768, 1024, "Easy", 1}, Case{1080, 2340, "Hard", 3}}) {
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    GameHarness game(Screen(c.w, c.h));
    BonusGameCapital* p = OpenGame(game, c.level);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitForPlay(game, p)) << size;
    EXPECT_EQ(Text(p->lblDifficulty), c.level);
    EXPECT_EQ(Text(p->lblScore), "0");
    EXPECT_EQ(Text(p->lblScoreBest), "---");
    // The pre-fill objects have fallen onto the gears and are carried down, still on screen.
    TavPhysics* world = p->mcPhysics;
    ::State* s = LiveState(p);
    ASSERT_NE(s, nullptr) << size;
    game.Step(60 * 3);
    EXPECT_FALSE(p->IsGameOver) << size;
    ASSERT_NE(LiveState(p), nullptr);
    s = LiveState(p);
    EXPECT_GT(s->CurrY, 0) << size;
    EXPECT_LT(s->CurrY, global::GameHeight()) << size;
    EXPECT_GT(p->GearSpeed, 0);
    Shot(game, "play-" + size);

    // The state, then its capital: both are thrown off and the point is shown.
    if (("," + world->CapitalsOnScreen() + ",").find("," + std::to_string(s->StateID) + ",") == std::string::npos)
      world->BuildCapitalBox(s->StateID, global::X(50), global::Y(80), false);
    TapState(p, s);
    EXPECT_NE(Text(p->lblMessage).find("the CAPITAL of " + s->name), std::string::npos);
    TapCapital(p, s);
    EXPECT_EQ(p->Score, 1);
    EXPECT_EQ(Text(p->lblScore), "1");
    EXPECT_EQ(Text(p->lblMessage), "");
    EXPECT_TRUE(s->IsGhost);
    EXPECT_EQ(("," + world->CapitalsOnScreen() + ",").find("," + std::to_string(s->StateID) + ","),
              std::string::npos);

    // A state that falls out of the world ends the game.
    p->Command("PHYSICS-StateDestroyed", "Ohio", "", "", "");
    EXPECT_TRUE(p->IsGameOver);
    EXPECT_TRUE(p->mcButtonExit->IsHidden);
    ASSERT_TRUE(game.StepUntil([&] { return p->mcButtonPlayAgain.Get() != nullptr; }, 60 * 6));
    EXPECT_EQ(Text(p->lbCompletedTitle), "Game Over");
    EXPECT_EQ(Text(p->lbCompletedScore), "1");
    EXPECT_EQ(Text(p->lbCompletedHighScoreLabel), "New High Score!");
    EXPECT_EQ(Text(p->lbCompletedDifficulty), c.level == std::string("Easy") ? "EASY" : "HARD");
    Main* driver = game.Driver();
    EXPECT_EQ(driver->Command("HighScoreCapitalDrop", std::to_string(c.levelNumber), "", "", ""), "1");
    EXPECT_EQ(driver->Command("HighScoreCapitalDrop", "2", "", "", ""), "-1");
    // A second loss changes nothing.
    p->Command("PHYSICS-StateDestroyed", "Iowa", "", "", "");
    EXPECT_EQ(Text(p->lbCompletedScore), "1");
    game.Step(60);
    Shot(game, "result-" + size);
  }
}

// The capital on a tumbling box reads level all the way down: the caption keeps the box's centre
// and scale but not its turn, on a tablet and on a letterboxed laptop.
TEST(CapitalDropScenario, TheCapitalsReadLevelOnTumblingBoxes) {
  for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    GameHarness game(Screen(w, h));
    BonusGameCapital* p = OpenGame(game, "Easy");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitForPlay(game, p));
    int turnedBoxes = 0;
    for (int frame = 0; frame < 60 * 10; frame += 5) {
      game.Step(5);
      for (const auto& r : p->mcPhysics->aryCapitals) {
        CapitalBox* box = r;
        if (!box || !box->lblCapital || !box->Owner() || !box->lblCapital->Owner()) continue;
        const platform::SceneObject* caption = box->lblCapital->Owner();
        float turn = std::fmod(std::fabs(box->Owner()->WorldEulerAngles().z), 360.0f);
        if (turn > 180) turn = 360 - turn;
        if (turn > 10) ++turnedBoxes;
        float level = std::fmod(std::fabs(caption->WorldEulerAngles().z), 360.0f);
        if (level > 180) level = 360 - level;
        EXPECT_LT(level, 0.5f) << box->name << " at frame " << frame << ", the box turned " << turn;
        const platform::Vec3 a = caption->WorldPosition(), c = box->Owner()->WorldPosition();
        EXPECT_NEAR(a.x, c.x, 0.01f) << box->name;
        EXPECT_NEAR(a.y, c.y, 0.01f) << box->name;
        EXPECT_NEAR(caption->LossyScale().x, box->lblCapital->CurrScale * box->Owner()->LossyScale().x, 1e-3f);
      }
    }
    // The boxes did tumble on the way.
    EXPECT_GT(turnedBoxes, 0);
    Shot(game, "level-capitals-" + size);
  }
}

TEST(CapitalDropScenario, OnlyAStateAndItsCapitalInARowMatch) {
  GameHarness game(Screen(768, 1024));
  BonusGameCapital* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForPlay(game, p));
  TavPhysics* world = p->mcPhysics;
  ::State* a = world->BuildState(5, global::X(40), global::Y(70), 0, true, p->StateMaxWidth, p->StateMaxHeight);
  ::State* b = world->BuildState(9, global::X(60), global::Y(70), 0, true, p->StateMaxWidth, p->StateMaxHeight);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A state, another state's capital, the first state again: no pair; that capital is now the
  // first tap.
  TapState(p, a);
  TapCapital(p, b);
  EXPECT_EQ(p->sStateNameLastTouched, b->name);
  EXPECT_FALSE(p->StateWasLastTouched);
  TapState(p, a);
  EXPECT_EQ(p->Score, 0);
  // The same state twice: no pair.
  TapState(p, a);
  EXPECT_EQ(p->Score, 0);
  EXPECT_FALSE(a->IsGhost);
  // The state, then its capital: a pair.
  TapCapital(p, a);
  EXPECT_EQ(p->Score, 1);
  EXPECT_TRUE(a->IsGhost);
  EXPECT_FALSE(b->IsGhost);
  // A capital first, then its state: a pair too.
  TapCapital(p, b);
  EXPECT_NE(Text(p->lblMessage).find("the STATE whose capital is"), std::string::npos);
  TapState(p, b);
  EXPECT_EQ(p->Score, 2);
  EXPECT_TRUE(b->IsGhost);
  // A tap on nothing is ignored.
  p->Command("PHYSICS-StateIDTouched", "0", "", "0", "0");
  EXPECT_EQ(p->sStateNameLastTouched, "");
}

TEST(CapitalDropScenario, AGameWithoutAPairShowsNoNewBestAndAZeroBest) {
  GameHarness game(Screen(768, 1024));
  BonusGameCapital* p = OpenGame(game, "Med");
  ASSERT_NE(p, nullptr);
  // Taps before play count for nothing; a state lost during the countdown already ends it.
  ASSERT_TRUE(game.StepUntil([&] { return p->bGameStart; }, 60 * 4));
  EXPECT_FALSE(p->GameStarted);
  p->Command("PHYSICS-StateDestroyed", "Utah", "", "", "");
  EXPECT_TRUE(p->IsGameOver);
  ASSERT_TRUE(game.StepUntil([&] { return p->mcButtonPlayAgain.Get() != nullptr; }, 60 * 6));
  EXPECT_EQ(Text(p->lbCompletedScore), "0");
  EXPECT_EQ(Text(p->lbCompletedHighScoreLabel), "High Score:");
  EXPECT_EQ(Text(p->lbCompletedHighScore), "0");
  EXPECT_EQ(Text(p->lbCompletedDifficulty), "MEDIUM");
  EXPECT_EQ(p->Score, 0);
}

TEST(CapitalDropScenario, TheGearsSpeedUpOnePercentAnObjectUpToTheLevelsLimit) {
  GameHarness game(Screen(768, 1024));
  BonusGameCapital* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForPlay(game, p));
  const float before = p->GearSpeed;
  p->NextObject(true);
  EXPECT_NEAR(p->GearSpeed, before * 1.01f, 0.01f);
  for (int i = 0; i < 200; ++i) p->NextObject(true);
  EXPECT_FLOAT_EQ(p->GearSpeed, 198);
  EXPECT_FLOAT_EQ(p->StateDelay, 1.4f);
}

// Left alone, the game keeps every state that lies low supplied with its capital: each one gets
// its box by the next drop (at most the level's delay of 7.2 s), and no box is ever built for
// no state at all.
TEST(CapitalDropScenario, EveryLowStateGetsItsOwnCapitalAndNoBoxIsBlank) {
  GameHarness game(Screen(768, 1024));
  BonusGameCapital* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForPlay(game, p));
  TavPhysics* world = p->mcPhysics;
  // A state lying low without its capital, so the next drop must be its box.
  ::State* low = world->BuildState(13, global::X(70), global::Y(30), 0, true, p->StateMaxWidth, p->StateMaxHeight);
  ASSERT_NE(low, nullptr);
  std::map<int, int> lowSince;  // state ID -> the frame it was first seen low without its capital
  constexpr int kLimit = static_cast<int>((7.2f + 0.5f) * 60);
  int lowStatesServed = 0;
  for (int frame = 0; frame < 60 * 20 && !p->IsGameOver; ++frame) {
    game.Step();
    for (const auto& r : world->aryCapitals) {
      CapitalBox* box = r;
      if (!box) continue;
      ASSERT_GE(box->StateID, 1) << "frame " << frame;
      ASSERT_LE(box->StateID, 50) << "frame " << frame;
      ASSERT_TRUE(box->lblCapital && !box->lblCapital->GetText().empty()) << "frame " << frame;
    }
    const std::string caps = "," + world->CapitalsOnScreen() + ",";
    const std::string lows = world->StateIDsOnScreen(0.56f * global::GameHeight());
    std::map<int, int> still;
    for (int n = 1; n <= global::ListSize(lows, ","); ++n) {
      const int id = global::ParseInt(global::GetFromList(lows, n, ","), 0);
      if (caps.find("," + std::to_string(id) + ",") != std::string::npos) continue;
      const int since = lowSince.count(id) ? lowSince[id] : frame;
      ASSERT_LT(frame - since, kLimit) << "state " << id << " has waited for its capital too long";
      still[id] = since;
    }
    for (const auto& [id, since] : lowSince)
      if (!still.count(id)) ++lowStatesServed;
    lowSince = still;
  }
  EXPECT_GE(lowStatesServed, 1);
}

// The best is stored the moment the game ends, so the back key pressed at once loses nothing.
TEST(CapitalDropScenario, TheBestIsStoredWhenTheGameEndsThoughTheBackKeyLeavesAtOnce) {
  GameHarness game(Screen(768, 1024));
  BonusGameCapital* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForPlay(game, p));
  p->Score = 4;
  p->Command("PHYSICS-StateDestroyed", "Ohio", "", "", "");
  ASSERT_TRUE(p->IsGameOver);
  game.Step();
  Main* driver = game.Driver();
  driver->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 120));
  EXPECT_EQ(driver->Command("HighScoreCapitalDrop", "1", "", "", ""), "4");
}

// The ways in and out: the instructions first when the player wants them (the back key leaves
// from them), then the level question; the exit question by EXIT and by the back key, where
// "No" and the back key keep playing and "Yes" leaves; the back key over the result leaves.
TEST(CapitalDropScenario, TheInstructionsTheExitQuestionAndTheBackKey) {
  CheckTheInstructionsComeFirst<BonusGameCapital>("Capital Drop", kProfile, "MILO", [](BonusGameCapital* g) { return g->mcPopupDifficulty.Get() != nullptr; });

  {
    GameHarness game(Screen(768, 1024));
    BonusGameCapital* p = OpenGame(game, "Easy");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitForPlay(game, p));
    Main* driver = game.Driver();
    CheckTheExitQuestionKeepsPlaying(game, p);
    EXPECT_EQ(driver->CurrentScreenName, "Capital Drop");
    CheckBackKeyAndYesLeave(game, p);
  }

  GameHarness over(Screen(768, 1024));
  BonusGameCapital* q = OpenGame(over, "Easy");
  ASSERT_NE(q, nullptr);
  ASSERT_TRUE(WaitForPlay(over, q));
  q->Command("PHYSICS-StateDestroyed", "Ohio", "", "", "");
  ASSERT_TRUE(over.StepUntil([&] { return q->mcButtonPlayAgain.Get() != nullptr; }, 60 * 6));
  over.Driver()->TouchEvent(-1, 10, 0, 0);
  EXPECT_FALSE(q->ShowingExitPopup);
  EXPECT_TRUE(over.StepUntil([&] { return over.Driver()->CurrentScreenName == "My States"; }, 120));
}

// While a state lies low the hazard sign pulses between alpha 0.25 and 0.8 every 0.8 s.
TEST(CapitalDropScenario, TheHazardPulsesWhileAStateLiesLow) {
  GameHarness game(Screen(768, 1024));
  BonusGameCapital* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForPlay(game, p));
  TavPhysics* world = p->mcPhysics;
  ASSERT_NE(world->BuildState(13, global::X(70), global::Y(30), 0, true, p->StateMaxWidth, p->StateMaxHeight), nullptr);
  p->NextObject(false);
  ASSERT_TRUE(p->IsWarning);
  TavSprite* hazard = p->mcHazard;
  game.Step(30);  // the pulse is under way
  float low = 1, high = 0;
  int turns = 0;
  float last = hazard->CurrAlpha;
  bool falling = true;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    game.Step();
    const float a = hazard->CurrAlpha;
    low = std::min(low, a);
    high = std::max(high, a);
    if (falling && a > last + 1e-4f) { falling = false; ++turns; }
    else if (!falling && a < last - 1e-4f) { falling = true; ++turns; }
    last = a;
  }
  EXPECT_NEAR(low, 0.25f, 0.03f);
  EXPECT_NEAR(high, 0.8f, 0.03f);
  EXPECT_GE(turns, 3);  // down, up, down ... over four seconds
}
