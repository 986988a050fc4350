// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the game remembers between runs: the current profile, each profile's name, chosen
// state, collected states, high scores, question choices, instruction and first-time flags, the
// music and sound settings and two counters per profile. It lives in the player's key-value
// store and is written through at once: every setter has the change on disk before it returns.
//
// Per-profile keys are "P" + profile number + "-" + item ("P2-StatesAchieved", "P-1-Name" with no
// profile chosen). Values are text; numbers are plain decimal and kept in the 16-bit signed
// range. A stored value that is not what its reader expects (a hand-edited "P1-HighScoreMapIt"
// of "abc", a number out of range, a state ID that does not exist) reads as that reader's
// default, with one log line per key, so a damaged store never makes the game misbehave.
#include <memory>
#include <string>
#include <unordered_set>

#include "facts/FactMemory.h"
#include "framework/TavObject.h"
#include "platform/KeyValueStore.h"

class PlayerData : public TavObject {
 public:
  static constexpr int kNoProfile = -1;
  static constexpr int kGuest = 0;
  static constexpr int kMaxProfile = 6;
  static constexpr int kStateCount = 50;
  static constexpr int kNoRecord = -1;
  static constexpr const char* kDefaultQuestionChoices = "XXXXXXXXXXXXXXXXXXXX";
  static constexpr std::size_t kQuestionChoicesLength = 20;
  static constexpr const char* kFactMemoryItem = "FactMemory";
  static constexpr const char* kTimePlayedItem = "TimePlayed";
  // The first-time flags PlayerSet is used with, cleared with the profile.
  static constexpr const char* kFirstTimeSettings[] = {"UnlockedMapIt", "UnlockedPileUp", "UnlockedPuzzler",
                                                       "UnlockedCapitalMatch"};
  // The five instruction screens that can be switched off.
  static constexpr const char* kInstructionNames[] = {"Stack", "MapIt", "PileUp", "Puzzler", "CapitalDrop"};

  int CurrentProfile = kNoProfile;
  bool DataLoaded = false;

  // Keeps the data in this store instead of the player's store file (tests). Call before Set.
  void UseStore(std::unique_ptr<platform::KeyValueStore> pStore);
  // The store, opened on first use in the engine's data folder (the default one when none is
  // configured).
  platform::KeyValueStore& Store();

  // ---- Changes of several keys ----
  // While one is open, the setters write without committing; when the last one closes, the
  // whole change is committed in one transaction, so a crash keeps all of it or none of it.
  class Change {
   public:
    explicit Change(PlayerData& pData) : data(pData) { ++data.openChanges_; }
    ~Change() {
      if (--data.openChanges_ == 0) data.Store().Save();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

   private:
    PlayerData& data;
  };

  // ---- Store access ----
  std::string GetKey(const std::string& pKey);
  void SetKey(const std::string& pKey, const std::string& pValue, bool pCommit);

  // ---- Start ----
  void Set() override;
  void RestoreCurrentProfile();

  // ---- Profiles ----
  void SetCurrentProfile(int pProfileID);
  int GetCurrentProfile() const { return CurrentProfile; }
  std::string NameFromProfileNumber(int pProfileNumber);
  void SetPlayerName(const std::string& pName);
  std::string StateFromProfileNumber(int pProfileNumber);
  void SetPlayerState(int pStateID);
  bool ProfileCreated(int pProfileNumber);
  void ClearGuestProfile() { ClearProfile(kGuest); }
  void ClearProfile(int pProfile);
  // One commit each: a new player (made current, with its name and chosen state; an empty name
  // or a state of 0 is not stored), a profile deleted (no profile is current afterwards when it
  // was the current one), and the guest started afresh and made current.
  void SavePlayer(int pProfile, const std::string& pName, int pStateID);
  void DeleteProfile(int pProfile);
  void StartGuest();

  // ---- Collection (current profile) ----
  std::string StatesAchieved();
  int NumStatesAchieved();
  int AllStatesCompletedCount();
  int NumStatesAchievedTotal();
  void SetStateAchieved(int pStateID);
  void AllStatesCompleted();
  int StatesNeededForMapIt() { return StatesNeededFor(10); }
  int StatesNeededForPileUp() { return StatesNeededFor(20); }
  int StatesNeededForPuzzler() { return StatesNeededFor(30); }
  int StatesNeededForCapitalDrop() { return StatesNeededFor(40); }

  // ---- High scores (current profile; −1 when there is no record) ----
  int HighScoreMapIt();
  void SetHighScoreMapIt(int pScore);
  bool SubmitScoreMapIt(int pScore);
  int HighScorePileUp(int pDifficulty);
  void SetHighScorePileUp(int pSeconds, int pDifficulty);
  bool SubmitScorePileUp(int pSeconds, int pDifficulty);
  int HighScorePuzzler(int pDifficulty);
  void SetHighScorePuzzler(int pSeconds, int pDifficulty);
  bool SubmitScorePuzzler(int pSeconds, int pDifficulty);
  int HighScoreCapitalDrop(int pDifficulty);
  void SetHighScoreCapitalDrop(int pScore, int pDifficulty);
  bool SubmitScoreCapitalDrop(int pScore, int pDifficulty);

