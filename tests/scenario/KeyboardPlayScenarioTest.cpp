// SPDX-License-Identifier: GPL-3.0-or-later
// Every bonus game played to its end with keys alone, headless on the real game: the keys go
// in as touch-script key lines, one a frame, exactly as a player's keys do. The instructions
// and the level are chosen with the ring, Map It is played with the pointer, Pile Up and
// Capital Drop with the ring over the falling states and capital boxes, and the Puzzler by
// taking pieces with Tab and carrying them with the arrows. The score, the clock and the
// pieces are checked on the way, the result display at the end, and the way out by keys;
// each game is also opened from My States and left during play by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "bonus/BonusGameCapital.h"
#include "bonus/BonusGameMapIt.h"
#include "bonus/BonusGamePile.h"
#include "bonus/BonusGamePuzzler.h"
#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "shell/KeyboardFocus.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// Presses keys through a touch script, one a frame, and lets the game run a little after.
void Keys(GameHarness& game, const std::vector<std::string>& pKeys, int pAfter = 1) {
  ScriptedKeys(game, pKeys, pAfter);
}

KeyboardFocus* Focus(GameHarness& game) { return game.Driver()->mcKeyboardFocus; }

// Tabs until the ring is on a target that `pWanted` accepts (at most one round and a bit:
// the targets may move meanwhile); false when it never was.
template <class Pred>
bool TabUntil(GameHarness& game, Pred pWanted) {
  const int round = static_cast<int>(KeyboardFocus::Targets(game.Driver()->CurrentScreen.Get()).size()) + 4;
  for (int i = 0; i < round; ++i) {
    if (Focus(game)->RingShown() && pWanted(Focus(game)->Focused())) return true;
    Keys(game, {"Tab"});
  }
  return Focus(game)->RingShown() && pWanted(Focus(game)->Focused());
}
bool TabTo(GameHarness& game, const std::string& pName) {
  return TabUntil(game, [&](const FocusTarget& t) { return t.name == pName; });
}
bool OnScreen(GameHarness& game, const std::string& pName) {
  for (const FocusTarget& t : KeyboardFocus::Targets(game.Driver()->CurrentScreen.Get()))
    if (t.name == pName) return true;
  return false;
}

std::string Text(const Ref<TavText>& pLabel) { return pLabel ? pLabel->GetText() : "<none>"; }

// Opens a bonus game for a new player (who still gets the instructions) and waits for them.
template <class Game>
Game* OpenForANewPlayer(GameHarness& game, const std::string& pScreen) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", "2", "", "", "");
  driver->Command("SetPlayerName", "TEO", "", "", "");
  driver->Command("NewScreen", pScreen, "next", "", "");
  game.StepUntil([&] { return driver->CurrentScreenName == pScreen && !driver->Transitioning; }, 400);
  auto* g = dynamic_cast<Game*>(driver->CurrentScreen.Get());
  if (g) game.StepUntil([&] { return g->mcInstructions && OnScreen(game, "OK"); }, 300);
  return g;
}

// The instructions' OK and then, in the games with levels, Easy on the level question.
void DismissInstructionsAndChooseEasy(GameHarness& game, BonusGame* pGame, bool pLevels) {
  ASSERT_TRUE(pGame->ShowingInstructions);
  ASSERT_TRUE(TabTo(game, "OK"));
  Keys(game, {"Return"}, 2);
  if (!pLevels) return;
  ASSERT_TRUE(game.StepUntil(
      [&] { return !pGame->ShowingInstructions && pGame->ShowingDifficultyPopup && OnScreen(game, "Easy"); }, 300));
  ASSERT_TRUE(TabTo(game, "Easy"));
  Keys(game, {"Return"}, 2);
  EXPECT_TRUE(game.StepUntil([&] { return !pGame->ShowingDifficultyPopup; }, 120)) << "Return pressed Easy";
}

