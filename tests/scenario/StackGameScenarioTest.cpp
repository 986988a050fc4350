// SPDX-License-Identifier: GPL-3.0-or-later
// The stacking game played headless on the real game by a named player: the countdown and the
// line's height, answering right (the state handed over, dragged, turned and dropped on the
// pedestal) and wrong (counted, the next question later), a whole level won by stacking states
// on the pedestal until the tower rests in the line, the earned state recorded, the exit
// question and the back key. Pictures of the phases go beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "study/QuestionBox.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "stackgame/StackGame.h"
#include "shell/KeyboardFocus.h"
#include "support/GameHarness.h"

namespace {

constexpr int kProfile = 2;

struct Options {
  int width = 768, height = 1024;
  int statesAchieved = 0;
  bool instructions = false;
  std::string data1 = "Main Menu";
};

// Makes player 2 ("ROSA") current and opens the stacking game for her.
StackGame* OpenGame(GameHarness& game, const Options& o = {}) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(kProfile), "", "", "");
  driver->Command("SetPlayerName", "ROSA", "", "", "");
  for (int id = 1; id <= o.statesAchieved; ++id) driver->Command("SetStateAchieved", std::to_string(id), "", "", "");
  if (!o.instructions) driver->Command("DontShowInstructionsStack", "", "", "", "");
  driver->Command("NewScreen", "Stack Game", "next", o.data1, "");
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  return dynamic_cast<StackGame*>(driver->CurrentScreen.Get());
}

HarnessOptions Screen(int w, int h) { return HarnessOptions::Sized(w, h); }

// Touches through the driver, as the controls deliver them (game pixels plus the letterbox).
void Touch(GameHarness& game, int pType, float pX, float pY) {
  game.Driver()->TouchEvent(0, pType, pX + global::LetterBoxWidth(), pY);
}
void Tap(GameHarness& game, float pX, float pY) {
  Touch(game, 1, pX, pY);
  game.Step();
  Touch(game, 3, pX, pY);
  game.Step();
}

int RightBox(StackGame* sg) {
  QuestionBox* box = sg->mcQuestionBox;
  for (int b = 1; b <= 4; ++b)
    if (box->aryChoices[static_cast<std::size_t>(b - 1)] == box->iAnswer) return b;
  return 0;
}

// Runs until the question's four states have landed in their boxes.
bool WaitForQuestion(GameHarness& game, StackGame* sg, int pNumber) {
  const bool asked = game.StepUntil(
      [&] {
        if (sg->NumQuestions < pNumber || !sg->QuestionShowing) return false;
        for (const auto& s : sg->aryStateChoices)
          if (!s || s->MovingTarget) return false;
        return true;
      },
      60 * 30);  // a drop is judged within 12 s, a wrong answer takes about 6 s
  game.Step(30);
  return asked;
}

void TapBox(GameHarness& game, int pBox) { Tap(game, QuestionBox::SlotX(pBox), global::StateBoxY()); }

bool WaitForStateInHand(GameHarness& game, StackGame* sg) {
  return game.StepUntil([&] { return sg->StateActive && sg->CanDropState && sg->mcState &&
                                     !sg->mcState->MovingTarget; },
                        120);
}

void Drag(GameHarness& game, StackGame* sg, float pToX, float pToY) {
  ::State* st = sg->mcState;
  const float x0 = st->CurrX, y0 = st->CurrY;
  Touch(game, 1, x0, y0);
  game.Step();
  for (int i = 1; i <= 10; ++i) {
    Touch(game, 2, x0 + (pToX - x0) * static_cast<float>(i) / 10, y0 + (pToY - y0) * static_cast<float>(i) / 10);
    game.Step();
  }
  Touch(game, 3, pToX, pToY);
  game.Step();
}

void PressDrop(GameHarness& game, StackGame* sg) {
  Button* drop = sg->mcButtonDrop;
  Tap(game, drop->CurrX, drop->CurrY);
}

