// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without a mouse, headless on the real game: key lines of a touch script reach the
// game as a player's keys do; Tab and Shift+Tab walk the buttons of every screen in reading
// order (a table), with an open popup's buttons alone; Return presses what the ring is on;
// a touch hides the ring; and the bonus games' pointer taps and drags where the arrows took it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bonus/BonusGameMapIt.h"
#include "players/CreatePlayer.h"
#include "framework/global.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "shell/KeyboardFocus.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

HarnessOptions OnScreen(const std::string& pScreen, int pWidth = 768, int pHeight = 1024) {
  HarnessOptions o;
  o.width = pWidth;
  o.height = pHeight;
  o.startScreen = pScreen;
  return o;
}

// Opens a screen the way the game does and waits until its parts are built.
void Open(GameHarness& game, const std::string& pScreen, const std::string& pData1 = "") {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", "1", "", "", "");
  driver->Command("SetPlayerName", "ROSA", "", "", "");
  driver->Command("NewScreen", pScreen, "next", pData1, "");
  game.StepUntil([&] { return driver->CurrentScreenName == pScreen && !driver->Transitioning; }, 400);
  game.Step(120);
}

// Presses keys through a touch script, one a frame, and lets the game run a little after.
void Keys(GameHarness& game, const std::vector<std::string>& pKeys, int pAfter = 3) {
  ScriptedKeys(game, pKeys, pAfter);
}

KeyboardFocus* Focus(GameHarness& game) { return game.Driver()->mcKeyboardFocus; }

// The names the ring visits on n presses of pKey.
std::vector<std::string> Walk(GameHarness& game, const std::string& pKey, int pCount) {
  std::vector<std::string> out;
  for (int i = 0; i < pCount; ++i) {
    Keys(game, {pKey}, 1);
    out.push_back(Focus(game)->RingShown() ? Focus(game)->Focused().name : "(none)");
  }
  return out;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " | ") + s;
  return out;
}

