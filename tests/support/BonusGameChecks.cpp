// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BonusGameChecks.h"

#include <gtest/gtest.h>

#include "bonus/BonusGame.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

// Walks the running game through a bonus game's doors: the opening with its instructions, then the
// exit question answered with No, with the back key and with Yes. Commands and touch events go in
// through the Main driver or the screen itself, and StepUntil then runs frames until the screen's
// own flags show the result. Each wait is capped at 120 frames, two seconds of the harness clock.
BonusGame* OpenWithInstructions(GameHarness& game, const std::string& pScreen, int pProfile, const std::string& pName) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(pProfile), "", "", "");
  driver->Command("SetPlayerName", pName, "", "", "");
  driver->Command("NewScreen", pScreen, "next", "", "");
  // The result of the wait is not used: after 120 frames the cast below takes whatever screen is
  // current, and gives null if that is no BonusGame.
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  return dynamic_cast<BonusGame*>(driver->CurrentScreen.Get());
}

void CheckTheExitQuestionKeepsPlaying(GameHarness& game, BonusGame* p) {
  Main* driver = game.Driver();
  p->Command("ButtonClick", "EXIT", "", "", "");
  ASSERT_TRUE(p->ShowingExitPopup);
  p->Command("Popup-No", "", "", "", "");
  ASSERT_TRUE(game.StepUntil([&] { return !p->ShowingExitPopup; }, 120));
  driver->TouchEvent(-1, 10, 0, 0);
  ASSERT_TRUE(p->ShowingExitPopup);
  driver->TouchEvent(-1, 10, 0, 0);  // the back key closes the question again
  ASSERT_TRUE(game.StepUntil([&] { return !p->ShowingExitPopup; }, 120));
  EXPECT_FALSE(p->IsGameOver);
}

void CheckBackKeyAndYesLeave(GameHarness& game, BonusGame* p) {
  Main* driver = game.Driver();
  driver->TouchEvent(-1, 10, 0, 0);
  p->Command("Popup-Yes", "", "", "", "");
  EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 120));
}