std::filesystem::path ShotFolder() { return GalleryFolder("stackgame-gallery"); }

void Shot(GameHarness& game, const std::string& pName) {
  game.Step(1, true);
  EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / (pName + ".png")).string()));
}

TEST(StackGameScenario, CountdownRaisesThePedestalLowersTheLineAndAsksTheFirstQuestion) {
  struct Case { int achieved; };
  for (const Case c : {Case{0}, Case{50}}) {
    GameHarness game(Screen(768, 1024));
    Options o;
    o.statesAchieved = c.achieved;
    StackGame* sg = OpenGame(game, o);
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(sg->NumStatesAchieved, c.achieved);
    EXPECT_EQ(sg->CurrentProfile, kProfile);
    EXPECT_EQ(sg->sReturnScreen, "Main Menu");
    EXPECT_EQ(sg->NumQuestions, 0);
    game.Step(60 * 2);  // 2 s: "Set" is up, the pedestal has risen, the line not yet
    ASSERT_NE(sg->mcPedestal.Get(), nullptr);
    EXPECT_EQ(sg->mcCheckeredLine.Get(), nullptr);
    ASSERT_NE(sg->mcPedestal->lblPlayerName.Get(), nullptr);
    EXPECT_EQ(sg->mcPedestal->lblPlayerName->GetText(), "ROSA");
    EXPECT_NEAR(sg->mcPedestal->CurrY, 2 * global::ScreenScale() + global::BottomMargin(), 0.5f);
    ASSERT_TRUE(WaitForQuestion(game, sg, 1));
    EXPECT_EQ(sg->NumQuestions, 1);
    ASSERT_NE(sg->mcCheckeredLine.Get(), nullptr);
    game.Step(60 * 3);  // the line has slid all the way down
    const float s = global::ScreenScale();
    const float expected = std::min(326 * s + c.achieved / 50.0f * 554 * s, 880 * s);
    EXPECT_NEAR(sg->mcCheckeredLine->CurrY, expected, 2) << c.achieved;
    // The world's goal zone is the line's rectangle.
    TavPhysics* physics = sg->mcPhysics;
    EXPECT_FLOAT_EQ(physics->CheckeredY, sg->mcCheckeredLine->CurrY);
    EXPECT_FLOAT_EQ(physics->CheckeredWidth, sg->mcCheckeredLine->CurrWidth());
    EXPECT_TRUE(physics->bStackGameStarted);
  }
}

