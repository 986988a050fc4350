// SPDX-License-Identifier: GPL-3.0-or-later
// The Progress screen and its gate, headless on the real game: Settings' "Progress" button
// opens it only after a 2.8 s hold (a shorter one shows "Hold for grown-ups"), also on a
// letterboxed screen; the screen shows the current player's figures from the store and fits
// portrait, phone and landscape screens (with pictures); "Next Player" and "Back".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "facts/StateData.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "players/Settings.h"
#include "shell/HoldToOpen.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"
#include "shell/TouchScript.h"
#include "study/Progress.h"
#include "study/ProgressMap.h"
#include "support/GameHarness.h"

namespace {

HarnessOptions OnScreen(int width, int height, const char* start) {
  HarnessOptions o;
  o.width = width;
  o.height = height;
  o.startScreen = start;
  return o;
}

std::filesystem::path ShotFolder() {
  std::filesystem::path p = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "progress-gallery";
  std::filesystem::create_directories(p);
  return p;
}

void Touches(GameHarness& game, const std::string& lines) {
  std::vector<ScriptedTouch> script;
  std::string error;
  ASSERT_TRUE(TouchScript::Parse(lines, script, error)) << error;
  TouchScript::Install(script);
}

std::string At(long long frame, const char* type, float x, float y) {
  return std::to_string(frame) + " " + type + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A player with a history: Vermont's capital missed twice (New Hampshire picked), a neighbour
// of Ohio missed, every flag answered right, a few games and records.
void FillPlayer(PlayerData& d, int profile, const std::string& name) {
  d.SetCurrentProfile(profile);
  d.SetPlayerName(name);
  for (int s = 1; s <= 50; ++s) d.RecordFactAnswer(10, s, true, s);
  d.RecordFactAnswer(1, 45, false, 29);
  d.RecordFactAnswer(1, 45, false, 29);
  d.RecordFactAnswer(5, 35, false, 1);
  for (int s = 1; s <= 12; ++s) d.RecordFactAnswer(1, s, true, s);
  for (int g = 0; g < 4; ++g) d.IncreaseGamesPlayed(profile);
  d.ReportIncorrect(profile, 0);
  d.SetStateAchieved(5);
  d.SetStateAchieved(9);
  d.SetHighScoreMapIt(120);
  d.SetHighScorePileUp(75, 1);
  d.AddTimePlayed(profile, 3900);
}

TEST(ProgressScenario, TheProgressButtonOpensOnlyAfterAHoldOfTwoPointEightSeconds) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{768, 1024}, Case{1366, 768}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GameHarness game(OnScreen(c.width, c.height, "Settings"));
    game.Step();
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Settings"; }, 400));
    auto* settings = dynamic_cast<Settings*>(game.Driver()->CurrentScreen.Get());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return settings->mcProgressGate.Get() != nullptr; }, 120));
    game.Step(40);
    Button* button = settings->mcButtonProgress;
    HoldToOpen* gate = settings->mcProgressGate;
    // Scripted touches are in game pixels; on the wide screen they pass the letterbox.
    const float x = button->CurrX, y = button->CurrY;

    // Let go after one second: the hint, and still Settings.
    long long now = game.Engine().GetTime().frameCount;
    Touches(game, At(now, "down", x, y) + At(now + 60, "up", x, y));
    game.Step(30);
    EXPECT_TRUE(gate->Timing());
    EXPECT_NEAR(gate->SecondsHeld(), 0.5f, 0.05f);
    game.Step(40);
    EXPECT_FALSE(gate->Timing());
    ASSERT_NE(gate->Hint(), nullptr);
    EXPECT_TRUE(gate->Hint()->CurrVisible);
    game.Step(20);
    EXPECT_GT(gate->Hint()->CurrAlpha, 0.5f);  // faded in over half a second
    game.Step(400);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Settings");

    // Held: still Settings at 2.7 s, the Progress screen from 2.8 s on.
    now = game.Engine().GetTime().frameCount;
    Touches(game, At(now, "down", x, y) + At(now + 400, "up", x, y));
    game.Step(1 + 162);  // 2.7 s after the touch
    EXPECT_TRUE(gate->Timing());
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Settings");
    game.Step(8);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Progress");
  }
}

