// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways into and out of a bonus game that all four share, played on the real game: the
// instructions a new player meets first, and the exit question during play.
#include <string>

class BonusGame;
class GameHarness;

// Makes pProfile (named pName) current and opens pScreen with its instructions still wanted;
// the screen once the cross-fade is over, or null.
BonusGame* OpenWithInstructions(GameHarness& game, const std::string& pScreen, int pProfile, const std::string& pName);
// During play: EXIT asks and "No" keeps playing; the back key asks and, pressed again, closes
// the question; the game goes on.
void CheckTheExitQuestionKeepsPlaying(GameHarness& game, BonusGame* p);
// The back key asks the exit question and "Yes" leaves for My States.
void CheckBackKeyAndYesLeave(GameHarness& game, BonusGame* p);
