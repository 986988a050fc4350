// SPDX-License-Identifier: GPL-3.0-or-later
// The question choices screen, headless on the real game: the check marks show the player's
// stored choices, taps check and uncheck categories but never leave fewer than two, Save
// appears with the first tap and stores the 20-character choices so the question generator
// follows at once, Cancel and the back key keep what was stored, and the column of categories
// fits between the instruction text and the bottom buttons on a tablet and a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "study/ChooseQuestions.h"
#include "facts/Questions.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

constexpr const char* kAllOn = "XXXXXXXXXXXXXXXXXXXX";
constexpr const char* kCapitalsAndFlags = "X      XXXXXXXXXXXXX";

HarnessOptions OnScreen(int width, int height) { return HarnessOptions::Sized(width, height, "Choose Questions"); }

// Runs the game past the splash until the screen is built and faded up, for player 2 ("Rosa")
// with the given stored choices ("" keeps the default).
ChooseQuestions* Open(GameHarness& game, const std::string& choices = "") {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", "2", "", "", "");
  driver->Command("SetPlayerName", "Rosa", "", "", "");
  if (!choices.empty()) driver->Command("SetQuestionChoices", choices, "", "", "");
  game.StepUntil([&] { return driver->CurrentScreenName == "Choose Questions"; }, 400);
  game.Step(90);
  return dynamic_cast<ChooseQuestions*>(driver->CurrentScreen.Get());
}

void Tap(GameHarness& game, float x, float y) { ScriptedTap(game, x, y); }

// The categories whose marks show, as the choices text would write them (8 characters).
std::string Marks(const ChooseQuestions& screen) {
  std::string marks;
  for (int i = 0; i < ChooseQuestions::kNumQuestions; ++i) marks += screen.IsChecked(i) ? 'X' : ' ';
  return marks;
}

void TapCategory(ChooseQuestions& screen, int category) {
  screen.Command("ButtonClick", std::to_string(category + 1), "", "", "");
}

TEST(ChooseQuestionsScenario, TheMarksShowTheStoredChoicesOfTheCurrentPlayer) {
  struct Case { const char* stored; const char* marks; };
  const Case cases[] = {
      {"", "XXXXXXXX"},                      // nothing stored: every kind is asked
      {kCapitalsAndFlags, "X      X"},
      {" X X X XXXXXXXXXXXXX", " X X X X"},
      {"xX-X.X X            ", " X X X X"},  // anything but "X" is off, and the rest is not read
      {"XX                  ", "XX      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    GameHarness game(OnScreen(768, 1024));
    ChooseQuestions* screen = Open(game, c.stored);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Marks(*screen), c.marks);
    for (int i = 0; i < ChooseQuestions::kNumQuestions; ++i) {
      Button* b = screen->aryQuestions[static_cast<std::size_t>(i)];
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->GetText(), global::GetFromList(ChooseQuestions::sQuestionTypes, i + 1, "|"));
      EXPECT_EQ(b->GetValue(), std::to_string(i + 1));
      ASSERT_NE(screen->aryBox[static_cast<std::size_t>(i)].Get(), nullptr);
      EXPECT_TRUE(screen->aryBox[static_cast<std::size_t>(i)]->CurrVisible);  // empty boxes always show
    }
    EXPECT_EQ(screen->lblInstructions->GetText(),
              "Select the types of questions to be asked\nfor Rosa.  (Choose at least 2)");
    EXPECT_EQ(screen->mcButtonSave.Get(), nullptr);
  }
}

