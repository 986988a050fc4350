// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's command vocabulary in the running game: what a fresh installation answers, a
// player's life told as commands (choosing, naming, collecting, scoring, switching settings,
// being deleted), the store reached from deep in the tree and on disk at once, the question
// generator following the current player's choices, forwarding of the typed name, and the
// on-screen debug text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "facts/Questions.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/Audio.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"
#include "shell/Sounds.h"
#include "support/GameHarness.h"

namespace {

// One command sent to the driver and the answer it must give.
struct Exchange {
  const char* command;
  const char* p1;
  const char* p2;
  const char* answer;
};

// The exchanges run in order on the same driver, so each one sees what the earlier ones changed.
// EXPECT lets the list go on after a wrong answer, so one failure can bring on others further
// down; read the first one first.
void Play(Main* driver, const std::vector<Exchange>& exchanges) {
  for (const Exchange& e : exchanges)
    EXPECT_EQ(driver->Command(e.command, e.p1, e.p2, "", ""), e.answer)
        << e.command << "(\"" << e.p1 << "\", \"" << e.p2 << "\")";
}

class CommandsScenario : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so each starts with its own harness and nothing
  // passes from one test to the next through it.
  GameHarness game;
  Main* driver = nullptr;

  void SetUp() override {
    // The first frame is run before the driver is fetched. A failed ASSERT in SetUp skips the
    // test's body, so the tests can use the driver without checking it again.
    game.Step();
    driver = game.Driver();
    ASSERT_NE(driver, nullptr);
  }
  // Opens the store anew from the game's data folder instead of asking the driver, so that a test
  // can compare what was written with what the running game answers.
  std::string OnDisk(const std::string& key) {
    return platform::KeyValueStore::Open(game.DataDirectory().string())->GetKey(key);
  }
};

TEST_F(CommandsScenario, AFreshInstallationAnswersTheDefaults) {
  ASSERT_NE(driver->oPlayerData.Get(), nullptr);
  // The object found by name in the tree and the one the driver points to must be the same, not
  // two copies of the player data.
  EXPECT_EQ(game.Engine().Find("Main: PlayerData")->GetComponent<PlayerData>(), driver->oPlayerData.Get());
  // Profile 0 is the guest, and -1 means that nobody has been chosen. A high score of -1 stands
  // for no score yet, since 0 is a score that can be reached. A key never written and an unknown
  // command both answer with an empty string, so a caller cannot tell them apart.
  Play(driver, {
                   {"GetCurrentProfile", "", "", "-1"},
                   {"GetMusic", "", "", "YES"},
                   {"GetSound", "", "", "YES"},
                   {"NameFromProfileNumber", "0", "", "GUEST"},
                   {"NameFromProfileNumber", "1", "", "PLAYER 1"},
                   {"NameFromProfileNumber", "6", "", "PLAYER 6"},
                   {"StateFromProfileNumber", "0", "", "0"},
                   {"StateFromProfileNumber", "4", "", "0"},
                   {"ProfileCreated", "0", "", "YES"},
                   {"ProfileCreated", "3", "", "NO"},
                   {"StatesAchieved", "", "", ""},
                   {"NumStatesAchieved", "", "", "0"},
                   {"AllStatesCompletedCount", "", "", "0"},
                   {"NumStatesAchievedTotal", "", "", "0"},
                   {"StatesNeededForMapIt", "", "", "10"},
                   {"StatesNeededForPileUp", "", "", "20"},
                   {"StatesNeededForPuzzler", "", "", "30"},
                   {"StatesNeededForCapitalDrop", "", "", "40"},
                   {"HighScoreMapIt", "", "", "-1"},
                   {"HighScorePileUp", "1", "", "-1"},
                   {"HighScorePuzzler", "2", "", "-1"},
                   {"HighScoreCapitalDrop", "3", "", "-1"},
                   {"GamesPlayed", "1", "", "0"},
                   {"GamesPlayed", "0", "", "0"},
                   {"GamesPlayed", "-1", "", "0"},
                   {"GamesWithNoIncorrect", "2", "", "0"},
                   {"ShowInstructionsStack", "", "", "YES"},
                   {"ShowInstructionsMapIt", "", "", "YES"},
                   {"ShowInstructionsPileUp", "", "", "YES"},
                   {"ShowInstructionsPuzzler", "", "", "YES"},
                   {"ShowInstructionsCapitalDrop", "", "", "YES"},
                   {"GetQuestionChoices", "", "", "XXXXXXXXXXXXXXXXXXXX"},
                   {"GetKey", "NeverWritten", "", ""},
                   {"VersionFull", "", "", "3.1.0"},
                   {"MusicEvent", "Happy", "", ""},
                   {"NoSuchCommand", "1", "2", ""},
                   {"getkey", "CurrentProfile", "", ""},  // commands are case-sensitive
               });
}

