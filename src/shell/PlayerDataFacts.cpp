// SPDX-License-Identifier: GPL-3.0-or-later
// The player data's fact memory and play time: one store value per player each, the memory
// written in the same commit as the answer that changed it.
#include <algorithm>
#include <climits>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/PlayerData.h"

// Keeps a fact memory and a play time per player, with one stored player's memory cached at a
// time. Answers change the memory that CurrentFactMemory returns, which for profiles 1 to 6 is
// then written whole to the store. Play time is only left pending and goes to disk with a later
// commit, such as that of the next stored answer.
int PlayerData::Today() {
  if (!platform::Engine::Exists()) return 0;
  const platform::LocalDateTime now = platform::Engine::Get().GetDevice().Now();
  return FactMemory::DateNumber(now.year, now.month, now.day);
}

FactMemory PlayerData::ReadFactMemory(int pProfile) {
  if (pProfile == kGuest) return guestMemory_;
  if (pProfile < 1 || pProfile > kMaxProfile) return pProfile == CurrentProfile ? noProfileMemory_ : FactMemory{};
  // The result is a copy, so changing it alters neither the cache nor the store.
  if (pProfile == memoryProfile_) return memory_;
  const std::string key = ProfileKey(pProfile, kFactMemoryItem);
  FactMemory memory;
  std::string error;
  if (!FactMemory::Parse(GetKey(key), memory, error) && reportedBadKeys_.insert(key).second)
    platform::Log("PlayerData: \"" + key + "\" cannot be read (" + error + "); the player's fact memory starts empty");
  return memory;
}

// The reference for a stored player is to one shared memory_, which is reloaded when the profile
// changes. Fetch it again after a change of profile instead of keeping it.
FactMemory& PlayerData::CurrentFactMemory() {
  if (CurrentProfile == kGuest) return guestMemory_;
  if (CurrentProfile < 1 || CurrentProfile > kMaxProfile) return noProfileMemory_;
  if (memoryProfile_ != CurrentProfile) {
    memoryProfile_ = kMemoryNotLoaded;  // so that ReadFactMemory goes to the store
    memory_ = ReadFactMemory(CurrentProfile);
    memoryProfile_ = CurrentProfile;
  }
  return memory_;
}

int PlayerData::RecordFactAnswer(int pType, int pState, bool pRight, int pPicked) {
  FactMemory& memory = CurrentFactMemory();
  // A refused answer returns before anything is written.
  if (!memory.RecordAnswer(pType, pState, pRight, pPicked, Today())) return -1;
  if (CurrentProfile >= 1 && CurrentProfile <= kMaxProfile)
    SetKey(ProfileKey(CurrentProfile, kFactMemoryItem), memory.Serialize(), true);
  const FactMemory::Fact* fact = memory.Find(pType, pState);
  return fact ? fact->step : -1;
}

int PlayerData::TimePlayed(int pProfile) {
  if (pProfile < 0) return 0;
  return Store().GetInt(ProfileKey(pProfile, kTimePlayedItem), 0, 0, INT_MAX);
}

void PlayerData::AddTimePlayed(int pProfile, int pSeconds) {
  if (pProfile < 0 || pSeconds <= 0) return;
  // Added as long long because the sum can pass INT_MAX: 2147483600 + 100 is held at 2147483647
  // instead of overflowing.
  const long long total = static_cast<long long>(TimePlayed(pProfile)) + pSeconds;
  SetKey(ProfileKey(pProfile, kTimePlayedItem), std::to_string(std::min<long long>(total, INT_MAX)), false);
}
