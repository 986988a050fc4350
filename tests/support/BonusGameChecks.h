// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways into and out of a bonus game that all four share, played on the real game: the
// instructions a new player meets first, and the exit question during play.
#include <gtest/gtest.h>

#include <string>

#include "bonus/BonusGame.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

// Makes pProfile (named pName) current and opens pScreen with its instructions still wanted;
// the screen once the cross-fade is over, or null.
BonusGame* OpenWithInstructions(GameHarness& game, const std::string& pScreen, int pProfile, const std::string& pName);
// During play: EXIT asks and "No" keeps playing; the back key asks and, pressed again, closes
// the question; the game goes on.
void CheckTheExitQuestionKeepsPlaying(GameHarness& game, BonusGame* p);
// The back key asks the exit question and "Yes" leaves for My States.
void CheckBackKeyAndYesLeave(GameHarness& game, BonusGame* p);

// A new player meets the instructions of pScreen (a Game) first, with no level question yet:
// the back key leaves from them for My States; "OK" closes them and the level question, as
// pLevelAsked(game) tells, follows.
template <class Game, class LevelAsked>
void CheckTheInstructionsComeFirst(const std::string& pScreen, int pProfile, const std::string& pName,
                                   LevelAsked pLevelAsked) {
  for (const bool back : {false, true}) {
    GameHarness game(HarnessOptions::Sized(768, 1024));
    auto* p = dynamic_cast<Game*>(OpenWithInstructions(game, pScreen, pProfile, pName));
    Main* driver = game.Driver();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->ShowingInstructions);
    EXPECT_FALSE(pLevelAsked(p));
    if (back) {
      driver->TouchEvent(-1, 10, 0, 0);
      EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 120));
      continue;
    }
    p->mcInstructions->Command("ButtonClick", "OK", "", "", "");
    ASSERT_TRUE(game.StepUntil([&] { return !p->ShowingInstructions && pLevelAsked(p); }, 180));
  }
}