TEST_F(CommandsScenario, APlayersLifeInCommands) {
  // The rows depend on their order. State 5 is awarded twice but listed once, so two states leave
  // 10 - 2 = 8 to go. PlayerSet answers NO the first time and YES from then on, separately for
  // each player. For PileUp a lower score wins (95 beats 100), for CapitalDrop a higher one (10
  // beats 9), and an equal score is no record. Three reports of 0 mistakes make a run of 3, which
  // a report of 4 ends.
  Play(driver, {
                   // Choosing and naming a new player.
                   {"SetCurrentProfile", "2", "", ""},
                   {"GetCurrentProfile", "", "", "2"},
                   {"SetPlayerName", "Rosa", "", ""},
                   {"SetPlayerState", "43", "", ""},
                   {"NameFromProfileNumber", "2", "", "Rosa"},
                   {"StateFromProfileNumber", "2", "", "43"},
                   {"ProfileCreated", "2", "", "YES"},
                   {"ProfileCreated", "1", "", "NO"},
                   // The first games: instructions once, first-time flags, counters.
                   {"ShowInstructionsStack", "", "", "YES"},
                   {"DontShowInstructionsStack", "", "", ""},
                   {"ShowInstructionsStack", "", "", "NO"},
                   {"ShowInstructionsPileUp", "", "", "YES"},
                   {"IncreaseGamesPlayed", "2", "", ""},
                   {"IncreaseGamesPlayed", "2", "", ""},
                   {"GamesPlayed", "2", "", "2"},
                   {"ReportIncorrect", "2", "0", ""},
                   {"ReportIncorrect", "2", "0", ""},
                   {"ReportIncorrect", "2", "0", ""},
                   {"GamesWithNoIncorrect", "2", "", "3"},
                   {"ReportIncorrect", "2", "4", ""},
                   {"GamesWithNoIncorrect", "2", "", "0"},
                   // Collecting states.
                   {"SetStateAchieved", "5", "", ""},
                   {"SetStateAchieved", "12", "", ""},
                   {"SetStateAchieved", "5", "", ""},
                   {"StatesAchieved", "", "", "5,12"},
                   {"NumStatesAchieved", "", "", "2"},
                   {"StatesNeededForMapIt", "", "", "8"},
                   {"PlayerSet", "UnlockedMapIt", "", "NO"},
                   {"PlayerSet", "UnlockedMapIt", "", "YES"},
                   // Records.
                   {"SubmitScoreMapIt", "0", "", "YES"},
                   {"HighScoreMapIt", "", "", "0"},
                   {"SubmitScorePileUp", "100", "2", "YES"},
                   {"SubmitScorePileUp", "95", "2", "YES"},
                   {"HighScorePileUp", "2", "", "95"},
                   {"SubmitScorePileUp", "95", "2", "NO"},
                   {"HighScorePileUp", "1", "", "-1"},
                   {"SubmitScorePuzzler", "80", "2", "YES"},
                   {"SubmitScorePuzzler", "80", "2", "NO"},
                   {"HighScorePuzzler", "2", "", "80"},
                   {"SubmitScoreCapitalDrop", "9", "3", "YES"},
                   {"SubmitScoreCapitalDrop", "8", "3", "NO"},
                   {"SubmitScoreCapitalDrop", "10", "3", "YES"},
                   {"HighScoreCapitalDrop", "3", "", "10"},
                   // Another player sees none of it.
                   {"SetCurrentProfile", "3", "", ""},
                   {"StatesAchieved", "", "", ""},
                   {"HighScorePileUp", "2", "", "-1"},
                   {"ShowInstructionsStack", "", "", "YES"},
                   {"PlayerSet", "UnlockedMapIt", "", "NO"},
                   // Deleting the player keeps the counters.
                   {"DeleteProfile", "2", "", ""},
                   {"NameFromProfileNumber", "2", "", "PLAYER 2"},
                   {"ProfileCreated", "2", "", "NO"},
                   {"GamesPlayed", "2", "", "2"},
                   {"SetCurrentProfile", "2", "", ""},
                   {"StatesAchieved", "", "", ""},
                   {"HighScorePileUp", "2", "", "-1"},
                   {"ShowInstructionsStack", "", "", "YES"},
                   {"PlayerSet", "UnlockedMapIt", "", "NO"},
               });
  // Everything the commands changed is on disk already.
  EXPECT_EQ(OnDisk("CurrentProfile"), "2");
  // The counter's key carries no player prefix, and it is still there although player 2 was
  // deleted.
  EXPECT_EQ(OnDisk("GAMESPLAYED-2"), "2");
  // Player 3 made this entry by asking PlayerSet once; deleting player 2 leaves it alone.
  EXPECT_EQ(OnDisk("P3-Setting-UnlockedMapIt"), "YES");
  // An empty answer is what an absent key gives too, so this shows that the name is gone but not
  // how it was removed.
  EXPECT_EQ(OnDisk("P2-Name"), "");
}

