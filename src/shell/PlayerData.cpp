// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

#include "framework/SuperGlobal.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
// Keeps the player's progress and settings as text in a key-value store that is opened on first
// use. Readers turn a missing or unusable value into a default, and writers end in SetKey, which
// holds back its commit while a Change is open. CurrentProfile selects whose keys CurrentKey
// builds, so it has to be right before a per-profile method is called. Set restores it from the
// store, which is why a replacement store must be in place before Set runs.
constexpr const char* kCurrentProfileKey = "CurrentProfile";
constexpr const char* kMusicKey = "MusicOn";
constexpr const char* kSoundKey = "SoundOn";
constexpr const char* kGamesPlayedKey = "GAMESPLAYED-";
constexpr const char* kGamesWithNoIncorrectKey = "GAMESWITHNOINCORRECT-";
constexpr const char* kSavedScreenNameKey = "SavedScreenName";
constexpr const char* kSavedScreenDataKey = "SavedScreenData";
constexpr const char* kYes = "YES";
constexpr const char* kNo = "NO";
constexpr int kDifficulties = 3;

// Plain decimal text (an optional '-' and digits, nothing else) in [lo, hi].
bool ParseExact(const std::string& text, int lo, int hi, int& out) {
  // Parsed as long long so that a number too big for int fails the range test below instead of
  // being cut down to a wrong value; one too big even for long long sets ec.
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end test refuses trailing text: "12abc" stops at the 'a'. An empty text, "+5" and " 5"
  // fail as well, while "07" passes as 7. On failure `out` keeps its old value.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Difficulty("HighScorePileUp", 2) gives "HighScorePileUp-2", which for profile 3 ends up as the
// key "P3-HighScorePileUp-2". ClearProfile builds its list with the same helper, so the two stay
// in step.
std::string Difficulty(const std::string& item, int pDifficulty) { return item + "-" + std::to_string(pDifficulty); }
}  // namespace

// ---------------------------------------------------------------- store access

void PlayerData::UseStore(std::unique_ptr<platform::KeyValueStore> pStore) { store_ = std::move(pStore); }

// Opened lazily, so UseStore can put another store in place first and nothing is opened on disk
// for it.
platform::KeyValueStore& PlayerData::Store() {
  if (!store_) {
    std::string directory;
    // The engine is asked only if it exists, so player data also works without one; the directory
    // then stays empty and the default folder is taken.
    if (platform::Engine::Exists()) directory = platform::Engine::Get().Config().dataDirectory;
    if (directory.empty()) directory = platform::DefaultDataDirectory();
    store_ = platform::KeyValueStore::Open(directory);
  }
  return *store_;
}

std::string PlayerData::GetKey(const std::string& pKey) { return Store().GetKey(pKey); }

// Even with pCommit true the write stays pending while a Change is open. This lets a setter that
// commits by itself be called as one step of a larger change without splitting it.
void PlayerData::SetKey(const std::string& pKey, const std::string& pValue, bool pCommit) {
  Store().SetKey(pKey, pValue, pCommit && openChanges_ == 0);
}

void PlayerData::Commit() {
  // Inside a Change this does nothing, because the save belongs to the Change that closes last.
  if (openChanges_ == 0) Store().Save();
}

std::string PlayerData::ProfileKey(int pProfile, const std::string& pItem) {
  return "P" + std::to_string(pProfile) + "-" + pItem;
}

void PlayerData::ReportBadValue(const std::string& pKey, const std::string& pValue, const std::string& pReading) {
  // insert reports true only for a key not seen before, so a value that is read again and again is
  // logged once. ReadFactMemory marks its keys in the same set.
  if (!reportedBadKeys_.insert(pKey).second) return;
  platform::Log("PlayerData: \"" + pKey + "\" holds \"" + pValue.substr(0, 40) + "\", which the game never writes; " +
                "reading it as " + pReading);
}

// The lower limit of 0 keeps −1 free to mean "no record": no stored number can be taken for it.
int PlayerData::ReadNonNegative(const std::string& pKey, int pFallback) {
  return Store().GetInt(pKey, pFallback, 0, INT16_MAX);
}