TEST(ProgressScenario, ShowsTheStoredFiguresAndFitsEveryScreen) {
  struct Size {
    int width, height;
    const char* tag;
  };
  for (const Size size : {Size{768, 1024, "768x1024"}, Size{1080, 2340, "1080x2340"}, Size{1366, 768, "1366x768"},
                          Size{2560, 1440, "2560x1440"}}) {
    SCOPED_TRACE(size.tag);
    GameHarness game(OnScreen(size.width, size.height, "Settings"));
    game.Step();
    PlayerData& d = *game.Driver()->oPlayerData;
    FillPlayer(d, 2, "Ana");
    FillPlayer(d, 4, "Ben");
    d.SetCurrentProfile(2);
    game.Driver()->Command("NewScreen", "Progress", "next", "", "");
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Progress"; }, 60));
    auto* progress = dynamic_cast<Progress*>(game.Driver()->CurrentScreen.Get());
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return progress->mcMap.Get() != nullptr; }, 60));
    game.Step(60);
    EXPECT_EQ(progress->ShownProfile, 2);

    auto text = [&](const std::string& role) {
      auto* t = dynamic_cast<TavText*>(game.Find("Progress: " + role));
      return t ? t->GetText() : std::string("<none>");
    };
    EXPECT_EQ(text("Name"), "Ana");
    EXPECT_EQ(text("Legend Text Known"), "Known: 48");  // every flag right; Vermont and Ohio in review
    EXPECT_EQ(text("Legend Text Learning"), "Learning: 2");
    EXPECT_EQ(text("Review 1"), "Capital of Vermont: Montpelier - picked New Hampshire twice");
    EXPECT_EQ(text("Review 2"), "Neighbours of Ohio - picked Alabama once");
    EXPECT_EQ(text("Chart Value Capitals"), "12 of 14");
    EXPECT_EQ(text("Chart Value Flags"), "50 of 50");
    EXPECT_EQ(text("Stats 1"), "States earned: 2     Games played: 4");
    EXPECT_EQ(text("Stats 2"), "No-mistake streak: 1 game     Time played: 1 h 05 min");

    // Every part lies inside the game area, above the Back button and below the header.
    const float left = global::X(0), right = global::X(100), bottom = progress->mcButtonBack->CurrY +
                                                                       progress->mcButtonBack->CurrHeight() / 2;
    for (TavObject* o : progress->mcPage->Children()) {
      auto* t = dynamic_cast<TavText*>(o);
      if (!t) continue;
      const float h = t->CurrHeight();
      const float w = h > 0 ? t->CurrWidth() / h * t->TextHeight() : 0;
      const float x0 = t->AlignmentX() == "left" ? t->CurrX : t->CurrX - w / 2;
      EXPECT_GE(x0, left - 1) << t->GetText();
      EXPECT_LE(x0 + w, right + 1) << t->GetText();
      EXPECT_GT(t->CurrY, bottom) << t->GetText();
      EXPECT_LT(t->CurrY, global::Y(100) - progress->mcPageHeader->CurrHeight() * 0.8f) << t->GetText();
    }
    TavSprite* map = progress->mcMap;
    EXPECT_LE(map->CurrWidth(), global::GameWidth());
    EXPECT_GT(map->CurrWidth(), 0.5f * global::GameWidth());
    game.Step(1, true);
    EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / ("progress-" + std::string(size.tag) + ".png")).string()));

    // The next player, then back to Settings.
    progress->Command("ButtonClick", "Next Player", "", "", "");
    game.Step(40);
    EXPECT_EQ(progress->ShownProfile, 4);
    EXPECT_EQ(text("Name"), "Ben");
    progress->TouchEvent(0, 10, 0, 0);
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Settings"; }, 60));
  }
}

TEST(ProgressScenario, TheMapTellsTheLevelsApartByPatternAndMarkToo) {
  GameHarness game;
  game.Step();
  const StateData& states = *game.Driver()->mcStateData;
  std::array<FactSummary::Knowledge, 51> levels{};
  levels.fill(FactSummary::Knowledge::NotAsked);
  levels[43] = FactSummary::Knowledge::Learning;  // Texas
  levels[16] = FactSummary::Knowledge::Known;     // Kansas
  const ProgressMap::Image img = ProgressMap::Compose(states, levels, 768);
  ASSERT_EQ(img.width, 768);
  ASSERT_EQ(img.height, 538);
  auto pixel = [&](float mapx, float mapy) {
    const int x = static_cast<int>(384 + mapx), y = static_cast<int>(269 - mapy);
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * 768 + static_cast<std::size_t>(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Kansas: blue around a white dot at its anchor.
  const float kx = global::ParseFloat(states.GetData(16, "mapx")), ky = global::ParseFloat(states.GetData(16, "mapy"));
  EXPECT_EQ(pixel(kx, ky), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(pixel(kx + 20, ky), (std::array<int, 3>{0, 114, 178}));
  // Texas: both stripe colours along a short line across it.
  const float tx = global::ParseFloat(states.GetData(43, "mapx")), ty = global::ParseFloat(states.GetData(43, "mapy"));
  bool dark = false, light = false;
  for (int i = -8; i <= 8; ++i) {
    const auto c = pixel(tx + static_cast<float>(i), ty);
    dark = dark || c == std::array<int, 3>{230, 159, 0};
    light = light || c == std::array<int, 3>{255, 226, 160};
  }
  EXPECT_TRUE(dark && light);
  // Nebraska, not asked: plain grey.
  const float nx = global::ParseFloat(states.GetData(27, "mapx")), ny = global::ParseFloat(states.GetData(27, "mapy"));
  EXPECT_EQ(pixel(nx, ny), (std::array<int, 3>{232, 232, 232}));
}

// A tall screen draws the map from the large state pictures: the same map, sampled finer.
TEST(ProgressScenario, TheMapFromTheLargeStatePicturesIsTheSameMap) {
  GameHarness game;
  game.Step();
  const StateData& states = *game.Driver()->mcStateData;
  std::array<FactSummary::Knowledge, 51> levels{};
  levels.fill(FactSummary::Knowledge::NotAsked);
  levels[43] = FactSummary::Knowledge::Learning;
  levels[16] = FactSummary::Knowledge::Known;
  const ProgressMap::Image low = ProgressMap::Compose(states, levels, 768);
  game.Engine().GetDevice().SetScreenSize(2560, 1440);
  ASSERT_TRUE(global::LargeStatePictures());
  const ProgressMap::Image big = ProgressMap::Compose(states, levels, 768);
  ASSERT_EQ(big.width, low.width);
  ASSERT_EQ(big.height, low.height);
  long differ = 0, ink = 0;
  for (std::size_t i = 0; i < low.rgba.size(); i += 4) {
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(low.rgba[i + c] - big.rgba[i + c]));
    differ += d > 48;
    ink += low.rgba[i] != big.rgba[i] || low.rgba[i + 1] != big.rgba[i + 1] || low.rgba[i + 2] != big.rgba[i + 2];
  }
  const double pixels = static_cast<double>(low.rgba.size() / 4);
  EXPECT_GT(ink, 0) << "drawn from the other pictures";
  EXPECT_LT(static_cast<double>(differ), 0.01 * pixels) << "states in their places at their sizes";
}

}  // namespace