TEST_F(CommandsScenario, TheGuestHasEveryBonusGameOpenAndCanBeCleared) {
  // With two states collected a named player would still need 8 for MapIt, but the guest needs 0
  // for it and for CapitalDrop. Clearing the guest empties both the collection and the stored
  // state.
  Play(driver, {
                   {"SetCurrentProfile", "0", "", ""},
                   {"SetStateAchieved", "1", "", ""},
                   {"SetStateAchieved", "2", "", ""},
                   {"SetPlayerState", "9", "", ""},
                   {"StateFromProfileNumber", "0", "", "0"},  // the guest's state is never read
                   {"StatesNeededForMapIt", "", "", "0"},
                   {"StatesNeededForCapitalDrop", "", "", "0"},
                   {"NumStatesAchieved", "", "", "2"},
                   {"ClearGuestProfile", "", "", ""},
                   {"NumStatesAchieved", "", "", "0"},
                   {"GetKey", "P0-State", "", ""},
               });
}

TEST_F(CommandsScenario, AFullCollectionStartsOverAndCountsTowardsTheBonusGames) {
  driver->Command("SetCurrentProfile", "1", "", "", "");
  for (int id = 1; id <= 7; ++id) driver->Command("SetStateAchieved", std::to_string(id), "", "", "");
  // One finished collection is planted directly in the store, which spares awarding 50 states
  // first. The total is then 1 x 50 + 7 = 57, and what is still needed stops at 0 instead of going
  // below it.
  driver->Command("SetKey", "P1-AllStatesCompletedCount", "1", "", "");
  Play(driver, {
                   {"NumStatesAchievedTotal", "", "", "57"},
                   {"StatesNeededForMapIt", "", "", "0"},
                   {"StatesNeededForCapitalDrop", "", "", "0"},
               });
  // The planted count is removed again, so that the rest of the test sees the first collection
  // being completed by awards alone.
  driver->Command("SetKey", "P1-AllStatesCompletedCount", "", "", "");
  for (int id = 8; id <= 50; ++id) driver->Command("SetStateAchieved", std::to_string(id), "", "", "");
  // The fiftieth state leaves the list full at 50. Only the next award starts it over, even for a
  // state already in it: the count of full collections becomes 1, the new list holds just 20, and
  // the total is 50 + 1 = 51.
  Play(driver, {
                   {"NumStatesAchieved", "", "", "50"},
                   {"SetStateAchieved", "20", "", ""},
                   {"AllStatesCompletedCount", "", "", "1"},
                   {"StatesAchieved", "", "", "20"},
                   {"NumStatesAchievedTotal", "", "", "51"},
               });
}