// The result display's "My States" by keys leaves the game for My States.
void LeaveTheResultByKeys(GameHarness& game, BonusGame* pGame) {
  ASSERT_TRUE(game.StepUntil([&] { return pGame->mcButtonMyStates && OnScreen(game, "My States"); }, 60 * 10));
  ASSERT_TRUE(TabTo(game, "My States"));
  Keys(game, {"Return"}, 2);
  EXPECT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "My States"; }, 120));
}

// Moves the pointer to a point with arrow presses (the pointer shows at the first press).
void PointTo(GameHarness& game, float pX, float pY) {
  KeyboardFocus* focus = Focus(game);
  if (!focus->PointerShown()) Keys(game, {"Up", "Down"});
  const float step = KeyboardFocus::kPointerStep * global::ScreenScale();
  const int across = static_cast<int>(std::lround((pX - focus->PointerX()) / step));
  const int up = static_cast<int>(std::lround((pY - focus->PointerY()) / step));
  std::vector<std::string> keys;
  for (int i = 0; i < std::abs(across); ++i) keys.push_back(across > 0 ? "Right" : "Left");
  for (int i = 0; i < std::abs(up); ++i) keys.push_back(up > 0 ? "Up" : "Down");
  if (!keys.empty()) Keys(game, keys);
}

}  // namespace

// Map It to the end: every state placed with the pointer (arrows, then Return where it
// lies), the score counting up by one a state without a strike, the completed map's bonus,
// the result and the way back to My States, all by keys; on a letterboxed wide screen too.
TEST(KeyboardPlayScenario, MapItIsWonWithKeysAlone) {
  for (const auto& size : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    GameHarness game(HarnessOptions::Sized(size.first, size.second));
    auto* mapIt = OpenForANewPlayer<BonusGameMapIt>(game, "Map It");
    ASSERT_NE(mapIt, nullptr);
    DismissInstructionsAndChooseEasy(game, mapIt, false);
    for (int placed = 1; placed <= mapIt->NumCountriesInState; ++placed) {
      ASSERT_TRUE(game.StepUntil([&] { return mapIt->QuestionShowing || mapIt->IsGameOver; }, 600)) << placed;
      ASSERT_FALSE(mapIt->IsGameOver) << "ended after " << placed - 1;
      PointTo(game, mapIt->StateRealX, mapIt->StateRealY);
      ASSERT_TRUE(Focus(game)->PointerShown());
      Keys(game, {"Return"});
      ASSERT_EQ(mapIt->Score, placed) << Text(mapIt->lblStateName);
      ASSERT_EQ(mapIt->Strikes, 0);
      EXPECT_EQ(Text(mapIt->lblScore), std::to_string(placed));
    }
    ASSERT_TRUE(game.StepUntil([&] { return mapIt->IsGameOver; }, 600));
    EXPECT_TRUE(mapIt->bCompletedState);
    EXPECT_GT(mapIt->Score, 50) << "the completed map earns a bonus";
    game.Step(2);
    EXPECT_FALSE(Focus(game)->PointerShown()) << "the pointer goes with the play";
    LeaveTheResultByKeys(game, mapIt);
  }
}

