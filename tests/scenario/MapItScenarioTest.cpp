// SPDX-License-Identifier: GPL-3.0-or-later
// Map It played headless on the real game by a named player: a tap on the asked state's place
// puts it on the map and scores, a tap elsewhere costs a strike and shows the right place, taps
// off the map are not judged, three strikes end the game with the result and the best score,
// the whole map completed earns the bonus, and the ways out (EXIT, the back key, the two
// buttons of the result). Pictures of the phases go beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "bonus/BonusGameMapIt.h"
#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

constexpr int kProfile = 3;

HarnessOptions Screen(int w, int h) { return HarnessOptions::Sized(w, h); }

// Makes player 3 ("MILO") current and opens Map It for him.
BonusGameMapIt* OpenGame(GameHarness& game, bool pInstructions = false) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(kProfile), "", "", "");
  driver->Command("SetPlayerName", "MILO", "", "", "");
  if (!pInstructions) driver->Command("DontShowInstructionsMapIt", "", "", "", "");
  driver->Command("NewScreen", "Map It", "next", "", "");
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  return dynamic_cast<BonusGameMapIt*>(driver->CurrentScreen.Get());
}

void Touch(GameHarness& game, int pType, float pX, float pY) {
  game.Driver()->TouchEvent(0, pType, pX + global::LetterBoxWidth(), pY);
}
void Tap(GameHarness& game, float pX, float pY) {
  Touch(game, 1, pX, pY);
  game.Step();
  Touch(game, 3, pX, pY);
  game.Step();
}

// Runs until a question waits for its tap (the countdown takes a few seconds, a miss about 5).
bool WaitForQuestion(GameHarness& game, BonusGameMapIt* m) {
  return game.StepUntil([&] { return m->QuestionShowing; }, 60 * 12);
}

void TapRight(GameHarness& game, BonusGameMapIt* m) { Tap(game, m->StateRealX, m->StateRealY); }
// Just beyond the right edge of the tap area: a miss.
void TapWrong(GameHarness& game, BonusGameMapIt* m) {
  Tap(game, m->StateRealX + m->StateWidth * m->fTapBuffer / 2 + 2, m->StateRealY);
}

std::filesystem::path ShotFolder() { return GalleryFolder("mapit-gallery"); }
void Shot(GameHarness& game, const std::string& pName) {
  game.Step(1, true);
  EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / (pName + ".png")).string()));
}
std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string Text(const Ref<TavText>& pLabel) { return pLabel ? pLabel->GetText() : "<none>"; }

}  // namespace

// At the sizes of a tablet, a phone, a laptop, a monitor and a small phone the map lies
// under the title banner, the state box and its name under the map (no coast hidden), and
// the score and best keep off the banner.
TEST(MapItScenario, TheMapTheTitleAndTheStateBoxKeepApart) {
  struct Case { int w, h; };
  for (const Case c : {Case{768, 1024}, Case{1080, 2340}, Case{1366, 768}, Case{2560, 1440}, Case{480, 800}}) {
    SCOPED_TRACE(Size(c.w, c.h));
    GameHarness game(Screen(c.w, c.h));
    BonusGameMapIt* m = OpenGame(game);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(WaitForQuestion(game, m));
    TavSprite* banner = m->mcPageHeader->mcPageHeader;
    const float bannerBottom = banner->CurrY - banner->CurrHeight() / 2;
    const float bannerLeft = banner->CurrX - banner->CurrWidth() / 2, bannerRight = banner->CurrX + banner->CurrWidth() / 2;
    EXPECT_LE(m->MapTop(), bannerBottom);
    EXPECT_NEAR(m->mcMap->CurrX, global::X(50), 0.5f);
    EXPECT_LE(m->mcMap->CurrWidth(), global::GameWidth() + 0.5f);
    TavSprite* box = m->mcStateBox;
    EXPECT_LE(box->CurrY + box->CurrHeight() / 2, m->MapBottom());
    EXPECT_GE(m->lblStateName->CurrY - m->lblStateName->TextHeight() / 2,
              m->lblInstructions->CurrY + m->lblInstructions->TextHeight() / 2 - 1);
    for (TavText* t : {m->lblScoreLabel.Get(), m->lblScore.Get(), m->lblScoreBestLabel.Get(), m->lblScoreBest.Get()}) {
      const bool beside = t->CurrX + t->TextWidth() / 2 <= bannerLeft || t->CurrX - t->TextWidth() / 2 >= bannerRight;
      const bool below = t->CurrY + t->TextHeight() / 2 <= bannerBottom + 3 * global::ScreenScale();
      EXPECT_TRUE(beside || below) << t->GetText();
    }
  }
}

