// SPDX-License-Identifier: GPL-3.0-or-later
// The settings screen, headless on the real game: the switches name the stored settings from
// the start, switching stores the setting and applies it at once (the music stops or starts,
// the effects fall silent), the Other Apps switch flips its store key under a real tap, the
// buttons stack under the header on two screens, and the ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/global.h"
#include "players/Settings.h"
#include "shell/Main.h"
#include "shell/Sounds.h"
#include "shell/TavSound.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

HarnessOptions OnScreen(int width, int height) { return HarnessOptions::Sized(width, height, "Settings"); }

// Runs the game past the splash until the settings screen is up and its buttons shown; the
// stored settings are written first, as a player would have left them.
Settings* OpenSettings(GameHarness& game, const std::string& music = "", const std::string& sound = "") {
  game.Step();
  if (!music.empty()) game.Driver()->Command("SetMusic", music, "", "", "");
  if (!sound.empty()) game.Driver()->Command("SetSound", sound, "", "", "");
  game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Settings"; }, 400);
  game.Step(90);
  return dynamic_cast<Settings*>(game.Driver()->CurrentScreen.Get());
}

void Tap(GameHarness& game, float x, float y) { ScriptedTap(game, x, y); }

bool MusicPlaying(GameHarness& game) {
  TavSound* music = game.Driver()->oSounds->oSoundMusic;
  return music && music->IsPlaying();
}

TEST(SettingsScenario, TheSwitchesNameTheStoredSettingsFromTheStart) {
  struct Case { const char* music; const char* sound; const char* musicText; const char* soundText; };
  const Case cases[] = {{"", "", "Music: ON", "Sounds: ON"},
                        {"NO", "", "Music: OFF", "Sounds: ON"},
                        {"", "NO", "Music: ON", "Sounds: OFF"},
                        {"NO", "NO", "Music: OFF", "Sounds: OFF"}};
  for (const Case& c : cases) {
    GameHarness game(OnScreen(768, 1024));
    Settings* settings = OpenSettings(game, c.music, c.sound);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->mcButtonMusic->GetText(), c.musicText);
    EXPECT_EQ(settings->mcButtonMusic->GetValue(), c.musicText);
    EXPECT_EQ(settings->mcButtonSound->GetText(), c.soundText);
    EXPECT_EQ(settings->mcButtonSound->GetValue(), c.soundText);
    EXPECT_EQ(settings->mcButtonOtherApps->lblText->GetText(), "Other Apps: SHOW");
  }
}

TEST(SettingsScenario, SwitchingTheMusicStoresItAndStopsOrStartsItAtOnce) {
  GameHarness game(OnScreen(768, 1024));
  Settings* settings = OpenSettings(game);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(MusicPlaying(game));  // the settings screen plays the music

  settings->Command("ButtonClick", "Music: ON", "", "", "");
  EXPECT_EQ(game.Driver()->Command("GetMusic", "", "", "", ""), "NO");
  EXPECT_EQ(game.Driver()->GetKey("MusicOn"), "NO");
  EXPECT_FALSE(game.Driver()->oSounds->MusicOn);
  EXPECT_FALSE(MusicPlaying(game));  // no fade: silent in the same frame
  EXPECT_EQ(settings->mcButtonMusic->GetText(), "Music: OFF");
  // A screen that asks for the music now gets none.
  game.Driver()->Command("sound", "Music", "On", "", "");
  EXPECT_FALSE(MusicPlaying(game));

  settings->Command("ButtonClick", "Music: OFF", "", "", "");
  EXPECT_EQ(game.Driver()->GetKey("MusicOn"), "YES");
  EXPECT_TRUE(game.Driver()->oSounds->MusicOn);
  EXPECT_TRUE(MusicPlaying(game));
  EXPECT_EQ(settings->mcButtonMusic->GetText(), "Music: ON");
}

TEST(SettingsScenario, SwitchingTheSoundsStoresThemAndSilencesTheEffects) {
  GameHarness game(OnScreen(768, 1024));
  Settings* settings = OpenSettings(game);
  ASSERT_NE(settings, nullptr);
  settings->Command("ButtonClick", "Sounds: ON", "", "", "");
  EXPECT_EQ(game.Driver()->GetKey("SoundOn"), "NO");
  EXPECT_FALSE(game.Driver()->oSounds->SoundOn);
  EXPECT_EQ(settings->mcButtonSound->GetValue(), "Sounds: OFF");
  EXPECT_TRUE(MusicPlaying(game));  // the music is a setting of its own
  settings->Command("ButtonClick", "Sounds: OFF", "", "", "");
  EXPECT_EQ(game.Driver()->GetKey("SoundOn"), "YES");
  EXPECT_TRUE(game.Driver()->oSounds->SoundOn);
  EXPECT_EQ(settings->mcButtonSound->GetValue(), "Sounds: ON");
}

