// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the Progress screen and the grown-ups' report show about one player, gathered
// from the player data: the fact memory and what it says, the states earned, the games
// played, the no-mistake streak, the bonus games' best scores and the time played.
#include <array>
#include <string>
#include <vector>

#include "facts/FactMemory.h"
#include "facts/FactSummary.h"

class PlayerData;
class StateData;

struct PlayerProgress {
  int profile = -1;
  std::string name;
  FactMemory memory;
  std::array<FactSummary::Knowledge, FactMemory::kStateCount + 1> knowledge{};
  FactSummary::Totals totals;
  std::vector<int> statesEarned;  // in the order collected
  int allStatesCompleted = 0;     // how many times all 50 were collected
  int gamesPlayed = 0, noMistakeStreak = 0, secondsPlayed = 0;
  int bestMapIt = -1;
  std::array<int, 3> bestPileUp{-1, -1, -1}, bestPuzzler{-1, -1, -1}, bestCapitalDrop{-1, -1, -1};
  std::vector<std::string> reviewLines;  // the facts in review, the most missed first

  int StatesWith(FactSummary::Knowledge pLevel) const;
};

// Read only: nothing is written to the store.
PlayerProgress GatherProgress(PlayerData& pData, const StateData& pStates, int pProfile);
// "1 h 05 min", "12 min", "less than a minute".
std::string PlayTimeText(int pSeconds);
// A bonus game's best: points as they are, times as m:ss; "-" for none.
std::string ScoreText(int pScore, bool pSeconds);
// The profiles that have a player: 1..6 with a name, and the guest when it is current.
std::vector<int> PlayersWithProfiles(PlayerData& pData);
