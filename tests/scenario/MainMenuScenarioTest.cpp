// SPDX-License-Identifier: GPL-3.0-or-later
// The home screen, headless on the real game: what it builds for a fresh installation, the
// guest and a named player, where its buttons go, its layout, the logo's fixed body, the back key.
#include <gtest/gtest.h>

#include <string>

#include "framework/global.h"
#include "platform/PhysicsComponents.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// Runs the game until the main menu is fully built (after the splash and its own steps).
MainMenu* OpenMenu(GameHarness& game) {
  // The wait gives up after 400 steps, and its result is not checked here. The predicate tests
  // Driver() for null first, so it can run before there is a driver.
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400);
  game.Step(90);
  // The cast gives null when a different screen is current, so each test asserts the pointer
  // before using it.
  return dynamic_cast<MainMenu*>(game.Driver()->CurrentScreen.Get());
}

TEST(MainMenuScenario, AFreshInstallationHasNoPlayerLineAndAsksForAProfile) {
  GameHarness game;
  MainMenu* menu = OpenMenu(game);
  ASSERT_NE(menu, nullptr);
  // -1 stands for no profile chosen at all, while the guest is profile 0 and does get the player
  // line.
  EXPECT_EQ(menu->CurrentProfile, -1);
  EXPECT_NE(menu->mcButtonPlayGame.Get(), nullptr);
  EXPECT_NE(menu->mcButtonInfo.Get(), nullptr);
  EXPECT_EQ(menu->mcButtonSelectQuestions.Get(), nullptr);
  EXPECT_EQ(menu->lblCurrentPlayer.Get(), nullptr);
  // The command goes straight to the menu without a tap, and the driver already names the new
  // screen when it returns, so no step is needed before the check.
  menu->Command("ButtonClick", "Play Game", "", "", "");
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Profile Choose");
}

TEST(MainMenuScenario, TheGuestSeesTheLineButStillChoosesAProfileToPlay) {
  GameHarness game;
  game.Step();
  // Set before OpenMenu waits, so the profile is in place by the time the menu's contents are
  // checked.
  game.Driver()->Command("SetCurrentProfile", "0", "", "", "");
  MainMenu* menu = OpenMenu(game);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->mcButtonSelectQuestions.Get(), nullptr);
  ASSERT_NE(menu->lblCurrentPlayer.Get(), nullptr);
  EXPECT_EQ(menu->lblCurrentPlayer->GetText(), "Current Player: GUEST");
  menu->Command("ButtonClick", "Play Game", "", "", "");
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Profile Choose");
}

TEST(MainMenuScenario, ButtonsLeadToTheirScreens) {
  struct Case { const char* button; const char* screen; const char* data1; };
  const Case cases[] = {{"Play Game", "Stack Game", "Main Menu"}, {"My States", "My States", ""},
                        {"Select Player", "Profile Choose", ""},  {"Learn", "Learn", ""},
                        {"INFO", "Info", ""},                    {"Select Questions", "Choose Questions", ""}};
  for (const Case& c : cases) {
    GameHarness game;
    game.Step();
    // A named player is needed here: with no profile or with the guest, Play Game leads to Profile
    // Choose instead of Stack Game.
    game.Driver()->Command("SetCurrentProfile", "2", "", "", "");
    MainMenu* menu = OpenMenu(game);
    ASSERT_NE(menu, nullptr);
    menu->Command("ButtonClick", c.button, "", "", "");
    EXPECT_TRUE(menu->bExitingScreen);
    EXPECT_EQ(game.Driver()->CurrentScreenName, c.screen) << c.button;
    EXPECT_EQ(game.Driver()->SaveNewScreenData1, c.data1) << c.button;
  }
}

TEST(MainMenuScenario, TheBigButtonsSitInTwoColumns) {
  GameHarness game;
  MainMenu* menu = OpenMenu(game);
  ASSERT_NE(menu, nullptr);
  for (Button* b : {menu->mcButtonPlayGame.Get(), menu->mcButtonVisitStates.Get(), menu->mcButtonSelectPlayer.Get(),
                    menu->mcButtonLearn.Get()}) {
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->CurrWidth(), 307.2f, 0.5f);
  }
  // CurrX is a button's centre. The two centres add up to 768, so the columns mirror each other
  // about x = 384. With a width of 307.2 the left column ends at 360.96 and the right one starts
  // at 407.04, a gap of about 46. These are fixed pixels, so they hold only for the harness's
  // default size.
  EXPECT_NEAR(menu->mcButtonPlayGame->CurrX, 207.36f, 0.01f);
  EXPECT_NEAR(menu->mcButtonVisitStates->CurrX, 560.64f, 0.01f);
  EXPECT_NEAR(menu->mcButtonPlayGame->CurrY, global::Y(36), 0.01f);
  EXPECT_NEAR(menu->mcButtonLearn->CurrY, global::Y(26), 0.01f);
  EXPECT_NEAR(menu->mcLogo->CurrX, global::X(50), 0.01f);
}

TEST(MainMenuScenario, TheLogoIsAFixedBody) {
  GameHarness game;
  MainMenu* menu = OpenMenu(game);
  ASSERT_NE(menu, nullptr);
  Logo* logo = menu->mcLogo;
  ASSERT_NE(logo, nullptr);
  auto* body = logo->GameObject()->GetComponent<platform::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(logo->GameObject()->GetComponents<platform::PolygonCollider>().size(), 4u);
  // Taken once the menu has settled, so that movement in the next 120 steps can only come from the
  // body itself.
  const float y = logo->CurrY;
  game.Step(120);
  EXPECT_FLOAT_EQ(logo->CurrY, y);  // it does not fall
}

TEST(MainMenuScenario, TapsReachTheButtonsAndTheBackKeyQuits) {
  GameHarness game;
  MainMenu* menu = OpenMenu(game);
  ASSERT_NE(menu, nullptr);
  const Button* learn = menu->mcButtonLearn;
  std::vector<ScriptedTouch> script;
  std::string error;
  // Script lines carry absolute frame numbers, so they count from the current frame: at frame 200
  // the script is a press at 200 and a release at 201, both within the three steps below.
  const long long now = game.Engine().GetTime().frameCount;
  ASSERT_TRUE(TouchScript::Parse(std::to_string(now) + " down " + std::to_string(learn->CurrX) + " " +
                                     std::to_string(learn->CurrY) + "\n" + std::to_string(now + 1) + " up 0 0\n",
                                 script, error))
      << error;
  TouchScript::Install(script);
  game.Step(3);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Learn");
  EXPECT_FALSE(game.Engine().QuitRequested());
  // The first game has already left the menu for Learn, so the back key needs a new one.
  GameHarness second;
  MainMenu* again = OpenMenu(second);
  ASSERT_NE(again, nullptr);
  again->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(second.Engine().QuitRequested());
}

}  // namespace