void PlayerData::WriteInt(const std::string& pKey, int pValue) {
  // Clamped rather than wrapped: 40000 is stored as 32767, which the readers still accept.
  // Negative numbers are let through because kNoProfile (−1) is stored this way too.
  SetKey(pKey, std::to_string(std::clamp(pValue, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX))), true);
}

// ---------------------------------------------------------------- start

void PlayerData::Set() {
  CurrentProfile = kNoProfile;
  RestoreCurrentProfile();
  DataLoaded = true;
}

void PlayerData::RestoreCurrentProfile() {
  // A number that names no profile (a hand edit) means that none has been chosen yet.
  CurrentProfile = Store().GetInt(kCurrentProfileKey, kNoProfile, kNoProfile, kMaxProfile);
}

// ---------------------------------------------------------------- profiles

void PlayerData::SetCurrentProfile(int pProfileID) {
  // The member changes along with the store, so keys built by CurrentKey right after this call
  // already belong to the new profile.
  CurrentProfile = pProfileID;
  WriteInt(kCurrentProfileKey, pProfileID);
}

std::string PlayerData::NameFromProfileNumber(int pProfileNumber) {
  if (pProfileNumber == kGuest) return "GUEST";
  std::string name = GetKey(ProfileKey(pProfileNumber, "Name"));
  // An unnamed profile 2 reads as "PLAYER 2". ProfileCreated relies on exactly this wording, so
  // change both together.
  return name.empty() ? "PLAYER " + std::to_string(pProfileNumber) : name;
}

void PlayerData::SetPlayerName(const std::string& pName) { SetKey(CurrentKey("Name"), pName, true); }

std::string PlayerData::StateFromProfileNumber(int pProfileNumber) {
  if (pProfileNumber == kGuest) return "0";
  const std::string key = ProfileKey(pProfileNumber, "State");
  const std::string stored = GetKey(key);
  if (stored.empty()) return "0";
  int state = 0;
  // The number is formatted again instead of returning the stored text, so "07" comes back as "7".
  // 0 is within the range here, as it stands for no chosen state.
  if (ParseExact(stored, 0, kStateCount, state)) return std::to_string(state);
  ReportBadValue(key, stored, "no state (0)");
  return "0";
}

void PlayerData::SetPlayerState(int pStateID) { WriteInt(CurrentKey("State"), pStateID); }

// A profile counts as created when its name differs from the fallback name. A cleared one has an
// empty name and so counts as not created; the guest's "GUEST" never equals "PLAYER 0", so profile
// 0 counts as created.
bool PlayerData::ProfileCreated(int pProfileNumber) {
  return NameFromProfileNumber(pProfileNumber) != "PLAYER " + std::to_string(pProfileNumber);
}

void PlayerData::ClearProfile(int pProfile) {
  platform::Log("PlayerData: ClearProfile   pProfile=" + std::to_string(pProfile));
  // Each entry must match the item name its reader uses. A new per-profile item has to be added
  // here, or the next player in the same slot inherits the old value.
  std::vector<std::string> items = {"StatesAchieved", "AllStatesCompletedCount", "Name", "State"};
  for (const char* name : kInstructionNames) items.push_back(std::string("ShowInstructions") + name);
  items.push_back("HighScoreMapIt");
  items.push_back("QuestionChoices");
  items.push_back("ReadAloud");
  for (const char* setting : kFirstTimeSettings) items.push_back(std::string("Setting-") + setting);
  for (const char* game : {"HighScorePileUp", "HighScorePuzzler", "HighScoreCapitalDrop"})
    for (int d = 1; d <= kDifficulties; ++d) items.push_back(Difficulty(game, d));
  items.push_back(kFactMemoryItem);
  items.push_back(kTimePlayedItem);
  if (pProfile == kGuest) guestMemory_.Clear();
  // The cached fact memory must be dropped with the stored one. Otherwise CurrentFactMemory would
  // go on returning the old answers, and the next recorded answer would write them back.
  if (pProfile == memoryProfile_) memoryProfile_ = kMemoryNotLoaded;
  // One transaction: the profile is either cleared as a whole or not at all.
  for (const std::string& item : items) SetKey(ProfileKey(pProfile, item), "", false);
  Commit();
}

