// SPDX-License-Identifier: GPL-3.0-or-later
// The player data service on a real store file: defaults of a fresh installation, key names,
// every setter on disk when it returns, the collection that starts over after 50 states, the
// record rules of the four bonus games, first-time flags, clearing a profile, the counters and
// damaged values that read as their defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "shell/PlayerData.h"
#include "support/GameHarness.h"

namespace {

using platform::KeyValueStore;

// Runs the player data service against a real store file and compares three views of it: what the
// service answers, what a second store reads from disk, and what a newly made service loads. Most
// tests pick a profile, write through a setter or straight to a key, then read back. Raw key
// writes are how states the setters would not produce get into the store. The tests of whole
// commits and of a damaged file build their own service, because the store has to be prepared
// before loading.
const std::string kAllChoices = "XXXXXXXXXXXXXXXXXXXX";

// Gives each test an engine and a service that has already loaded. The store belongs to the
// harness's data folder, so whatever one service commits there is what the next Restart finds.
class PlayerDataTest : public ::testing::Test {
 protected:
  // Must come before any NewObject call: the service is created as an engine object, and the tests
  // also find it through this engine by name.
  GameHarness game{HarnessOptions::EngineOnly()};
  PlayerData* data = nullptr;

  void SetUp() override {
    // The log setting is global to the process, so TearDown has to turn it back on for tests that
    // run later. Lines are still kept for LogLines and LogContains.
    platform::SetLogToStderr(false);
    data = Restart();
  }
  void TearDown() override { platform::SetLogToStderr(true); }

  // A new service on the store file of the data folder, as at the start of a run.
  PlayerData* Restart() {
    PlayerData* d = NewObject<PlayerData>("Main: PlayerData");
    // Set is what loads the stored values, so a service that has not had this call would not yet
    // show them.
    d->Set();
    return d;
  }
  // What is on disk now, read by a second store on the same file.
  std::string OnDisk(const std::string& key) {
    // Opening the file again leaves out anything the service holds only in memory, so a value seen
    // here has really been committed.
    return KeyValueStore::Open(game.DataDirectory().string())->GetKey(key);
  }
  // Adds to the current profile, both ends included. When to is below from, as in Collect(1, 0),
  // nothing is added.
  void Collect(int from, int to) {
    for (int id = from; id <= to; ++id) data->SetStateAchieved(id);
  }
  int LogLinesWith(const std::string& fragment) {
    int n = 0;
    // The comparison adds 1 or 0, so a line counts once even if the fragment stands in it twice.
    for (const std::string& line : platform::LogLines()) n += line.find(fragment) != std::string::npos;
    return n;
  }
};

TEST_F(PlayerDataTest, AFreshInstallationGivesEveryDefault) {
  EXPECT_TRUE(data->DataLoaded);
  // -1 means no profile is chosen; 0 is the guest and 1 to 6 are the players.
  EXPECT_EQ(data->GetCurrentProfile(), -1);
  EXPECT_TRUE(data->GetMusic());
  EXPECT_TRUE(data->GetSound());
  EXPECT_EQ(data->NameFromProfileNumber(0), "GUEST");
  EXPECT_TRUE(data->ProfileCreated(0));
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(data->NameFromProfileNumber(p), "PLAYER " + std::to_string(p));
    EXPECT_FALSE(data->ProfileCreated(p)) << p;
    EXPECT_EQ(data->StateFromProfileNumber(p), "0");
    EXPECT_EQ(data->GamesPlayed(p), 0);
    EXPECT_EQ(data->GamesWithNoIncorrect(p), 0);
  }
  for (int profile : {-1, 0, 1, 6}) {
    // Sets the field directly, so the profile changes without the store write that
    // SetCurrentProfile makes. The defaults are thus read from a store that is still untouched.
    data->CurrentProfile = profile;
    // -1 stands for no record, which keeps it apart from a real score of 0.
    EXPECT_EQ(data->HighScoreMapIt(), -1);
    for (int d = 1; d <= 3; ++d) {
      EXPECT_EQ(data->HighScorePileUp(d), -1);
      EXPECT_EQ(data->HighScorePuzzler(d), -1);
      EXPECT_EQ(data->HighScoreCapitalDrop(d), -1);
    }
    EXPECT_EQ(data->GetQuestionChoices(), kAllChoices);
    for (const char* name : PlayerData::kInstructionNames) EXPECT_TRUE(data->ShowInstructions(name)) << name;
    EXPECT_EQ(data->StatesAchieved(), "");
    EXPECT_EQ(data->NumStatesAchievedTotal(), 0);
  }
  EXPECT_EQ(data->SavedScreenName(), "");
  EXPECT_EQ(data->SavedScreenData(), "");
  EXPECT_EQ(game.Engine().Find("Main: PlayerData")->Name(), "Main: PlayerData");
}

// One setter, and the key and value it must have put on disk by the time it returns.
struct WriteCase {
  const char* what;
  // Made the current profile before write runs. Keys such as MusicOn do not depend on it, and the
  // game counters use the profile passed as an argument.
  int profile;
  std::function<void(PlayerData&)> write;
  const char* key;
  const char* value;
};

