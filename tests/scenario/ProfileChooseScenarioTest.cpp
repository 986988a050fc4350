// SPDX-License-Identifier: GPL-3.0-or-later
// The profile choice in the running game, headless on a fixed 60 fps clock: the seven rows
// with their stored names and states, where each row leads, the guest starting afresh, taps
// through the mouse, the Main Menu button and the back key, and screenshots on a tablet and a
// tall phone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/global.h"
#include "players/ProfileChoose.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

HarnessOptions Size(int w, int h) { return HarnessOptions::Sized(w, h, ""); }

// The state is optional: the constructor looks at its first character and sends no SetPlayerState
// when there is none. It must not be null, because it is dereferenced.
struct Player { int profile; const char* name; const char* state; };

// Sets up one running game per instance and drives it by commands or scripted taps. The screen
// pointer is taken once, at opening, and is not refreshed when a row leads elsewhere, so tests ask
// the driver where they have arrived.
class ProfileGame {
 public:
  // Stores the players, leaves no profile current and opens the screen with its rows faded up.
  explicit ProfileGame(const std::vector<Player>& players = {}, int w = 768, int h = 1024) : game(Size(w, h)) {
    game.Step();
    Main* d = game.Driver();
    for (const Player& p : players) {
      // The profile has to be made current first, since the name and state commands that follow
      // carry no profile number of their own.
      d->Command("SetCurrentProfile", std::to_string(p.profile), "", "", "");
      d->Command("SetPlayerName", p.name, "", "", "");
      if (*p.state) d->Command("SetPlayerState", p.state, "", "", "");
    }
    d->Command("SetCurrentProfile", "-1", "", "", "");
    d->Command("NewScreen", "Profile Choose", "next", "", "");
    // Waits at most 120 frames, two seconds at 60 fps. The result is not checked here, so tests
    // begin by asserting that the screen pointer is set.
    game.StepUntil([&] { return !d->Transitioning; }, 120);
    // The cast gives null if another screen is current.
    screen = dynamic_cast<ProfileChoose*>(d->CurrentScreen.Get());
    game.Step(40);
  }
  // Plays a one-frame press through the touch script. At frame 200 the script reads "200 down x y"
  // and "201 up 0 0", and three steps carry the game past both. A failed parse returns from this
  // helper only; the calling test goes on.
  void Tap(float x, float y) {
    // Script lines carry absolute frame numbers, so they are counted from the engine's present
    // frame.
    const long long now = game.Engine().GetTime().frameCount;
    std::vector<ScriptedTouch> touches;
    std::string error;
    const std::string script = std::to_string(now) + " down " + global::FloatToString(x) + " " +
                               global::FloatToString(y) + "\n" + std::to_string(now + 1) + " up 0 0\n";
    ASSERT_TRUE(TouchScript::Parse(script, touches, error)) << error;
    TouchScript::Install(touches);
    game.Step(3);
  }
  // Returns the driver's reply as text, so numbers are compared as strings such as "2". It also
  // serves for commands sent only for their effect.
  std::string Ask(const std::string& c, const std::string& p1 = "") { return game.Driver()->Command(c, p1, "", "", ""); }

  GameHarness game;
  ProfileChoose* screen = nullptr;
};

TEST(ProfileChooseScenario, AFreshInstallationListsSixFreePlayersAndTheGuestWithoutStates) {
  ProfileGame g;
  ProfileChoose* s = g.screen;
  ASSERT_NE(s, nullptr);
  // Seven rows share three quarters of the game height; a height of 1024 would give a pitch of
  // about 109.7.
  const float pitch = 0.75f * global::GameHeight() / 7;
  for (int r = 0; r < ProfileChoose::kRows; ++r) {
    Button* b = s->aryButtons[r];
    ASSERT_NE(b, nullptr) << r;
    const std::string expected = r < 6 ? "PLAYER " + std::to_string(r + 1) : "GUEST";
    EXPECT_EQ(b->GetText(), expected);
    EXPECT_EQ(b->GetValue(), r < 6 ? std::to_string(r + 1) : "0");
    // Row 3 sits at the middle of the screen. Y grows upwards, so row 0 lies three pitches above
    // it and row 6 three below, each rounded down to a whole position.
    EXPECT_NEAR(b->CurrY, std::floor(global::Y(50) + (3 - r) * pitch), 0.01f) << r;
    EXPECT_LE(b->CurrHeight(), 0.9f * pitch + 0.01f) << r;
    EXPECT_LE(b->CurrWidth(), 0.9f * global::GameWidth() + 0.01f) << r;
    EXPECT_NEAR(b->CurrAlpha, 1, 0.01f) << r;
    EXPECT_EQ(s->aryStates[r].Get(), nullptr) << r;
  }
  // The guest's plate is the other colour (type 3), the players' the first (type 1).
  EXPECT_NE(s->aryButtons[6]->name.find("-3"), std::string::npos);
  EXPECT_NE(s->aryButtons[0]->name.find("-1"), std::string::npos);
}

