// SPDX-License-Identifier: GPL-3.0-or-later
// The edit-players screen, headless on the real game: one row per player with the player's
// state and never the guest, "no active players" when there is nobody, removing a player only
// after "Yes" in the popup (which owns the touches while it is shown), the store cleared for
// that player alone, the rows closing up, the current player unset when removed, and the ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/global.h"
#include "players/EditPlayers.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

struct Player { int profile; const char* name; int state; };

HarnessOptions OnScreen(int width, int height) { return HarnessOptions::Sized(width, height, "Edit Players"); }

// Creates the players as the new-player screen would, makes `current` the current profile,
// and runs the game until the edit-players screen is up with every row shown.
EditPlayers* OpenEditPlayers(GameHarness& game, const std::vector<Player>& players, int current) {
  game.Step();
  Main* driver = game.Driver();
  for (const Player& p : players) {
    driver->Command("SetCurrentProfile", std::to_string(p.profile), "", "", "");
    driver->Command("SetPlayerName", p.name, "", "", "");
    driver->Command("SetPlayerState", std::to_string(p.state), "", "", "");
    driver->Command("SetStateAchieved", "5", "", "", "");
  }
  driver->Command("SetCurrentProfile", std::to_string(current), "", "", "");
  game.StepUntil([&] { return driver->CurrentScreenName == "Edit Players"; }, 400);
  game.Step(90);
  return dynamic_cast<EditPlayers*>(driver->CurrentScreen.Get());
}

// Pictures of the screen for a look, in the build tree.
std::string ShotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "edit-players";
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

void Tap(GameHarness& game, float x, float y) { ScriptedTap(game, x, y); }

// Answers the open confirmation popup and lets it fade away.
void Answer(GameHarness& game, EditPlayers* screen, const std::string& answer) {
  screen->Command("Popup-" + answer, "", "", "", "");
  game.StepUntil([&] { return !screen->ShowingConfirmPopup; }, 120);
}

TEST(EditPlayersScenario, WithNobodyToRemoveTheLineSaysSo) {
  for (int current : {-1, 0}) {  // none chosen, or only the guest playing
    GameHarness game(OnScreen(768, 1024));
    EditPlayers* screen = OpenEditPlayers(game, {}, current);
    ASSERT_NE(screen, nullptr);
    for (const Ref<Button>& b : screen->aryButtons) EXPECT_EQ(b.Get(), nullptr);
    ASSERT_NE(screen->lblInstructions.Get(), nullptr);
    EXPECT_EQ(screen->lblInstructions->GetText(), "There are no active players...");
  }
}