TEST_F(PlayerDataTest, EverySetterIsOnDiskUnderItsKeyWhenItReturns) {
  // The rows share one service and run in order, so a later row can depend on an earlier one. The
  // submit of 40 to Map It is accepted because it beats the 31 just stored, and the Puzzler submit
  // of 70 because it is below 80. Rows that expect "1" from a counter need that counter to be
  // unused before.
  const std::vector<WriteCase> cases = {
      {"current profile", 2, [](PlayerData& d) { d.SetCurrentProfile(4); }, "CurrentProfile", "4"},
      {"name", 2, [](PlayerData& d) { d.SetPlayerName("Ann Lee"); }, "P2-Name", "Ann Lee"},
      {"name with no profile", -1, [](PlayerData& d) { d.SetPlayerName("Nobody"); }, "P-1-Name", "Nobody"},
      {"guest state", 0, [](PlayerData& d) { d.SetPlayerState(5); }, "P0-State", "5"},
      {"state", 3, [](PlayerData& d) { d.SetPlayerState(44); }, "P3-State", "44"},
      {"collection", 1, [](PlayerData& d) { d.SetStateAchieved(12); }, "P1-StatesAchieved", "12"},
      {"full collections", 1, [](PlayerData& d) { d.AllStatesCompleted(); }, "P1-AllStatesCompletedCount", "1"},
      {"map it record", 2, [](PlayerData& d) { d.SetHighScoreMapIt(31); }, "P2-HighScoreMapIt", "31"},
      {"map it submit", 2, [](PlayerData& d) { d.SubmitScoreMapIt(40); }, "P2-HighScoreMapIt", "40"},
      {"pile up record", 2, [](PlayerData& d) { d.SetHighScorePileUp(95, 3); }, "P2-HighScorePileUp-3", "95"},
      {"pile up submit", 2, [](PlayerData& d) { d.SubmitScorePileUp(61, 1); }, "P2-HighScorePileUp-1", "61"},
      {"puzzler record", 5, [](PlayerData& d) { d.SetHighScorePuzzler(80, 2); }, "P5-HighScorePuzzler-2", "80"},
      {"puzzler submit", 5, [](PlayerData& d) { d.SubmitScorePuzzler(70, 2); }, "P5-HighScorePuzzler-2", "70"},
      {"capital record", 6, [](PlayerData& d) { d.SetHighScoreCapitalDrop(12, 1); }, "P6-HighScoreCapitalDrop-1", "12"},
      {"capital submit", 6, [](PlayerData& d) { d.SubmitScoreCapitalDrop(3, 2); }, "P6-HighScoreCapitalDrop-2", "3"},
      {"first-time flag", 2, [](PlayerData& d) { d.PlayerSet("UnlockedPileUp"); }, "P2-Setting-UnlockedPileUp", "YES"},
      {"stack instructions", 1, [](PlayerData& d) { d.DontShowInstructionsStack(); }, "P1-ShowInstructionsStack", "NO"},
      {"map it instructions", 1, [](PlayerData& d) { d.DontShowInstructionsMapIt(); }, "P1-ShowInstructionsMapIt", "NO"},
      {"pile up instructions", 1, [](PlayerData& d) { d.DontShowInstructionsPileUp(); }, "P1-ShowInstructionsPileUp",
       "NO"},
      {"puzzler instructions", 1, [](PlayerData& d) { d.DontShowInstructionsPuzzler(); },
       "P1-ShowInstructionsPuzzler", "NO"},
      {"capital instructions", 1, [](PlayerData& d) { d.DontShowInstructionsCapitalDrop(); },
       "P1-ShowInstructionsCapitalDrop", "NO"},
      {"question choices", 4, [](PlayerData& d) { d.SetQuestionChoices("X X X X X XXXXXXXXXX"); },
       "P4-QuestionChoices", "X X X X X XXXXXXXXXX"},
      {"music off", 1, [](PlayerData& d) { d.SetMusic(false); }, "MusicOn", "NO"},
      {"music on", 1, [](PlayerData& d) { d.SetMusic(true); }, "MusicOn", "YES"},
      {"sound off", 1, [](PlayerData& d) { d.SetSound(false); }, "SoundOn", "NO"},
      {"games played", 1, [](PlayerData& d) { d.IncreaseGamesPlayed(3); }, "GAMESPLAYED-3", "1"},
      {"streak", 1, [](PlayerData& d) { d.ReportIncorrect(3, 0); }, "GAMESWITHNOINCORRECT-3", "1"},
      {"saved screen name", 1, [](PlayerData& d) { d.SaveScreen("Map It", "a|b"); }, "SavedScreenName", "Map It"},
      {"saved screen data", 1, [](PlayerData& d) { d.SaveScreen("Map It", "a|b"); }, "SavedScreenData", "a|b"},
      {"raw key", 1, [](PlayerData& d) { d.SetKey("AAData", "<x>1</x>", true); }, "AAData", "<x>1</x>"},
  };
  for (const WriteCase& c : cases) {
    data->CurrentProfile = c.profile;
    c.write(*data);
    // The disk is checked as well as the service's own answer, since a value still waiting in
    // memory would pass the second check alone.
    EXPECT_EQ(OnDisk(c.key), c.value) << c.what;
    EXPECT_EQ(data->GetKey(c.key), c.value) << c.what;
  }
}

