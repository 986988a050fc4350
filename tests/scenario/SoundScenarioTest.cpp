// SPDX-License-Identifier: GPL-3.0-or-later
// Sound in the whole game, headless: the service built second among the driver's services, the
// music that follows the screens, the player's switches through the driver, pause and resume,
// a sound asked for deep in the tree; and a windowed run that plays on a real mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/TavObject.h"
#include "platform/Audio.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "game/GameApp.h"
#include "shell/Main.h"
#include "shell/Sounds.h"
#include "support/GameHarness.h"

namespace {

constexpr int kFramesPerSecond = 60;

class SoundScenario : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLogToStderr(false); }
  void TearDown() override { platform::SetLogToStderr(true); }

  static platform::Audio& Audio(GameHarness& game) { return game.Engine().GetAudio(); }
  static int Plays(GameHarness& game, const std::string& sound) {
    const auto& played = Audio(game).Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [&](const platform::PlayedSound& p) { return p.clip == "Sounds/" + sound; }));
  }
  static TavSound* Music(GameHarness& game) {
    Sounds* sounds = game.Driver()->oSounds;
    return sounds ? sounds->oSoundMusic.Get() : nullptr;
  }
  static bool MusicPlaying(GameHarness& game) {
    TavSound* music = Music(game);
    return music && music->IsPlaying();
  }
  // Runs past the splash onto the main menu and past its cross-fade.
  static void ToMainMenu(GameHarness& game) {
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; },
                               4 * kFramesPerSecond));
    game.Step(kFramesPerSecond);
  }
};

TEST_F(SoundScenario, TheServiceComesSecondAndTheSplashStartsTheMusic) {
  GameHarness game;
  game.Step();
  Main* driver = game.Driver();
  ASSERT_NE(driver, nullptr);
  Sounds* sounds = driver->oSounds;
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->GameObject()->Name(), "Main: Sounds");
  EXPECT_EQ(sounds->Parent.Get(), driver);
  const auto order = [&](const char* name) { return game.Engine().Find(name)->Serial(); };
  EXPECT_LT(order("Main: PlayerData"), order("Main: Sounds"));
  EXPECT_LT(order("Main: Sounds"), order("Main: State Data"));
  EXPECT_TRUE(sounds->MusicOn);
  EXPECT_TRUE(sounds->SoundOn);
  EXPECT_FALSE(Audio(game).HasDevice());  // headless: never a sound device

  EXPECT_TRUE(MusicPlaying(game));
  ASSERT_EQ(Plays(game, "MusicMain"), 1);
  EXPECT_TRUE(Audio(game).Played()[0].loop);

  // The main menu wants music too: it plays on without starting again.
  ToMainMenu(game);
  EXPECT_TRUE(MusicPlaying(game));
  EXPECT_EQ(Plays(game, "MusicMain"), 1);
  EXPECT_FLOAT_EQ(Music(game)->CurrVolume, 1);
}

TEST_F(SoundScenario, MusicFollowsTheScreens) {
  GameHarness game;
  ToMainMenu(game);
  Main* driver = game.Driver();
  Sounds* sounds = driver->oSounds;

  // The stacking game has no music: it fades out over 3 s. Its bumps are softer.
  driver->NewScreen("Stack Game", "next", "", "");
  EXPECT_FLOAT_EQ(sounds->StateBumpVolumeAdjust(), 0.5f);
  game.Step(kFramesPerSecond * 3 / 2);
  EXPECT_NEAR(Music(game)->CurrVolume, 0.5f, 0.02f);
  EXPECT_TRUE(MusicPlaying(game));
  game.Step(kFramesPerSecond * 3 / 2 + 3);
  EXPECT_FALSE(MusicPlaying(game));

  // Choosing questions changes nothing; back on the menu the music starts again at full volume.
  driver->NewScreen("Choose Questions", "next", "", "");
  game.Step(30);
  EXPECT_FALSE(MusicPlaying(game));
  EXPECT_FLOAT_EQ(sounds->StateBumpVolumeAdjust(), 0.6f);
  driver->NewScreen("Main Menu", "next", "", "");
  EXPECT_TRUE(MusicPlaying(game));
  EXPECT_FLOAT_EQ(Music(game)->CurrVolume, 1);
  EXPECT_EQ(Plays(game, "MusicMain"), 2);

  // The collection map is quiet only when reached from Learn.
  driver->NewScreen("My States", "next", "", "");
  game.Step(10);
  EXPECT_FALSE(Music(game)->bFadingDown);
  driver->NewScreen("My States", "next", "Learn", "");
  game.Step(10);
  EXPECT_TRUE(Music(game)->bFadingDown);
}