TEST(ChooseQuestionsScenario, TapsCheckAndUncheckButNeverLeaveFewerThanTwo) {
  struct Case { const char* stored; std::vector<int> taps; const char* marks; const char* saved; };
  const Case cases[] = {
      // Unchecking all but Capitals and Flags: one "X", six spaces, thirteen "X".
      {kAllOn, {1, 2, 3, 4, 5, 6}, "X      X", kCapitalsAndFlags},
      // With exactly two on, neither can be unchecked; an unchecked one can still be checked.
      {kCapitalsAndFlags, {0, 7}, "X      X", kCapitalsAndFlags},
      {kCapitalsAndFlags, {6}, "X     XX", "X     XXXXXXXXXXXXXX"},
      {kCapitalsAndFlags, {6, 0, 7}, "      XX", "      XXXXXXXXXXXXXX"},
      // Trying to uncheck everything stops at two: the last two tapped stay on.
      {kAllOn, {0, 1, 2, 3, 4, 5, 6, 7}, "      XX", "      XXXXXXXXXXXXXX"},
      // Unchecking and checking again is back where it started.
      {kAllOn, {4, 4}, "XXXXXXXX", kAllOn},
      {kAllOn, {4}, "XXXX XXX", "XXXX XXXXXXXXXXXXXXX"},
      // Characters after the categories are always written as "X".
      {"XX                  ", {2}, "XXX     ", "XXX     XXXXXXXXXXXX"},
      // A text with a single category on keeps it: it cannot be unchecked.
      {"X                   ", {0}, "X       ", "X       XXXXXXXXXXXX"},
  };
  for (const Case& c : cases) {
    std::string trace = std::string("stored \"") + c.stored + "\" taps";
    for (int t : c.taps) trace += " " + std::to_string(t);
    SCOPED_TRACE(trace);
    GameHarness game(OnScreen(768, 1024));
    ChooseQuestions* screen = Open(game, c.stored);
    ASSERT_NE(screen, nullptr);
    for (int t : c.taps) {
      const int before = screen->NumChecked();
      TapCategory(*screen, t);
      EXPECT_GE(screen->NumChecked(), std::min(before, ChooseQuestions::kMinimumThatCanBeChecked));
    }
    EXPECT_EQ(Marks(*screen), c.marks);
    EXPECT_EQ(screen->ChoicesText(), c.saved);
    // Nothing is stored until Save.
    EXPECT_EQ(game.Driver()->Command("GetQuestionChoices", "", "", "", ""),
              std::string(c.stored).empty() ? kAllOn : c.stored);
  }
}

TEST(ChooseQuestionsScenario, SaveAppearsWithTheFirstTapEvenWhenNothingChanges) {
  GameHarness game(OnScreen(768, 1024));
  ChooseQuestions* screen = Open(game, kCapitalsAndFlags);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mcButtonSave.Get(), nullptr);
  TapCategory(*screen, 0);  // one of the last two: no change
  EXPECT_EQ(Marks(*screen), "X      X");
  ASSERT_NE(screen->mcButtonSave.Get(), nullptr);
  EXPECT_FALSE(screen->mcButtonSave->IsHidden);
  EXPECT_FLOAT_EQ(screen->mcButtonSave->RealAlpha(), 1);
  Button* first = screen->mcButtonSave;
  TapCategory(*screen, 3);
  EXPECT_EQ(screen->mcButtonSave.Get(), first);  // made once
}

TEST(ChooseQuestionsScenario, SavingStoresTheChoicesAndTheGeneratorFollowsAtOnce) {
  GameHarness game(OnScreen(768, 1024));
  ChooseQuestions* screen = Open(game);
  ASSERT_NE(screen, nullptr);
  for (int category = 1; category <= 6; ++category) TapCategory(*screen, category);
  screen->Command("ButtonClick", "Save", "", "", "");

  Main* driver = game.Driver();
  EXPECT_EQ(driver->CurrentScreenName, "Main Menu");
  EXPECT_EQ(driver->Command("GetQuestionChoices", "", "", "", ""), kCapitalsAndFlags);
  EXPECT_EQ(driver->GetKey("P2-QuestionChoices"), kCapitalsAndFlags);
  EXPECT_EQ(driver->mcQuestions->QuestionTypeList, "1,1,1,1,1,1,10,10,10");
  std::set<std::string> types;
  for (int i = 0; i < 60; ++i)
    types.insert(global::GetFromList(driver->Command("CreateQuestion", "", "", "", ""), 6, "|"));
  EXPECT_EQ(types, (std::set<std::string>{"1", "10"}));

  // Another player keeps their own choices.
  driver->Command("SetCurrentProfile", "3", "", "", "");
  EXPECT_EQ(driver->Command("GetQuestionChoices", "", "", "", ""), kAllOn);
}

TEST(ChooseQuestionsScenario, RealTapsOnAPhoneCheckUncheckAndSave) {
  GameHarness game(OnScreen(1080, 2340));
  ChooseQuestions* screen = Open(game, kCapitalsAndFlags);
  ASSERT_NE(screen, nullptr);
  Button* landmarks = screen->aryQuestions[5];
  Button* capitals = screen->aryQuestions[0];
  Tap(game, landmarks->CurrX, landmarks->CurrY);
  EXPECT_EQ(Marks(*screen), "X    X X");
  Tap(game, capitals->CurrX + 0.3f * capitals->CurrWidth(), capitals->CurrY);  // on the caption side
  EXPECT_EQ(Marks(*screen), "     X X");
  Tap(game, capitals->CurrX, capitals->CurrY + capitals->CurrHeight() / 2 + 2);  // just above: no tap
  EXPECT_EQ(Marks(*screen), "     X X");
  ASSERT_NE(screen->mcButtonSave.Get(), nullptr);
  Button* save = screen->mcButtonSave;
  Tap(game, save->CurrX, save->CurrY);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
  EXPECT_EQ(game.Driver()->Command("GetQuestionChoices", "", "", "", ""), "     X XXXXXXXXXXXXX");
  EXPECT_EQ(game.Driver()->mcQuestions->QuestionTypeList, "8,8,8,8,10,10,10");
}

