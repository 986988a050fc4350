// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures are decoded ahead of the frames that show them, on worker threads: the main menu's
// after the splash, each screen's from the moment it is asked for, and the states' atlas once
// for the whole run. Counted as PNG decodes on the thread that runs the game.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Texture.h"
#include "shell/Main.h"
#include "shell/ScreenPictures.h"
#include "support/GameHarness.h"

namespace {

std::size_t Decodes() { return platform::Texture::DecodesOnThisThread(); }

void Player(GameHarness& game) {
  Main* d = game.Driver();
  d->Command("SetCurrentProfile", "1", "", "", "");
  d->Command("SetPlayerName", "Rosa", "", "", "");
  d->Command("SetPlayerState", "43", "", "", "");
  for (int id = 1; id <= 50; ++id) d->Command("SetStateAchieved", std::to_string(id), "", "", "");
  for (const char* g : {"Stack", "PileUp", "MapIt", "Puzzler", "CapitalDrop"})
    d->Command(std::string("DontShowInstructions") + g, "", "", "", "");
}

// Opens a screen as its button does and lets it build for a while (the question of the
// stacking game and the bonus games' difficulty popup come within it).
void Open(GameHarness& game, const std::string& screen, int frames = 300) {
  game.Driver()->Command("NewScreen", screen, "next", "", "");
  game.Step(frames);
}

}  // namespace

TEST(DecodeAhead, TheMenuAfterTheSplashAndItsAtlasAreDecodedOffTheMainThread) {
  for (auto [w, h] : {std::make_pair(768, 1024), std::make_pair(1080, 2340)}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    GameHarness game(HarnessOptions::Sized(w, h));
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Quen Splash"; }, 10));
    const std::size_t before = Decodes();
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400)) << size;
    game.Step(240);  // built, with the states fallen on the logo
    EXPECT_EQ(Decodes() - before, 0u) << size;
    ASSERT_NE(game.Driver()->oStateAtlas, nullptr) << size;
    EXPECT_EQ(game.Driver()->oStateAtlas->pictures.size(), 51u) << size << ": the 50 states and the faces";
  }
}

// During the splash, what is decoded ahead is what the screen after it shows: the splash's own
// picture for another screen size is let go, and a start screen other than the menu does not
// leave the menu's pictures decoded for the whole run. The next screen still opens without a
// decode on the main thread.
TEST(DecodeAhead, TheSplashHoldsDecodedOnlyWhatTheNextScreenShows) {
  for (const char* next : {"Main Menu", "My States"}) {
    SCOPED_TRACE(next);
    GameHarness game(HarnessOptions::Sized(768, 1024, next));
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Quen Splash"; }, 10));
    Player(game);  // all 50 states: My States shows no locked bonus games
    game.Step(30);  // past the stars' fall, when the splash asks for the next screen's pictures
    const platform::Resources& res = platform::Engine::Get().GetResources();
    EXPECT_FALSE(res.Prefetched("QuenSplashLowRes")) << "the splash shows QuenSplash at this size";
    for (const std::string& name : ScreenPictures(next)) EXPECT_TRUE(res.Prefetched(name)) << name;
    if (std::string(next) != "Main Menu") {
      for (const std::string& name : ScreenPictures("Main Menu")) EXPECT_FALSE(res.Prefetched(name)) << name;
    }
    const std::size_t before = Decodes();
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == next; }, 400));
    game.Step(120);
    EXPECT_EQ(Decodes() - before, 0u);
  }
}

// Every screen of the table, opened from the menu, and the menu again after it: no picture is
// decoded on the main thread, and the states' atlas made for the first menu is the one every
// later screen draws from (made again, it decoded the 51 pictures on the frame that opened the
// menu after a screen without states).
TEST(DecodeAhead, ScreensOpenWithTheirPicturesDecodedAheadAndTheAtlasKept) {
  for (auto [w, h] : {std::make_pair(768, 1024), std::make_pair(1080, 2340)}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    GameHarness game(HarnessOptions::Sized(w, h));
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
    Player(game);
    game.Step(240);
    const auto atlas = game.Driver()->oStateAtlas;
    ASSERT_NE(atlas, nullptr) << size;
    for (const char* screen : {"Profile Choose", "Stack Game", "My States", "Learn", "Flashcards", "Pile Up", "Map It",
                               "Puzzler", "Capital Drop"}) {
      EXPECT_FALSE(ScreenPictures(screen).empty()) << screen;
      const std::size_t before = Decodes();
      Open(game, screen);
      EXPECT_EQ(game.Driver()->CurrentScreenName, screen) << size;
      const std::size_t opening = Decodes() - before;
      Open(game, "Main Menu", 120);
      // The flash card's flag depends on the state the card shows; it is not decoded ahead.
      EXPECT_EQ(opening, std::string(screen) == "Flashcards" ? 1u : 0u) << size << ": " << screen;
      EXPECT_EQ(Decodes() - before - opening, 0u) << size << ": the menu after " << screen;
      EXPECT_EQ(game.Driver()->oStateAtlas, atlas) << size << ": after " << screen;
    }
  }
}
