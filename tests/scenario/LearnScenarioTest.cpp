// SPDX-License-Identifier: GPL-3.0-or-later
// The study hub, headless on the real game: its parts and their places, taps on the map and the
// card (and their captions) and outside them, the map winning where both areas meet, the Main
// Menu button and the back key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "study/Learn.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

Learn* OpenLearn(GameHarness& game) {
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400);
  game.Driver()->Command("NewScreen", "Learn", "next", "", "");
  auto* learn = dynamic_cast<Learn*>(game.Driver()->CurrentScreen.Get());
  game.Step(60);  // built, and the cross-fade is over
  return learn;
}

void Tap(GameHarness& game, float pX, float pY) { ScriptedTap(game, pX, pY); }

TEST(LearnScenario, TheMapAndTheCardSitAboveTheirCaptions) {
  GameHarness game;
  Learn* learn = OpenLearn(game);
  ASSERT_NE(learn, nullptr);
  ASSERT_NE(learn->mcBackground.Get(), nullptr);
  EXPECT_EQ(learn->mcBackground->sFullFilename, "BackgroundButte");
  ASSERT_NE(learn->mcPageHeader.Get(), nullptr);
  EXPECT_EQ(learn->mcPageHeader->lblHeader->GetText(), "Learn");
  ASSERT_NE(learn->mcMap.Get(), nullptr);
  ASSERT_NE(learn->mcFlashcard.Get(), nullptr);
  ASSERT_NE(learn->mcButtonMainMenu.Get(), nullptr);
  EXPECT_NEAR(learn->mcMap->CurrWidth(), 0.5f * global::GameWidth(), 0.5f);
  EXPECT_NEAR(learn->mcMap->CurrHeight(), 0.5f * global::GameWidth() * 538 / 768, 0.5f);
  EXPECT_NEAR(learn->mcMap->CurrY, global::Y(73), 0.01f);
  EXPECT_NEAR(learn->mcFlashcard->CurrWidth(), 0.29f * global::GameWidth(), 0.5f);
  EXPECT_NEAR(learn->mcFlashcard->CurrY, global::Y(34.7f), 0.01f);
  for (auto [picture, caption, words] : {std::tuple{learn->mcMap.Get(), learn->lblMap.Get(), "Interactive Map"},
                                         std::tuple{learn->mcFlashcard.Get(), learn->lblFlashcards.Get(), "Flash Cards"}}) {
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), words);
    EXPECT_NEAR(caption->CurrY, picture->CurrY - picture->CurrHeight() / 2 - 20 * global::ScreenScale(), 0.01f);
    EXPECT_FLOAT_EQ(caption->CurrX, global::X(50));
    EXPECT_NEAR(caption->CurrAlpha, 1, 0.01f);
  }
  // The button stands clear of the card's caption.
  Button* b = learn->mcButtonMainMenu;
  EXPECT_NEAR(b->CurrHeight(), 0.06f * global::GameHeight(), 0.5f);
  EXPECT_LT(b->CurrY + b->CurrHeight() / 2, learn->lblFlashcards->CurrY - 20);
}

// On screens slimmer than a tablet (the phones) the map and the card keep the share of the height
// they have on a tablet, instead of shrinking with the width and leaving the screen empty; they
// still fit across, and title, pictures, captions and button stay apart.
TEST(LearnScenario, ThePicturesFillASlimPhoneAsTheyFillATablet) {
  for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1080, 2340}, std::pair{480, 800}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameHarness game(HarnessOptions::Sized(w, h));
    Learn* learn = OpenLearn(game);
    ASSERT_NE(learn, nullptr);
    TavSprite* map = learn->mcMap;
    TavSprite* card = learn->mcFlashcard;
    ASSERT_NE(map, nullptr);
    ASSERT_NE(card, nullptr);
    const float gh = global::GameHeight(), gw = global::GameWidth();
    EXPECT_NEAR(map->CurrHeight() / gh, 0.5f * 768 / 1024 * 538 / 768, 1e-3f);
    EXPECT_NEAR(card->CurrHeight() / gh, 0.29f * 768 / 1024 * 813 / 605, 1e-3f);
    for (TavSprite* picture : {map, card}) EXPECT_LT(picture->CurrWidth(), 0.95f * gw);
    TavSprite* title = learn->mcPageHeader->mcPageHeader;
    ASSERT_NE(title, nullptr);
    EXPECT_LT(map->CurrY + map->CurrHeight() / 2, title->CurrY - title->CurrHeight() / 2);
    EXPECT_GT(learn->lblMap->CurrY - learn->lblMap->TextHeight() / 2, card->CurrY + card->CurrHeight() / 2);
    Button* b = learn->mcButtonMainMenu;
    EXPECT_LT(b->CurrY + b->CurrHeight() / 2, learn->lblFlashcards->CurrY - learn->lblFlashcards->TextHeight() / 2);
  }
}