// Pile Up to the end: the ring goes over the states on the pile (Tab), Return on the one the
// caption names removes it; the clock runs, no tap is wrong, and the cleared screen wins.
TEST(KeyboardPlayScenario, PileUpIsWonWithKeysAlone) {
  GameHarness game(HarnessOptions::Sized(768, 1024));
  auto* pile = OpenForANewPlayer<BonusGamePile>(game, "Pile Up");
  ASSERT_NE(pile, nullptr);
  DismissInstructionsAndChooseEasy(game, pile, true);
  ASSERT_TRUE(game.StepUntil([&] { return pile->GameStarted && !pile->sStateNameToTap.empty(); }, 60 * 15));
  int removed = 0, lastSeconds = 0;
  for (int round = 0; round < 200 && !pile->IsGameOver; ++round) {
    const std::string wanted = pile->sStateNameToTap;
    // A state still dropping in from above cannot be reached yet: wait until it is in sight.
    if (!OnScreen(game, wanted)) {
      game.Step(10);
      continue;
    }
    ASSERT_TRUE(TabTo(game, wanted)) << wanted;
    ASSERT_NE(Focus(game)->Focused().owner, nullptr) << "the ring is on the state itself";
    Keys(game, {"Return"}, 2);
    ASSERT_FALSE(pile->ShowingCorrectAnswer) << "the ring pressed " << wanted << " and nothing else";
    ++removed;
    EXPECT_FALSE(OnScreen(game, wanted) && pile->sStateNameToTap != wanted) << wanted << " is gone";
    if (pile->IsGameOver) break;
    // A player who takes a while: the clock runs on, and new states drop meanwhile.
    game.Step(150);
    EXPECT_GT(pile->Seconds, lastSeconds) << "the clock runs";
    EXPECT_EQ(Text(pile->lblScore), global::FormatSeconds(static_cast<float>(pile->Seconds)));
    lastSeconds = pile->Seconds;
  }
  ASSERT_TRUE(pile->IsGameOver);
  EXPECT_TRUE(pile->PlayerWins);
  EXPECT_GT(removed, pile->NumPrefillStates) << "states that dropped during play were cleared too";
  ASSERT_TRUE(game.StepUntil([&] { return pile->lbCompletedTitle; }, 120));
  EXPECT_EQ(Text(pile->lbCompletedTitle), "Pile Up Completed!");
  LeaveTheResultByKeys(game, pile);
}

// Capital Drop to its end: each state is matched with its capital box by keys (Tab to the
// state, Return, Tab to the box, Return), the message asking for the capital in between and
// the score counting every pair; then the player stops, a state falls out and the game ends
// with the score kept as the player's best.
TEST(KeyboardPlayScenario, CapitalDropIsPlayedToItsEndWithKeysAlone) {
  GameHarness game(HarnessOptions::Sized(768, 1024));
  auto* drop = OpenForANewPlayer<BonusGameCapital>(game, "Capital Drop");
  ASSERT_NE(drop, nullptr);
  DismissInstructionsAndChooseEasy(game, drop, true);
  ASSERT_TRUE(game.StepUntil([&] { return drop->GameStarted; }, 60 * 15));
  const int kPairs = 6;
  for (int frame = 0; frame < 60 * 240 && drop->Score < kPairs && !drop->IsGameOver; ++frame) {
    // A state whose capital box is in sight too.
    std::string pair;
    for (const FocusTarget& t : KeyboardFocus::Targets(drop))
      if (t.name.rfind("Capital of ", 0) != 0 && OnScreen(game, "Capital of " + t.name)) pair = t.name;
    if (pair.empty()) {
      game.Step(5);
      continue;
    }
    const int before = drop->Score;
    ASSERT_TRUE(TabTo(game, pair));
    Keys(game, {"Return"}, 2);
    EXPECT_EQ(Text(drop->lblMessage), SuperGlobal::UserAction() + " the CAPITAL of " + pair);
    ASSERT_TRUE(TabTo(game, "Capital of " + pair)) << pair;
    Keys(game, {"Return"}, 2);
    ASSERT_EQ(drop->Score, before + 1) << pair;
    EXPECT_EQ(Text(drop->lblScore), std::to_string(drop->Score));
    EXPECT_EQ(Text(drop->lblMessage), "");
  }
  ASSERT_EQ(drop->Score, kPairs);
  ASSERT_TRUE(game.StepUntil([&] { return drop->IsGameOver; }, 60 * 300)) << "a state falls out in the end";
  EXPECT_EQ(drop->Score, kPairs);
  EXPECT_TRUE(game.StepUntil([&] { return Text(drop->lbCompletedHighScoreLabel) == "New High Score!"; }, 60 * 5));
  EXPECT_EQ(game.Driver()->Command("HighScoreCapitalDrop", "1", "", "", ""), std::to_string(kPairs));
  LeaveTheResultByKeys(game, drop);
}