TEST(SettingsScenario, RealTapsFlipTheSwitchesOnTheScreen) {
  GameHarness game(OnScreen(1080, 2340));
  Settings* settings = OpenSettings(game);
  ASSERT_NE(settings, nullptr);
  const AASettingsButton* apps = settings->mcButtonOtherApps;
  Tap(game, apps->CurrX, apps->CurrY);
  EXPECT_EQ(game.Driver()->GetKey("OtherAppsShow"), "NO");
  EXPECT_EQ(settings->mcButtonOtherApps->lblText->GetText(), "Other Apps: HIDE");
  Tap(game, apps->CurrX, apps->CurrY);
  EXPECT_EQ(game.Driver()->GetKey("OtherAppsShow"), "YES");
  EXPECT_EQ(settings->mcButtonOtherApps->lblText->GetText(), "Other Apps: SHOW");

  const Button* music = settings->mcButtonMusic;
  Tap(game, music->CurrX, music->CurrY);
  EXPECT_EQ(game.Driver()->GetKey("MusicOn"), "NO");
  EXPECT_EQ(settings->mcButtonMusic->GetText(), "Music: OFF");
}

TEST(SettingsScenario, TheButtonsStackUnderTheHeaderWithoutOverlapping) {
  struct Size { int width, height; };
  for (const Size size : {Size{768, 1024}, Size{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameHarness game(OnScreen(size.width, size.height));
    Settings* settings = OpenSettings(game);
    ASSERT_NE(settings, nullptr);
    const float headerBottom = settings->mcPageHeader->mcPageHeader->CurrY -
                               settings->mcPageHeader->mcPageHeader->CurrHeight() / 2;
    std::vector<TavObject*> column = {settings->mcButtonMusic, settings->mcButtonSound, settings->mcButtonOtherApps,
                                      settings->mcButtonEditPlayers, settings->mcButtonBack};
    float above = headerBottom;
    for (TavObject* b : column) {
      ASSERT_NE(b, nullptr);
      EXPECT_FLOAT_EQ(b->RealAlpha(), 1);
      EXPECT_NEAR(b->CurrX, global::X(50), 0.01f);
      EXPECT_LE(b->CurrWidth(), global::GameWidth());
      EXPECT_LT(b->CurrY + b->CurrHeight() / 2, above);
      above = b->CurrY - b->CurrHeight() / 2;
    }
    EXPECT_GT(above, 0);
    const std::filesystem::path folder = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "settings";
    std::filesystem::create_directories(folder);
    settings->Command("ButtonClick", "Sounds: ON", "", "", "");
    EXPECT_TRUE(game.Engine().SaveScreenshot(
        (folder / ("sounds-off-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png")).string()));
  }
}

TEST(SettingsScenario, ButtonsAndTheBackKeyLeadOut) {
  struct Case { const char* button; const char* screen; };
  for (const Case c : {Case{"Edit Players", "Edit Players"}, Case{"Back", "Info"}}) {
    GameHarness game(OnScreen(768, 1024));
    Settings* settings = OpenSettings(game);
    ASSERT_NE(settings, nullptr);
    settings->Command("ButtonClick", c.button, "", "", "");
    EXPECT_EQ(game.Driver()->CurrentScreenName, c.screen);
  }
  GameHarness game(OnScreen(768, 1024));
  Settings* settings = OpenSettings(game);
  ASSERT_NE(settings, nullptr);
  settings->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(settings->BackButtonPressed);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Info");
}

// "Read Aloud" belongs to the player: on for a new player, switched off for one player only,
// silencing the voice at once; the other players and the guest keep theirs.
TEST(SettingsScenario, ReadAloudIsSwitchedPerPlayer) {
  GameHarness game(OnScreen(768, 1024));
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", "1", "", "", "");
  Settings* settings = OpenSettings(game);
  ASSERT_NE(settings, nullptr);
  Button* read = settings->mcButtonReadAloud;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetText(), "Read Aloud: ON") << "on for a new player";
  Sounds* sounds = driver->oSounds;
  sounds->Command("sound", "Speak", "Which state's capital is Montpelier?", "", "");
  ASSERT_TRUE(sounds->IsSpeaking());
  Tap(game, read->CurrX, read->CurrY);
  EXPECT_EQ(read->GetText(), "Read Aloud: OFF");
  EXPECT_FALSE(sounds->IsSpeaking()) << "switching off silences the voice at once";
  EXPECT_EQ(driver->Command("GetReadAloud", "", "", "", ""), "NO");
  const std::size_t said = sounds->Spoken().size();
  sounds->Command("sound", "Speak", "Vermont", "", "");
  EXPECT_EQ(sounds->Spoken().size(), said);

  const struct {
    const char* profile;
    const char* readAloud;
  } players[] = {{"2", "YES"}, {"0", "YES"}, {"1", "NO"}};
  for (const auto& p : players) {
    driver->Command("SetCurrentProfile", p.profile, "", "", "");
    EXPECT_EQ(driver->Command("GetReadAloud", "", "", "", ""), p.readAloud) << "player " << p.profile;
  }
  // Back on for player 1, and the voice speaks again.
  Tap(game, read->CurrX, read->CurrY);
  EXPECT_EQ(read->GetText(), "Read Aloud: ON");
  sounds->Command("sound", "Speak", "Vermont", "", "");
  EXPECT_EQ(sounds->Spoken().back().text, "Vermont");
}

}  // namespace