TEST_F(CommandsScenario, ProfileNamesThatAreStillTheDefaultAreNoPlayer) {
  // A name makes a player only if it is neither empty nor the default of its own slot. "PLAYER 3"
  // in slot 3 is therefore nobody, while "PLAYER 4" in the same slot is a player.
  Play(driver, {
                   {"SetKey", "P3-Name", "PLAYER 3", ""},
                   {"ProfileCreated", "3", "", "NO"},
                   {"SetKey", "P3-Name", "", ""},
                   {"ProfileCreated", "3", "", "NO"},
                   {"SetKey", "P3-Name", "PLAYER 4", ""},
                   {"ProfileCreated", "3", "", "YES"},
                   {"NameFromProfileNumber", "3", "", "PLAYER 4"},
               });
}

TEST_F(CommandsScenario, MusicAndSoundGoOffOnlyForExactlyNo) {
  struct Case {
    const char* sent;
    const char* answer;
    const char* stored;
  };
  // What is stored is the switch and not the text sent: "no", "false" and the empty string all end
  // up as YES on disk. The comparison is exact, so even a leading blank in " NO" leaves the sound
  // on.
  for (const Case& c : {Case{"NO", "NO", "NO"}, Case{"no", "YES", "YES"}, Case{"", "YES", "YES"},
                        Case{"false", "YES", "YES"}, Case{"YES", "YES", "YES"}, Case{" NO", "YES", "YES"}}) {
    driver->Command("SetMusic", c.sent, "", "", "");
    driver->Command("SetSound", c.sent, "", "", "");
    EXPECT_EQ(driver->Command("GetMusic", "", "", "", ""), c.answer) << c.sent;
    EXPECT_EQ(driver->Command("GetSound", "", "", "", ""), c.answer) << c.sent;
    EXPECT_EQ(OnDisk("MusicOn"), c.stored) << c.sent;
    EXPECT_EQ(OnDisk("SoundOn"), c.stored) << c.sent;
  }
}

// The switches reach the sound service at once, and only the switches: music that plays goes on
// playing until a screen asks for it to stop.
TEST_F(CommandsScenario, SettingMusicAndSoundSwitchesTheSoundServiceWithoutStartingOrStoppingMusic) {
  Sounds* sounds = driver->oSounds;
  ASSERT_NE(sounds, nullptr);
  struct Case {
    const char* sent;
    bool on;
  };
  // The switches are on at the start, so each case turns them the other way and none can pass
  // merely because nothing happened.
  for (const Case& c : {Case{"NO", false}, Case{"no", true}, Case{"NO", false}, Case{"", true}}) {
    driver->Command("SetMusic", c.sent, "", "", "");
    driver->Command("SetSound", c.sent, "", "", "");
    EXPECT_EQ(sounds->MusicOn, c.on) << c.sent;
    EXPECT_EQ(sounds->SoundOn, c.on) << c.sent;
  }

  driver->Command("sound", "Music", "On", "", "");
  TavSound* music = sounds->oSoundMusic;
  ASSERT_NE(music, nullptr);
  game.Step(5);
  // The later check compares with this value and not with true, so it holds whether or not the
  // music is actually playing at this point.
  const bool playingBefore = music->IsPlaying();
  driver->Command("SetMusic", "NO", "", "", "");
  game.Step(5);
  // The same sound object must still be in place: switching music off neither drops it nor puts
  // another in its stead.
  EXPECT_EQ(sounds->oSoundMusic.Get(), music);
  EXPECT_EQ(music->IsPlaying(), playingBefore);
}