TEST(StackGameScenario, ARightAnswerHandsTheStateOverToBeDraggedTurnedAndDropped) {
  GameHarness game(Screen(768, 1024));
  StackGame* sg = OpenGame(game);
  ASSERT_NE(sg, nullptr);
  ASSERT_TRUE(WaitForQuestion(game, sg, 1));
  Shot(game, "question-768x1024");
  const int right = RightBox(sg);
  ASSERT_GE(right, 1);
  ::State* answer = sg->aryStateChoices[static_cast<std::size_t>(right - 1)];
  TapBox(game, right);
  EXPECT_EQ(sg->NumQuestionsCorrect, 1);
  ASSERT_TRUE(WaitForStateInHand(game, sg));
  EXPECT_EQ(sg->mcState.Get(), answer);
  EXPECT_FALSE(sg->QuestionShowing);
  for (const auto& s : sg->aryStateChoices) EXPECT_EQ(s.Get(), nullptr);  // thrown away or handed over
  // The grab radius stays within its bounds and the ring is drawn around the state.
  const float s = global::ScreenScale();
  EXPECT_GE(sg->iStateClickRadius, 96 * s - 0.01f);
  EXPECT_LE(sg->iStateClickRadius, 218 * s + 0.01f);
  ASSERT_NE(sg->mcRotateRing.Get(), nullptr);
  EXPECT_TRUE(sg->mcRotateRing->CurrVisible);
  ASSERT_NE(sg->mcButtonDrop.Get(), nullptr);
  Shot(game, "state-in-hand-768x1024");

  // A drag inside the ring moves it; beyond the edge it stops 1 % outside the game area.
  Drag(game, sg, global::X(50), global::Y(45));
  EXPECT_NEAR(answer->CurrX, global::X(50), 1.5f);
  EXPECT_NEAR(answer->CurrY, global::Y(45), 1.5f);
  Drag(game, sg, global::X(130), global::Y(45));
  EXPECT_NEAR(answer->CurrX, global::X(101), 1.5f);
  Drag(game, sg, global::X(50), global::Y(45));

  // A touch outside the ring turns it by the angle the finger sweeps around its centre.
  const float r = sg->iStateClickRadius + 20;
  const float cx = answer->CurrX, cy = answer->CurrY;
  Touch(game, 1, cx, cy + r);  // straight above: 0 degrees
  game.Step();
  Touch(game, 2, cx + r, cy);  // to the right: 90 degrees clockwise
  game.Step();
  Touch(game, 3, cx + r, cy);
  game.Step();
  EXPECT_NEAR(answer->CurrRot, 90, 1);
  EXPECT_NEAR(sg->mcRotateRing->CurrRot, 90, 1);
  Touch(game, 1, cx, cy + r);
  game.Step();
  Touch(game, 2, cx, cy + r + 1);
  Touch(game, 3, cx, cy + r);
  game.Step();

  // Drop it: it leaves the screen for the physics world and the tower is judged.
  Drag(game, sg, global::X(50), global::Y(30));
  PressDrop(game, sg);
  EXPECT_EQ(sg->mcState.Get(), nullptr);
  EXPECT_FALSE(sg->StateActive);
  TavPhysics* physics = sg->mcPhysics;
  EXPECT_TRUE(std::any_of(physics->aryStates.begin(), physics->aryStates.end(),
                          [&](const Ref<::State>& st) { return st.Get() == answer; }));
  EXPECT_TRUE(physics->CheckingForWin);
  // It lands on the pedestal, and the next question follows.
  ASSERT_TRUE(WaitForQuestion(game, sg, 2));
  EXPECT_EQ(sg->NumQuestions, 2);
  EXPECT_GT(answer->CurrY, sg->mcPedestal->CurrY);
  Shot(game, "state-on-pedestal-768x1024");
}

TEST(StackGameScenario, AWrongAnswerIsCountedAndShowsTheRightStateBeforeTheNextQuestion) {
  GameHarness game(Screen(768, 1024));
  StackGame* sg = OpenGame(game);
  ASSERT_NE(sg, nullptr);
  ASSERT_TRUE(WaitForQuestion(game, sg, 1));
  const int right = RightBox(sg);
  const int wrong = right == 1 ? 2 : 1;
  ::State* answer = sg->aryStateChoices[static_cast<std::size_t>(right - 1)];
  TapBox(game, wrong);
  EXPECT_EQ(sg->iBoxSelected, wrong);
  EXPECT_EQ(sg->iBoxCorrect, right);
  EXPECT_EQ(sg->NumQuestionsCorrect, 0);
  // A second tap changes nothing: the box takes one answer.
  TapBox(game, right);
  EXPECT_EQ(sg->NumQuestionsCorrect, 0);
  // The picked box is marked, and its state stays in it, until the marker has blinked.
  QuestionBox* box = sg->mcQuestionBox;
  ::State* picked = sg->aryStateChoices[static_cast<std::size_t>(wrong - 1)];
  const float pickedY = picked->CurrY;
  for (int frame = 0; frame < 45; ++frame) {
    game.Step();
    ASSERT_TRUE(box->mcChoiceBoxIncorrect->CurrVisible) << frame;
    EXPECT_NEAR(box->mcChoiceBoxIncorrect->CurrX, QuestionBox::SlotX(wrong), 0.5f) << frame;
    EXPECT_NEAR(picked->CurrY, pickedY, 1) << frame;
  }
  game.Step(60 * 2 - 45);  // the right state stands in the middle with its answer
  EXPECT_EQ(sg->aryStateChoices[static_cast<std::size_t>(right - 1)].Get(), answer);
  EXPECT_NEAR(answer->RealX(), global::X(50), 2);
  // The answer's bubble hangs under the right state's name, which stays in sight.
  TavText* name = box->lblState[static_cast<std::size_t>(right - 1)];
  TavSprite* bubble = box->mcAnswerBox;
  ASSERT_TRUE(bubble->CurrVisible);
  if (box->bShowCaptions) {
    EXPECT_TRUE(name->CurrVisible);
    EXPECT_LE(bubble->CurrY, name->CurrY + 0.5f);
  }
  EXPECT_GE(box->lblAnswer->CurrScale * TavText::kLineHeight, 0.022f * global::GameHeight());
  Shot(game, "wrong-answer-768x1024");
  EXPECT_FALSE(sg->StateActive);
  ASSERT_TRUE(WaitForQuestion(game, sg, 2));
  EXPECT_EQ(sg->NumQuestions, 2);
  EXPECT_EQ(sg->NumQuestionsCorrect, 0);
  EXPECT_EQ(sg->mcState.Get(), nullptr);
}

