// SPDX-License-Identifier: GPL-3.0-or-later
// Pile Up played headless on the real game by a named player: the level chosen in the popup
// sets how many states wait on the pile and how fast new ones drop; the caption names a state
// on the screen, the right one goes and a wrong one blinks the meant one; clearing the screen
// wins with the time, stored as the best for the level; a pile touching the checkered line
// counts down and loses. Pictures of the phases go beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bonus/BonusGamePile.h"
#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"
#include "support/BonusGameChecks.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"

namespace {

constexpr int kProfile = 2;
constexpr int kFps = 60;

HarnessOptions Screen(int w, int h) { return HarnessOptions::Sized(w, h); }

// Makes player 2 ("ROSA") current and opens Pile Up for her without the instructions.
BonusGamePile* OpenGame(GameHarness& game) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(kProfile), "", "", "");
  driver->Command("SetPlayerName", "ROSA", "", "", "");
  driver->Command("DontShowInstructionsPileUp", "", "", "", "");
  driver->Command("NewScreen", "Pile Up", "next", "", "");
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  return dynamic_cast<BonusGamePile*>(driver->CurrentScreen.Get());
}

// Waits for the level question and its pre-fill, answers it and runs until play begins.
bool ChooseAndPlay(GameHarness& game, BonusGamePile* p, const std::string& pChoice) {
  if (!game.StepUntil([&] { return p->ShowingDifficultyPopup && p->StatesBuilt >= 6; }, kFps * 5)) return false;
  p->Command("Popup-" + pChoice, "", "", "", "");
  return game.StepUntil([&] { return p->GameStarted; }, kFps * 12);
}

// What the world reports when the player's finger hits the state of this name.
void TapState(BonusGamePile* p, const std::string& pName) {
  p->Command("PHYSICS-StateIDTouched", "1", pName, "100.7", "200.2");
}

std::string OtherStateOnScreen(BonusGamePile* p) {
  const std::string list = p->mcPhysics->StateNamesOnScreen();
  for (int i = 1; i <= SuperGlobal::ListSize(list, "|"); ++i) {
    const std::string name = SuperGlobal::GetFromList(list, i, "|");
    if (name != p->sStateNameToTap) return name;
  }
  return "";
}

std::filesystem::path ShotFolder() { return GalleryFolder("pileup-gallery"); }
void Shot(GameHarness& game, const std::string& pName) {
  game.Step(1, true);
  EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / (pName + ".png")).string()));
}
std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }
std::string Text(const Ref<TavText>& pLabel) { return pLabel ? pLabel->GetText() : "<none>"; }

}  // namespace

TEST(PileUpScenario, ALevelSetsThePileAndThePaceOfTheDrops) {
  struct Case {
    const char* choice;
    int level, prefill;
    float delay, minDelay;
    const char* label;
  };
  for (const Case c : {Case{"Easy", 1, 6, 10, 3, "Easy"}, Case{"Med", 2, 9, 6.75f, 2, "Medium"},
                       Case{"Hard", 3, 12, 3.75f, 1, "Hard"}}) {
    GameHarness game(Screen(768, 1024));
    BonusGamePile* p = OpenGame(game);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return p->ShowingDifficultyPopup && p->StatesBuilt >= 6; }, kFps * 5));
    // Waiting above the screen, held still, while the question is up.
    for (const Ref<::State>& s : p->mcPhysics->aryStates)
      if (s) {
        EXPECT_GT(s->CurrY, global::Y(100)) << c.choice;
      }
    p->Command("Popup-" + std::string(c.choice), "", "", "", "");
    p->Command("Popup-Easy", "", "", "", "");  // a second choice is ignored
    EXPECT_EQ(p->DifficultyLevel, c.level);
    EXPECT_EQ(Text(p->lblDifficulty), c.label);
    ASSERT_TRUE(game.StepUntil([&] { return p->GameStarted; }, kFps * 12)) << c.choice;
    EXPECT_EQ(p->StatesBuilt, c.prefill) << c.choice;
    EXPECT_TRUE(p->PedestalInPlace);
    EXPECT_FALSE(p->mcButtonExit->IsHidden);
    EXPECT_FLOAT_EQ(p->StateDelay, c.delay);
    EXPECT_EQ(Text(p->lblScore), "0:00");
    EXPECT_EQ(Text(p->lblScoreBest), "---");
    if (c.level == 2) Shot(game, "playing-medium");

    // Each drop shortens the wait by one per cent, never below the level's floor.
    const int states = static_cast<int>(p->mcPhysics->aryStates.size());
    ASSERT_TRUE(game.StepUntil([&] { return p->StateDelay < c.delay; }, kFps * 12)) << c.choice;
    EXPECT_NEAR(p->StateDelay, c.delay * 0.99f, 1e-4f);
    EXPECT_EQ(static_cast<int>(p->mcPhysics->aryStates.size()), states + 1);
    for (int i = 0; i < 400; ++i) p->Command("TargetCompleted", "RandomState", "", "", "");
    EXPECT_FLOAT_EQ(p->StateDelay, c.minDelay) << c.choice;
  }
}