TEST_F(PlayerDataTest, TheCurrentProfileAndEverySettingComeBackInTheNextRun) {
  data->SetCurrentProfile(3);
  data->SetPlayerName("Maria");
  data->SetPlayerState(22);
  data->SetMusic(false);
  data->SetStateAchieved(9);
  data->SubmitScorePuzzler(40, 1);

  // Only next has loaded from the file; data still points to the first service, which would answer
  // from what it was told in this run.
  PlayerData* next = Restart();
  EXPECT_EQ(next->GetCurrentProfile(), 3);
  EXPECT_EQ(next->NameFromProfileNumber(3), "Maria");
  EXPECT_EQ(next->StateFromProfileNumber(3), "22");
  EXPECT_TRUE(next->ProfileCreated(3));
  EXPECT_FALSE(next->GetMusic());
  EXPECT_TRUE(next->GetSound());
  EXPECT_EQ(next->StatesAchieved(), "9");
  EXPECT_EQ(next->HighScorePuzzler(1), 40);
  // Only difficulty 1 was submitted, so difficulty 2 must still have no record after loading.
  EXPECT_EQ(next->HighScorePuzzler(2), -1);
}

TEST_F(PlayerDataTest, TheCollectionKeepsOrderWithoutRepeatsAndStartsOverAfterFifty) {
  data->SetCurrentProfile(1);
  data->SetStateAchieved(33);
  data->SetStateAchieved(4);
  data->SetStateAchieved(33);  // already there: nothing changes
  EXPECT_EQ(data->StatesAchieved(), "33,4");
  EXPECT_EQ(OnDisk("P1-StatesAchieved"), "33,4");

  // Empties the collection by its key, so that the fifty below start from none and not from
  // "33,4".
  data->SetKey("P1-StatesAchieved", "", true);
  Collect(1, 50);
  EXPECT_EQ(data->NumStatesAchieved(), 50);
  // The fiftieth state fills the collection but does not count it yet; that happens with the next
  // state added.
  EXPECT_EQ(data->AllStatesCompletedCount(), 0);
  EXPECT_EQ(data->NumStatesAchievedTotal(), 50);

  data->SetStateAchieved(17);  // one more: the full collection is counted and a new one begins
  EXPECT_EQ(data->AllStatesCompletedCount(), 1);
  EXPECT_EQ(data->StatesAchieved(), "17");
  // The total adds 50 for each full collection to the current one: 1 × 50 + 1 = 51.
  EXPECT_EQ(data->NumStatesAchievedTotal(), 51);
  EXPECT_EQ(OnDisk("P1-AllStatesCompletedCount"), "1");
  EXPECT_EQ(OnDisk("P1-StatesAchieved"), "17");

  // Another player's collection is their own.
  data->SetCurrentProfile(2);
  EXPECT_EQ(data->NumStatesAchievedTotal(), 0);
  data->SetStateAchieved(0);   // not a state: ignored
  data->SetStateAchieved(51);
  EXPECT_EQ(data->StatesAchieved(), "");
}

struct NeededCase {
  // The states numbered 1 to states are collected, and fullCollections is written to the counter,
  // each full collection being worth 50 states.
  int profile, states, fullCollections;
  // How many more states each game still needs, 0 once it is open.
  int mapIt, pileUp, puzzler, capitalDrop;
};

TEST_F(PlayerDataTest, BonusGamesOpenAtTenTwentyThirtyAndFortyStatesAndAlwaysForTheGuest) {
  // With 12 states the distances to 10, 20, 30 and 40 are 0, 8, 18 and 28, never below 0. Seven
  // states plus one full collection make 57, which opens all four games. Profile 0 gets 0
  // throughout, while -1 is counted like a player: 3 states leave 7, 17, 27 and 37.
  const NeededCase cases[] = {
      {1, 0, 0, 10, 20, 30, 40},  {1, 12, 0, 0, 8, 18, 28}, {2, 7, 1, 0, 0, 0, 0},  {3, 39, 0, 0, 0, 0, 1},
      {4, 40, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0},    {0, 15, 0, 0, 0, 0, 0}, {-1, 3, 0, 7, 17, 27, 37},
  };
  for (const NeededCase& c : cases) {
    // The second row for profile 1 adds to what the first left there, which works because the
    // first collects nothing. The guest's second row does the same.
    data->CurrentProfile = c.profile;
    Collect(1, c.states);
    // Written straight to the key, so a full collection need not be gathered state by state first.
    data->SetKey(data->CurrentKey("AllStatesCompletedCount"), std::to_string(c.fullCollections), true);
    const std::string label = "profile " + std::to_string(c.profile) + " with " + std::to_string(c.states);
    EXPECT_EQ(data->StatesNeededForMapIt(), c.mapIt) << label;
    EXPECT_EQ(data->StatesNeededForPileUp(), c.pileUp) << label;
    EXPECT_EQ(data->StatesNeededForPuzzler(), c.puzzler) << label;
    EXPECT_EQ(data->StatesNeededForCapitalDrop(), c.capitalDrop) << label;
  }
}

