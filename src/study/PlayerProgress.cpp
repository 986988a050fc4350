// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/PlayerProgress.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "facts/StateData.h"
#include "framework/global.h"
#include "shell/PlayerData.h"

// Gathers one profile's stored results into a PlayerProgress and words its times and scores for
// display. GatherProgress reads the fact memory first, since the knowledge, totals and review
// lines are all worked out from it, and takes the rest from the store and the player data. State
// IDs count from 1, so slot 0 of the knowledge array is not counted.
int PlayerProgress::StatesWith(FactSummary::Knowledge pLevel) const {
  int n = 0;
  for (int id = 1; id <= FactMemory::kStateCount; ++id) n += knowledge[static_cast<std::size_t>(id)] == pLevel;
  return n;
}

PlayerProgress GatherProgress(PlayerData& pData, const StateData& pStates, int pProfile) {
  PlayerProgress p;
  p.profile = pProfile;
  p.name = pData.NameFromProfileNumber(pProfile);
  p.memory = pData.ReadFactMemory(pProfile);
  p.knowledge = FactSummary::StateKnowledge(p.memory);
  p.totals = FactSummary::CategoryTotals(p.memory);
  for (const FactMemory::Fact* f : p.memory.ReviewList()) p.reviewLines.push_back(FactSummary::ReviewLine(pStates, *f));

  platform::KeyValueStore& store = pData.Store();
  auto key = [&](const std::string& item) { return PlayerData::ProfileKey(pProfile, item); };
  const std::string earned = store.GetKey(key("StatesAchieved"));
  bool seen[FactMemory::kStateCount + 1] = {};
  // Keeps the first mention of each valid ID, in the stored order: "7,3,7,60" gives 7 and 3.
  for (int n = 1; n <= global::ListSize(earned, ","); ++n) {
    int id = 0;
    if (global::TryParseInt(global::GetFromList(earned, n, ","), id) && id >= 1 && id <= FactMemory::kStateCount &&
        !seen[id]) {
      seen[id] = true;
      p.statesEarned.push_back(id);
    }
  }
  p.allStatesCompleted = store.GetInt(key("AllStatesCompletedCount"), 0, 0, INT16_MAX);
  p.gamesPlayed = pData.GamesPlayed(pProfile);
  p.noMistakeStreak = pProfile >= 0 ? pData.GamesWithNoIncorrect(pProfile) : 0;
  p.secondsPlayed = pData.TimePlayed(pProfile);
  p.bestMapIt = store.GetInt(key("HighScoreMapIt"), -1, 0, INT16_MAX);
  for (int d = 1; d <= 3; ++d) {
    // The keys end in 1 to 3 but the arrays start at 0: "HighScorePuzzler-2" goes to
    // bestPuzzler[1].
    const std::size_t i = static_cast<std::size_t>(d - 1);
    p.bestPileUp[i] = store.GetInt(key("HighScorePileUp-" + std::to_string(d)), -1, 0, INT16_MAX);
    p.bestPuzzler[i] = store.GetInt(key("HighScorePuzzler-" + std::to_string(d)), -1, 0, INT16_MAX);
    p.bestCapitalDrop[i] = store.GetInt(key("HighScoreCapitalDrop-" + std::to_string(d)), -1, 0, INT16_MAX);
  }
  return p;
}

// Seconds left over are dropped, not rounded: 3599 gives "59 min" and 3900 gives "1 h 05 min".
std::string PlayTimeText(int pSeconds) {
  const int minutes = pSeconds / 60;
  if (minutes < 1) return "less than a minute";
  if (minutes < 60) return std::to_string(minutes) + " min";
  char text[32];
  std::snprintf(text, sizeof text, "%d h %02d min", minutes / 60, minutes % 60);
  return text;
}

// Zero is a real score; only a negative one becomes the dash. As a time, 75 gives "1:15".
std::string ScoreText(int pScore, bool pSeconds) {
  if (pScore < 0) return "-";
  if (!pSeconds) return std::to_string(pScore);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", pScore / 60, pScore % 60);
  return text;
}

// The guest comes first, then the others by number; the Progress screen steps through them in this
// order.
std::vector<int> PlayersWithProfiles(PlayerData& pData) {
  std::vector<int> out;
  if (pData.GetCurrentProfile() == PlayerData::kGuest) out.push_back(PlayerData::kGuest);
  for (int p = 1; p <= PlayerData::kMaxProfile; ++p)
    if (pData.ProfileCreated(p)) out.push_back(p);
  return out;
}
