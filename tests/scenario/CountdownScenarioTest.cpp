// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown and the bonus-game buttons in the whole game, headless: a screen that runs
// "Ready", "Set", "Go" the way the stacking game does (each word thrown into the physics world
// when it reports, the next one started), with the voices and the whoosh at their times, the
// words tumbling off and the world reporting the end of "Go" once; and the four bonus buttons
// laid out as on the My States screen for a new player, one close to the first unlock and one
// who has opened everything. Every scene is saved as a picture beside the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/global.h"
#include "shell/BackgroundImage.h"
#include "study/BonusGameButton.h"
#include "stackgame/ReadySetGo.h"
#include "unit/stackgame/StackGameBench.h"

namespace {

using stackgame_test::BenchGame;
using stackgame_test::CountdownBench;
using stackgame_test::kFramesPerSecond;

std::filesystem::path GalleryFolder() {
  std::filesystem::path p = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "countdown-gallery";
  std::filesystem::create_directories(p);
  return p;
}

void Background(CountdownBench* pBench, const std::string& pType) {
  BackgroundImage* bg = NewObject<BackgroundImage>("Gallery: Background");
  bg->Set(pType, false, true);
  pBench->AddChild(bg, 0, true);
}

// The stacking game's countdown: each word, when it reports, leaves the screen for the physics
// world, thrown; "Ready" starts "Set", "Set" starts "Go".
class Countdown {
 public:
  explicit Countdown(BenchGame& pGame) : g_(pGame) {
    g_.bench->onDrop = [this](const std::string& pType) { Dropped(pType); };
  }
  void Start() { words_[0] = Word(1, "StackGame: Ready", 150); }
  ReadySetGo* Word(int i) { return words_[i]; }
  std::vector<std::string> order;  // "Go(...)" and "drop ..." as they happen

 private:
  ReadySetGo* Word(int pType, const std::string& pName, float pLayer) {
    ReadySetGo* w = NewObject<ReadySetGo>(pName);
    w->Set(g_.bench, pType);
    g_.bench->AddChild(w, pLayer, true);
    w->SetHeight(10 * global::ScreenScale(), true);
    w->Go();
    order.push_back("Go " + ReadySetGo::Word(pType));
    return w;
  }
  void Dropped(const std::string& pType) {
    order.push_back("drop " + pType);
    const int i = global::ParseInt(pType, 0) - 1;
    if (i < 0 || i > 2 || !words_[i]) return;
    ReadySetGo* w = words_[i];
    g_.bench->RemoveChild(w, false);
    g_.bench->world->AddObject(w, true, 0);
    if (i == 0) words_[1] = Word(2, "StackGame: Set", 152);
    if (i == 1) words_[2] = Word(3, "StackGame: Go", 154);
  }
  BenchGame& g_;
  Ref<ReadySetGo> words_[3];
};

class CountdownScenario : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CountdownScenario, ThreeWordsFallInOrderWithTheirVoicesAndGoIsReportedOnceGone) {
  const auto [w, h] = GetParam();
  BenchGame g(w, h);
  ASSERT_NE(g.bench, nullptr);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  Background(g.bench, "Stack Game");
  g.game.Step(2);
  Countdown countdown(g);
  const long long start = g.Frame();
  countdown.Start();

  // Two moments: "Ready" thrown off while "Set" grows in, then "Set" thrown off while "Go"
  // grows in and "Ready" (unless it has flown off the side already) fades as it falls.
  const int shots[] = {2 * kFramesPerSecond, 3 * kFramesPerSecond};
  const int limit = 8 * kFramesPerSecond;
  bool gone = false;
  for (int f = 1; f <= limit && !gone; ++f) {
    g.game.Step();
    for (int n = 0; n < 2; ++n) {
      if (f != shots[n]) continue;
      const std::string file = "countdown-" + std::to_string(n + 1) + "-" + size + ".png";
      EXPECT_TRUE(g.game.Engine().SaveScreenshot((GalleryFolder() / file).string()));
      ReadySetGo* growing = countdown.Word(n + 1);
      ASSERT_NE(growing, nullptr);
      EXPECT_EQ(growing->Parent.Get(), g.bench);
      EXPECT_FLOAT_EQ(growing->CurrX, global::X(50));
      ReadySetGo* thrown = countdown.Word(n);
      ASSERT_NE(thrown, nullptr);
      EXPECT_EQ(thrown->Parent.Get(), g.bench->world);
      EXPECT_TRUE(thrown->PhysicsOn);
      EXPECT_FLOAT_EQ(thrown->CurrAlpha, 1);
      ReadySetGo* first = countdown.Word(0);
      if (n == 1 && first) {
        EXPECT_LT(first->CurrAlpha, 0.9f);
      }
    }
    gone = !g.bench->Of("PHYSICS-GoDestroyed").empty();
  }
  ASSERT_TRUE(gone);