// A record (−1 for none), a submitted score, whether it becomes the record and what is kept.
struct SubmitCase {
  // Chooses the methods to call and is also part of the key name.
  const char* game;
  // Map It has one record for all difficulties, so its rows carry a difficulty that is not used.
  int record, score, difficulty;
  bool accepted;
  int kept;
};

TEST_F(PlayerDataTest, SubmittedScoresBecomeTheRecordOnlyWhenBetter) {
  // Map It and Capital Drop keep the higher score, Pile Up and Puzzler the lower, and an equal
  // score never replaces the record. A missing record has to be handled apart from the comparison:
  // 300 in Pile Up is accepted over -1, although -1 is the smaller number.
  const SubmitCase cases[] = {
      {"MapIt", -1, 0, 1, true, 0},          {"MapIt", -1, 14, 1, true, 14},
      {"MapIt", 14, 14, 1, false, 14},       {"MapIt", 14, 13, 1, false, 14},
      {"MapIt", 14, 15, 1, true, 15},        {"PileUp", -1, 300, 1, true, 300},
      {"PileUp", 100, 95, 2, true, 95},      {"PileUp", 95, 95, 2, false, 95},
      {"PileUp", 95, 96, 3, false, 95},      {"Puzzler", 80, 80, 2, false, 80},
      {"Puzzler", -1, 80, 2, true, 80},      {"Puzzler", 80, 79, 3, true, 79},
      {"CapitalDrop", -1, 0, 1, true, 0},    {"CapitalDrop", 20, 21, 2, true, 21},
      {"CapitalDrop", 20, 20, 3, false, 20}, {"CapitalDrop", 20, 2, 3, false, 20},
  };
  data->SetCurrentProfile(2);
  for (const SubmitCase& c : cases) {
    const std::string game = c.game;
    const std::string key = game == "MapIt" ? "P2-HighScoreMapIt"
                                            : "P2-HighScore" + game + "-" + std::to_string(c.difficulty);
    // No record is stored as an empty value. The raw write replaces whatever the row before left
    // under this key, even where the game's own rule would refuse the score.
    data->SetKey(key, c.record < 0 ? "" : std::to_string(c.record), true);
    bool accepted = false;
    int kept = 0;
    if (game == "MapIt") {
      accepted = data->SubmitScoreMapIt(c.score);
      kept = data->HighScoreMapIt();
    } else if (game == "PileUp") {
      accepted = data->SubmitScorePileUp(c.score, c.difficulty);
      kept = data->HighScorePileUp(c.difficulty);
    } else if (game == "Puzzler") {
      accepted = data->SubmitScorePuzzler(c.score, c.difficulty);
      kept = data->HighScorePuzzler(c.difficulty);
    } else {
      accepted = data->SubmitScoreCapitalDrop(c.score, c.difficulty);
      kept = data->HighScoreCapitalDrop(c.difficulty);
    }
    const std::string label = game + " record " + std::to_string(c.record) + " score " + std::to_string(c.score);
    EXPECT_EQ(accepted, c.accepted) << label;
    EXPECT_EQ(kept, c.kept) << label;
    // Checked for refused scores too: the old record must still be in the file.
    EXPECT_EQ(OnDisk(key), std::to_string(c.kept)) << label;
  }
  // Each difficulty keeps its own record.
  data->SetHighScorePileUp(50, 1);
  data->SetHighScorePileUp(70, 2);
  EXPECT_EQ(data->HighScorePileUp(1), 50);
  EXPECT_EQ(data->HighScorePileUp(2), 70);
}

TEST_F(PlayerDataTest, FirstTimeFlagsAnswerFalseOnceAndAgainAfterTheProfileIsCleared) {
  data->SetCurrentProfile(2);
  // PlayerSet answers whether the flag was already set and sets it in the same call. Asking is
  // therefore never free of effect, and the order of these calls is part of the test.
  EXPECT_FALSE(data->PlayerSet("UnlockedPileUp"));
  EXPECT_TRUE(data->PlayerSet("UnlockedPileUp"));
  EXPECT_TRUE(data->PlayerSet("UnlockedPileUp"));
  EXPECT_FALSE(data->PlayerSet("UnlockedMapIt"));  // every setting on its own

  data->SetCurrentProfile(3);
  EXPECT_FALSE(data->PlayerSet("UnlockedPileUp"));  // every profile on its own

  // Profile 3 is current here, so this shows that the argument decides which profile is cleared.
  data->ClearProfile(2);
  data->SetCurrentProfile(2);
  EXPECT_FALSE(data->PlayerSet("UnlockedPileUp"));
  EXPECT_TRUE(data->PlayerSet("UnlockedPileUp"));
}