TEST_F(CommandsScenario, SoundRequestsFromAnyObjectReachTheSoundService) {
  // A plain TavObject with no command handling of its own, hung directly below the driver. Its
  // requests have to travel up through its parent.
  TavObject* leaf = NewObject<TavObject>("Leaf");
  driver->AddChild(leaf, 0, true);
  platform::Audio& audio = platform::Audio::Get();
  // Sounds from the start of the game may already be recorded; clearing them makes the counts
  // below refer to this test alone.
  audio.ClearPlayed();
  EXPECT_EQ(leaf->Command("sound", "ButtonClick", "0.8", "", ""), "");
  // This has to be an ASSERT, because the next lines read the first entry, which an empty record
  // does not have.
  ASSERT_EQ(audio.Played().size(), 1u);
  EXPECT_NE(audio.Played()[0].clip.find("ButtonClick"), std::string::npos) << audio.Played()[0].clip;
  EXPECT_FLOAT_EQ(audio.Played()[0].volume, 0.8f);

  driver->Command("SetSound", "NO", "", "", "");
  leaf->Command("sound", "ButtonClick", "0.8", "", "");
  EXPECT_EQ(audio.Played().size(), 1u);  // effects are off
}

// A child deep in the tree reaches the store through the base class's forwarding.
TEST_F(CommandsScenario, TheStoreIsReachedFromAnyObjectAndWrittenAtOnce) {
  // There are two levels below the driver here, so the request must be passed on more than once:
  // from the leaf to the holder and from there to the driver.
  TavObject* holder = NewObject<TavObject>("Holder");
  driver->AddChild(holder, 0, true);
  TavObject* leaf = NewObject<TavObject>("Leaf");
  holder->AddChild(leaf, 0, true);
  EXPECT_EQ(leaf->Command("SetKey", "AAData", "<NEWS>hi</NEWS>", "", ""), "");
  EXPECT_EQ(OnDisk("AAData"), "<NEWS>hi</NEWS>");
  EXPECT_EQ(leaf->Command("GetKey", "AAData", "", "", ""), "<NEWS>hi</NEWS>");
  EXPECT_EQ(driver->GetKey("AAData"), "<NEWS>hi</NEWS>");
  // This time the value is changed through the driver's own method and read back by command from
  // the leaf, which shows that both ways lead to the same store. Setting an empty value makes the
  // key read like one never written.
  driver->SetKey("AAData", "");
  EXPECT_EQ(leaf->Command("GetKey", "AAData", "", "", ""), "");
}

TEST_F(CommandsScenario, StateFactsAndQuestionsComeFromTheirServices) {
  // A state number past 50 and an unknown column both give an empty answer rather than an error.
  Play(driver, {
                   {"StateData", "5", "name", "California"},
                   {"StateData", "5", "capital", "Sacramento"},
                   {"StateData", "51", "name", ""},
                   {"StateData", "5", "nosuchcolumn", ""},
               });
  const std::string excluded = "1,2,3,4,5,6,7,8,9,10";
  // Without the exclusion an even draw would stay above 10 only four times in five, so 200 such
  // draws in a row would be all but impossible.
  for (int i = 0; i < 200; ++i) {
    const int id = std::stoi(driver->Command("RandomState", excluded, "", "", ""));
    EXPECT_GE(id, 11);
    EXPECT_LE(id, 50);
  }
  const std::string question = driver->Command("CreateQuestion", "", "", "", "");
  // A question is one string of seven parts joined by "|", the same form that the binary prints
  // for --questions.
  EXPECT_EQ(global::ListSize(question, "|"), 7) << question;
  Questions* questions = driver->mcQuestions;
  ASSERT_NE(questions, nullptr);
  // Creating a question notes the state it used, and ResetQuestions empties that memory. Checking
  // first that it was filled keeps the later check for an empty list from passing for nothing.
  EXPECT_NE(questions->StatesAlreadyPicked, "");
  EXPECT_EQ(driver->Command("ResetQuestions", "", "", "", ""), "");
  EXPECT_EQ(questions->StatesAlreadyPicked, "");
}