TEST_F(SoundScenario, TheSettingsSwitchMusicAndEffectsThroughTheDriver) {
  GameHarness game;
  ToMainMenu(game);
  Main* driver = game.Driver();
  Sounds* sounds = driver->oSounds;

  // Switching music off does not stop what plays; the next screens simply bring none.
  driver->Command("SetMusic", "NO", "", "", "");
  EXPECT_FALSE(sounds->MusicOn);
  EXPECT_EQ(driver->Command("GetMusic", "", "", "", ""), "NO");
  game.Step(30);
  EXPECT_TRUE(MusicPlaying(game));
  driver->NewScreen("Stack Game", "next", "", "");
  game.Step(3 * kFramesPerSecond + 5);
  driver->NewScreen("Main Menu", "next", "", "");
  game.Step(30);
  EXPECT_FALSE(MusicPlaying(game));

  // Lower-case "no" is not "NO": music is on again, from the next screen that wants it.
  driver->Command("SetMusic", "no", "", "", "");
  EXPECT_TRUE(sounds->MusicOn);
  game.Step(30);
  EXPECT_FALSE(MusicPlaying(game));
  driver->NewScreen("Settings", "next", "", "");
  EXPECT_TRUE(MusicPlaying(game));

  // Effects off: the click of a button is not heard; on again, it is.
  driver->Command("SetSound", "NO", "", "", "");
  EXPECT_FALSE(sounds->SoundOn);
  driver->Command("sound", "ButtonClick", "0.8", "", "");
  EXPECT_EQ(Plays(game, "ButtonClick"), 0);
  driver->Command("SetSound", "YES", "", "", "");
  driver->Command("sound", "ButtonClick", "0.8", "", "");
  EXPECT_EQ(Plays(game, "ButtonClick"), 1);
}

TEST_F(SoundScenario, MusicSwitchedOffInTheStoreNeverPlays) {
  GameHarness game(HarnessOptions::EngineOnly());
  {
    auto store = platform::KeyValueStore::Open(game.DataDirectory().string());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetKey("MusicOn", "NO", true));
  }
  BuildScene();
  ToMainMenu(game);
  Sounds* sounds = game.Driver()->oSounds;
  ASSERT_NE(sounds, nullptr);
  EXPECT_FALSE(sounds->MusicOn);
  EXPECT_TRUE(sounds->SoundOn);
  EXPECT_EQ(sounds->oSoundMusic.Get(), nullptr);
  EXPECT_EQ(Plays(game, "MusicMain"), 0);
}

TEST_F(SoundScenario, PauseStopsTheMusicAtOnceAndResumeBringsItBack) {
  GameHarness game;
  ToMainMenu(game);
  Main* driver = game.Driver();
  Sounds* sounds = driver->oSounds;

  driver->PauseGame();
  EXPECT_FALSE(MusicPlaying(game));
  EXPECT_FALSE(sounds->MusicOn);
  game.Step(30);
  driver->UnPauseGame();
  EXPECT_TRUE(sounds->MusicOn);
  EXPECT_TRUE(MusicPlaying(game));
  EXPECT_EQ(Plays(game, "MusicMain"), 2);

  // On a screen without music, resuming brings none.
  driver->NewScreen("Stack Game", "next", "", "");
  driver->PauseGame();
  driver->UnPauseGame();
  game.Step(5);
  EXPECT_FALSE(MusicPlaying(game));
  EXPECT_EQ(Plays(game, "MusicMain"), 2);
}

TEST_F(SoundScenario, ASoundAskedForDeepInTheTreeReachesTheService) {
  GameHarness game;
  ToMainMenu(game);
  GameScreen* screen = game.Driver()->CurrentScreen;
  ASSERT_NE(screen, nullptr);
  TavObject* part = NewObject<TavObject>("Test: Part");
  screen->AddChild(part, 1, true);
  TavObject* leaf = NewObject<TavObject>("Test: Leaf");
  part->AddChild(leaf, 1, true);
  EXPECT_EQ(leaf->Command("sound", "Chime", "0.9"), "");
  ASSERT_EQ(Plays(game, "Chime"), 1);
  EXPECT_FLOAT_EQ(Audio(game).Played().back().volume, 0.9f);
  EXPECT_EQ(Audio(game).Played().back().frame, game.Engine().GetTime().frameCount);
}

// A run in a window opens the sound device; here (tests) that is SDL's dummy driver, which
// mixes in real time like a sound card, so the music truly plays on a mixing channel.
TEST_F(SoundScenario, AWindowedRunPlaysOnTheMixer) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("fiftyup-sound-" + std::to_string(rd()));
  {
    platform::EngineConfig config;
    config.headless = false;
    config.width = 300;
    config.height = 400;
    config.fixedClock = true;
    config.dataDirectory = dir.string();
    platform::Engine engine(config);
    if (!engine.Start()) GTEST_SKIP() << "no window can be opened here";
    DefineSpriteMaterials();
    BuildScene();
    for (int i = 0; i < 5; ++i) engine.RunFrame(false);
    platform::Audio& audio = engine.GetAudio();
    // The device opens in the background so as not to hold up the first frame; on a busy
    // machine five instant frames can come before it, so wait for it here.
    audio.Poll(/*wait=*/true);
    EXPECT_TRUE(audio.HasDevice());
    const auto sources = audio.Sources();
    const auto music = std::find_if(sources.begin(), sources.end(),
                                    [](const platform::SourceState& s) { return s.clip == "Sounds/MusicMain"; });
    ASSERT_NE(music, sources.end());
    EXPECT_EQ(music->object, "Sounds: TavSound: Music");
    EXPECT_TRUE(music->playing);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 1);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