TEST(PileUpScenario, TappingTheNamedStatesClearsTheScreenAndStoresTheBestTimeForTheLevel) {
  GameHarness game(Screen(1080, 2340));
  BonusGamePile* p = OpenGame(game);
  ASSERT_NE(p, nullptr);
  Shot(game, "difficulty-" + Size(1080, 2340));
  ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
  ASSERT_FALSE(p->sStateNameToTap.empty());
  ASSERT_NE(p->mcStateToClickBox, nullptr);
  EXPECT_EQ(p->mcStateToClickBox->GetText(), "Tap " + p->sStateNameToTap);
  EXPECT_TRUE(SuperGlobal::ItemInList(p->mcPhysics->StateNamesOnScreen(), p->sStateNameToTap, "|"));

  // The clock runs from play's beginning.
  game.Step(kFps * 3 + 5);
  EXPECT_EQ(p->Seconds, 3);
  EXPECT_EQ(Text(p->lblScore), "0:03");
  Shot(game, "playing-" + Size(1080, 2340));

  // A wrong tap hides the caption and blinks the meant state; taps meanwhile are ignored.
  const std::string meant = p->sStateNameToTap;
  const std::string other = OtherStateOnScreen(p);
  ASSERT_FALSE(other.empty());
  TapState(p, other);
  EXPECT_TRUE(p->ShowingCorrectAnswer);
  EXPECT_TRUE(p->mcStateToClickBox->IsHidden);
  TapState(p, meant);
  EXPECT_TRUE(SuperGlobal::ItemInList(p->mcPhysics->StateNamesOnScreen(), meant, "|"));
  TapState(p, "");  // a tap that hit no state
  ASSERT_TRUE(game.StepUntil([&] { return !p->ShowingCorrectAnswer; }, kFps * 4));
  EXPECT_FALSE(p->mcStateToClickBox->IsHidden);
  for (const Ref<::State>& s : p->mcPhysics->aryStates)
    if (s && s->name == meant) {
      EXPECT_TRUE(s->CurrVisible);  // ends visible
    }

  // The right taps remove the states one by one; the last one wins at once.
  int taps = 0;
  while (!p->IsGameOver && taps < 60) {
    const std::string name = p->sStateNameToTap;
    TapState(p, name);
    EXPECT_FALSE(SuperGlobal::ItemInList(p->mcPhysics->StateNamesOnScreen(), name, "|"));
    ++taps;
    game.Step();
  }
  ASSERT_TRUE(p->IsGameOver);
  EXPECT_TRUE(p->PlayerWins);
  EXPECT_TRUE(p->mcStateToClickBox->IsHidden);
  const int seconds = p->Seconds;
  game.Step(kFps * 2);
  EXPECT_EQ(p->Seconds, seconds);  // the clock stopped
  ASSERT_TRUE(game.StepUntil([&] { return p->mcButtonPlayAgain.Get() != nullptr; }, kFps * 6));
  EXPECT_EQ(Text(p->lbCompletedTime), global::FormatSeconds(static_cast<float>(seconds)));
  EXPECT_EQ(Text(p->lbCompletedHighScoreLabel), "New High Score!");
  EXPECT_EQ(Text(p->lbCompletedDifficulty), "EASY");
  Main* driver = game.Driver();
  EXPECT_EQ(driver->Command("HighScorePileUp", "1", "", "", ""), std::to_string(seconds));
  EXPECT_EQ(driver->Command("HighScorePileUp", "2", "", "", ""), "-1");  // other levels keep theirs
  Shot(game, "result-" + Size(1080, 2340));

  // A slower time is not a new best.
  EXPECT_EQ(driver->Command("SubmitScorePileUp", std::to_string(seconds + 5), "1", "", ""), "NO");
}