TEST(ProfileChooseScenario, StoredPlayersShowTheirNamesAndTheirStatesBesideThem) {
  ProfileGame g({{2, "Anna", "5"}, {4, "Bo", ""}, {6, "Christopher Co", "50"}});
  ProfileChoose* s = g.screen;
  ASSERT_NE(s, nullptr);
  const char* names[] = {"PLAYER 1", "Anna", "PLAYER 3", "Bo", "PLAYER 5", "Christopher Co", "GUEST"};
  for (int r = 0; r < ProfileChoose::kRows; ++r) EXPECT_EQ(s->aryButtons[r]->GetText(), names[r]) << r;
  struct Row { int row; int stateID; };
  // Rows count from 0 and profiles from 1, so profile 2 is row 1 and profile 6 is row 5.
  for (const Row& c : {Row{1, 5}, Row{5, 50}}) {
    ::State* state = s->aryStates[c.row];
    ASSERT_NE(state, nullptr) << c.row;
    EXPECT_EQ(state->StateID, c.stateID);
    Button* b = s->aryButtons[c.row];
    // The picture's centre sits at the left of the plate, on the row, and fits its box.
    const platform::Vec2 centre = state->RealCenterOffset();
    // Subtracting the offset turns the picture's position into its visual centre. On a plate 600
    // wide that centre belongs 225 left of the middle of the screen.
    EXPECT_NEAR(state->CurrX - centre.x, global::X(50) - 0.375f * b->CurrWidth(), 0.5f);
    EXPECT_NEAR(state->CurrY - centre.y, b->CurrY, 0.5f);
    EXPECT_LE(state->CurrWidth(), 0.23f * b->CurrWidth() + 0.5f);
    EXPECT_LE(state->CurrHeight(), b->CurrHeight() - global::Conv(10) + 0.5f);
    EXPECT_NEAR(state->CurrAlpha, 1, 0.01f);
  }
  EXPECT_EQ(s->aryStates[3].Get(), nullptr);  // Bo chose no state
}

TEST(ProfileChooseScenario, ARowMakesItsPlayerCurrentOrOpensANewPlayerForIt) {
  // For a stored player or the guest, data1 names this screen and the profile becomes current. For
  // a free row, data1 is the profile number and the current profile stays -1.
  struct Case { const char* profile; const char* screen; const char* data1; const char* current; };
  const Case cases[] = {
      {"2", "My States", "Profile Choose", "2"},  // a stored player
      {"0", "My States", "Profile Choose", "0"},  // the guest
      {"1", "Create Player", "1", "-1"},          // a free profile
      {"6", "Create Player", "6", "-1"},
  };
  for (const Case& c : cases) {
    // Each case needs its own game, because the click leaves the screen.
    ProfileGame g({{2, "Anna", "5"}});
    ASSERT_NE(g.screen, nullptr);
    g.screen->Command("ButtonClick", c.profile, "", "", "");
    EXPECT_EQ(g.game.Driver()->CurrentScreenName, c.screen) << c.profile;
    EXPECT_EQ(g.game.Driver()->SaveNewScreenData1, c.data1) << c.profile;
    EXPECT_EQ(g.Ask("GetCurrentProfile"), c.current) << c.profile;
  }
}