TEST(KeyboardScenario, TabWalksEveryScreenInReadingOrder) {
  const struct {
    const char* screen;
    std::vector<std::string> order;
  } cases[] = {
      {"Main Menu", {"Play Game", "My States", "Select Player", "Learn", "Select Questions", "INFO"}},
      {"Settings", {"Music: ON", "Sounds: ON", "Read Aloud: ON", "Other Apps", "Edit Players", "Progress", "Back"}},
      {"Info", {"Settings", "Main Menu"}},
      {"Learn", {"Interactive Map", "Flash Cards", "Main Menu"}},
      {"Flashcards", {"Read Aloud", "Map", "Flag", "Prev", "Main Menu", "Next"}},
      {"Profile Choose", {"1", "2", "3", "4", "5", "6", "0", "Main Menu"}},
      {"Edit Players", {"1", "Back"}},
      {"Choose Questions", {"1", "2", "3", "4", "5", "6", "7", "8", "Cancel"}},
      {"My States", {"Play Game", "Main Menu"}},
      {"Create Player",
       {"Name", "West Virginia", "Wisconsin", "Wyoming", "Alabama", "Alaska", "Arizona", "Arkansas", "Cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    GameHarness game(OnScreen("Main Menu"));
    Open(game, c.screen);
    const int n = static_cast<int>(c.order.size());
    EXPECT_EQ(Join(Walk(game, "Tab", n)), Join(c.order));
    // Once more round: Tab wraps to the first; Shift+Tab goes back the same way.
    EXPECT_EQ(Walk(game, "Tab", 1).front(), c.order.front());
    std::vector<std::string> back = Walk(game, "Shift+Tab", n);
    std::vector<std::string> expected(c.order.rbegin(), c.order.rend() - 1);
    expected.push_back(c.order.front());
    EXPECT_EQ(Join(back), Join(expected));
  }
}

// Tabs until the ring is on the target of that name; false when a whole round misses it.
bool TabTo(GameHarness& game, const std::string& pName) {
  for (int i = 0; i < 40; ++i) {
    Keys(game, {"Tab"}, 1);
    if (Focus(game)->RingShown() && Focus(game)->Focused().name == pName) return true;
  }
  return false;
}

// The arrows move the ring to the nearest part in their direction: across the menu's grid and
// a row of buttons, up and down a column, and nowhere past the last one. The same moves on a
// tall screen and on a wide one, where the game area is letterboxed.
TEST(KeyboardScenario, TheArrowsMoveTheRingToTheNearestPartThatWay) {
  const struct {
    const char* screen;
    const char* from;
    std::vector<std::string> keys;
    std::vector<std::string> visits;
  } cases[] = {
      {"Main Menu", "Play Game", {"Right", "Right", "Down", "Left", "Up", "Up"},
       {"My States", "My States", "Learn", "Select Player", "Play Game", "Play Game"}},
      {"Main Menu", "Select Player", {"Down", "Right", "Up", "Up", "Left", "Down"},
       {"Select Questions", "INFO", "Learn", "My States", "Play Game", "Select Player"}},
      {"Flashcards", "Prev", {"Right", "Right", "Right", "Left", "Up", "Right", "Up", "Down"},
       {"Main Menu", "Next", "Next", "Main Menu", "Map", "Flag", "Read Aloud", "Flag"}},
      {"Settings", "Music: ON", {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Up", "Left"},
       {"Sounds: ON", "Read Aloud: ON", "Other Apps", "Edit Players", "Progress", "Back", "Back", "Progress",
        "Progress"}},
      {"Learn", "Main Menu", {"Up", "Up", "Up", "Down"}, {"Flash Cards", "Interactive Map", "Interactive Map", "Flash Cards"}},
      {"Profile Choose", "6", {"Down", "Down", "Down", "Left", "Up", "Up"}, {"0", "Main Menu", "Main Menu", "Main Menu", "0", "6"}},
      {"Choose Questions", "8", {"Down", "Up", "Up"}, {"Cancel", "8", "7"}},
  };
  const int sizes[][2] = {{768, 1024}, {1366, 768}};
  for (const auto& size : sizes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
      GameHarness game(OnScreen("Main Menu", size[0], size[1]));
      Open(game, c.screen);
      if (size[0] == 1366) {
        ASSERT_GT(global::LetterBoxWidth(), 0) << "the wide screen is letterboxed";
      }
      ASSERT_TRUE(TabTo(game, c.from));
      std::vector<std::string> visits;
      for (const std::string& key : c.keys) {
        Keys(game, {key}, 1);
        visits.push_back(Focus(game)->Focused().name);
      }
      EXPECT_EQ(Join(visits), Join(c.visits));
    }
  }
}

// Every screen is reached from the main menu with Tab and Return alone, and left again with
// the back key (Escape) to where it came from. The grown-ups' "Progress" opens only while held
// down: Return holds it until the next key, so it opens after the gate's time.
TEST(KeyboardScenario, EveryScreenIsReachedAndLeftByKeys) {
  const struct {
    std::vector<std::string> path;  // the buttons pressed from the main menu, in turn
    std::vector<std::string> screens;  // the screen after each press
    std::string back;  // the screen after Escape on the last
  } cases[] = {
      {{"Play Game"}, {"Stack Game"}, "Main Menu"},
      {{"My States"}, {"My States"}, "Main Menu"},
      {{"Select Player"}, {"Profile Choose"}, "Main Menu"},
      {{"Select Player", "2"}, {"Profile Choose", "Create Player"}, "Profile Choose"},
      {{"Select Player", "0"}, {"Profile Choose", "My States"}, "Main Menu"},
      {{"Learn"}, {"Learn"}, "Main Menu"},
      {{"Learn", "Flash Cards"}, {"Learn", "Flashcards"}, "Learn"},
      {{"Learn", "Interactive Map"}, {"Learn", "My States"}, "Learn"},
      {{"Select Questions"}, {"Choose Questions"}, "Main Menu"},
      {{"INFO"}, {"Info"}, "Main Menu"},
      {{"INFO", "Settings"}, {"Info", "Settings"}, "Info"},
      {{"INFO", "Settings", "Edit Players"}, {"Info", "Settings", "Edit Players"}, "Settings"},
      {{"INFO", "Settings", "Progress"}, {"Info", "Settings", "Progress"}, "Settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Join(c.path));
    GameHarness game(OnScreen("Main Menu"));
    Open(game, "Main Menu");
    Main* driver = game.Driver();
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      ASSERT_TRUE(TabTo(game, c.path[i]));
      Keys(game, {"Return"}, 1);
      ASSERT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == c.screens[i] && !driver->Transitioning; }, 400))
          << "on " << driver->CurrentScreenName;
      game.Step(60);
    }
    Keys(game, {"Escape"}, 1);
    EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == c.back && !driver->Transitioning; }, 400))
        << "on " << driver->CurrentScreenName;
  }
}