// Taps by the mouse: on a picture, on its caption inside the tap area, and outside both.
TEST(LearnScenario, TapsOnThePicturesOpenTheirScreens) {
  struct Case {
    const char* where;
    const char* screen;
    const char* data1;
  };
  const Case cases[] = {{"map", "My States", "Learn"},  {"map caption", "My States", "Learn"},
                        {"card", "Flashcards", ""},     {"card caption", "Flashcards", ""},
                        {"beside the map", "Learn", ""}, {"between them", "Learn", ""},
                        {"below the caption", "Learn", ""}};
  for (const Case& c : cases) {
    GameHarness game;
    Learn* learn = OpenLearn(game);
    ASSERT_NE(learn, nullptr);
    TavSprite* map = learn->mcMap;
    TavSprite* card = learn->mcFlashcard;
    const std::string where = c.where;
    float x = global::X(50), y = 0;
    if (where == "map") y = map->CurrY;
    else if (where == "map caption") y = learn->lblMap->CurrY;
    else if (where == "card") y = card->CurrY;
    else if (where == "card caption") y = learn->lblFlashcards->CurrY;
    else if (where == "beside the map") x = map->CurrX + map->CurrWidth() / 2 + 5, y = map->CurrY;
    else if (where == "between them") y = (map->CurrY - map->CurrHeight() / 1.5f + card->CurrY + card->CurrHeight() / 2) / 2;
    else y = card->CurrY - card->CurrHeight() / 1.55f - 3;
    Tap(game, x, y);
    EXPECT_EQ(game.Driver()->CurrentScreenName, c.screen) << c.where;
    EXPECT_EQ(game.Driver()->SaveNewScreenData1, c.data1) << c.where;
    EXPECT_EQ(learn->bExiting, std::string(c.screen) != "Learn") << c.where;
  }
}

TEST(LearnScenario, WhereBothAreasMeetTheMapWins) {
  GameHarness game;
  Learn* learn = OpenLearn(game);
  ASSERT_NE(learn, nullptr);
  // The card moved up under the map's caption, as on a very short screen.
  learn->mcFlashcard->SetXY(global::X(50), learn->lblMap->CurrY - 10);
  learn->TouchEvent(0, 1, global::X(50), learn->lblMap->CurrY);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "My States");
}

TEST(LearnScenario, OnlyATouchThatBeginsOpensAScreen) {
  GameHarness game;
  Learn* learn = OpenLearn(game);
  ASSERT_NE(learn, nullptr);
  for (int type : {2, 3, 0}) learn->TouchEvent(0, type, learn->mcMap->CurrX, learn->mcMap->CurrY);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Learn");
}

TEST(LearnScenario, TheButtonAndTheBackKeyReturnToTheMainMenu) {
  {
    GameHarness game;
    Learn* learn = OpenLearn(game);
    ASSERT_NE(learn, nullptr);
    Tap(game, learn->mcButtonMainMenu->CurrX, learn->mcButtonMainMenu->CurrY);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
    EXPECT_FALSE(learn->BackButtonPressed);
  }
  {
    GameHarness game;
    Learn* learn = OpenLearn(game);
    ASSERT_NE(learn, nullptr);
    learn->TouchEvent(-1, 10, 0, 0);
    EXPECT_TRUE(learn->BackButtonPressed);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
  }
}

// Pictures of the screen on a tablet and a tall phone, written when FIFTYUP_SHOT_DIR names a
// folder (to look at, not compared).
TEST(LearnScenario, Shots) {
  const char* dir = std::getenv("FIFTYUP_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FIFTYUP_SHOT_DIR not set";
  for (auto [w, h] : {std::pair{768, 1024}, std::pair{1080, 2340}}) {
    HarnessOptions options;
    options.width = w;
    options.height = h;
    GameHarness game(options);
    ASSERT_NE(OpenLearn(game), nullptr);
    game.Step(1, true);
    EXPECT_TRUE(game.Engine().SaveScreenshot(
        (std::filesystem::path(dir) / ("learn-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()));
  }
}

}  // namespace