TEST_F(PlayerDataTest, ClearingAProfileEmptiesItsItemsAndKeepsItsCounters) {
  // Gives a profile a value for each kind of item. It leaves that profile current, so the caller
  // must choose one again afterwards.
  auto fill = [&](int profile) {
    data->SetCurrentProfile(profile);
    data->SetPlayerName("Player " + std::to_string(profile));
    data->SetPlayerState(10 + profile);
    Collect(1, 50);
    // After the full fifty this state starts a new collection and raises the counter to 1. With
    // the next one the profile holds "1,2" and a total of 52.
    data->SetStateAchieved(1);
    data->SetStateAchieved(2);
    for (const char* name : PlayerData::kInstructionNames) data->DontShowInstructions(name);
    data->SetHighScoreMapIt(20);
    for (int d = 1; d <= 3; ++d) {
      data->SetHighScorePileUp(100 + d, d);
      data->SetHighScorePuzzler(200 + d, d);
      data->SetHighScoreCapitalDrop(300 + d, d);
    }
    data->SetQuestionChoices("X                   ");
    for (const char* setting : PlayerData::kFirstTimeSettings) data->PlayerSet(setting);
    data->IncreaseGamesPlayed(profile);
    // Two games played but one streak report, so the two counters hold different values and a
    // mix-up between them would show.
    data->IncreaseGamesPlayed(profile);
    data->ReportIncorrect(profile, 0);
  };
  fill(3);
  fill(4);
  // fill(4) left profile 4 current, and the record and collection readers below answer for the
  // current profile.
  data->SetCurrentProfile(3);
  // Without this the check below could be met by a line logged earlier.
  platform::ClearLogLines();
  data->ClearProfile(3);
  EXPECT_TRUE(platform::LogContains("PlayerData: ClearProfile   pProfile=3"));

  EXPECT_EQ(data->NameFromProfileNumber(3), "PLAYER 3");
  EXPECT_FALSE(data->ProfileCreated(3));
  EXPECT_EQ(data->StateFromProfileNumber(3), "0");
  EXPECT_EQ(data->NumStatesAchievedTotal(), 0);
  EXPECT_EQ(data->HighScoreMapIt(), -1);
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(data->HighScorePileUp(d), -1);
    EXPECT_EQ(data->HighScorePuzzler(d), -1);
    EXPECT_EQ(data->HighScoreCapitalDrop(d), -1);
  }
  EXPECT_EQ(data->GetQuestionChoices(), kAllChoices);
  for (const char* name : PlayerData::kInstructionNames) EXPECT_TRUE(data->ShowInstructions(name)) << name;
  // Nothing else of the profile is left, on disk either.
  auto onDisk = KeyValueStore::Open(game.DataDirectory().string());
  // Read by key from a second store, because the readers would turn a leftover damaged or
  // default-like value into the same answers as an empty one.
  for (const char* item : {"Name", "State", "StatesAchieved", "AllStatesCompletedCount", "HighScorePileUp-2",
                           "Setting-UnlockedCapitalMatch", "ShowInstructionsCapitalDrop"})
    EXPECT_EQ(onDisk->GetKey(PlayerData::ProfileKey(3, item)), "") << item;

  // The two counters of the profile and the other players are untouched.
  EXPECT_EQ(data->GamesPlayed(3), 2);
  EXPECT_EQ(data->GamesWithNoIncorrect(3), 1);
  EXPECT_EQ(data->NameFromProfileNumber(4), "Player 4");
  data->SetCurrentProfile(4);
  // Profile 4 was filled the same way and must keep its one full collection and two states: 50 +
  // 2.
  EXPECT_EQ(data->NumStatesAchievedTotal(), 52);
  EXPECT_EQ(data->HighScoreCapitalDrop(3), 303);

  data->SetCurrentProfile(0);
  data->SetPlayerState(7);
  Collect(1, 3);
  data->ClearGuestProfile();
  EXPECT_EQ(data->StatesAchieved(), "");
  EXPECT_EQ(data->GetKey("P0-State"), "");
}

TEST_F(PlayerDataTest, TheGuestIsAlwaysNamedAndHasNoStateOrGamesPlayed) {
  // These values are planted under the guest's own keys to show that the readers answer by profile
  // number and do not look at what is stored.
  data->SetKey("P0-Name", "Someone", true);
  data->SetKey("P0-State", "12", true);
  data->SetKey("GAMESPLAYED-0", "5", true);
  // The second dash is the minus sign of profile -1.
  data->SetKey("GAMESPLAYED--1", "5", true);
  EXPECT_EQ(data->NameFromProfileNumber(0), "GUEST");
  EXPECT_EQ(data->StateFromProfileNumber(0), "0");
  EXPECT_EQ(data->GamesPlayed(0), 0);
  EXPECT_EQ(data->GamesPlayed(-1), 0);
  data->IncreaseGamesPlayed(0);
  EXPECT_EQ(data->GamesPlayed(0), 0);

  data->SetKey("P3-Name", "PLAYER 3", true);  // a name equal to the default is no player
  EXPECT_FALSE(data->ProfileCreated(3));
}

