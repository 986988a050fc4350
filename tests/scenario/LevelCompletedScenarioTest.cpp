// SPDX-License-Identifier: GPL-3.0-or-later
// The level-completed panel over a real stacking game: the figures and the 60 % rule, the draw
// of a state not yet earned recorded at once, the roulette stopping on it, the worried state
// and its bubble when too few answers were right, the funny face after the roulette, and the
// two buttons. Pictures of both outcomes go beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "framework/global.h"
#include "shell/Main.h"
#include "stackgame/LevelCompleted.h"
#include "stackgame/StackGame.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"

namespace {

constexpr int kProfile = 3;

HarnessOptions Screen(int w, int h) { return HarnessOptions::Sized(w, h); }

// Opens the stacking game for player 3 with the first pAchieved states earned, and wins the
// level at once with pRight of pAsked answers right.
LevelCompleted* WinLevel(GameHarness& game, int pRight, int pAsked, int pAchieved = 0) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(kProfile), "", "", "");
  driver->Command("SetPlayerName", "SAM", "", "", "");
  for (int id = 1; id <= pAchieved; ++id) driver->Command("SetStateAchieved", std::to_string(id), "", "", "");
  driver->Command("DontShowInstructionsStack", "", "", "", "");
  driver->Command("NewScreen", "Stack Game", "next", "Main Menu", "");
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  auto* sg = dynamic_cast<StackGame*>(driver->CurrentScreen.Get());
  if (!sg) return nullptr;
  game.Step(60 * 4);
  sg->NumQuestionsCorrect = pRight;
  sg->NumQuestions = pAsked;
  sg->Command("PHYSICS-LevelComplete", "NO", "", "", "");
  return sg->mcLevelCompleted;
}

std::filesystem::path ShotFolder() { return GalleryFolder("stackgame-gallery"); }

TEST(LevelCompletedFigures, PerMilleAndTheShownPercentage) {
  struct Case { int right, asked; float perMille; const char* shown; };
  // The shown percentage is rounded to a tenth, not cut.
  const Case cases[] = {{3, 5, 600.0f, "60.0%"}, {5, 9, 555.6f, "55.6%"}, {2, 3, 666.7f, "66.7%"},
                        {7, 7, 1000.0f, "100.0%"}, {0, 4, 0.0f, "0.0%"}, {1, 8, 125.0f, "12.5%"},
                        {5, 11, 454.5f, "45.5%"}, {1, 3, 333.3f, "33.3%"}, {1, 7, 142.9f, "14.3%"}};
  for (const Case& c : cases) {
    const float p = LevelCompleted::PerMille(c.right, c.asked);
    EXPECT_NEAR(p, c.perMille, 0.01f) << c.right << "/" << c.asked;
    EXPECT_EQ(LevelCompleted::PercentText(p), c.shown) << c.right << "/" << c.asked;
  }
}

// A level without a state says so for a child: how many right answers out of those asked
// would have won one (the 60 % rule itself is unchanged).
TEST(LevelCompletedFigures, WhatANotEarnedLevelSays) {
  struct Case { int asked, toEarn; };
  for (const Case c : {Case{10, 6}, Case{11, 7}, Case{5, 3}, Case{9, 6}, Case{3, 2}, Case{1, 1}, Case{7, 5}}) {
    EXPECT_EQ(LevelCompleted::RightAnswersToEarn(c.asked), c.toEarn) << c.asked;
    EXPECT_GE(LevelCompleted::PerMille(c.toEarn, c.asked), 600.0f) << c.asked;
    EXPECT_LT(LevelCompleted::PerMille(c.toEarn - 1, c.asked), 600.0f) << c.asked;
  }
  EXPECT_EQ(LevelCompleted::NotEarnedText(10), "Answer 6 of 10 right\nto win a state.\nKeep trying!");
}