TEST(MapItScenario, ARightTapPutsTheStateOnItsPlaceAndAWrongOneCostsAStrike) {
  struct Case { int w, h; };
  for (const Case c : {Case{768, 1024}, Case{1080, 2340}}) {
    GameHarness game(Screen(c.w, c.h));
    BonusGameMapIt* m = OpenGame(game);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->CurrentProfile, kProfile);
    EXPECT_EQ(Text(m->lblScoreBest), "---");  // no best yet
    // The white values stay clear of the map's light panel.
    for (TavText* value : {m->lblScore.Get(), m->lblScoreBest.Get()})
      EXPECT_GE(value->CurrY - value->TextHeight() / 2, m->MapTop()) << Size(c.w, c.h);
    ASSERT_TRUE(WaitForQuestion(game, m)) << Size(c.w, c.h);
    ASSERT_FALSE(m->mcButtonExit->IsHidden);
    Shot(game, "question-" + Size(c.w, c.h));

    // Taps above and below the map are not judged.
    Tap(game, m->StateRealX, m->MapTop() + 1);
    Tap(game, m->StateRealX, m->MapBottom() - 1);
    EXPECT_TRUE(m->QuestionShowing);
    EXPECT_EQ(m->Strikes, 0);

    const int first = m->CurrentState;
    ::State* placed = m->aryStates[static_cast<std::size_t>(first)];
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Text(m->lblStateName), game.Driver()->Command("StateData", std::to_string(first), "name", "", ""));
    TapRight(game, m);
    EXPECT_EQ(m->Score, 1);
    EXPECT_EQ(Text(m->lblScore), "1");
    EXPECT_EQ(m->CountriesPlaced, std::to_string(first));
    EXPECT_FALSE(m->lblStateName->CurrVisible);
    EXPECT_NEAR(placed->CurrX, m->StateX, 0.5f);
    EXPECT_NEAR(placed->CurrY, m->StateY, 0.5f);
    EXPECT_NEAR(placed->CurrRot, m->StateRot, 0.01f);
    // Taps during the feedback are ignored.
    TapWrong(game, m);
    EXPECT_EQ(m->Strikes, 0);

    ASSERT_TRUE(WaitForQuestion(game, m));
    const int missed = m->CurrentState;
    EXPECT_NE(missed, first);  // a placed state is not asked again
    TapWrong(game, m);
    EXPECT_EQ(m->Strikes, 1);
    EXPECT_EQ(m->Score, 1);
    EXPECT_EQ(m->CountriesPlaced, std::to_string(first));  // the miss can come again
    ASSERT_NE(m->aryStrikes[0].Get(), nullptr);
    ASSERT_NE(m->mcCircle.Get(), nullptr);
    EXPECT_TRUE(m->mcCircle->CurrVisible);
    EXPECT_NEAR(m->mcCircle->CurrX, m->StateRealX, 0.5f);
    EXPECT_NEAR(m->mcCircle->CurrWidth(), m->StateWidth * 1.4f, 1);
    game.Step(30);
    Shot(game, "missed-" + Size(c.w, c.h));
    ASSERT_TRUE(WaitForQuestion(game, m));
    if (m->CurrentState != missed) {
      EXPECT_EQ(m->aryStates[static_cast<std::size_t>(missed)].Get(), nullptr);
    }
    EXPECT_FALSE(m->mcCircle->CurrVisible);
    EXPECT_NE(m->aryStates[static_cast<std::size_t>(first)].Get(), nullptr);  // the placed one stays
  }
}