// Plays until the level is won: every question answered right (but for a wrong one at the
// start when asked to) and each state dropped over the middle of the pedestal.
bool PlayLevel(GameHarness& game, StackGame* sg, int pWrongFirst, bool pShots, const std::string& pSize) {
  for (int q = 1; q <= 20 && !sg->LevelIsCompleted; ++q) {
    if (!WaitForQuestion(game, sg, q) && !sg->LevelIsCompleted) {
      std::string slots;
      for (const auto& st : sg->aryStateChoices)
        slots += st ? (st->MovingTarget ? " moving:" + st->CurrentTargetName : " still") : " empty";
      ADD_FAILURE() << "question " << q << " not ready; asked " << sg->NumQuestions << " showing "
                    << sg->QuestionShowing << slots;
      return false;
    }
    if (sg->LevelIsCompleted) break;
    if (q <= pWrongFirst) {
      const int right = RightBox(sg);
      TapBox(game, right == 1 ? 2 : 1);
      continue;
    }
    TapBox(game, RightBox(sg));
    if (!WaitForStateInHand(game, sg)) {
      ADD_FAILURE() << "no state in hand at question " << q;
      return false;
    }
    const float top = sg->mcCheckeredLine->CurrY + 40 * global::ScreenScale();
    Drag(game, sg, global::X(50), std::max(top, global::Y(42)));
    if (pShots && q == pWrongFirst + 1) Shot(game, "state-in-hand-" + pSize);
    PressDrop(game, sg);
  }
  return game.StepUntil([&] { return sg->LevelIsCompleted; }, 60 * 15);
}

// Keys pressed through a touch script, one a frame, as a player's keyboard sends them.
void Keys(GameHarness& game, const std::string& pKey, int pTimes = 1) {
  ScriptedKeys(game, std::vector<std::string>(static_cast<std::size_t>(pTimes), pKey), 2);
}