TEST(PileUpScenario, APileOnTheLineWarnsFromTenAndLosesAtZeroUnlessItDropsBelow) {
  GameHarness game(Screen(768, 1024));
  BonusGamePile* p = OpenGame(game);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
  // No more drops: a falling state crossing the line would restart the count.
  p->mcPageHeader->ClearTarget();

  // The first count shown is 10, five seconds after the touch; 12 and 11 are never shown.
  p->Command("PHYSICS-StateTouchingCheckered", "", "", "", "");
  game.Step(kFps * 5 - 10);
  EXPECT_TRUE(!p->lblWarning || !p->lblWarning->CurrVisible);
  game.Step(20);
  ASSERT_NE(p->lblWarning, nullptr);
  EXPECT_EQ(Text(p->lblWarning), "WARNING: 10");
  EXPECT_TRUE(p->lblWarning->CurrVisible);
  Shot(game, "warning");

  // Leaving the line at 3 clears the warning; the next touch starts again from the top.
  ASSERT_TRUE(game.StepUntil([&] { return p->WarningCountDown == 3; }, kFps * 16));
  p->Command("PHYSICS-StateNotTouchingCheckered", "", "", "", "");
  EXPECT_FALSE(p->lblWarning->CurrVisible);
  game.Step(kFps * 3);
  EXPECT_EQ(p->WarningCountDown, 3);
  EXPECT_FALSE(p->IsGameOver);
  p->Command("PHYSICS-StateTouchingCheckered", "", "", "", "");
  EXPECT_EQ(p->WarningCountDown, BonusGamePile::kWarningStart);

  // Kept on the line, 25 seconds lose: the question to play again, and no time is stored.
  game.Step(kFps * 24);
  EXPECT_FALSE(p->IsGameOver) << p->WarningCountDown;
  ASSERT_TRUE(game.StepUntil([&] { return p->IsGameOver; }, kFps * 2));
  EXPECT_FALSE(p->PlayerWins);
  EXPECT_TRUE(p->ShowingLosePopup);
  EXPECT_EQ(p->mcLevelCompleted, nullptr);
  EXPECT_EQ(game.Driver()->Command("HighScorePileUp", "1", "", "", ""), "-1");
  Shot(game, "lost");
  p->Command("Popup-Yes", "", "", "", "");
  game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
  EXPECT_NE(dynamic_cast<BonusGamePile*>(game.Driver()->CurrentScreen.Get()), p);
  EXPECT_NE(dynamic_cast<BonusGamePile*>(game.Driver()->CurrentScreen.Get()), nullptr);
}

// A state stuck on the line, at the sizes of a tablet, a slim phone, a letterboxed laptop and a
// small phone: the countdown is drawn at full strength on a dark strip in front of every state,
// between the checkered line and the level's name without touching either, and tall enough to
// read.
TEST(PileUpScenario, TheWarningStandsInFrontOfThePileClearOfTheLevelName) {
  for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1080, 2340}, std::pair{1366, 768}, std::pair{480, 800}}) {
    SCOPED_TRACE(Size(w, h));
    GameHarness game(Screen(w, h));
    BonusGamePile* p = OpenGame(game);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
    p->mcPageHeader->ClearTarget();
    // A state the size of the others caught on the line, held there.
    ASSERT_NE(p->mcPhysics->BuildRandomState(global::X(50), p->mcPhysics->CheckeredY, 600, false, true), nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return p->lblWarning && p->lblWarning->CurrVisible; }, kFps * 8));
    game.Step(kFps);

    const std::vector<layout::Part> parts = layout::VisibleParts(game.Engine());
    const layout::Part *warning = nullptr, *level = nullptr, *line = nullptr, *plate = nullptr;
    int frontState = -1;
    for (const layout::Part& part : parts) {
      if (part.object == p->lblWarning.Get()) warning = &part;
      if (part.object == p->lblDifficulty.Get()) level = &part;
      if (part.object == p->mcWarningPlate.Get()) plate = &part;
      if (p->mcCheckeredLine && part.object == p->mcCheckeredLine->mcCheckered.Get()) line = &part;
      if (layout::EnclosingOfClass(part.object, "State")) frontState = std::max(frontState, part.order);
    }
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_GE(frontState, 0);
    EXPECT_GT(warning->order, frontState);
    EXPECT_GE(warning->alpha, 0.99f);
    // On a dark strip, itself in front of the states, so any count reads over any state.
    ASSERT_NE(plate, nullptr);
    EXPECT_GT(plate->order, frontState);
    EXPECT_LT(plate->order, warning->order);
    EXPECT_TRUE(layout::Inside(warning->rect, plate->rect, 0))
        << layout::Describe(warning->rect) << " " << layout::Describe(plate->rect);
    EXPECT_TRUE(layout::Intersection(warning->rect, level->rect).Empty())
        << layout::Describe(warning->rect) << " " << layout::Describe(level->rect);
    EXPECT_LE(warning->rect.bottom, line->rect.top + 1)
        << layout::Describe(warning->rect) << " " << layout::Describe(line->rect);
    EXPECT_TRUE(layout::Inside(warning->rect, layout::GameArea(), 1)) << layout::Describe(warning->rect);
    EXPECT_GE(warning->lineHeight, layout::MinimumReadableLineHeight());
    Shot(game, "warning-" + Size(w, h));
  }
}