void PlayerData::SavePlayer(int pProfile, const std::string& pName, int pStateID) {
  Change change(*this);
  // This has to come first: SetPlayerName and SetPlayerState write to the current profile, so in
  // another order they would change the previous player.
  SetCurrentProfile(pProfile);
  if (!pName.empty()) SetPlayerName(pName);
  if (pStateID > 0) SetPlayerState(pStateID);
}

void PlayerData::DeleteProfile(int pProfile) {
  // ClearProfile commits by itself, but with this Change open its commit waits, so the switch to
  // no profile and the clearing reach the disk together.
  Change change(*this);
  if (pProfile == CurrentProfile) SetCurrentProfile(kNoProfile);
  ClearProfile(pProfile);
}

void PlayerData::StartGuest() {
  Change change(*this);
  ClearGuestProfile();
  SetCurrentProfile(kGuest);
}

// ---------------------------------------------------------------- collection

std::string PlayerData::CleanStatesAchieved() {
  const std::string key = CurrentKey("StatesAchieved");
  const std::string stored = GetKey(key);
  if (stored.empty()) return stored;
  // Both the key and the stored text must match, so a change of profile or a newly collected state
  // misses the cache and is checked again. No setter has to reset it.
  if (key == checkedKey_ && stored == checkedStored_) return checkedClean_;
  std::string clean;
  bool seen[kStateCount + 1] = {};
  std::size_t start = 0;
  // `<=` lets a list that ends in a comma yield one last empty item, which ParseExact refuses.
  // After the final item `comma` is the size, so `start` passes it and the loop ends.
  while (start <= stored.size()) {
    std::size_t comma = stored.find(',', start);
    if (comma == std::string::npos) comma = stored.size();
    int id = 0;
    // "5,5,99,12" becomes "5,12": the second 5 is already seen and 99 lies above kStateCount. The
    // range test must come before seen[id], as it also keeps the index inside the array.
    if (ParseExact(stored.substr(start, comma - start), 1, kStateCount, id) && !seen[id]) {
      seen[id] = true;
      clean = SuperGlobal::AddToList(clean, std::to_string(id), ",", true);
    }
    start = comma + 1;
  }
  // Only the reading is repaired and the store is left as it is. The cleaned list is written back
  // when SetStateAchieved next extends it.
  if (clean != stored) ReportBadValue(key, stored, "\"" + clean + "\"");
  checkedKey_ = key;
  checkedStored_ = stored;
  checkedClean_ = clean;
  return clean;
}

std::string PlayerData::StatesAchieved() { return CleanStatesAchieved(); }

int PlayerData::NumStatesAchieved() { return SuperGlobal::ListSize(StatesAchieved(), ","); }

int PlayerData::AllStatesCompletedCount() { return ReadNonNegative(CurrentKey("AllStatesCompletedCount"), 0); }

// Finished collections count in full: 12 states in the present list and 2 completed collections
// give 12 + 50 × 2 = 112.
int PlayerData::NumStatesAchievedTotal() { return NumStatesAchieved() + kStateCount * AllStatesCompletedCount(); }

void PlayerData::SetStateAchieved(int pStateID) {
  if (pStateID < 1 || pStateID > kStateCount) {
    platform::Log("PlayerData: SetStateAchieved - " + std::to_string(pStateID) + " is not a state ID");
    return;
  }
  std::string list = StatesAchieved();
  // The roll-over comes with the award after the fiftieth, not with the fiftieth itself, so a full
  // list can be read until then. The new collection starts with the state being awarded.
  if (SuperGlobal::ListSize(list, ",") >= kStateCount) {
    // The full collection is counted and the new one started in the same transaction, so a
    // crash between the two can never count the same collection twice.
    SetKey(CurrentKey("AllStatesCompletedCount"),
           std::to_string(std::min(AllStatesCompletedCount() + 1, static_cast<int>(INT16_MAX))), false);
    list.clear();
  }
  list = SuperGlobal::AddToList(list, std::to_string(pStateID), ",", false);
  // This committing write also takes the raised count with it, which was left pending above.
  SetKey(CurrentKey("StatesAchieved"), list, true);
}