// The Puzzler solved with keys: Tab takes the ring to a piece, the arrows carry it (the ring
// thickens: it is in hand) to its place beside a neighbour, where it snaps on as under a
// finger; Return lets go. One group fewer after each piece, and the last one solves it.
TEST(KeyboardPlayScenario, PuzzlerIsSolvedWithKeysAlone) {
  for (const auto& size : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    GameHarness game(HarnessOptions::Sized(size.first, size.second));
    auto* p = OpenForANewPlayer<BonusGamePuzzler>(game, "Puzzler");
    ASSERT_NE(p, nullptr);
    DismissInstructionsAndChooseEasy(game, p, true);
    ASSERT_TRUE(game.StepUntil([&] { return p->GameStarted; }, 60 * 8));
    game.Step(30);
    auto groups = [&] {
      int n = 0;
      for (const auto& g : p->aryGroups)
        if (g && g->NumStates > 0) ++n;
      return n;
    };
    ASSERT_EQ(groups(), 4);
    const float step = KeyboardFocus::kPointerStep * global::ScreenScale(), k = p->MapToScreen();
    auto indexOf = [&](PuzzlePieceGroup* g) {
      for (int i = 0; i < BonusGamePuzzler::kMaxPieces; ++i)
        if (p->aryGroups[static_cast<std::size_t>(i)].Get() == g) return i;
      return -2;
    };
    // Where a group may be carried: the game keeps its origin on the screen.
    auto fits = [&](PuzzlePieceGroup* g, float dx, float dy) {
      const float gx = g->CurrX + dx, gy = g->CurrY + dy;
      return gx > global::X(0) && gx < global::X(100) && gy > global::Y(0) && gy < global::Y(100);
    };
    // Tab to the group, carry it by (dx, dy) with arrows (the first takes it) and let go.
    auto carry = [&](PuzzlePieceGroup* g, float dx, float dy) {
      ASSERT_TRUE(TabUntil(game, [&](const FocusTarget& t) { return t.owner == g; }));
      EXPECT_TRUE(Focus(game)->Focused().movable);
      std::vector<std::string> keys;
      const int across = static_cast<int>(std::lround(dx / step)), up = static_cast<int>(std::lround(dy / step));
      for (int i = 0; i < std::abs(across); ++i) keys.push_back(across > 0 ? "Right" : "Left");
      for (int i = 0; i < std::abs(up); ++i) keys.push_back(up > 0 ? "Up" : "Down");
      ASSERT_FALSE(keys.empty());
      Keys(game, {keys.front()});
      EXPECT_TRUE(Focus(game)->Taken()) << "the first arrow takes the piece";
      EXPECT_EQ(p->GroupSelected, indexOf(g));
      Keys(game, std::vector<std::string>(keys.begin() + 1, keys.end()));
      if (p->IsGameOver) return;
      Keys(game, {"Return"}, 2);
      EXPECT_FALSE(Focus(game)->Taken()) << "Return lets go";
      EXPECT_EQ(p->GroupSelected, -1);
    };
    // As a player would: the largest group is first carried to where the finished puzzle
    // will lie in the middle of the screen, then every other group to its place beside it.
    int moves = 0;
    bool centred = false;
    while (!p->IsGameOver && moves++ < 12) {
      const int before = groups();
      ASSERT_GT(before, 1);
      PuzzlePieceGroup* anchor = nullptr;
      for (const auto& g : p->aryGroups)
        if (g && g->NumStates > 0 && (!anchor || g->NumStates > anchor->NumStates)) anchor = g;
      ::State* origin = anchor->aryStates.front();
      auto wantX = [&](::State* q) { return origin->CurrX + (q->MapX - origin->MapX) * k; };
      auto wantY = [&](::State* q) { return origin->CurrY + (q->MapY - origin->MapY) * k; };
      if (!centred) {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const auto& g : p->aryGroups)
          if (g)
            for (const auto& q : g->aryStates) {
              left = std::min(left, wantX(q) - q->CurrWidth() / 2);
              right = std::max(right, wantX(q) + q->CurrWidth() / 2);
              bottom = std::min(bottom, wantY(q) - q->CurrHeight() / 2);
              top = std::max(top, wantY(q) + q->CurrHeight() / 2);
            }
        const float cx = global::X(50) - (left + right) / 2, cy = global::Y(50) - (bottom + top) / 2;
        centred = true;
        if (std::fabs(cx) > step || std::fabs(cy) > step) {
          ASSERT_TRUE(fits(anchor, cx, cy));
          carry(anchor, cx, cy);
          EXPECT_EQ(groups(), before) << "making room joins nothing";
          continue;
        }
      }
      // A group with a piece that borders a piece of the anchor's.
      PuzzlePieceGroup* moved = nullptr;
      ::State* piece = nullptr;
      for (const auto& g : p->aryGroups) {
        if (moved || !g || g.Get() == anchor || g->NumStates == 0) continue;
        for (const auto& q : g->aryStates)
          for (const auto& a : anchor->aryStates)
            if (!moved &&
                SuperGlobal::ItemInList(p->Command("StateData", std::to_string(a->StateID), "borderstates", "", ""),
                                        std::to_string(q->StateID), ","))
              moved = g, piece = q;
      }
      ASSERT_NE(moved, nullptr) << "a group borders the anchor";
      const float dx = wantX(piece) - piece->CurrX, dy = wantY(piece) - piece->CurrY;
      ASSERT_TRUE(fits(moved, dx, dy)) << piece->name;
      const int together = moved->NumStates + anchor->NumStates;
      carry(moved, dx, dy);
      ASSERT_EQ(groups(), before - 1) << piece->name;
      EXPECT_EQ(moved->NumStates, together) << "the carried group took the anchor's pieces";
      game.StepUntil([&] {
        for (const auto& g : p->aryGroups)
          if (g)
            for (const auto& q : g->aryStates)
              if (q->PuzzleMove) return false;
        return true;
      }, 60 * 20);
    }
    EXPECT_EQ(groups(), 1);
    EXPECT_GT(p->Seconds, 0);
    ASSERT_TRUE(game.StepUntil([&] { return p->lblLevelCompleted; }, 60 * 5));
    EXPECT_EQ(Text(p->lblLevelCompleted), "Puzzler Completed!");
    LeaveTheResultByKeys(game, p);
  }
}