TEST_F(CommandsScenario, TheQuestionGeneratorFollowsTheCurrentPlayersChoices) {
  Questions* questions = driver->mcQuestions;
  ASSERT_NE(questions, nullptr);
  // Taken before a player is chosen, this is the full list, to which players without choices of
  // their own are compared.
  const std::string everyKind = questions->QuestionTypeList;
  ASSERT_NE(everyKind, "");
  // Twenty characters, an X in the first place and blanks in the others. The blanks matter: the
  // string must come back, from the command and from disk, at its full length.
  const std::string capitalsOnly = std::string("X") + std::string(19, ' ');

  driver->Command("SetCurrentProfile", "1", "", "", "");
  driver->Command("SetQuestionChoices", capitalsOnly, "", "", "");
  const std::string chosen = questions->QuestionTypeList;
  EXPECT_NE(chosen, everyKind);
  EXPECT_EQ(driver->Command("GetQuestionChoices", "", "", "", ""), capitalsOnly);
  EXPECT_EQ(OnDisk("P1-QuestionChoices"), capitalsOnly);

  // Player 2 has stored no choices, so the generator must return to the full list instead of
  // keeping player 1's. Going back to player 1 restores the narrower list without sending the
  // choices again.
  driver->Command("SetCurrentProfile", "2", "", "", "");
  EXPECT_EQ(questions->QuestionTypeList, everyKind);
  driver->Command("SetCurrentProfile", "1", "", "", "");
  EXPECT_EQ(questions->QuestionTypeList, chosen);
}

// A screen that keeps the typed names it is given.
class NameScreen : public GameScreen {
 public:
  std::vector<std::string> names;
  // Takes over only the parent and ignores the other arguments; this screen builds nothing to
  // show.
  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override { Parent = pParent; }
  // Joins all four parameters into one entry, so that a parameter lost or swapped on the way shows
  // up in the comparison. Other commands are ignored and answered with an empty string.
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c == "PlayerNameEntered") names.push_back(p1 + "|" + p2 + "|" + p3 + "|" + p4);
    return "";
  }
};

TEST_F(CommandsScenario, ATypedNameReachesTheScreenOnlyOnceItHasFadedIn) {
  // The screen has to be registered before NewScreen can ask for it by name. The function passed
  // along creates the object under the name the driver hands it.
  Main::RegisterScreen({"Name Screen", "Main: NameScreen", Main::Music::Unchanged,
                        [](const std::string& n) -> GameScreen* { return NewObject<NameScreen>(n); }});
  driver->Command("NewScreen", "Name Screen", "next", "", "");
  // The cast gives null if the driver opened some other screen, and the ASSERT after it then ends
  // the test.
  auto* screen = dynamic_cast<NameScreen*>(driver->CurrentScreen.Get());
  ASSERT_NE(screen, nullptr);
  // Guards the next step: if the transition were already over, the early name would rightly arrive
  // and the test would show nothing.
  ASSERT_TRUE(driver->Transitioning);
  driver->Command("PlayerNameEntered", "EARLY", "", "", "");
  // Runs frames until the transition ends, with 60 as the limit, so a screen that never finishes
  // fading in fails the test and does not hang it.
  ASSERT_TRUE(game.StepUntil([&] { return !driver->Transitioning; }, 60));
  driver->Command("PlayerNameEntered", "ANN", "b", "c", "d");
  // Only the second name is there, so the early one was dropped and not kept for later delivery.
  // All four parameters came through in their order.
  EXPECT_EQ(screen->names, (std::vector<std::string>{"ANN|b|c|d"}));
}