void PlayerData::AllStatesCompleted() {
  WriteInt(CurrentKey("AllStatesCompletedCount"), std::min(AllStatesCompletedCount() + 1, static_cast<int>(INT16_MAX)));
}

int PlayerData::StatesNeededFor(int pStatesToOpen) {
  // The guest needs no states for any game. For others, 12 collected against 20 leaves 8, and a
  // total above the threshold gives 0 rather than a negative number.
  if (CurrentProfile == kGuest) return 0;
  return std::max(0, pStatesToOpen - NumStatesAchievedTotal());
}

// ---------------------------------------------------------------- high scores

bool PlayerData::Submit(const std::string& pKey, int pScore, bool pLowerIsBetter) {
  // A damaged record reads as kNoRecord too, so the next score submitted replaces it.
  const int record = ReadNonNegative(pKey, kNoRecord);
  // The test for no record has to stand apart: with lower scores better, no time would ever be
  // below −1 and a first result could not be stored. Equalling the record is not better, so a
  // second 90 against 90 returns false.
  const bool better = record == kNoRecord || (pLowerIsBetter ? pScore < record : pScore > record);
  if (better) WriteInt(pKey, pScore);
  return better;
}

int PlayerData::HighScoreMapIt() { return ReadNonNegative(CurrentKey("HighScoreMapIt"), kNoRecord); }
// Stores the score without comparing it; SubmitScoreMapIt is the one that protects a better
// record.
void PlayerData::SetHighScoreMapIt(int pScore) { WriteInt(CurrentKey("HighScoreMapIt"), pScore); }
bool PlayerData::SubmitScoreMapIt(int pScore) { return Submit(CurrentKey("HighScoreMapIt"), pScore, false); }

int PlayerData::HighScorePileUp(int pDifficulty) {
  return ReadNonNegative(CurrentKey(Difficulty("HighScorePileUp", pDifficulty)), kNoRecord);
}
void PlayerData::SetHighScorePileUp(int pSeconds, int pDifficulty) {
  WriteInt(CurrentKey(Difficulty("HighScorePileUp", pDifficulty)), pSeconds);
}
// Scores are seconds here, so the smaller one wins: 75 replaces a record of 90. SubmitScorePuzzler
// works the same way.
bool PlayerData::SubmitScorePileUp(int pSeconds, int pDifficulty) {
  return Submit(CurrentKey(Difficulty("HighScorePileUp", pDifficulty)), pSeconds, true);
}

int PlayerData::HighScorePuzzler(int pDifficulty) {
  return ReadNonNegative(CurrentKey(Difficulty("HighScorePuzzler", pDifficulty)), kNoRecord);
}
void PlayerData::SetHighScorePuzzler(int pSeconds, int pDifficulty) {
  WriteInt(CurrentKey(Difficulty("HighScorePuzzler", pDifficulty)), pSeconds);
}
bool PlayerData::SubmitScorePuzzler(int pSeconds, int pDifficulty) {
  return Submit(CurrentKey(Difficulty("HighScorePuzzler", pDifficulty)), pSeconds, true);
}

int PlayerData::HighScoreCapitalDrop(int pDifficulty) {
  return ReadNonNegative(CurrentKey(Difficulty("HighScoreCapitalDrop", pDifficulty)), kNoRecord);
}
void PlayerData::SetHighScoreCapitalDrop(int pScore, int pDifficulty) {
  WriteInt(CurrentKey(Difficulty("HighScoreCapitalDrop", pDifficulty)), pScore);
}
// Points rather than seconds, so the higher score wins, unlike in Pile Up and Puzzler.
bool PlayerData::SubmitScoreCapitalDrop(int pScore, int pDifficulty) {
  return Submit(CurrentKey(Difficulty("HighScoreCapitalDrop", pDifficulty)), pScore, false);
}

// ---------------------------------------------------------------- flags and settings

bool PlayerData::PlayerSet(const std::string& pSetting) {
  const std::string key = CurrentKey("Setting-" + pSetting);
  // Asking is what sets the flag, so a second call for the same profile and setting returns true.
  // Call it only where the first-time event is really handled.
  if (!GetKey(key).empty()) return true;
  SetKey(key, kYes, true);
  return false;
}