// Pictures of the ring and the pointer where keys play (for looking at, beside the test
// program in keyboard-gallery), at four screen sizes: the ring on the menu and on a row of
// Create Player's wheel, over a state on
// the pile, over a capital box, thick round a Puzzler piece in hand, and Map It's pointer.
// The middle of each target the ring is on lies inside the game area (a capital box carried
// to the edge by the gears may stick out a little, as the box itself does).
TEST(KeyboardPlayScenario, TheRingAndThePointerAtFourSizes) {
  for (const auto& size : {std::pair{768, 1024}, std::pair{1080, 2340}, std::pair{1366, 768}, std::pair{2560, 1440}}) {
    const std::string tag = std::to_string(size.first) + "x" + std::to_string(size.second);
    SCOPED_TRACE(tag);
    auto inSight = [&](GameHarness& game) {
      ASSERT_TRUE(Focus(game)->RingShown());
      const FocusTarget& t = Focus(game)->Focused();
      EXPECT_GE(t.x, global::X(0)) << t.name;
      EXPECT_LE(t.x, global::X(100)) << t.name;
      EXPECT_GE(t.y, global::Y(0)) << t.name;
      EXPECT_LE(t.y, global::Y(100)) << t.name;
    };
    {
      GameHarness game(HarnessOptions::Sized(size.first, size.second));
      game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu" && !game.Driver()->Transitioning; }, 400);
      game.Step(120);
      ASSERT_TRUE(TabTo(game, "Learn"));
      inSight(game);
      EXPECT_TRUE(SaveShot(game, "keyboard-gallery", "menu-" + tag));
      // On to a new player's wheel, the ring on a row of it.
      game.Driver()->Command("NewScreen", "Create Player", "next", "1", "");
      game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Create Player" && !game.Driver()->Transitioning; }, 400);
      game.Step(120);
      ASSERT_TRUE(TabTo(game, "Alaska"));
      inSight(game);
      EXPECT_TRUE(SaveShot(game, "keyboard-gallery", "create-player-" + tag));
    }
    {
      GameHarness game(HarnessOptions::Sized(size.first, size.second));
      auto* pile = OpenForANewPlayer<BonusGamePile>(game, "Pile Up");
      ASSERT_NE(pile, nullptr);
      DismissInstructionsAndChooseEasy(game, pile, true);
      ASSERT_TRUE(game.StepUntil([&] { return pile->GameStarted && OnScreen(game, pile->sStateNameToTap); }, 60 * 20));
      game.Step(60);
      ASSERT_TRUE(TabTo(game, pile->sStateNameToTap));
      inSight(game);
      EXPECT_TRUE(SaveShot(game, "keyboard-gallery", "pile-up-" + tag));
    }
    {
      GameHarness game(HarnessOptions::Sized(size.first, size.second));
      auto* drop = OpenForANewPlayer<BonusGameCapital>(game, "Capital Drop");
      ASSERT_NE(drop, nullptr);
      DismissInstructionsAndChooseEasy(game, drop, true);
      ASSERT_TRUE(game.StepUntil([&] { return drop->GameStarted; }, 60 * 20));
      ASSERT_TRUE(game.StepUntil([&] {
        for (const FocusTarget& t : KeyboardFocus::Targets(drop))
          if (t.name.rfind("Capital of ", 0) == 0) return true;
        return false;
      }, 60 * 20));
      ASSERT_TRUE(TabUntil(game, [](const FocusTarget& t) { return t.name.rfind("Capital of ", 0) == 0; }));
      inSight(game);
      EXPECT_TRUE(SaveShot(game, "keyboard-gallery", "capital-drop-" + tag));
    }
    {
      GameHarness game(HarnessOptions::Sized(size.first, size.second));
      auto* p = OpenForANewPlayer<BonusGamePuzzler>(game, "Puzzler");
      ASSERT_NE(p, nullptr);
      DismissInstructionsAndChooseEasy(game, p, true);
      ASSERT_TRUE(game.StepUntil([&] { return p->GameStarted; }, 60 * 8));
      game.Step(30);
      ASSERT_TRUE(TabUntil(game, [](const FocusTarget& t) { return t.movable; }));
      const float before = Focus(game)->Focused().y;
      Keys(game, {"Down", "Down", "Down"});
      EXPECT_TRUE(Focus(game)->Taken());
      EXPECT_NEAR(Focus(game)->Focused().y, before - 3 * KeyboardFocus::kPointerStep * global::ScreenScale(), 1)
          << "the ring rides on the piece it carries";
      inSight(game);
      EXPECT_TRUE(SaveShot(game, "keyboard-gallery", "puzzler-" + tag));
    }
    {
      GameHarness game(HarnessOptions::Sized(size.first, size.second));
      auto* mapIt = OpenForANewPlayer<BonusGameMapIt>(game, "Map It");
      ASSERT_NE(mapIt, nullptr);
      DismissInstructionsAndChooseEasy(game, mapIt, false);
      ASSERT_TRUE(game.StepUntil([&] { return mapIt->QuestionShowing; }, 600));
      PointTo(game, mapIt->StateRealX, mapIt->StateRealY);
      EXPECT_TRUE(Focus(game)->PointerShown());
      EXPECT_TRUE(SaveShot(game, "keyboard-gallery", "map-it-" + tag));
    }
  }
}