  // ---- Flags and settings ----
  // First-time test: false (and marks the setting) the first time, true from then on.
  bool PlayerSet(const std::string& pSetting);
  bool ShowInstructionsStack() { return ShowInstructions("Stack"); }
  bool ShowInstructionsMapIt() { return ShowInstructions("MapIt"); }
  bool ShowInstructionsPileUp() { return ShowInstructions("PileUp"); }
  bool ShowInstructionsPuzzler() { return ShowInstructions("Puzzler"); }
  bool ShowInstructionsCapitalDrop() { return ShowInstructions("CapitalDrop"); }
  void DontShowInstructionsStack() { DontShowInstructions("Stack"); }
  void DontShowInstructionsMapIt() { DontShowInstructions("MapIt"); }
  void DontShowInstructionsPileUp() { DontShowInstructions("PileUp"); }
  void DontShowInstructionsPuzzler() { DontShowInstructions("Puzzler"); }
  void DontShowInstructionsCapitalDrop() { DontShowInstructions("CapitalDrop"); }
  // By name ("Stack", "MapIt", "PileUp", "Puzzler", "CapitalDrop").
  bool ShowInstructions(const std::string& pName);
  void DontShowInstructions(const std::string& pName);
  std::string GetQuestionChoices();
  void SetQuestionChoices(const std::string& pQuestionChoices);
  bool GetMusic();
  void SetMusic(bool pMusicOn);
  bool GetSound();
  void SetSound(bool pSoundOn);
  // Whether the game reads its words aloud for the current player: on unless the player
  // switched it off, so a new player who cannot read yet hears everything without help.
  bool GetReadAloud();
  void SetReadAloud(bool pReadAloudOn);

  // ---- Counters (the profile is a parameter) ----
  int GamesPlayed(int pProfile);
  void IncreaseGamesPlayed(int pProfile);
  void ReportIncorrect(int pProfile, int pIncorrect);
  // A finished game: IncreaseGamesPlayed and ReportIncorrect in one commit.
  void RecordGame(int pProfile, int pIncorrect);
  int GamesWithNoIncorrect(int pProfile);

  // ---- Fact memory and time played (PlayerDataFacts.cpp) ----
  // The current player's fact memory, read from "P" + number + "-FactMemory" when the profile
  // changed. The guest's (and, with no profile chosen, the nameless player's) memory lives
  // only for the run and is never stored.
  FactMemory& CurrentFactMemory();
  // Records an answer of the current player in the memory and, for profiles 1 to 6, stores
  // the memory together with every pending write in one commit. Returns the review step the
  // fact is at afterwards (0: not in review), or -1 when the fact is not one of the game's.
  int RecordFactAnswer(int pType, int pState, bool pRight, int pPicked);
  // A stored player's memory, read only; a damaged value reads as an empty memory with one
  // log line. The guest's is the one of this run.
  FactMemory ReadFactMemory(int pProfile);
  // Seconds played by a profile, and adding to them (a pending write, committed with the next
  // commit or when the store closes).
  int TimePlayed(int pProfile);
  void AddTimePlayed(int pProfile, int pSeconds);
  // Today's date as YYYYMMDD, from the device clock.
  static int Today();

  // ---- Saved screen (nothing in the game uses it) ----
  void SaveScreen(const std::string& pScreenName, const std::string& pScreenData);
  std::string SavedScreenName();
  std::string SavedScreenData();

  const char* ClassName() const override { return "PlayerData"; }

  // "P" + profile + "-" + item.
  static std::string ProfileKey(int pProfile, const std::string& pItem);
  std::string CurrentKey(const std::string& pItem) const { return ProfileKey(CurrentProfile, pItem); }

 private:
  int StatesNeededFor(int pStatesToOpen);
  // A stored count or record in [0, 32767]; `pFallback` for anything else.
  int ReadNonNegative(const std::string& pKey, int pFallback);
  void WriteInt(const std::string& pKey, int pValue);
  // Higher (or, with pLowerIsBetter, lower) than the record, or no record: stored and true.
  bool Submit(const std::string& pKey, int pScore, bool pLowerIsBetter);
  // The stored collection with anything that is not a state ID (or repeats one) left out.
  std::string CleanStatesAchieved();
  void ReportBadValue(const std::string& pKey, const std::string& pValue, const std::string& pReading);

  static constexpr int kMemoryNotLoaded = -2;
  FactMemory memory_;
  int memoryProfile_ = kMemoryNotLoaded;
  // The guest's memory and the nameless player's, for this run.
  FactMemory guestMemory_, noProfileMemory_;
  // Commits the pending writes unless a Change is open.
  void Commit();

  bool DataLoadingStart = false;
  int openChanges_ = 0;
  std::unique_ptr<platform::KeyValueStore> store_;
  std::unordered_set<std::string> reportedBadKeys_;
  // The last collection checked, so the screens' repeated reads of it are only a comparison.
  std::string checkedKey_, checkedStored_, checkedClean_;
};