TEST(PileUpScenario, WarningColoursRunFromRedThroughYellowBackToRed) {
  struct Case { int count; float r, g; };
  for (const Case c : {Case{10, 1, 0}, Case{9, 0.8941f, 1}, Case{8, 0.98823f, 1}, Case{7, 1, 0.8235f},
                       Case{5, 1, 0.5647f}, Case{2, 1, 0.1411f}, Case{1, 1, 0}, Case{0, 1, 0}}) {
    float rgb[3];
    BonusGamePile::WarningColor(c.count, rgb);
    EXPECT_FLOAT_EQ(rgb[0], c.r) << c.count;
    EXPECT_FLOAT_EQ(rgb[1], c.g) << c.count;
    EXPECT_FLOAT_EQ(rgb[2], 0) << c.count;
  }
}

// The best time is stored the moment the game is won, so the back key pressed at once loses
// nothing.
TEST(PileUpScenario, TheBestIsStoredWhenTheGameEndsThoughTheBackKeyLeavesAtOnce) {
  GameHarness game(Screen(768, 1024));
  BonusGamePile* p = OpenGame(game);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
  game.Step(kFps * 2 + 5);
  for (int taps = 0; !p->IsGameOver && taps < 60; ++taps) {
    TapState(p, p->sStateNameToTap);
    game.Step();
  }
  ASSERT_TRUE(p->IsGameOver);
  ASSERT_TRUE(p->PlayerWins);
  const int seconds = p->Seconds;
  game.Step();
  Main* driver = game.Driver();
  driver->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 120));
  EXPECT_EQ(driver->Command("HighScorePileUp", "1", "", "", ""), std::to_string(seconds));
}

// The caption never asks for a state that has left the world: a named state thrown out (a
// ghost flying off) or fallen off the screen gives way to another one on screen at once.
TEST(PileUpScenario, TheNamedStateIsReplacedAsSoonAsItLeavesTheWorld) {
  for (const bool thrown : {true, false}) {
    SCOPED_TRACE(thrown ? "thrown out" : "fallen off");
    GameHarness game(Screen(768, 1024));
    BonusGamePile* p = OpenGame(game);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
    game.Step(kFps);
    TavPhysics* world = p->mcPhysics;
    const std::string named = p->sStateNameToTap;
    ::State* gone = nullptr;
    for (const Ref<::State>& s : world->aryStates)
      if (s && s->name == named) gone = s;
    ASSERT_NE(gone, nullptr);
    if (thrown) {
      TavPhysics::MakeGhost(gone);
      world->PropelObject(gone);
    } else {
      gone->SetXY(gone->CurrX, -global::GameHeight());  // below the stage: the world lets it go
    }
    ASSERT_TRUE(game.StepUntil([&] { return p->sStateNameToTap != named; }, kFps / 2));
    EXPECT_FALSE(p->IsGameOver);
    EXPECT_EQ(p->mcStateToClickBox->GetText(), "Tap " + p->sStateNameToTap);
    bool live = false;
    for (const Ref<::State>& s : world->aryStates)
      if (s && s->name == p->sStateNameToTap && !s->IsGhost && !s->DestroyMe) live = true;
    EXPECT_TRUE(live) << p->sStateNameToTap;
  }
}

// The ways in and out: the instructions first when wanted (the back key leaves from them),
// then the level question; the exit question by EXIT and the back key ("No" and the back key
// keep playing, "Yes" leaves); after a loss "No" and the back key lead to My States; the back
// key over the result leaves.
TEST(PileUpScenario, TheInstructionsTheExitQuestionTheLoseQuestionAndTheBackKey) {
  CheckTheInstructionsComeFirst<BonusGamePile>("Pile Up", kProfile, "ROSA", [](BonusGamePile* g) { return g->ShowingDifficultyPopup; });
  {
    GameHarness game(Screen(768, 1024));
    BonusGamePile* p = OpenGame(game);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
    CheckTheExitQuestionKeepsPlaying(game, p);
    CheckBackKeyAndYesLeave(game, p);
  }
  for (const bool back : {false, true}) {
    GameHarness game(Screen(768, 1024));
    BonusGamePile* p = OpenGame(game);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
    p->GameOver(false);
    ASSERT_TRUE(p->ShowingLosePopup);
    game.Step(40);
    if (back) game.Driver()->TouchEvent(-1, 10, 0, 0);
    else p->Command("Popup-No", "", "", "", "");
    EXPECT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "My States"; }, 120)) << back;
    EXPECT_EQ(game.Driver()->Command("HighScorePileUp", "1", "", "", ""), "-1");
  }
  {
    GameHarness game(Screen(768, 1024));
    BonusGamePile* p = OpenGame(game);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(ChooseAndPlay(game, p, "Easy"));
    p->GameOver(true);
    ASSERT_TRUE(game.StepUntil([&] { return p->mcButtonPlayAgain.Get() != nullptr; }, kFps * 6));
    game.Driver()->TouchEvent(-1, 10, 0, 0);
    EXPECT_FALSE(p->ShowingExitPopup);
    EXPECT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "My States"; }, 120));
  }
}