TEST(ChooseQuestionsScenario, CancelAndTheBackKeyLeaveWithoutSaving) {
  enum class Way { CancelButton, CancelTap, BackKey };
  for (const Way way : {Way::CancelButton, Way::CancelTap, Way::BackKey}) {
    SCOPED_TRACE(static_cast<int>(way));
    GameHarness game(OnScreen(768, 1024));
    ChooseQuestions* screen = Open(game, " XX XX XXXXXXXXXXXXX");
    ASSERT_NE(screen, nullptr);
    const std::string typesBefore = game.Driver()->mcQuestions->QuestionTypeList;
    TapCategory(*screen, 0);
    TapCategory(*screen, 1);
    switch (way) {
      case Way::CancelButton: screen->Command("ButtonClick", "Cancel", "", "", ""); break;
      case Way::CancelTap: Tap(game, screen->mcButtonCancel->CurrX, screen->mcButtonCancel->CurrY); break;
      case Way::BackKey:
        screen->TouchEvent(-1, 10, 0, 0);
        EXPECT_TRUE(screen->BackButtonPressed);
        break;
    }
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
    EXPECT_EQ(game.Driver()->Command("GetQuestionChoices", "", "", "", ""), " XX XX XXXXXXXXXXXXX");
    EXPECT_EQ(game.Driver()->mcQuestions->QuestionTypeList, typesBefore);
  }
}

TEST(ChooseQuestionsScenario, TheColumnFitsBetweenTheInstructionsAndTheBottomButtons) {
  struct Size { int width, height; };
  for (const Size size : {Size{768, 1024}, Size{1080, 2340}}) {
    const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(tag);
    GameHarness game(OnScreen(size.width, size.height));
    ChooseQuestions* screen = Open(game, kCapitalsAndFlags);
    ASSERT_NE(screen, nullptr);
    TapCategory(*screen, 2);  // brings up Save
    Button* cancel = screen->mcButtonCancel;
    Button* save = screen->mcButtonSave;
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(save, nullptr);
    // Cancel in the bottom-left corner, Save in the middle of the same row, apart.
    EXPECT_GT(cancel->CurrX - cancel->CurrWidth() / 2, 0);
    EXPECT_FLOAT_EQ(save->CurrY, cancel->CurrY);
    EXPECT_LT(cancel->CurrX + cancel->CurrWidth() / 2, save->CurrX - save->CurrWidth() / 2);
    EXPECT_GT(cancel->CurrY - cancel->CurrHeight() / 2, 0);

    const float headerBottom =
        screen->mcPageHeader->mcPageHeader->CurrY - screen->mcPageHeader->mcPageHeader->CurrHeight() / 2;
    EXPECT_LT(screen->lblInstructions->CurrY, headerBottom);
    float above = screen->lblInstructions->CurrY - screen->lblInstructions->TextHeight() / 2;
    for (int i = 0; i < ChooseQuestions::kNumQuestions; ++i) {
      SCOPED_TRACE(i);
      Button* b = screen->aryQuestions[static_cast<std::size_t>(i)];
      TavSprite* box = screen->aryBox[static_cast<std::size_t>(i)];
      TavSprite* check = screen->aryCheck[static_cast<std::size_t>(i)];
      EXPECT_FLOAT_EQ(b->RealAlpha(), 1);
      EXPECT_NEAR(b->CurrX, global::X(50), 0.01f);
      EXPECT_LE(b->CurrWidth(), global::GameWidth() + 0.01f);
      EXPECT_LT(b->CurrY + b->CurrHeight() / 2, above);
      above = b->CurrY - b->CurrHeight() / 2;
      // The box sits inside the button's left part, the mark on it.
      EXPECT_GT(box->CurrX - box->CurrWidth() / 2, b->CurrX - b->CurrWidth() / 2);
      EXPECT_LT(box->CurrX + box->CurrWidth() / 2, b->CurrX - 0.25f * b->CurrWidth());
      EXPECT_NEAR(box->CurrHeight(), b->CurrHeight(), 0.5f);
      EXPECT_FLOAT_EQ(check->CurrX, box->CurrX);
      EXPECT_FLOAT_EQ(check->CurrY, box->CurrY);
      EXPECT_FLOAT_EQ(box->RealAlpha(), 1);
    }
    EXPECT_GT(above, cancel->CurrY + cancel->CurrHeight() / 2);

    const std::filesystem::path folder = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "choose-questions";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(game.Engine().SaveScreenshot((folder / ("three-on-" + tag + ".png")).string()));
  }
}

}  // namespace