// The four bonus games are opened from My States with keys (Tab to the game's button, Return)
// and left during play with keys: Escape asks, Tab to "Yes", Return, back on My States.
TEST(KeyboardPlayScenario, EachBonusGameIsOpenedFromMyStatesAndLeftByKeys) {
  const struct {
    const char* screen;
    const char* noInstructions;
  } games[] = {{"Map It", "DontShowInstructionsMapIt"},
               {"Pile Up", "DontShowInstructionsPileUp"},
               {"Puzzler", "DontShowInstructionsPuzzler"},
               {"Capital Drop", "DontShowInstructionsCapitalDrop"}};
  for (int i = 0; i < 4; ++i) {
    const std::string screen = games[i].screen;
    SCOPED_TRACE(screen);
    GameHarness game(HarnessOptions::Sized(768, 1024));
    game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400);
    Main* driver = game.Driver();
    driver->Command("SetCurrentProfile", "1", "", "", "");
    driver->Command("SetPlayerName", "ROSA", "", "", "");
    driver->Command("SetPlayerState", "43", "", "", "");
    for (int id = 1; id <= 50; ++id) driver->Command("SetStateAchieved", std::to_string(id), "", "", "");
    driver->Command(games[i].noInstructions, "", "", "", "");
    ASSERT_TRUE(TabTo(game, "My States"));
    Keys(game, {"Return"});
    // The menu asks who is playing first.
    ASSERT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "Profile Choose" && !driver->Transitioning; }, 400));
    game.Step(60);
    ASSERT_TRUE(TabTo(game, "1"));
    Keys(game, {"Return"});
    ASSERT_TRUE(game.StepUntil([&] { return OnScreen(game, "BonusGame" + std::to_string(i + 1)); }, 60 * 20))
        << driver->CurrentScreenName << ": " << [&] {
             std::string names;
             for (const FocusTarget& t : KeyboardFocus::Targets(driver->CurrentScreen.Get())) names += t.name + " ";
             return names;
           }();
    ASSERT_TRUE(TabTo(game, "BonusGame" + std::to_string(i + 1)));
    Keys(game, {"Return"});
    ASSERT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == screen && !driver->Transitioning; }, 400));
    auto* bonus = dynamic_cast<BonusGame*>(driver->CurrentScreen.Get());
    ASSERT_NE(bonus, nullptr);
    if (i > 0) {  // the games with levels ask for one first
      ASSERT_TRUE(game.StepUntil([&] { return bonus->ShowingDifficultyPopup && OnScreen(game, "Easy"); }, 300));
      ASSERT_TRUE(TabTo(game, "Easy"));
      Keys(game, {"Return"});
      ASSERT_TRUE(game.StepUntil([&] { return !bonus->ShowingDifficultyPopup; }, 120));
    }
    game.Step(60 * 5);
    Keys(game, {"Escape"}, 30);
    ASSERT_TRUE(bonus->ShowingExitPopup);
    ASSERT_TRUE(TabTo(game, "Yes"));
    Keys(game, {"Return"});
    EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 400));
  }
}

// While the instructions fade away they still take every touch, so the ring offers nothing
// (a press on the level question under them would be lost); once they are gone the ring is on
// the level question and Return chooses at once.
TEST(KeyboardPlayScenario, TheRingWaitsWhileTheInstructionsFadeAway) {
  GameHarness game(HarnessOptions::Sized(768, 1024));
  auto* pile = OpenForANewPlayer<BonusGamePile>(game, "Pile Up");
  ASSERT_NE(pile, nullptr);
  ASSERT_TRUE(TabTo(game, "OK"));
  Keys(game, {"Return"});
  ASSERT_TRUE(pile->ShowingInstructions) << "fading away";
  EXPECT_TRUE(KeyboardFocus::Targets(pile).empty());
  Keys(game, {"Tab"});
  EXPECT_FALSE(Focus(game)->RingShown());
  ASSERT_TRUE(game.StepUntil([&] { return !pile->ShowingInstructions; }, 120));
  ASSERT_TRUE(game.StepUntil([&] { return OnScreen(game, "Easy"); }, 300));
  ASSERT_TRUE(TabTo(game, "Easy"));
  Keys(game, {"Return"});
  EXPECT_TRUE(pile->DifficultySelected);
}