TEST(LevelCompletedScenario, SixtyPercentEarnsAStateRecordedAtOnceAndTheRouletteStopsOnIt) {
  struct Case { int right, asked; bool earned; };
  for (const Case c : {Case{3, 5, true}, Case{5, 9, false}, Case{2, 3, true}}) {
    GameHarness game(Screen(768, 1024));
    LevelCompleted* panel = WinLevel(game, c.right, c.asked);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->DidEarnState, c.earned) << c.right << "/" << c.asked;
    EXPECT_EQ(panel->lblCorrectAnswersValue->GetText(),
              std::to_string(c.right) + " out of " + std::to_string(c.asked));
    const std::string achieved = game.Driver()->Command("StatesAchieved", "", "", "", "");
    EXPECT_EQ(achieved, c.earned ? std::to_string(panel->iDrawnState) : "");
    EXPECT_GE(panel->iDrawnState, 1);
    EXPECT_LE(panel->iDrawnState, 50);
    // Six different states in the roulette, the drawn one first.
    std::set<int> ids;
    for (const auto& st : panel->aryStates) {
      ASSERT_NE(st.Get(), nullptr);
      ids.insert(st->StateID);
    }
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(panel->aryStates[0]->StateID, panel->iDrawnState);
    EXPECT_EQ(panel->mcBanner.Get() != nullptr, c.earned);
    EXPECT_EQ(panel->mcQuoteBox.Get() != nullptr, !c.earned);
    EXPECT_EQ(panel->lblLevelCompleted->GetText(), c.earned ? "Level Completed!" : "Almost!");
    if (!c.earned) {
      EXPECT_EQ(panel->lblNotEarned->GetText(), LevelCompleted::NotEarnedText(c.asked));
    }
    game.Step(60 * 10);
    EXPECT_TRUE(panel->ButtonsShowing);
    if (c.earned) {
      EXPECT_TRUE(panel->StateIsSelected);
      EXPECT_EQ(panel->StateIndex, 0);
      EXPECT_EQ(panel->iRouletteSteps, 19);
      EXPECT_TRUE(panel->aryStates[0]->CurrVisible);
      EXPECT_EQ(panel->lblStateName->GetText(), panel->aryStates[0]->name);
      // At the bottom (y 9 %), but never down on the pedestal's name plate.
      Button* b = panel->mcButtonMyStates;
      EXPECT_NEAR(b->CurrY,
                  std::max(global::Y(9), StackGame::PedestalTop() + 6 * global::ScreenScale() + b->CurrHeight() / 2),
                  0.5f);
      EXPECT_GT(b->CurrY - b->CurrHeight() / 2, StackGame::PedestalTop());
    } else {
      // The state the player could have had, worried, with the bubble's tail at its mouth.
      ::State* st = panel->aryStates[0];
      EXPECT_TRUE(st->CurrVisible);
      TavSprite* bubble = panel->mcQuoteBox;
      EXPECT_TRUE(bubble->CurrVisible);
      EXPECT_NEAR(bubble->CurrY, st->CurrY + st->MouthY(), 0.5f);
      const float left = bubble->CurrX - 0.53f * bubble->CurrWidth();
      EXPECT_GE(left, global::X(0) - 0.5f);
      EXPECT_LE(left + bubble->CurrWidth(), global::X(100) + 0.5f);
      EXPECT_NEAR(bubble->CurrX, st->CurrX + st->MouthX(), 1.0f);
      EXPECT_NEAR(panel->mcButtonMyStates->CurrY, global::Y(15), 0.5f);
    }
    const std::string file = std::string("panel-") + (c.earned ? "earned" : "not-earned") + "-" +
                             std::to_string(c.right) + "of" + std::to_string(c.asked) + "-768x1024.png";
    game.Step(1, true);
    EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / file).string()));
  }
}

TEST(LevelCompletedScenario, WithAlmostEveryStateEarnedTheDrawIsStillNewAndWithAllAnyState) {
  for (int achieved : {47, 50}) {
    GameHarness game(Screen(768, 1024));
    LevelCompleted* panel = WinLevel(game, 4, 4, achieved);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->DidEarnState);
    if (achieved < 50) {
      EXPECT_GT(panel->iDrawnState, achieved);
    }
    // With the whole collection earned, the new state starts the next collection.
    EXPECT_EQ(game.Driver()->Command("NumStatesAchieved", "", "", "", ""), achieved < 50 ? "48" : "1");
    EXPECT_EQ(game.Driver()->Command("NumStatesAchievedTotal", "", "", "", ""), achieved < 50 ? "48" : "51");
  }
}