TEST_F(CommandsScenario, DebugTextCollectsLinesInTheTopLeftCorner) {
  EXPECT_EQ(driver->lblDebug.Get(), nullptr);  // made on first use
  EXPECT_EQ(driver->Command("debugX", "first line", "", "", ""), "");
  EXPECT_EQ(driver->Command("debugX", "second line", "", "", ""), "");
  TavText* text = driver->lblDebug;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GameObject()->Name(), "Main: Debug");
  // Each call puts a line break in front of its line, so the text begins with an empty line.
  EXPECT_EQ(text->GetText(), "\nfirst line\nsecond line");
  EXPECT_EQ(text->AlignmentX(), "left");
  EXPECT_EQ(text->AlignmentY(), "top");
  EXPECT_EQ(text->CurrentFont(), "Arialdata");
  EXPECT_NE(text->ShadowObject(), nullptr);
  EXPECT_FLOAT_EQ(text->CurrX, global::X(0));
  EXPECT_FLOAT_EQ(text->CurrY, global::Y(100));
  EXPECT_FLOAT_EQ(text->CurrScale, global::ScreenScale() * 0.25f);
  const platform::Color green = text->lblText->GetColor();
  EXPECT_FLOAT_EQ(green.r, 0);
  EXPECT_FLOAT_EQ(green.g, 1);
  EXPECT_FLOAT_EQ(green.b, 0);
  // Only when this variable names a folder is a picture saved for a person to look at; nothing is
  // checked against it.
  if (const char* shot = std::getenv("FIFTYUP_SHOT_DIR")) {
    game.Step(1, true);
    game.Engine().SaveScreenshot(std::string(shot) + "/debug-text.png");
  }
}

// The whole game, started on a store file of random bytes: it runs, keeps the file aside and
// plays from a fresh store.
TEST(CommandsScenarioGame, StartsOnADamagedStoreFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fiftyup-damaged-" + std::to_string(::getpid()));
  // Process numbers come round again. A folder left over from an earlier run could hold a store
  // file set aside then, which would spoil the count of exactly one below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string garbage(4096, '\0');
  // The bytes look random but follow from their position, so each run damages the store in the
  // same way: the first is 13, the second (7919 + 13) & 0xff = 252. As 7919 is odd, each stretch
  // of 256 bytes holds every byte value once.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) & 0xff);
  // Binary mode keeps the bytes as they are, and the temporary stream closes the file before the
  // game starts.
  std::ofstream(dir / platform::KeyValueStore::kFileName, std::ios::binary) << garbage;

  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + FIFTYUP_GAME_BINARY +
                              "' --headless --frames 200 --data-dir '" + dir.string() + "' 2>'" +
                              (dir / "log.txt").string() + "'";
  // system returns a wait status, and 0 there means that the shell ended normally with exit code
  // 0. A crash of the game would give another value.
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream log(dir / "log.txt");
  // The extra parentheses around the first argument keep the compiler from reading this line as
  // the declaration of a function.
  const std::string logText((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(logText.find("started a fresh store"), std::string::npos) << logText;
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The folder also holds the log and the new store, so only names with the marker of a file set
    // aside are looked at.
    if (name.find(".corrupt-") == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The damaged file must be kept byte for byte, so that whatever it holds is not lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    ++kept;
  }
  EXPECT_EQ(kept, 1);
  // Opened after the game has ended, the store must be a working one on disk. The empty profile
  // shows that no player was made out of the damaged bytes.
  auto fresh = platform::KeyValueStore::Open(dir.string());
  EXPECT_TRUE(fresh->IsPersistent());
  EXPECT_EQ(fresh->GetKey("CurrentProfile"), "");
  fs::remove_all(dir);
}

}  // namespace