// The first arrow, like the first Tab, only shows the ring (on the first part).
TEST(KeyboardScenario, TheFirstArrowShowsTheRing) {
  GameHarness game(OnScreen("Main Menu"));
  Open(game, "Main Menu");
  Keys(game, {"Down"});
  ASSERT_TRUE(Focus(game)->RingShown());
  EXPECT_EQ(Focus(game)->Focused().name, "Play Game");
}

// Return presses what the ring is on, exactly as a tap there: from the main menu to Learn and
// on to the flash cards with keys alone.
TEST(KeyboardScenario, ReturnPressesWhatTheRingIsOn) {
  GameHarness game(OnScreen("Main Menu"));
  Open(game, "Main Menu");
  Keys(game, {"Tab", "Down", "Right"});
  ASSERT_TRUE(Focus(game)->RingShown());
  EXPECT_EQ(Focus(game)->Focused().name, "Learn");
  Keys(game, {"Return"}, 120);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Learn");
  game.Step(60);
  Keys(game, {"Tab", "Tab", "Space"}, 200);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Flashcards");
}

// The first key shows the ring without pressing anything; a touch hides it, and the next key
// brings it back where the focus was.
TEST(KeyboardScenario, TheRingShowsWithTheFirstKeyAndHidesAtATouch) {
  GameHarness game(OnScreen("Main Menu"));
  Open(game, "Main Menu");
  EXPECT_FALSE(Focus(game)->RingShown());
  Keys(game, {"Return"});
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu") << "the first key only shows the ring";
  ASSERT_TRUE(Focus(game)->RingShown());
  EXPECT_EQ(Focus(game)->Focused().name, "Play Game");
  std::vector<ScriptedTouch> script;
  std::string error;
  const long long now = game.Engine().GetTime().frameCount;
  ASSERT_TRUE(TouchScript::Parse(std::to_string(now) + " down 5 5\n" + std::to_string(now + 1) + " up 5 5\n", script, error));
  TouchScript::Install(script);
  game.Step(4);
  EXPECT_FALSE(Focus(game)->RingShown());
  Keys(game, {"Tab"});
  EXPECT_EQ(Focus(game)->Focused().name, "Play Game");
}