  EXPECT_EQ(countdown.order,
            (std::vector<std::string>{"Go Ready", "drop 1", "Go Set", "drop 2", "Go Go", "drop 3"}));
  // The voices start with their words, 1.25 s apart; the whoosh comes with the last report.
  struct Voice {
    const char* sound;
    float at;  // seconds after the start
  };
  for (const Voice& v : {Voice{"Ready", 0}, Voice{"Set", 1.25f}, Voice{"Go", 2.5f}, Voice{"Whoosh", 3.75f}}) {
    const auto plays = g.Plays(v.sound);
    ASSERT_EQ(plays.size(), 1u) << v.sound;
    EXPECT_NEAR(static_cast<float>(plays[0].frame - start), v.at * kFramesPerSecond, 4) << v.sound;
  }
  const auto drops = g.bench->Of("ReadySetGoDrop");
  ASSERT_EQ(drops.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(static_cast<float>(drops[i].frame - start), 1.25f * static_cast<float>(i + 1) * kFramesPerSecond, 4);
  // "Go" is gone within its 3.25 s after its start, and nothing of the countdown is left.
  const float goneAt = static_cast<float>(g.bench->Of("PHYSICS-GoDestroyed")[0].frame - start) / kFramesPerSecond;
  EXPECT_LE(goneAt, 2.5f + 3.25f + 0.1f);
  g.game.Step(kFramesPerSecond);
  EXPECT_EQ(g.bench->Of("PHYSICS-GoDestroyed").size(), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(countdown.Word(i), nullptr) << i;
  EXPECT_TRUE(std::none_of(g.bench->world->aryMisc.begin(), g.bench->world->aryMisc.end(),
                           [](const Ref<PhysicsObject>& r) { return r.Get() != nullptr; }));
}

// The four buttons in a row as the My States screen lays them out: scaled with the screen,
// shrunk together when the row would be wider than the game area.
std::vector<BonusGameButton*> ButtonRow(CountdownBench* pBench, float pY) {
  const float s = global::ScreenScale(), gw = global::GameWidth();
  std::vector<BonusGameButton*> row;
  float sum = 0;
  for (int game = 1; game <= 4; ++game) {
    BonusGameButton* b = NewObject<BonusGameButton>("Gallery: Bonus " + std::to_string(game));
    b->Set(pBench, game);
    pBench->AddChild(b, 5, true);
    b->SetScale(s);
    sum += b->CurrWidth();
    row.push_back(b);
  }
  const float a = row[0]->CurrWidth();
  const float fit = sum > gw ? (a - (sum - gw) / 4) / a : 1;
  const float e[] = {-1.5f, -0.5f, 0.5f, 1.5f};
  for (int i = 0; i < 4; ++i) {
    BonusGameButton* b = row[static_cast<std::size_t>(i)];
    b->SetScale(fit * s);
    const float width = b->CurrWidth();
    b->SetXY(global::X(50) + e[i] * ((gw - 4 * width) / 4 + width), pY);
  }
  return row;
}

TEST_P(CountdownScenario, BonusButtonsLockedAndOpenForThreePlayers) {
  const auto [w, h] = GetParam();
  BenchGame g(w, h);
  ASSERT_NE(g.bench, nullptr);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  Background(g.bench, "My States");
  // Three players: new, one state short of Map It, everything open.
  struct Player {
    int profile, earned;
    float y;  // percent of the height
  };
  const Player kPlayers[] = {{1, 0, 78}, {2, 9, 50}, {3, 40, 22}};
  std::vector<std::vector<BonusGameButton*>> rows;
  for (const Player& p : kPlayers) {
    g.PlayerWithStates(p.earned, p.profile);
    rows.push_back(ButtonRow(g.bench, global::Y(p.y)));
  }
  g.game.Step(3);
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((GalleryFolder() / ("bonus-buttons-" + size + ".png")).string()));

  const float gw = global::GameWidth();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < 4; ++i) {
      BonusGameButton* b = rows[r][i];
      SCOPED_TRACE("row " + std::to_string(r) + " game " + std::to_string(i + 1));
      // Inside the game area and not overlapping the next one.
      EXPECT_GE(b->CurrX - b->CurrWidth() / 2, -0.5f);
      EXPECT_LE(b->CurrX + b->CurrWidth() / 2, gw + 0.5f);
      if (i < 3) {
        BonusGameButton* next = rows[r][i + 1];
        EXPECT_LE(b->CurrX + b->CurrWidth() / 2, next->CurrX - next->CurrWidth() / 2 + 0.5f);
      }
    }
  }
  const int expected[3][4] = {{10, 20, 30, 40}, {1, 11, 21, 31}, {0, 0, 0, 0}};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[r][i]->iStatesToEarn, expected[r][i]) << r << " " << i;
}

INSTANTIATE_TEST_SUITE_P(Screens, CountdownScenario,
                         ::testing::Values(std::make_pair(768, 1024), std::make_pair(1080, 2340)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