TEST(LevelCompletedScenario, TheStackHeightCountsWhileTheGameMeasures) {
  GameHarness game(Screen(768, 1024));
  LevelCompleted* panel = WinLevel(game, 2, 2);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->lblStackHeightValue->GetText(), "0");
  panel->Command("PHYSICS-StackHeightUpdate", "120", "", "", "");
  EXPECT_EQ(panel->lblStackHeightValue->GetText(), "120 Miles");
  panel->Command("PHYSICS-StackHeightFinal", "455", "", "", "");
  EXPECT_EQ(panel->lblStackHeightValue->GetText(), "455 Miles");
}

TEST(LevelCompletedScenario, TheEarnedStatePullsAFaceOnlyAfterTheRouletteStops) {
  GameHarness game(Screen(768, 1024));
  LevelCompleted* panel = WinLevel(game, 5, 5);
  ASSERT_NE(panel, nullptr);
  game.Step(60 * 3);  // the roulette is turning
  ::State* st = panel->aryStates[0];
  ASSERT_FALSE(panel->StateIsSelected);
  panel->TouchEvent(0, 1, st->RealX(), st->RealY());
  EXPECT_FALSE(st->ShowingFunny);
  game.Step(60 * 6);
  ASSERT_TRUE(panel->StateIsSelected);
  panel->TouchEvent(0, 1, st->RealX(), st->RealY());
  EXPECT_TRUE(st->ShowingFunny);
}

TEST(LevelCompletedScenario, TheButtonsLeaveForANewLevelOrMyStatesWithTheEarnedState) {
  struct Case { int right, asked; const char* button; const char* screen; bool handed; };
  const Case cases[] = {{4, 5, "Play Again", "Stack Game", false},
                        {4, 5, "My States", "My States", true},
                        {1, 5, "My States", "My States", false}};
  for (const Case& c : cases) {
    GameHarness game(Screen(768, 1024));
    LevelCompleted* panel = WinLevel(game, c.right, c.asked);
    ASSERT_NE(panel, nullptr);
    game.Step(60 * 10);
    ASSERT_TRUE(panel->ButtonsShowing);
    Main* driver = game.Driver();
    TavObject* screen = driver->CurrentScreen.Get();
    Ref<::State> earned = panel->aryStates[0];
    Button* b = std::string(c.button) == "Play Again" ? panel->mcButtonPlayAgain.Get() : panel->mcButtonMyStates.Get();
    driver->TouchEvent(0, 1, b->CurrX + global::LetterBoxWidth(), b->CurrY);
    game.Step();
    EXPECT_EQ(driver->CurrentScreenName, c.screen) << c.button;
    EXPECT_NE(driver->CurrentScreen.Get(), screen);
    // Handed over: in the driver's slot, or already taken from it by the My States screen.
    ASSERT_NE(earned.Get(), nullptr);
    EXPECT_EQ(earned->Parent.Get() != panel, c.handed) << c.button << " " << c.right;
    TavObject* slot = driver->GetObject();
    EXPECT_TRUE(slot == nullptr || slot == earned.Get());
    if (!c.handed) {
      EXPECT_EQ(slot, nullptr);
    }
  }
}

// The shower that greets the earned state bursts out of the banner: on every frame of it, no
// star is drawn over the state's name, on a tablet and on a letterboxed laptop.
TEST(LevelCompletedScenario, TheStarShowerPassesBehindTheEarnedStatesName) {
  for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameHarness game(Screen(w, h));
    LevelCompleted* panel = WinLevel(game, 6, 6);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return panel->StateIsSelected; }, 60 * 12));
    int crossing = 0;
    for (int frame = 0; frame < 150; ++frame) {
      game.Step();
      const layout::StarsOverText stars = layout::StarsCrossing(layout::VisibleParts(game.Engine()), panel->lblStateName);
      crossing += stars.crossing;
      EXPECT_EQ(stars.inFront, 0) << "frame " << frame;
      if (stars.inFront > 0) break;
    }
    EXPECT_GT(crossing, 0) << "no star crossed the name: the test saw nothing";
  }
}