TEST_F(PlayerDataTest, CountersCountGamesAndTheStreakWithoutWrongAnswers) {
  std::vector<int> streak;
  // Each game without a wrong answer adds one and any wrong answer sets the streak back to 0, so
  // the count after the 4 starts again at 1.
  for (int wrong : {0, 0, 0, 4, 0}) {
    data->ReportIncorrect(2, wrong);
    streak.push_back(data->GamesWithNoIncorrect(2));
  }
  EXPECT_EQ(streak, (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_EQ(data->GamesWithNoIncorrect(5), 0);

  for (int i = 0; i < 3; ++i) data->IncreaseGamesPlayed(2);
  EXPECT_EQ(data->GamesPlayed(2), 3);
  EXPECT_EQ(data->GamesPlayed(1), 0);

  // At the top of the 16-bit range the counts stay there instead of wrapping.
  data->SetKey("GAMESPLAYED-2", "32767", true);
  data->IncreaseGamesPlayed(2);
  EXPECT_EQ(data->GamesPlayed(2), 32767);
}

TEST_F(PlayerDataTest, OnlyNoSwitchesMusicAndSoundOff) {
  struct Case {
    const char* stored;
    bool on;
  };
  // The match is exact and case matters: "no" and "No" leave the sound on, as does an empty value.
  for (const Case& c : {Case{"", true}, Case{"YES", true}, Case{"NO", false}, Case{"no", true}, Case{"No", true},
                        Case{"false", true}}) {
    data->SetKey("MusicOn", c.stored, true);
    data->SetKey("SoundOn", c.stored, true);
    EXPECT_EQ(data->GetMusic(), c.on) << c.stored;
    EXPECT_EQ(data->GetSound(), c.on) << c.stored;
  }
}

// A value the game never writes and what its reader makes of it.
struct DamageCase {
  const char* key;
  const char* stored;
  // Returns text so that readers of numbers and readers of strings fit in one table.
  std::function<std::string(PlayerData&)> read;
  const char* expected;
};

TEST_F(PlayerDataTest, DamagedValuesReadAsTheReadersDefault) {
  auto number = [](int v) { return std::to_string(v); };
  // Numbers fail for being outside the 16-bit range (40000, 70000), negative, fractional, or led
  // by a space; a state fails when above 50. In "3,abc,3,51,,0,7" the repeat, the empty item and
  // those that are no state from 1 to 50 drop out, leaving "3,7". The total of 0 for the damaged
  // counter also needs an empty collection, so that row must stay before the ones that store
  // states.
  const std::vector<DamageCase> cases = {
      {"P1-HighScoreMapIt", "abc", [&](PlayerData& d) { return number(d.HighScoreMapIt()); }, "-1"},
      {"P1-HighScoreMapIt", "40000", [&](PlayerData& d) { return number(d.HighScoreMapIt()); }, "-1"},
      {"P1-HighScoreMapIt", "-7", [&](PlayerData& d) { return number(d.HighScoreMapIt()); }, "-1"},
      {"P1-HighScoreMapIt", "12.5", [&](PlayerData& d) { return number(d.HighScoreMapIt()); }, "-1"},
      {"P1-HighScorePileUp-2", " 90", [&](PlayerData& d) { return number(d.HighScorePileUp(2)); }, "-1"},
      {"P1-HighScoreCapitalDrop-3", "99999999999999999999",
       [&](PlayerData& d) { return number(d.HighScoreCapitalDrop(3)); }, "-1"},
      {"P1-AllStatesCompletedCount", "x", [&](PlayerData& d) { return number(d.NumStatesAchievedTotal()); }, "0"},
      {"P1-AllStatesCompletedCount", "-2", [&](PlayerData& d) { return number(d.AllStatesCompletedCount()); }, "0"},
      {"GAMESPLAYED-1", "70000", [&](PlayerData& d) { return number(d.GamesPlayed(1)); }, "0"},
      {"GAMESWITHNOINCORRECT-1", "lots", [&](PlayerData& d) { return number(d.GamesWithNoIncorrect(1)); }, "0"},
      {"P1-State", "77", [&](PlayerData& d) { return d.StateFromProfileNumber(1); }, "0"},
      {"P1-State", "Ohio", [&](PlayerData& d) { return d.StateFromProfileNumber(1); }, "0"},
      {"P1-StatesAchieved", "3,abc,3,51,,0,7", [&](PlayerData& d) { return d.StatesAchieved(); }, "3,7"},
      {"P1-StatesAchieved", "3,abc,3,51,,0,7", [&](PlayerData& d) { return number(d.NumStatesAchieved()); }, "2"},
      {"P1-QuestionChoices", "XX", [&](PlayerData& d) { return d.GetQuestionChoices(); }, "XXXXXXXXXXXXXXXXXXXX"},
  };
  data->SetCurrentProfile(1);
  for (const DamageCase& c : cases) {
    data->SetKey(c.key, c.stored, true);
    EXPECT_EQ(c.read(*data), c.expected) << c.key << " = \"" << c.stored << "\"";
  }

  // A record that cannot be read counts as none, so the next score replaces it.
  data->SetKey("P1-HighScorePuzzler-1", "soon", true);
  // In Puzzler lower is better, so 75 could not beat a -1 taken as a real score.
  EXPECT_TRUE(data->SubmitScorePuzzler(75, 1));
  EXPECT_EQ(data->HighScorePuzzler(1), 75);

  // A collection with damaged items goes on from its readable part.
  data->SetKey("P1-StatesAchieved", "5,five,9", true);
  data->SetStateAchieved(11);
  EXPECT_EQ(OnDisk("P1-StatesAchieved"), "5,9,11");

  // One log line per damaged key, however often it is read.
  platform::ClearLogLines();
  data->SetKey("P1-Name", "", true);
  // Profile 2's keys were not damaged earlier in this test, so their one log line cannot have been
  // spent before the log was cleared.
  data->SetKey("P2-HighScoreMapIt", "zz", true);
  data->SetKey("P2-StatesAchieved", "1,x", true);
  data->SetCurrentProfile(2);
  for (int i = 0; i < 3; ++i) {
    data->HighScoreMapIt();
    data->StatesAchieved();
  }
  EXPECT_EQ(LogLinesWith("P2-HighScoreMapIt"), 1);
  EXPECT_EQ(LogLinesWith("P2-StatesAchieved"), 1);
}

TEST_F(PlayerDataTest, AStoredProfileThatNamesNoProfileMeansNoneIsChosen) {
  // Not a number, above the last profile 6, below -1, outside the 16-bit range, and nothing at
  // all.
  for (const char* stored : {"abc", "9", "-2", "70000", ""}) {
    data->SetKey("CurrentProfile", stored, true);
    EXPECT_EQ(Restart()->GetCurrentProfile(), -1) << stored;
  }
  // The lowest and highest valid numbers, with -1 among them: having no profile chosen is itself
  // stored and comes back.
  for (int profile : {-1, 0, 1, 6}) {
    data->SetCurrentProfile(profile);
    EXPECT_EQ(Restart()->GetCurrentProfile(), profile);
  }
}

TEST_F(PlayerDataTest, ANumberOutsideTheSixteenBitRangeIsStoredAtItsEnd) {
  data->SetCurrentProfile(1);
  data->SetHighScorePileUp(40000, 1);
  // Limiting the value on writing matters because a stored 40000 would be read as damaged and the
  // record would come back as -1.
  EXPECT_EQ(OnDisk("P1-HighScorePileUp-1"), "32767");
  EXPECT_EQ(data->HighScorePileUp(1), 32767);
}

// A store file that is damaged: the player starts from the defaults and the old file is kept.
struct DamagedFile {
  const char* what;
  // Makes the damaged file from a store that held a player.
  std::function<void(const std::filesystem::path& store)> damage;
};

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A change of several keys is one commit: a crash keeps all of it or none of it (never
// "Current Player: PLAYER 3" without a player 3, or a name without its state).
TEST_F(PlayerDataTest, EveryChangeOfSeveralKeysIsOneCommit) {
  struct Case {
    const char* name;
    std::function<void(PlayerData&)> before;  // the state it starts from
    std::function<void(PlayerData&)> change;
    // An empty value here means that the key must read as empty, as it does after clearing.
    std::vector<std::pair<std::string, std::string>> onDisk;  // afterwards, read by a second store
  };
  auto withPlayer = [](PlayerData& d) {
    // SavePlayer also makes profile 2 the current one, so the state and the record that follow are
    // stored for it.
    d.SavePlayer(2, "ROSA", 43);
    d.SetStateAchieved(5);
    d.SetHighScoreMapIt(12);
  };
  // Where an old value could hide a missing write, before sets up a different one: the guest
  // starts while profile 2 is current, and the streak is 1 before a wrong answer takes it to 0.
  // Saving a player with state 0 leaves the state key empty.
  const std::vector<Case> cases = {
      {"a new player",
       [](PlayerData& d) { d.SetCurrentProfile(1); },
       [](PlayerData& d) { d.SavePlayer(3, "MILO", 17); },
       {{"CurrentProfile", "3"}, {"P3-Name", "MILO"}, {"P3-State", "17"}}},
      {"a new player without a chosen state",
       [](PlayerData&) {},
       [](PlayerData& d) { d.SavePlayer(4, "ANN", 0); },
       {{"CurrentProfile", "4"}, {"P4-Name", "ANN"}, {"P4-State", ""}}},
      {"deleting the current player", withPlayer, [](PlayerData& d) { d.DeleteProfile(2); },
       {{"CurrentProfile", "-1"}, {"P2-Name", ""}, {"P2-State", ""}, {"P2-StatesAchieved", ""}, {"P2-HighScoreMapIt", ""}}},
      {"deleting another player",
       [&](PlayerData& d) {
         withPlayer(d);
         // withPlayer left profile 2 current; with 1 current instead, deleting 2 must not touch
         // CurrentProfile.
         d.SetCurrentProfile(1);
       },
       [](PlayerData& d) { d.DeleteProfile(2); }, {{"CurrentProfile", "1"}, {"P2-Name", ""}, {"P2-StatesAchieved", ""}}},
      {"starting the guest afresh",
       [](PlayerData& d) {
         d.SetCurrentProfile(0);
         d.SetStateAchieved(9);
         d.SetCurrentProfile(2);
       },
       [](PlayerData& d) { d.StartGuest(); }, {{"CurrentProfile", "0"}, {"P0-StatesAchieved", ""}}},
      {"a finished game",
       [](PlayerData& d) {
         d.IncreaseGamesPlayed(2);
         d.ReportIncorrect(2, 0);
       },
       [](PlayerData& d) { d.RecordGame(2, 0); }, {{"GAMESPLAYED-2", "2"}, {"GAMESWITHNOINCORRECT-2", "2"}}},
      {"a finished game with a wrong answer", [](PlayerData& d) { d.ReportIncorrect(2, 0); },
       [](PlayerData& d) { d.RecordGame(2, 3); }, {{"GAMESPLAYED-2", "1"}, {"GAMESWITHNOINCORRECT-2", "0"}}},
      {"the fifty-first state",
       [](PlayerData& d) {
         d.SetCurrentProfile(1);
         for (int id = 1; id <= 50; ++id) d.SetStateAchieved(id);
       },
       [](PlayerData& d) { d.SetStateAchieved(7); }, {{"P1-StatesAchieved", "7"}, {"P1-AllStatesCompletedCount", "1"}}},
      {"clearing a profile", withPlayer, [](PlayerData& d) { d.ClearProfile(2); },
       {{"P2-Name", ""}, {"P2-StatesAchieved", ""}}},
      {"saving a screen", [](PlayerData&) {}, [](PlayerData& d) { d.SaveScreen("Learn", "12"); },
       {{"SavedScreenName", "Learn"}, {"SavedScreenData", "12"}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so no case finds keys another one wrote.
    const std::string folder = (game.DataDirectory() / ("case-" + std::to_string(++n))).string();
    PlayerData* d = NewObject<PlayerData>("Main: PlayerData");
    // Has to come before Set, which loads from whichever store the service holds at that moment.
    d->UseStore(KeyValueStore::Open(folder));
    d->Set();
    c.before(*d);
    // Counted after before has run, because the setup makes commits of its own.
    const std::size_t commits = d->Store().CommitCount();
    c.change(*d);
    // Exactly one more: a second commit would leave a point where a crash keeps only part of the
    // change, and none would mean nothing was saved.
    EXPECT_EQ(d->Store().CommitCount(), commits + 1);
    auto disk = KeyValueStore::Open(folder);
    for (const auto& [key, value] : c.onDisk) EXPECT_EQ(disk->GetKey(key), value) << key;
  }
}

// Does not use the fixture, whose SetUp loads the service at once; here the file has to be damaged
// before any service opens it. The log switch is therefore handled in the test itself.
TEST(PlayerDataDamagedStore, StartsFromTheDefaultsAndKeepsTheOldFileAside) {
  const DamagedFile cases[] = {
      {"random bytes",
       [](const std::filesystem::path& store) {
         // A fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(6000, '\0');
         for (char& c : bytes) c = static_cast<char>(random() & 0xff);
         // The temporary stream closes at the end of this statement, so the bytes are in the file
         // before it is read back.
         std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"truncated", [](const std::filesystem::path& store) {
         std::filesystem::resize_file(store, std::filesystem::file_size(store) / 2);
       }},
  };
  platform::SetLogToStderr(false);
  for (const DamagedFile& c : cases) {
    GameHarness game{HarnessOptions::EngineOnly()};
    const std::filesystem::path store = game.DataDirectory() / KeyValueStore::kFileName;
    {
      // The inner block lets go of this store before the file is damaged; an open one could still
      // write to it.
      auto before = KeyValueStore::Open(game.DataDirectory().string());
      before->SetKey("CurrentProfile", "2", true);
      before->SetKey("P2-Name", "Rosa", true);
      for (int i = 0; i < 200; ++i) before->SetKey("Filler-" + std::to_string(i), std::string(40, 'x'), false);
    }
    c.damage(store);
    // Taken before Set, which puts the damaged file aside and starts a new one in its place.
    const std::string damaged = Bytes(store);
    platform::ClearLogLines();

    PlayerData* data = NewObject<PlayerData>("Main: PlayerData");
    data->Set();
    // The file had profile 2 chosen and named Rosa; neither may come through from the damaged
    // store.
    EXPECT_EQ(data->GetCurrentProfile(), -1) << c.what;
    EXPECT_EQ(data->NameFromProfileNumber(2), "PLAYER 2") << c.what;
    EXPECT_TRUE(platform::LogContains("started a fresh store")) << c.what;
    data->SetCurrentProfile(1);  // and the fresh store takes the player's changes
    EXPECT_EQ(KeyValueStore::Open(game.DataDirectory().string())->GetKey("CurrentProfile"), "1") << c.what;

    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.DataDirectory())) {
      const std::string name = entry.path().filename().string();
      // The store itself, not the journal files kept beside it.
      if (name.find(".corrupt-") == std::string::npos || name.find("-wal") != std::string::npos ||
          name.find("-shm") != std::string::npos || name.find("-journal") != std::string::npos)
        continue;
      ++kept;
      // The file set aside must match byte for byte, so nothing was repaired or rewritten on the
      // way.
      EXPECT_EQ(Bytes(entry.path()), damaged) << c.what;
    }
    // 0 would mean the old file was lost.
    EXPECT_EQ(kept, 1) << c.what;
  }
  // The checks above are EXPECTs, which carry on after a failure, so the log setting is restored
  // then too.
  platform::SetLogToStderr(true);
}

}  // namespace