// The same level with keys alone: Tab brings the ring to the right box, Return answers, the
// arrows carry the state over the middle of the pedestal, Q turns it and E turns it back,
// Return drops it.
bool PlayLevelByKeys(GameHarness& game, StackGame* sg) {
  KeyboardFocus* focus = game.Driver()->mcKeyboardFocus;
  for (int q = 1; q <= 20 && !sg->LevelIsCompleted; ++q) {
    if (!WaitForQuestion(game, sg, q)) return sg->LevelIsCompleted;
    const float boxX = QuestionBox::SlotX(RightBox(sg));
    for (int i = 0; i < 8 && !(focus->RingShown() && std::fabs(focus->Focused().x - boxX) < 1 &&
                               focus->Focused().name.rfind("Answer", 0) == 0);
         ++i)
      Keys(game, "Tab");
    if (focus->Focused().name.rfind("Answer", 0) != 0) {
      ADD_FAILURE() << "Tab never reached the right box at question " << q;
      return false;
    }
    Keys(game, "Return");
    if (!WaitForStateInHand(game, sg)) {
      ADD_FAILURE() << "no state in hand at question " << q;
      return false;
    }
    ::State* st = sg->mcState;
    const float step = 12 * global::ScreenScale();
    const float top = sg->mcCheckeredLine->CurrY + 40 * global::ScreenScale();
    const int across = static_cast<int>(std::lround((global::X(50) - st->CurrX) / step));
    const int down = static_cast<int>(std::lround((st->CurrY - std::max(top, global::Y(42))) / step));
    if (across != 0) Keys(game, across > 0 ? "Right" : "Left", std::abs(across));
    if (down != 0) Keys(game, down > 0 ? "Down" : "Up", std::abs(down));
    const float rot = st->CurrRot;
    Keys(game, "Q");
    EXPECT_NEAR(st->CurrRot, rot - 15, 0.01f);
    Keys(game, "E");
    EXPECT_NEAR(st->CurrRot, rot, 0.01f);
    EXPECT_NEAR(st->CurrX, global::X(50), step);
    Keys(game, "Return");
    EXPECT_EQ(sg->mcState.Get(), nullptr) << "Return dropped the state";
  }
  return game.StepUntil([&] { return sg->LevelIsCompleted; }, 60 * 15);
}

TEST(StackGameScenario, KeysAloneWinALevel) {
  GameHarness game(Screen(768, 1024));
  StackGame* sg = OpenGame(game);
  ASSERT_NE(sg, nullptr);
  ASSERT_TRUE(PlayLevelByKeys(game, sg));
  EXPECT_TRUE(sg->LevelIsCompleted);
  EXPECT_EQ(sg->NumQuestionsCorrect, sg->NumQuestions);
  EXPECT_GE(sg->NumQuestions, 3) << "a level takes several states";
}

TEST(StackGameScenario, ATowerThatRestsInTheLineWinsTheLevelAndEarnsAState) {
  GameHarness game(Screen(768, 1024));
  StackGame* sg = OpenGame(game);
  ASSERT_NE(sg, nullptr);
  ASSERT_TRUE(PlayLevel(game, sg, 1, false, "768x1024"));
  EXPECT_TRUE(sg->LevelIsCompleted);
  ASSERT_NE(sg->mcLevelCompleted.Get(), nullptr);
  LevelCompleted* panel = sg->mcLevelCompleted;
  EXPECT_EQ(sg->NumQuestions - sg->NumQuestionsCorrect, 1);
  EXPECT_EQ(panel->DidEarnState, sg->NumQuestionsCorrect * 10 >= sg->NumQuestions * 6);
  // The wrong answer ended the no-mistakes streak; the game counted as played.
  Main* driver = game.Driver();
  EXPECT_EQ(driver->Command("GamesWithNoIncorrect", std::to_string(kProfile), "", "", ""), "0");
  EXPECT_EQ(driver->Command("GamesPlayed", std::to_string(kProfile), "", "", ""), "1");
  if (panel->DidEarnState) {
    EXPECT_EQ(driver->Command("StatesAchieved", "", "", "", ""), std::to_string(panel->iDrawnState));
  }
  EXPECT_TRUE(sg->mcButtonExit->IsHidden);
  // The panel measures the tower: the line goes down to the pedestal and up past the top.
  TavText* value = panel->lblStackHeightValue;
  ASSERT_TRUE(game.StepUntil(
      [&] { return !sg->bMeasuringHeight && value->GetText().find(" Miles") != std::string::npos; }, 60 * 14));
  const std::string shown = value->GetText();
  EXPECT_NE(shown.find(" Miles"), std::string::npos) << shown;
  const int miles = global::ParseInt(shown.substr(0, shown.find(' ')));
  const float tower = sg->mcPhysics->HighestStateY();
  EXPECT_GT(miles, 0);
  EXPECT_NEAR(static_cast<float>(miles), (tower - sg->fPedestalY) * sg->kPixelsPerMile, 120) << tower;
  game.Step(60 * 6);
  Shot(game, "level-completed-768x1024");
  // Play Again opens a new level.
  panel->Command("ButtonClick", "Play Again", "", "", "");
  EXPECT_EQ(driver->CurrentScreenName, "Stack Game");
  EXPECT_NE(driver->CurrentScreen.Get(), sg);
}