// The bubble of a level not won keeps a margin from both sides of the game area, with its words
// inside it and its tail at the worried state's mouth, on a slim phone, a letterboxed laptop, a
// small phone and a tablet.
TEST(LevelCompletedScenario, TheNotEarnedBubbleKeepsClearOfTheSides) {
  for (const auto& [w, h] : {std::pair{1080, 2340}, std::pair{1366, 768}, std::pair{480, 800}, std::pair{768, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameHarness game(Screen(w, h));
    LevelCompleted* panel = WinLevel(game, 1, 6);
    ASSERT_NE(panel, nullptr);
    game.Step(60 * 10);
    const layout::Part *bubble = nullptr, *words = nullptr;
    const std::vector<layout::Part> parts = layout::VisibleParts(game.Engine());
    for (const layout::Part& p : parts) {
      if (p.object == panel->mcQuoteBox.Get()) bubble = &p;
      if (p.object == panel->lblNotEarned.Get() && p.text) words = &p;
    }
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(words, nullptr);
    const layout::Rect area = layout::GameArea();
    // The margin in screen pixels, less one for rounding.
    const float margin =
        LevelCompleted::kBubbleSideMargin * global::ScreenScale() * area.Width() / global::GameWidth() - 1;
    EXPECT_GE(bubble->rect.left - area.left, margin) << layout::Describe(bubble->rect);
    EXPECT_GE(area.right - bubble->rect.right, margin) << layout::Describe(bubble->rect);
    EXPECT_TRUE(layout::Inside(words->rect, bubble->rect, 0))
        << layout::Describe(words->rect) << " " << layout::Describe(bubble->rect);
    ::State* st = panel->aryStates[0];
    EXPECT_NEAR(panel->mcQuoteBox->CurrY, st->CurrY + st->MouthY(), 0.5f);
    EXPECT_NEAR(panel->mcQuoteBox->CurrX, st->CurrX + st->MouthX(), 1.0f);
  }
}

TEST(LevelCompletedScenario, ThePanelOnAPhone) {
  for (bool earned : {true, false}) {
    GameHarness game(Screen(1080, 2340));
    LevelCompleted* panel = earned ? WinLevel(game, 6, 6) : WinLevel(game, 1, 6);
    ASSERT_NE(panel, nullptr);
    game.Step(60 * 10);
    EXPECT_LE(panel->mcBox->CurrWidth(), global::GameWidth() + 0.5f);
    const std::string file = std::string("panel-") + (earned ? "earned" : "not-earned") + "-1080x2340.png";
    game.Step(1, true);
    EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / file).string()));
  }
}

// The level-completed panel over the game: what it hides is left out, so no pixel is drawn
// more than twice on average, on every screen shape (once 3.95 times on a tablet).
TEST(LevelCompletedOverdraw, ThePanelAndWhatIsBehindItDrawEachPixelAtMostTwice) {
  for (auto [w, h] : {std::pair{768, 1024}, {1080, 2340}, {1366, 768}, {2560, 1440}}) {
    GameHarness game(Screen(w, h));
    LevelCompleted* lc = WinLevel(game, 4, 5);
    ASSERT_NE(lc, nullptr) << w << "x" << h;
    for (int frame = 0; frame < 240; frame += 20) {  // while it comes in and once it stands
      game.Step(19);
      game.Step(1, true);
      const platform::FrameTiming& t = game.Engine().LastFrameTiming();
      ASSERT_TRUE(t.rendered);
      EXPECT_LE(t.render.overdraw, 2.0) << w << "x" << h << " at frame " << frame;
    }
    std::printf("%dx%d level completed: overdraw %.2f, %d batches\n", w, h, game.Engine().LastFrameTiming().render.overdraw,
                game.Engine().LastFrameTiming().render.batches);
  }
}

}  // namespace