// With a popup up, the ring walks its buttons only, and "No" closes it with keys.
TEST(KeyboardScenario, AnOpenPopupTakesTheRing) {
  GameHarness game(OnScreen("Main Menu"));
  game.Step();
  game.Driver()->Command("SetCurrentProfile", "1", "", "", "");
  game.Driver()->Command("DontShowInstructionsMapIt", "", "", "", "");
  Open(game, "Map It");
  Keys(game, {"Escape"}, 60);
  auto* mapIt = dynamic_cast<BonusGameMapIt*>(game.Driver()->CurrentScreen.Get());
  ASSERT_EQ(game.Driver()->CurrentScreenName, "Map It");
  ASSERT_NE(mapIt, nullptr);
  ASSERT_TRUE(mapIt->ShowingExitPopup);
  std::vector<std::string> names;
  for (const FocusTarget& t : KeyboardFocus::Targets(mapIt)) names.push_back(t.name);
  EXPECT_EQ(Join(names), "Yes | No");
  Keys(game, {"Tab", "Tab", "Return"}, 60);
  EXPECT_FALSE(mapIt->ShowingExitPopup);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Map It");
}

// Typing a name: Return on the name plate starts typing; then Space is a letter and Return
// ends the name, and neither presses a button.
TEST(KeyboardScenario, TheNameFieldKeepsItsKeys) {
  GameHarness game(OnScreen("Main Menu"));
  Open(game, "Create Player");
  platform::Input& input = game.Engine().GetInput();
  Keys(game, {"Tab"});
  ASSERT_EQ(Focus(game)->Focused().name, "Name");
  Keys(game, {"Return"});
  ASSERT_TRUE(input.TextInputActive()) << "Return on the plate starts typing";
  Keys(game, {"Space"});
  EXPECT_TRUE(input.TextInputActive());
  EXPECT_EQ(Focus(game)->Focused().name, "Name") << "Space was a letter, not a step of the ring";
  // Letters (and the blank of Space) arrive as the text events of the window; the headless
  // engine has no window, so the test hands them over as its event loop would. Backspace and
  // Return are key lines.
  input.TextTyped("ANNA");
  game.Step();
  Keys(game, {"Backspace"});
  auto* screen = dynamic_cast<CreatePlayer*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->sPlayerName, "ANN") << "ANNA less its last letter";
  Keys(game, {"Return"});
  EXPECT_FALSE(input.TextInputActive()) << "Return ended the name";
  EXPECT_EQ(screen->sPlayerName, "ANN");
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Create Player");
  // Return on the plate again goes on typing where the name ended.
  ASSERT_TRUE(TabTo(game, "Name"));
  Keys(game, {"Return"});
  ASSERT_TRUE(input.TextInputActive());
  input.TextTyped("Y");
  game.Step();
  Keys(game, {"Return"});
  EXPECT_EQ(screen->sPlayerName, "ANNY");
}

// A new player made with keys alone: the name typed into the field, the ring down the wheel
// (Return on the bottom row turns the wheel on, as a tap there does) to a state, then Save.
TEST(KeyboardScenario, ANewPlayerIsMadeWithKeysAlone) {
  GameHarness game(OnScreen("Main Menu"));
  game.Step();
  game.Driver()->Command("NewScreen", "Profile Choose", "next", "", "");
  game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Profile Choose" && !game.Driver()->Transitioning; }, 400);
  game.Step(60);
  ASSERT_TRUE(TabTo(game, "1"));
  Keys(game, {"Return"}, 1);
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Create Player" && !game.Driver()->Transitioning; }, 400));
  game.Step(120);
  auto* screen = dynamic_cast<CreatePlayer*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(screen, nullptr);
  platform::Input& input = game.Engine().GetInput();
  ASSERT_TRUE(TabTo(game, "Name"));
  Keys(game, {"Return"});
  ASSERT_TRUE(input.TextInputActive());
  input.TextTyped("IVY");
  game.Step();
  Keys(game, {"Return"});
  ASSERT_EQ(screen->sPlayerName, "IVY");
  ASSERT_TRUE(TabTo(game, "Alabama"));
  // Down the wheel to its bottom row; each press there turns the wheel two rows on.
  for (int i = 0; i < 8 && Focus(game)->Focused().name != "Colorado"; ++i) {
    Keys(game, {"Down"}, 1);
    if (Focus(game)->Focused().name == "Arkansas") Keys(game, {"Return"}, 60);
  }
  ASSERT_TRUE(TabTo(game, "Colorado"));
  Keys(game, {"Return"}, 60);
  EXPECT_EQ(screen->StateSelected, 5) << "Colorado, the sixth state";
  EXPECT_EQ(Focus(game)->Focused().name, "Colorado") << "the ring stays on it as it turns to the centre";
  ASSERT_TRUE(TabTo(game, "Save"));
  Keys(game, {"Return"}, 1);
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "My States"; }, 400));
  EXPECT_EQ(game.Driver()->Command("NameFromProfileNumber", "1", "", "", ""), "IVY");
}

