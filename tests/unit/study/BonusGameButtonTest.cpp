// SPDX-License-Identifier: GPL-3.0-or-later
// The bonus-game buttons with the real player data behind the driver: locked or open by the
// number of states the player has earned, the padlock with its "Earn N / more states" caption,
// the tile of each game, the announcement of an unlock once per player and game with its star
// shower, and taps: a locked button ignores them, an open one clicks only strictly inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/global.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "shell/TouchScript.h"
#include "study/BonusGameButton.h"
#include "unit/stackgame/StackGameBench.h"

namespace {

using stackgame_test::BenchGame;
using stackgame_test::kFramesPerSecond;

class BonusGameButtonTest : public ::testing::Test {
 protected:
  BenchGame g;

  BonusGameButton* Button(int game, float x = 300, float y = 400) {
    BonusGameButton* b = NewObject<BonusGameButton>("Test: Bonus " + std::to_string(game));
    b->Set(g.bench, game);
    g.bench->AddChild(b, 5, true);
    b->SetXY(x, y);
    g.bench->touchables.emplace_back(b);
    return b;
  }
  std::vector<BonusGameButton*> AllFour() {
    std::vector<BonusGameButton*> out;
    for (int game = 1; game <= 4; ++game) out.push_back(Button(game, 100.0f * static_cast<float>(game), 400));
    return out;
  }
  void Clear() {
    g.bench->RemoveAllChildren(true);
    g.bench->touchables.clear();
    g.bench->heard.clear();
  }
};

struct LockCase {
  int earned;
  int toEarn[4];  // per game, 0: open
};

// 10, 20, 30 and 40 states in total open the four games.
const LockCase kLocks[] = {
    {0, {10, 20, 30, 40}}, {8, {2, 12, 22, 32}}, {9, {1, 11, 21, 31}}, {10, {0, 10, 20, 30}},
    {29, {0, 0, 1, 11}},   {39, {0, 0, 0, 1}},   {40, {0, 0, 0, 0}},   {50, {0, 0, 0, 0}},
};

TEST_F(BonusGameButtonTest, TheCountOfStatesStillToEarnLocksAButtonUnderThePadlockWithItsCaption) {
  int earned = 0;
  g.PlayerWithStates(0);
  for (const LockCase& c : kLocks) {
    for (; earned < c.earned; ++earned) g.game.Driver()->Command("SetStateAchieved", std::to_string(earned + 1), "", "", "");
    std::vector<BonusGameButton*> buttons = AllFour();
    for (int i = 0; i < 4; ++i) {
      BonusGameButton* b = buttons[static_cast<std::size_t>(i)];
      SCOPED_TRACE(std::to_string(c.earned) + " earned, game " + std::to_string(i + 1));
      const int n = c.toEarn[i];
      EXPECT_EQ(b->iStatesToEarn, n);
      EXPECT_EQ(b->IsLocked(), n > 0);
      ASSERT_NE(b->mcButton.Get(), nullptr);
      EXPECT_EQ(b->mcButton->GameObject()->Name(), "BonusGameButton: Button");
      if (n == 0) {
        EXPECT_EQ(b->mcLock.Get(), nullptr);
        EXPECT_EQ(b->lblEarn.Get(), nullptr);
        EXPECT_EQ(b->lblEarnNumber.Get(), nullptr);
        continue;
      }
      TavSprite* lock = b->mcLock;
      ASSERT_NE(lock, nullptr);
      EXPECT_EQ(lock->GameObject()->Name(), "BonusGameButton: Locked");
      EXPECT_GT(lock->CurrZ, b->mcButton->CurrZ);
      TavText* earn = b->lblEarn;
      TavText* number = b->lblEarnNumber;
      ASSERT_NE(earn, nullptr);
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(earn->GameObject()->Name(), "BonusGameButton: lblEarn");
      EXPECT_EQ(number->GameObject()->Name(), "BonusGameButton: lblEarnNumber");
      EXPECT_EQ(earn->GetText(), n == 1 ? "Earn\nmore state" : "Earn\nmore states");
      EXPECT_EQ(number->GetText(), std::to_string(n));
      EXPECT_EQ(earn->NumLines(), 2);
      EXPECT_GT(earn->CurrZ, lock->CurrZ);
      EXPECT_FLOAT_EQ(earn->CurrX, -32);
      EXPECT_FLOAT_EQ(earn->CurrY, -7);
      EXPECT_FLOAT_EQ(number->CurrX, 16);
      EXPECT_FLOAT_EQ(number->CurrY, 9);
      EXPECT_FLOAT_EQ(earn->CurrScale, 0.24f);
      EXPECT_FLOAT_EQ(number->CurrScale, 0.48f);
      EXPECT_EQ(earn->AlignmentX(), "left");
      EXPECT_EQ(number->AlignmentY(), "center");
      EXPECT_NE(earn->ShadowObject(), nullptr);
    }
    Clear();
  }
}

TEST_F(BonusGameButtonTest, EveryGameShowsItsOwnTileAndTheGuestPlaysEverything) {
  struct Tile {
    int game;
    float x, y;
  };
  const Tile kTiles[] = {{1, 0, 0}, {2, 160, 0}, {3, 0, 160}, {4, 160, 160}, {9, 0, 0}};
  g.PlayerWithStates(0, 0);  // the guest: nothing to earn
  for (const Tile& t : kTiles) {
    SCOPED_TRACE(t.game);
    BonusGameButton* b = Button(t.game);
    const platform::Rect r = b->mcButton->oSpriteRenderer->GetRect();
    EXPECT_FLOAT_EQ(r.x, t.x);
    EXPECT_FLOAT_EQ(r.y, t.y);
    EXPECT_FLOAT_EQ(r.w, 159);
    EXPECT_FLOAT_EQ(r.h, 157);
    EXPECT_FLOAT_EQ(b->CurrWidth(), 159);
    EXPECT_FLOAT_EQ(b->CurrHeight(), 157);
    EXPECT_FALSE(b->IsLocked());
    EXPECT_EQ(b->mcLock.Get(), nullptr);
  }
  // A game the buttons do not know has no name and never announces itself.
  BonusGameButton* unknown = Button(9);
  EXPECT_EQ(unknown->sGameName, "");
  unknown->CheckEarned();
  g.game.Step(kFramesPerSecond);
  EXPECT_TRUE(g.bench->Of("AddSpeech").empty());
}

struct AnnounceCase {
  int game;
  int earned;
  const char* setting;
  const char* name;
};

const AnnounceCase kAnnouncements[] = {
    {1, 10, "UnlockedMapIt", "Map It"},
    {2, 20, "UnlockedPileUp", "Pile Up"},
    {3, 30, "UnlockedPuzzler", "Puzzler"},
    {4, 40, "UnlockedCapitalMatch", "Capital Drop"},
};

TEST_F(BonusGameButtonTest, AnUnlockIsAnnouncedOncePerPlayerWithAStarShowerAtTheButton) {
  for (const AnnounceCase& c : kAnnouncements) {
    for (int profile = 1; profile <= 2; ++profile) {
      SCOPED_TRACE(std::string(c.name) + ", player " + std::to_string(profile));
      // One state short: locked, and asking neither announces nor uses up the announcement.
      g.PlayerWithStates(c.earned - 1, profile);
      Button(c.game)->CheckEarned();
      g.game.Step(kFramesPerSecond / 2);
      EXPECT_TRUE(g.bench->Of("PlayerSet").empty());
      EXPECT_TRUE(g.bench->Of("AddSpeech").empty());
      Clear();

      // The state that opens the game; the screen builds its buttons anew and asks.
      g.PlayerWithStates(c.earned, profile);
      BonusGameButton* b = Button(c.game, 222.5f, 333.25f);
      ASSERT_FALSE(b->IsLocked());
      b->CheckEarned();
      ASSERT_EQ(g.bench->Of("PlayerSet").size(), 1u);
      EXPECT_EQ(g.bench->Of("PlayerSet")[0].p1, c.setting);
      ASSERT_EQ(g.bench->Of("AddSpeech").size(), 1u);
      EXPECT_EQ(g.bench->Of("AddSpeech")[0].p1, std::string("You've unlocked the ") + c.name + " bonus game!");
      // A quarter of a second later the screen is told where to shower the stars.
      const long long asked = g.Frame();
      ASSERT_TRUE(g.game.StepUntil([&] { return !g.bench->Of("TargetCompleted").empty(); }, kFramesPerSecond));
      EXPECT_NEAR(static_cast<float>(g.Frame() - asked), 0.25f * kFramesPerSecond, 2);
      EXPECT_EQ(g.bench->Of("TargetCompleted")[0].p1, "StarShower-222.5-333.25");

      // Asked again on this visit and on a later one: nothing more.
      b->CheckEarned();
      Clear();
      Button(c.game)->CheckEarned();
      g.game.Step(kFramesPerSecond / 2);
      EXPECT_TRUE(g.bench->Of("AddSpeech").empty());
      EXPECT_TRUE(g.bench->Of("TargetCompleted").empty());
      Clear();
    }
  }
  // The guest needs no states; its own announcement comes once too.
  g.PlayerWithStates(0, 0);
  Button(1)->CheckEarned();
  Button(1)->CheckEarned();
  EXPECT_EQ(g.bench->Of("AddSpeech").size(), 1u);
}

TEST_F(BonusGameButtonTest, AnOpenButtonClicksOnlyStrictlyInsideItsPictureALockedOneNever) {
  g.PlayerWithStates(10);
  BonusGameButton* open = Button(1, 200, 300);
  BonusGameButton* locked = Button(2, 500, 300);
  const float w = open->CurrWidth(), h = open->CurrHeight();
  struct Tap {
    int type;
    float dx, dy;  // from the centre, in half-sizes of the picture
    bool clicks;
  };
  const Tap kTaps[] = {
      {1, 0, 0, true},     {1, 0.99f, 0.99f, true}, {1, -0.99f, -0.99f, true}, {1, 1, 0, false},
      {1, -1, 0, false},   {1, 0, 1, false},        {1, 0, -1, false},         {1, 1.2f, 0, false},
      {2, 0, 0, false},    {3, 0, 0, false},        {0, 0, 0, false},
  };
  for (float scale : {1.0f, 0.75f}) {
    open->SetScale(scale);
    locked->SetScale(scale);
    const float sw = w * scale, sh = h * scale;
    EXPECT_FLOAT_EQ(open->CurrWidth(), sw);
    for (const Tap& t : kTaps) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " type " + std::to_string(t.type) + " at " +
                   std::to_string(t.dx) + "," + std::to_string(t.dy));
      g.bench->heard.clear();
      open->TouchEvent(0, t.type, 200 + t.dx * sw / 2, 300 + t.dy * sh / 2);
      locked->TouchEvent(0, t.type, 500 + t.dx * sw / 2, 300 + t.dy * sh / 2);
      const auto clicks = g.bench->Of("ButtonClick");
      ASSERT_EQ(clicks.size(), t.clicks ? 1u : 0u);
      if (t.clicks) {
        EXPECT_EQ(clicks[0].p1, "BonusGame1");
      }
    }
  }
  // A hidden button is not there to be tapped, whether it or the screen was hidden; shown
  // again, it clicks.
  open->SetScale(1);
  auto clicksAfterTap = [&] {
    g.bench->heard.clear();
    open->TouchEvent(0, 1, 200, 300);
    return g.bench->Of("ButtonClick").size();
  };
  open->SetVisible(false, true);
  EXPECT_EQ(clicksAfterTap(), 0u);
  open->SetVisible(true, true);
  g.bench->SetVisible(false, true);
  EXPECT_EQ(clicksAfterTap(), 0u);
  g.bench->SetVisible(true, true);
  EXPECT_EQ(clicksAfterTap(), 1u);
}