TEST(ProfileChooseScenario, TheGuestStartsAfreshEveryTime) {
  ProfileGame g;
  ASSERT_NE(g.screen, nullptr);
  g.Ask("SetCurrentProfile", "0");
  g.Ask("SetStateAchieved", "12");
  g.Ask("SetStateAchieved", "30");
  ASSERT_EQ(g.Ask("NumStatesAchieved"), "2");
  // Releasing the guest with two states still stored means the tap itself has to bring the count
  // back to 0.
  g.Ask("SetCurrentProfile", "-1");
  Button* guest = g.screen->aryButtons[6];
  g.Tap(guest->CurrX, guest->CurrY);
  EXPECT_EQ(g.game.Driver()->CurrentScreenName, "My States");
  EXPECT_EQ(g.Ask("GetCurrentProfile"), "0");
  EXPECT_EQ(g.Ask("NumStatesAchieved"), "0");
}

TEST(ProfileChooseScenario, TapsOnTheRowsAndTheWayBack) {
  {
    ProfileGame g({{3, "Maya", "20"}});
    Button* row = g.screen->aryButtons[2];
    // Touches well to the right of the centre but inside the plate, whose edge is at half its
    // width, to show that the row responds away from its middle.
    g.Tap(row->CurrX + 0.3f * row->CurrWidth(), row->CurrY);
    EXPECT_EQ(g.game.Driver()->CurrentScreenName, "My States");
    EXPECT_EQ(g.Ask("GetCurrentProfile"), "3");
  }
  {
    ProfileGame g;
    Button* row = g.screen->aryButtons[4];
    g.Tap(row->CurrX, row->CurrY);
    EXPECT_EQ(g.game.Driver()->CurrentScreenName, "Create Player");
    EXPECT_EQ(g.game.Driver()->SaveNewScreenData1, "5");
  }
  {
    ProfileGame g;
    Button* back = g.screen->mcButtonMainMenu;
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->CurrY, global::BottomMargin() + back->CurrHeight() / 2 + global::Conv(10), 0.01f);
    g.Tap(back->CurrX, back->CurrY);
    EXPECT_EQ(g.game.Driver()->CurrentScreenName, "Main Menu");
  }
  {
    ProfileGame g;
    ProfileChoose* s = g.screen;
    // Calls the handler directly instead of scripting a touch. No frame is stepped before the
    // checks, so the flag and the screen name must both change within this call.
    s->TouchEvent(-1, 10, 0, 0);
    EXPECT_TRUE(s->BackButtonPressed);
    EXPECT_EQ(g.game.Driver()->CurrentScreenName, "Main Menu");
  }
}

// The parameter is the screen's width and height in pixels.
class ProfileChoosePictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ProfileChoosePictures, PlayersWithStatesAndFreeRows) {
  const auto [w, h] = GetParam();
  ProfileGame g({{1, "Anna", "5"}, {2, "Bo", "43"}, {4, "Christopher Co", "9"}}, w, h);
  ASSERT_NE(g.screen, nullptr);
  const std::filesystem::path folder = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "players";
  std::filesystem::create_directories(folder);
  g.game.Step(1, true);
  EXPECT_TRUE(g.game.Engine().SaveScreenshot(
      (folder / ("profile-choose-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()));
  // Rows stay on the screen, between the header and the Main Menu button.
  Button* top = g.screen->aryButtons[0];
  Button* bottom = g.screen->aryButtons[6];
  Button* back = g.screen->mcButtonMainMenu;
  // With Y growing upwards, a row's upper edge is its centre plus half its height; it must stay
  // below the header's lower edge, measured down from the top of the screen.
  EXPECT_LT(top->CurrY + top->CurrHeight() / 2, global::Y(100) - g.screen->mcPageHeader->CurrHeight());
  EXPECT_GT(bottom->CurrY - bottom->CurrHeight() / 2, back->CurrY + back->CurrHeight() / 2);
}

// The size is part of the screenshot's file name, so a repeated pair would overwrite the earlier
// picture.
INSTANTIATE_TEST_SUITE_P(Screens, ProfileChoosePictures,
                         ::testing::Values(std::make_pair(768, 1024), std::make_pair(1080, 2340)));

}  // namespace