TEST(StackGameScenario, TheExitQuestionAndTheBackKey) {
  struct Case {
    const char* data1;
    const char* backAfterWin;
  };
  for (const Case c : {Case{"Main Menu", "Main Menu"}, Case{"My States", "My States"}}) {
    GameHarness game(Screen(768, 1024));
    Options o;
    o.data1 = c.data1;
    StackGame* sg = OpenGame(game, o);
    ASSERT_NE(sg, nullptr);
    ASSERT_TRUE(WaitForQuestion(game, sg, 1));
    // EXIT opens the question; No closes it and the game goes on.
    Tap(game, sg->mcButtonExit->CurrX, sg->mcButtonExit->CurrY);
    EXPECT_TRUE(sg->ShowingExitPopup);
    // While it is open the boxes take no taps.
    TapBox(game, RightBox(sg));
    EXPECT_EQ(sg->NumQuestionsCorrect, 0);
    sg->Command("Popup-No", "", "", "", "");
    game.Step(60);
    EXPECT_FALSE(sg->ShowingExitPopup);
    EXPECT_EQ(sg->mcPopupExit.Get(), nullptr);
    // The back key opens it as well, and closes it again.
    Touch(game, 10, 0, 0);
    EXPECT_TRUE(sg->ShowingExitPopup);
    Touch(game, 10, 0, 0);
    game.Step(60);
    EXPECT_FALSE(sg->ShowingExitPopup);
    // Yes always leaves for My States.
    Touch(game, 10, 0, 0);
    sg->Command("Popup-Yes", "", "", "", "");
    EXPECT_EQ(game.Driver()->CurrentScreenName, "My States") << c.data1;
  }
}

TEST(StackGameScenario, TheInstructionsComeFirstWhenThePlayerHasNotTurnedThemOff) {
  GameHarness game(Screen(768, 1024));
  Options o;
  o.instructions = true;
  StackGame* sg = OpenGame(game, o);
  ASSERT_NE(sg, nullptr);
  EXPECT_TRUE(sg->ShowingInstructions);
  game.Step(60 * 5);
  EXPECT_EQ(sg->mcReady.Get(), nullptr);
  EXPECT_EQ(sg->NumQuestions, 0);
  sg->Command("DestroyInstructions", "", "", "", "");
  EXPECT_FALSE(sg->ShowingInstructions);
  EXPECT_EQ(sg->mcInstructions.Get(), nullptr);
  EXPECT_NE(sg->mcReady.Get(), nullptr);
  ASSERT_TRUE(WaitForQuestion(game, sg, 1));
}

TEST(StackGameScenario, APhoneLevelPlaysThroughAndLooksRight) {
  GameHarness game(Screen(1080, 2340));
  StackGame* sg = OpenGame(game);
  ASSERT_NE(sg, nullptr);
  ASSERT_TRUE(WaitForQuestion(game, sg, 1));
  Shot(game, "question-1080x2340");
  ASSERT_TRUE(PlayLevel(game, sg, 0, true, "1080x2340"));
  game.Step(60 * 12);
  Shot(game, "level-completed-1080x2340");
  ASSERT_NE(sg->mcLevelCompleted.Get(), nullptr);
  EXPECT_TRUE(sg->mcLevelCompleted->ButtonsShowing);
}

}  // namespace