TEST_F(BonusGameButtonTest, AFingerOnTheScreenReachesTheButtonsThroughTheDriver) {
  g.PlayerWithStates(20);
  std::vector<BonusGameButton*> buttons = AllFour();  // Map It and Pile Up open
  for (BonusGameButton* b : buttons) b->SetXY(global::X(12.5f + 25.0f * static_cast<float>(b->iGame - 1)), global::Y(30));
  std::string script;
  for (int i = 0; i < 4; ++i) {
    const std::string x = global::FloatToString(global::X(12.5f + 25.0f * static_cast<float>(i)));
    const std::string y = global::FloatToString(global::Y(30) + 20);
    script += std::to_string(5 + 10 * i) + " down " + x + " " + y + "\n" + std::to_string(8 + 10 * i) + " up " + x +
              " " + y + "\n";
  }
  std::vector<ScriptedTouch> touches;
  std::string error;
  ASSERT_TRUE(TouchScript::Parse(script, touches, error)) << error;
  for (ScriptedTouch& t : touches) t.frame += g.Frame();
  TouchScript::Install(touches);
  g.game.Step(50);
  std::vector<std::string> clicked;
  for (const auto& h : g.bench->Of("ButtonClick")) clicked.push_back(h.p1);
  EXPECT_EQ(clicked, (std::vector<std::string>{"BonusGame1", "BonusGame2"}));
}

}  // namespace