bool PlayerData::ShowInstructions(const std::string& pName) {
  // Only an exact "NO" switches the screen off. A new or cleared profile has no value and so sees
  // its instructions.
  return GetKey(CurrentKey("ShowInstructions" + pName)) != kNo;
}

void PlayerData::DontShowInstructions(const std::string& pName) {
  SetKey(CurrentKey("ShowInstructions" + pName), kNo, true);
}

std::string PlayerData::GetQuestionChoices() {
  const std::string key = CurrentKey("QuestionChoices");
  const std::string stored = GetKey(key);
  if (stored.empty()) return kDefaultQuestionChoices;
  // The question generator and the choices screen read one switch per character of all twenty.
  if (stored.size() != kQuestionChoicesLength) {
    ReportBadValue(key, stored, "every kind of question on");
    return kDefaultQuestionChoices;
  }
  return stored;
}

void PlayerData::SetQuestionChoices(const std::string& pQuestionChoices) {
  // The length is not checked here. A text of other than kQuestionChoicesLength characters is
  // stored, but GetQuestionChoices then returns the default.
  SetKey(CurrentKey("QuestionChoices"), pQuestionChoices, true);
}

// Music and sound use keys without a profile, so they hold for all players and survive
// ClearProfile. A missing value means on.
bool PlayerData::GetMusic() { return GetKey(kMusicKey) != kNo; }
void PlayerData::SetMusic(bool pMusicOn) { SetKey(kMusicKey, pMusicOn ? kYes : kNo, true); }
bool PlayerData::GetSound() { return GetKey(kSoundKey) != kNo; }
void PlayerData::SetSound(bool pSoundOn) { SetKey(kSoundKey, pSoundOn ? kYes : kNo, true); }
// Unlike music and sound this belongs to the current profile, so it changes with the player.
bool PlayerData::GetReadAloud() { return GetKey(CurrentKey("ReadAloud")) != kNo; }
void PlayerData::SetReadAloud(bool pReadAloudOn) { SetKey(CurrentKey("ReadAloud"), pReadAloudOn ? kYes : kNo, true); }

// ---------------------------------------------------------------- counters

int PlayerData::GamesPlayed(int pProfile) {
  // The guest and "no profile" read as 0 whatever the store holds.
  if (pProfile <= 0) return 0;
  return ReadNonNegative(kGamesPlayedKey + std::to_string(pProfile), 0);
}

void PlayerData::IncreaseGamesPlayed(int pProfile) {
  // Held at the top of the range rather than wrapping to a count the reader would refuse.
  WriteInt(kGamesPlayedKey + std::to_string(pProfile), std::min(GamesPlayed(pProfile) + 1, static_cast<int>(INT16_MAX)));
}

void PlayerData::ReportIncorrect(int pProfile, int pIncorrect) {
  // Counts games in a row without a mistake: a streak of 4 becomes 5 after 0 incorrect answers,
  // and 0 after one or more.
  const int streak = pIncorrect != 0 ? 0 : std::min(GamesWithNoIncorrect(pProfile) + 1, static_cast<int>(INT16_MAX));
  WriteInt(kGamesWithNoIncorrectKey + std::to_string(pProfile), streak);
}

void PlayerData::RecordGame(int pProfile, int pIncorrect) {
  // Keeps the two counters together, as each of the calls below would otherwise commit by itself.
  Change change(*this);
  IncreaseGamesPlayed(pProfile);
  ReportIncorrect(pProfile, pIncorrect);
}

int PlayerData::GamesWithNoIncorrect(int pProfile) {
  return ReadNonNegative(kGamesWithNoIncorrectKey + std::to_string(pProfile), 0);
}

// ---------------------------------------------------------------- saved screen

void PlayerData::SaveScreen(const std::string& pScreenName, const std::string& pScreenData) {
  // Name and data are saved as a pair, so a crash cannot leave the data of one screen under the
  // name of another.
  Change change(*this);
  SetKey(kSavedScreenNameKey, pScreenName, true);
  SetKey(kSavedScreenDataKey, pScreenData, true);
}

std::string PlayerData::SavedScreenName() { return GetKey(kSavedScreenNameKey); }
std::string PlayerData::SavedScreenData() { return GetKey(kSavedScreenDataKey); }