TEST(MapItScenario, TheTapAreaIsTheStateEnlargedAndNeverTooSmall) {
  GameHarness game(Screen(768, 1024));
  BonusGameMapIt* m = OpenGame(game);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(WaitForQuestion(game, m));
  const float s = global::ScreenScale();
  EXPECT_GE(m->StateWidth, 76 * s - 0.01f);
  EXPECT_GE(m->StateHeight, 76 * s - 0.01f);
  // On a tap area of 50 x 80 around (100, 200) the enlarged rectangle reaches 35 and 56 out;
  // its edges count as misses.
  m->StateRealX = 100;
  m->StateRealY = 200;
  m->StateWidth = 50;
  m->StateHeight = 80;
  struct Case { float x, y; bool right; };
  for (const Case c : {Case{100, 200, true}, Case{134.5f, 255.5f, true}, Case{65.5f, 144.5f, true},
                       Case{135, 200, false}, Case{65, 200, false}, Case{100, 256, false}, Case{100, 144, false},
                       Case{140, 260, false}})
    EXPECT_EQ(m->TapIsRight(c.x, c.y), c.right) << c.x << "," << c.y;
}

TEST(MapItScenario, ThreeStrikesEndTheGameWithTheResultAndTheBest) {
  struct Case { int rightFirst; const char* title; const char* caption; const char* best; };
  for (const Case c : {Case{0, "Map It Completed", "High Score:", "0"},
                       Case{2, "Map It Completed!", "New High Score!", "2"}}) {
    GameHarness game(Screen(768, 1024));
    BonusGameMapIt* m = OpenGame(game);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < c.rightFirst; ++i) {
      ASSERT_TRUE(WaitForQuestion(game, m));
      TapRight(game, m);
    }
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(WaitForQuestion(game, m)) << i;
      TapWrong(game, m);
    }
    EXPECT_EQ(m->Strikes, 3);
    // The third miss still shows the right place before the game ends.
    EXPECT_TRUE(m->mcCircle->CurrVisible);
    EXPECT_FALSE(m->IsGameOver);
    ASSERT_TRUE(game.StepUntil([&] { return m->IsGameOver; }, 60 * 8));
    EXPECT_FALSE(m->QuestionShowing);  // no fourth question
    EXPECT_TRUE(m->mcButtonExit->IsHidden);
    ASSERT_TRUE(game.StepUntil([&] { return m->mcButtonPlayAgain.Get() != nullptr; }, 60 * 5));
    EXPECT_EQ(Text(m->lblLevelCompleted), c.title);
    EXPECT_EQ(Text(m->lbCompletedScore), std::to_string(c.rightFirst));
    EXPECT_EQ(Text(m->lbCompletedHighScoreLabel), c.caption);
    EXPECT_EQ(game.Driver()->Command("HighScoreMapIt", "", "", "", ""), c.best);
    game.Step(60);
    Shot(game, std::string("result-") + c.best);
    Tap(game, m->mcButtonPlayAgain->CurrX, m->mcButtonPlayAgain->CurrY);
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    auto* again = dynamic_cast<BonusGameMapIt*>(game.Driver()->CurrentScreen.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, m);
    EXPECT_EQ(Text(again->lblScoreBest), c.best);
  }
}

