// SPDX-License-Identifier: GPL-3.0-or-later
// The information screen, headless on the real game: the version from the driver beside the
// logo, four credit sections inside their frame on a tablet and a tall phone, the credits
// naming what the game is built from, the cross-fade leaving the credits to their own fade,
// and the ways out (the two buttons, a real tap, the back key).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/Info.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

HarnessOptions OnScreen(int width, int height) { return HarnessOptions::Sized(width, height, "Info"); }

// Runs the game past the splash until the information screen is up and its credits shown.
Info* OpenInfo(GameHarness& game) {
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Info"; }, 400);
  game.Step(120);
  return dynamic_cast<Info*>(game.Driver()->CurrentScreen.Get());
}

std::vector<TavText*> CreditTexts(Info* info) {
  return {info->lblDesign,      info->lblDesignValue, info->lblSpecialThanks, info->lblSpecialThanksValue,
          info->lblBetaTesters, info->lblBetaTestersValue, info->lblMoreInfo, info->lblMoreInfoValue};
}

void Tap(GameHarness& game, float x, float y) { ScriptedTap(game, x, y); }

TEST(InfoScenario, TheCreditsSitInsideTheirFrameOnATabletAndATallPhone) {
  struct Size { int width, height; };
  for (const Size size : {Size{768, 1024}, Size{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameHarness game(OnScreen(size.width, size.height));
    Info* info = OpenInfo(game);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->mcBox.Get(), nullptr);
    TavSprite* box = info->mcBox;
    const float boxBottom = box->CurrY - box->CurrHeight() / 2;
    EXPECT_NEAR(box->CurrY + box->CurrHeight() / 2, info->fCreditsTop, 0.5f);
    EXPECT_NEAR(boxBottom, info->fCreditsBottom, 0.5f);
    // The frame lies between the logo and the Settings button, which sits on Main Menu.
    EXPECT_LT(info->fCreditsTop, info->mcLogo->CurrY - info->mcLogo->CurrHeight() / 2);
    EXPECT_GT(boxBottom, info->mcButtonSettings->CurrY + info->mcButtonSettings->CurrHeight() / 2);
    EXPECT_GT(info->mcButtonSettings->CurrY, info->mcButtonMainMenu->CurrY);
    EXPECT_GT(info->mcButtonMainMenu->CurrY - info->mcButtonMainMenu->CurrHeight() / 2, 0);

    float previousTop = info->fCreditsTop + 1;
    for (TavText* text : CreditTexts(info)) {
      ASSERT_NE(text, nullptr);
      EXPECT_FLOAT_EQ(text->RealAlpha(), 1) << text->GetText();
      // Anchored at their tops, one under another, the last line still inside the frame's
      // rim (about a sixteenth of the box's height at the foot).
      EXPECT_LT(text->CurrY, previousTop) << text->GetText();
      EXPECT_GT(text->CurrY - text->TextHeight(), boxBottom + 0.06f * box->CurrHeight()) << text->GetText();
      const float width = text->CurrWidth() / text->CurrHeight() * text->TextHeight();
      EXPECT_LE(width, 0.9f * info->fWidth + 0.5f) << text->GetText();
      previousTop = text->CurrY;
    }
  }
}

TEST(InfoScenario, TheVersionBesideTheLogoComesFromTheDriver) {
  GameHarness game(OnScreen(768, 1024));
  Info* info = OpenInfo(game);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->lblVersion.Get(), nullptr);
  EXPECT_EQ(info->lblVersion->GetText(), "v " + game.Driver()->Command("VersionFull", "", "", "", ""));
  EXPECT_EQ(info->lblVersion->GetText(), "v 3.1.0");
  EXPECT_EQ(info->lblVersion->AlignmentX(), "left");
  EXPECT_GT(info->lblVersion->CurrX, info->mcLogo->CurrX + info->mcLogo->CurrWidth() / 2);
  EXPECT_LT(info->lblVersion->CurrX + 100, global::GameWidth());
}

TEST(InfoScenario, TheCreditsNameWhatTheGameIsBuiltFrom) {
  GameHarness game(OnScreen(768, 1024));
  Info* info = OpenInfo(game);
  ASSERT_NE(info, nullptr);
  std::string all;
  for (TavText* text : CreditTexts(info)) all += text->ShownText() + "\n";
  for (const char* name : {"Anton", "Liberation Sans", "OFL", "U.S. Census Bureau", "us-atlas", "Wikimedia Commons",
                           "region-flags", "South Dakota", "CC BY-SA 3.0", "Festival", "flite", "SDL2", "Box2D",
                           "SQLite", "libcurl", "FluidR3", "MIT"})
    EXPECT_NE(all.find(name), std::string::npos) << name;
  // The credits thank what the game is built from in words a parent can read: no file names
  // that a player cannot open.
  EXPECT_EQ(all.find(".md"), std::string::npos);
  // Each credit text shows whole: none is cut by its character limit.
  for (TavText* text : CreditTexts(info)) EXPECT_EQ(text->ShownText(), text->GetText());
}

TEST(InfoScenario, TheCrossFadeLeavesTheCreditsToTheirOwnFadeUntilTheScreenIsUp) {
  GameHarness game(OnScreen(768, 1024));
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Info"; }, 400);
  Info* info = dynamic_cast<Info*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(info, nullptr);
  // Every part built, the cross-fade still running.
  game.StepUntil([&] { return info->lblMoreInfoValue.Get() != nullptr; }, 30);
  ASSERT_FALSE(info->bScreenFadedUp);
  ASSERT_NE(info->lblMoreInfoValue.Get(), nullptr);
  info->SetAlpha(0.9f);
  EXPECT_FLOAT_EQ(info->mcButtonMainMenu->CurrAlpha, 0.9f);
  EXPECT_LT(info->lblMoreInfoValue->CurrAlpha, 0.5f);  // its fade has hardly begun
  game.Step(120);
  ASSERT_TRUE(info->bScreenFadedUp);
  info->SetAlpha(0.3f);  // as when the screen fades out
  for (TavText* text : CreditTexts(info)) EXPECT_FLOAT_EQ(text->CurrAlpha, 0.3f);
}

TEST(InfoScenario, ButtonsAndTheBackKeyLeadOut) {
  struct Case { const char* button; const char* screen; };
  for (const Case c : {Case{"Settings", "Settings"}, Case{"Main Menu", "Main Menu"}}) {
    GameHarness game(OnScreen(768, 1024));
    Info* info = OpenInfo(game);
    ASSERT_NE(info, nullptr);
    info->Command("ButtonClick", c.button, "", "", "");
    EXPECT_EQ(game.Driver()->CurrentScreenName, c.screen);
  }
  GameHarness game(OnScreen(768, 1024));
  Info* info = OpenInfo(game);
  ASSERT_NE(info, nullptr);
  info->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(info->BackButtonPressed);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
}

TEST(InfoScenario, ARealTapOnSettingsOpensTheSettings) {
  GameHarness game(OnScreen(1080, 2340));
  Info* info = OpenInfo(game);
  ASSERT_NE(info, nullptr);
  const Button* settings = info->mcButtonSettings;
  Tap(game, settings->CurrX, settings->CurrY);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Settings");
}

}  // namespace