TEST(EditPlayersScenario, EachPlayerHasARowWithNameAndStateAndTheGuestHasNone) {
  struct Size { int width, height; };
  for (const Size size : {Size{768, 1024}, Size{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameHarness game(OnScreen(size.width, size.height));
    EditPlayers* screen = OpenEditPlayers(game, {{1, "ANNA", 6}, {3, "BEN", 2}, {6, "CARLOS", 43}}, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lblInstructions->GetText(), "Tap the player you wish to remove:");
    const int expected[] = {1, 0, 1, 0, 0, 1};
    for (int slot = 0; slot < EditPlayers::kMaxProfiles; ++slot) {
      EXPECT_EQ(screen->aryButtons[slot].Get() != nullptr, expected[slot] == 1) << slot;
      EXPECT_EQ(screen->aryStates[slot].Get() != nullptr, expected[slot] == 1) << slot;
    }
    for (const Ref<Button>& b : screen->aryButtons)
      if (b) {
        EXPECT_NE(b->GetText(), "GUEST");
      }
    EXPECT_EQ(screen->aryButtons[0]->GetText(), "ANNA");
    EXPECT_EQ(screen->aryStates[5]->StateID, 43);
    // The rows close up from the top, each state at the left end of its row and inside it.
    Button* rows[] = {screen->aryButtons[0], screen->aryButtons[2], screen->aryButtons[5]};
    ::State* states[] = {screen->aryStates[0], screen->aryStates[2], screen->aryStates[5]};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(rows[i]->CurrY, screen->fButton1Y - i * screen->fButtonSpacing, 0.01f);
      EXPECT_LE(rows[i]->CurrWidth(), global::GameWidth() + 0.01f);
      EXPECT_FLOAT_EQ(rows[i]->RealAlpha(), 1);
      EXPECT_NEAR(states[i]->RealX(), global::X(50) - 0.375f * rows[i]->CurrWidth(), 1.0f);
      EXPECT_NEAR(states[i]->RealY(), rows[i]->CurrY, 1.0f);
      EXPECT_LE(states[i]->CurrHeight(), rows[i]->CurrHeight());
    }
    EXPECT_LT(rows[0]->CurrY + rows[0]->CurrHeight() / 2, screen->lblInstructions->CurrY);
    EXPECT_GT(screen->fButton1Y - 5 * screen->fButtonSpacing - screen->fButtonHeight / 2,
              screen->mcButtonBack->CurrY + screen->mcButtonBack->CurrHeight() / 2);
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    EXPECT_TRUE(game.Engine().SaveScreenshot(ShotPath("rows-" + name)));
    screen->Command("ButtonClick", "3", "", "", "");
    game.Step(60);
    EXPECT_TRUE(game.Engine().SaveScreenshot(ShotPath("asking-" + name)));
  }
}

TEST(EditPlayersScenario, RemovingAPlayerAsksFirstAndClearsOnlyThatPlayer) {
  GameHarness game(OnScreen(768, 1024));
  EditPlayers* screen = OpenEditPlayers(game, {{1, "ANNA", 6}, {2, "BEN", 2}, {3, "CARLOS", 43}}, 1);
  ASSERT_NE(screen, nullptr);
  Main* driver = game.Driver();
  const float secondY = screen->aryButtons[1]->CurrY;

  screen->Command("ButtonClick", "2", "", "", "");
  ASSERT_TRUE(screen->ShowingConfirmPopup);
  ASSERT_NE(screen->mcPopupConfirm.Get(), nullptr);
  ASSERT_NE(screen->mcPopupConfirm->mcTalkingState.Get(), nullptr);
  EXPECT_EQ(screen->mcPopupConfirm->mcTalkingState->CurrentSpeech(), "Are you sure you want to delete BEN?");
  EXPECT_EQ(driver->Command("ProfileCreated", "2", "", "", ""), "YES");  // nothing gone yet

  Answer(game, screen, "No");
  EXPECT_EQ(screen->mcPopupConfirm.Get(), nullptr);
  EXPECT_EQ(driver->Command("NameFromProfileNumber", "2", "", "", ""), "BEN");

  screen->Command("ButtonClick", "2", "", "", "");
  Answer(game, screen, "Yes");
  EXPECT_EQ(driver->Command("ProfileCreated", "2", "", "", ""), "NO");
  EXPECT_EQ(driver->GetKey("P2-Name"), "");
  EXPECT_EQ(driver->GetKey("P2-State"), "");
  EXPECT_EQ(driver->GetKey("P2-StatesAchieved"), "");
  EXPECT_EQ(driver->GetKey("P3-StatesAchieved"), "5");  // the others keep theirs
  EXPECT_EQ(driver->Command("GetCurrentProfile", "", "", "", ""), "1");  // not the current one
  EXPECT_TRUE(screen->aryButtons[1]->IsHidden);
  EXPECT_FALSE(screen->aryStates[1]->CurrVisible);
  EXPECT_NEAR(screen->aryButtons[2]->CurrY, secondY, 0.01f);  // the third moves up
  EXPECT_EQ(screen->lblInstructions->GetText(), "Tap the player you wish to remove:");
}

TEST(EditPlayersScenario, RemovingTheCurrentPlayerLeavesNoCurrentPlayer) {
  GameHarness game(OnScreen(768, 1024));
  EditPlayers* screen = OpenEditPlayers(game, {{4, "DANA", 10}}, 4);
  ASSERT_NE(screen, nullptr);
  screen->Command("ButtonClick", "4", "", "", "");
  Answer(game, screen, "Yes");
  EXPECT_EQ(game.Driver()->Command("GetCurrentProfile", "", "", "", ""), "-1");
  EXPECT_EQ(game.Driver()->GetKey("CurrentProfile"), "-1");
  EXPECT_EQ(screen->lblInstructions->GetText(), "There are no active players...");
}

TEST(EditPlayersScenario, TheOpenPopupOwnsTheTouches) {
  GameHarness game(OnScreen(768, 1024));
  EditPlayers* screen = OpenEditPlayers(game, {{1, "ANNA", 6}, {2, "BEN", 2}}, 1);
  ASSERT_NE(screen, nullptr);
  const Button* ben = screen->aryButtons[1];
  Tap(game, ben->CurrX, ben->CurrY);  // a real tap on the row opens the question
  ASSERT_TRUE(screen->ShowingConfirmPopup);
  EXPECT_EQ(screen->iProfileToDelete, 2);
  const Button* back = screen->mcButtonBack;
  Tap(game, back->CurrX, back->CurrY);
  screen->TouchEvent(-1, 10, 0, 0);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Edit Players");
  // Its own Yes button answers it.
  game.Step(40);
  const Button* yes = screen->mcPopupConfirm->aryButtons[0];
  ASSERT_EQ(yes->GetValue(), "Yes");
  Tap(game, yes->CurrPosGlobal.x - global::LetterBoxWidth(), yes->CurrPosGlobal.y);
  game.StepUntil([&] { return !screen->ShowingConfirmPopup; }, 120);
  EXPECT_EQ(game.Driver()->Command("ProfileCreated", "2", "", "", ""), "NO");
  EXPECT_EQ(game.Driver()->Command("ProfileCreated", "1", "", "", ""), "YES");
}

TEST(EditPlayersScenario, BackAndTheBackKeyLeadToTheSettings) {
  for (bool key : {false, true}) {
    GameHarness game(OnScreen(768, 1024));
    EditPlayers* screen = OpenEditPlayers(game, {{1, "ANNA", 6}}, 1);
    ASSERT_NE(screen, nullptr);
    if (key)
      screen->TouchEvent(-1, 10, 0, 0);
    else
      screen->Command("ButtonClick", "Back", "", "", "");
    EXPECT_EQ(screen->BackButtonPressed, key);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Settings");
  }
}

}  // namespace