TEST(MapItScenario, TheWholeMapEarnsTheBonusAndTheButtonLeadsToMyStates) {
  GameHarness game(Screen(768, 1024));
  BonusGameMapIt* m = OpenGame(game);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitForQuestion(game, m));
    TapWrong(game, m);
  }
  std::set<int> asked;
  while (!m->bCompletedState) {
    ASSERT_TRUE(WaitForQuestion(game, m)) << asked.size();
    const int id = m->CurrentState;
    ASSERT_TRUE(asked.insert(id).second) << id;
    if (id == 2 || id == 11) {
      // Alaska and Hawaii sit in the insets, Alaska turned and shrunk.
      EXPECT_FLOAT_EQ(m->StateRot, id == 2 ? 46.0f : 0.0f);
      EXPECT_FLOAT_EQ(m->StateScaleAdjust, id == 2 ? 0.48f : 1.37f);
      EXPECT_LT(m->StateX, global::X(30));
    }
    TapRight(game, m);
    if (asked.size() == 49) Shot(game, "almost-complete-768x1024");
  }
  EXPECT_EQ(asked.size(), 50u);
  ASSERT_TRUE(game.StepUntil([&] { return m->mcButtonMyStates.Get() != nullptr; }, 60 * 12));
  EXPECT_EQ(Text(m->lblStateCompleted), "USA Completed!");
  EXPECT_EQ(Text(m->lblStateCompletedBonus), "Bonus 1 x 10 = 10");
  EXPECT_EQ(m->Score, 60);
  EXPECT_EQ(Text(m->lbCompletedScore), "60");
  for (const auto& slot : m->aryStates) EXPECT_EQ(slot.Get(), nullptr);  // cleared off the map
  game.Step(60);
  Shot(game, "completed-768x1024");
  Tap(game, m->mcButtonMyStates->CurrX, m->mcButtonMyStates->CurrY);
  game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "My States");
}

TEST(MapItScenario, ExitAndTheBackKey) {
  GameHarness game(Screen(768, 1024));
  BonusGameMapIt* m = OpenGame(game);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(WaitForQuestion(game, m));
  // The back key asks first; a second press closes the question again.
  game.Driver()->TouchEvent(0, 10, 0, 0);
  EXPECT_TRUE(m->ShowingExitPopup);
  Tap(game, m->StateRealX, m->StateRealY);  // the popup owns the touches
  EXPECT_EQ(m->Score, 0);
  game.Driver()->TouchEvent(0, 10, 0, 0);
  ASSERT_TRUE(game.StepUntil([&] { return !m->ShowingExitPopup; }, 120));
  // EXIT, then Yes: back to My States.
  Tap(game, m->mcButtonExit->CurrX, m->mcButtonExit->CurrY);
  ASSERT_TRUE(m->ShowingExitPopup);
  game.Step(60);
  m->Command("Popup-Yes");
  game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "My States");
}

TEST(MapItScenario, TheInstructionsComeFirstWhenAskedFor) {
  GameHarness game(Screen(768, 1024));
  BonusGameMapIt* m = OpenGame(game, true);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->ShowingInstructions);
  EXPECT_FALSE(m->GameStartedCalled);
  m->Command("FadeDownInstructions");
  EXPECT_TRUE(m->GameStartedCalled);
  ASSERT_TRUE(WaitForQuestion(game, m));
}

// The best is stored the moment the game ends, so the back key pressed at once loses nothing.
TEST(MapItScenario, TheBestIsStoredWhenTheGameEndsThoughTheBackKeyLeavesAtOnce) {
  GameHarness game(Screen(768, 1024));
  BonusGameMapIt* m = OpenGame(game);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(WaitForQuestion(game, m));
  TapRight(game, m);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WaitForQuestion(game, m)) << i;
    TapWrong(game, m);
  }
  ASSERT_TRUE(game.StepUntil([&] { return m->IsGameOver; }, 60 * 8));
  game.Step();
  Main* driver = game.Driver();
  driver->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 120));
  EXPECT_EQ(driver->Command("HighScoreMapIt", "", "", "", ""), "1");
}