// The grown-ups' gate by keys: Return holds "Progress" down; another key before the gate's
// time lets go and opens nothing, held long enough it opens the screen.
TEST(KeyboardScenario, TheGrownUpsGateIsHeldFromOnePressToTheNextKey) {
  GameHarness game(OnScreen("Main Menu"));
  Open(game, "Settings");
  ASSERT_TRUE(TabTo(game, "Progress"));
  EXPECT_TRUE(Focus(game)->Focused().hold);
  Keys(game, {"Return"}, 60);
  EXPECT_TRUE(Focus(game)->Taken());
  Keys(game, {"Up"}, 200);
  EXPECT_FALSE(Focus(game)->Taken());
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Settings") << "let go after one second";
  EXPECT_EQ(Focus(game)->Focused().name, "Edit Players") << "the arrow moved on";
  ASSERT_TRUE(TabTo(game, "Progress"));
  Keys(game, {"Return"}, 1);
  EXPECT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Progress"; }, 60 * 4));
}

// Moves the pointer to a point with arrow presses (the pointer shows at the first press).
void PointTo(GameHarness& game, float pX, float pY) {
  KeyboardFocus* focus = Focus(game);
  if (!focus->PointerShown()) Keys(game, {"Up", "Down"});
  const float step = KeyboardFocus::kPointerStep * global::ScreenScale();
  const int across = static_cast<int>(std::lround((pX - focus->PointerX()) / step));
  const int up = static_cast<int>(std::lround((pY - focus->PointerY()) / step));
  std::vector<std::string> keys;
  for (int i = 0; i < std::abs(across); ++i) keys.push_back(across > 0 ? "Right" : "Left");
  for (int i = 0; i < std::abs(up); ++i) keys.push_back(up > 0 ? "Up" : "Down");
  if (!keys.empty()) Keys(game, keys, 1);
}

// Map It with keys alone: the arrows carry the pointer to each named state, Return taps
// there and scores; a tap far from it is a strike, as a wrong tap is.
TEST(KeyboardScenario, MapItIsPlayedWithThePointer) {
  GameHarness game(OnScreen("Main Menu"));
  game.Step();
  game.Driver()->Command("SetCurrentProfile", "1", "", "", "");
  game.Driver()->Command("DontShowInstructionsMapIt", "", "", "", "");
  Open(game, "Map It");
  auto* mapIt = dynamic_cast<BonusGameMapIt*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(mapIt, nullptr);
  for (int round = 1; round <= 5; ++round) {
    ASSERT_TRUE(game.StepUntil([&] { return mapIt->QuestionShowing; }, 600)) << "round " << round;
    PointTo(game, mapIt->StateRealX, mapIt->StateRealY);
    ASSERT_TRUE(Focus(game)->PointerShown());
    Keys(game, {"Return"});
    EXPECT_EQ(mapIt->Score, round);
  }
  EXPECT_EQ(mapIt->Strikes, 0);
  ASSERT_TRUE(game.StepUntil([&] { return mapIt->QuestionShowing; }, 600));
  const float farX = mapIt->StateRealX < global::X(50) ? global::X(90) : global::X(10);
  PointTo(game, farX, mapIt->StateRealY);
  Keys(game, {"Return"});
  EXPECT_EQ(mapIt->Strikes, 1);
}

}  // namespace
