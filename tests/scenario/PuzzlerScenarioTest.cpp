// SPDX-License-Identifier: GPL-3.0-or-later
// Puzzler played headless on the real game by a named player: the level decides the number of
// pieces, pieces dragged to their place next to a neighbour snap into one group, the whole
// puzzle ends the game with the time, the level and the stored best; how close a drop must be,
// that a released touch drags nothing and that nothing moves or counts before the start.
// Pictures of the phases go beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bonus/BonusGamePuzzler.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "support/BonusGameChecks.h"
#include "support/GameHarness.h"

namespace {

constexpr int kProfile = 3;

HarnessOptions Screen(int w, int h) { return HarnessOptions::Sized(w, h); }

// Makes player 3 current, opens the Puzzler and picks the level on its popup.
BonusGamePuzzler* OpenGame(GameHarness& game, const std::string& pLevelButton) {
  game.Step();
  Main* driver = game.Driver();
  driver->Command("SetCurrentProfile", std::to_string(kProfile), "", "", "");
  driver->Command("SetPlayerName", "MILO", "", "", "");
  driver->Command("DontShowInstructionsPuzzler", "", "", "", "");
  driver->Command("NewScreen", "Puzzler", "next", "", "");
  game.StepUntil([&] { return !driver->Transitioning; }, 120);
  auto* p = dynamic_cast<BonusGamePuzzler*>(driver->CurrentScreen.Get());
  if (!p) return nullptr;
  game.StepUntil([&] { return p->mcPopupDifficulty && p->mcReady; }, 120);
  p->Command("Popup-" + pLevelButton, "", "", "", "");
  return p;
}

bool WaitForStart(GameHarness& game, BonusGamePuzzler* p) {
  return game.StepUntil([&] { return p->GameStarted; }, 60 * 6);
}

void Touch(GameHarness& game, int pType, float pX, float pY) {
  game.Driver()->TouchEvent(0, pType, pX + global::LetterBoxWidth(), pY);
}

int FilledGroups(BonusGamePuzzler* p) {
  int n = 0;
  for (const auto& g : p->aryGroups)
    if (g && g->NumStates > 0) ++n;
  return n;
}

// A piece outside the group of pAnchor that borders a piece inside it, with that piece.
bool FindNeighbour(BonusGamePuzzler* p, ::State* pAnchor, ::State*& pInside, ::State*& pOutside) {
  PuzzlePieceGroup* home = p->Group(pAnchor->PuzzleGroup);
  for (const auto& a : home->aryStates) {
    const std::string borders = p->Command("StateData", std::to_string(a->StateID), "borderstates", "", "");
    for (const auto& g : p->aryGroups) {
      if (!g || g.Get() == home) continue;
      for (const auto& b : g->aryStates)
        if (("," + borders + ",").find("," + std::to_string(b->StateID) + ",") != std::string::npos) {
          pInside = a;
          pOutside = b;
          return true;
        }
    }
  }
  return false;
}

// Drags pPiece by its middle by (pDX, pDY) and lets go.
void Drag(GameHarness& game, BonusGamePuzzler* p, ::State* pPiece, float pDX, float pDY) {
  const float x = BonusGamePuzzler::RealX(pPiece), y = BonusGamePuzzler::RealY(pPiece);
  Touch(game, 1, x, y);
  EXPECT_EQ(p->GroupSelected, pPiece->PuzzleGroup) << pPiece->name;
  Touch(game, 2, x + pDX, y + pDY);
  game.Step();
  Touch(game, 3, x + pDX, y + pDY);
  // Let joined pieces glide into place.
  game.StepUntil([&] {
    for (const auto& g : p->aryGroups)
      if (g)
        for (const auto& piece : g->aryStates)
          if (piece->PuzzleMove) return false;
    return true;
  }, 60 * 20);
}

// Brings pPiece to its map place next to pNext, off by (pOffX, pOffY) screen-scaled pixels:
// drags pPiece there, or pNext's group the other way when pPiece's group would have to go off
// the screen.
void DragBeside(GameHarness& game, BonusGamePuzzler* p, ::State* pPiece, ::State* pNext, float pOffX, float pOffY) {
  const float s = global::ScreenScale(), k = p->MapToScreen();
  const float dx = pNext->CurrX + (pPiece->MapX - pNext->MapX) * k + pOffX * s - pPiece->CurrX;
  const float dy = pNext->CurrY + (pPiece->MapY - pNext->MapY) * k + pOffY * s - pPiece->CurrY;
  PuzzlePieceGroup* g = p->Group(pPiece->PuzzleGroup);
  const float gx = g->CurrX + dx, gy = g->CurrY + dy;
  if (gx > global::X(-1) && gx < global::X(101) && gy > global::Y(-1) && gy < global::Y(101))
    Drag(game, p, pPiece, dx, dy);
  else
    Drag(game, p, pNext, -dx, -dy);
}

std::filesystem::path ShotFolder() { return GalleryFolder("puzzler-gallery"); }
void Shot(GameHarness& game, const std::string& pName) {
  game.Step(1, true);
  EXPECT_TRUE(game.Engine().SaveScreenshot((ShotFolder() / (pName + ".png")).string()));
}

std::string Text(const Ref<TavText>& pLabel) { return pLabel ? pLabel->GetText() : "<none>"; }

}  // namespace

TEST(PuzzlerScenario, EachLevelBuildsItsPiecesFromNeighboursAndDraggingThemTogetherSolvesIt) {
  struct Case {
    std::string button;
    int pieces, level;
    std::string levelText;
    int w, h;
  };
  for (const Case& c : {Case{"Easy", 4, 1, "EASY", 768, 1024}, Case{"Med", 8, 2, "MEDIUM", 1080, 2340},
                        Case{"Hard", 12, 3, "HARD", 768, 1024}}) {
    SCOPED_TRACE(c.button);
    GameHarness game(Screen(c.w, c.h));
    BonusGamePuzzler* p = OpenGame(game, c.button);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kNumStates, c.pieces);
    EXPECT_EQ(Text(p->lblDifficulty), c.button == "Med" ? "Medium" : c.button);
    EXPECT_EQ(Text(p->lblScoreBest), "---");
    ASSERT_TRUE(WaitForStart(game, p));
    game.Step(60);  // the last pieces have risen to their places
    EXPECT_EQ(FilledGroups(p), c.pieces);
    ::State* anchor = p->Group(0)->GetState(1);
    for (int i = 0; i < c.pieces; ++i) {
      ::State* piece = p->Group(i)->GetState(1);
      ASSERT_NE(piece, nullptr);
      EXPECT_NE(piece->StateID, 2);  // Alaska and Hawaii have no neighbours
      EXPECT_NE(piece->StateID, 11);
      // Laid out on the screen, upright.
      EXPECT_NEAR(piece->CurrRot, 0, 0.01f);
      EXPECT_GT(BonusGamePuzzler::RealY(piece), 0);
      EXPECT_LT(BonusGamePuzzler::RealY(piece), global::Y(100));
    }
    if (c.level == 1) Shot(game, "laid-out-" + std::to_string(c.w) + "x" + std::to_string(c.h));

    for (int joined = 1; joined < c.pieces; ++joined) {
      ::State *inside = nullptr, *outside = nullptr;
      ASSERT_TRUE(FindNeighbour(p, anchor, inside, outside));
      const int before = FilledGroups(p);
      DragBeside(game, p, outside, inside, 3, -3);
      ASSERT_EQ(FilledGroups(p), before - 1)
          << outside->name << " beside " << inside->name << " "
          << p->Command("StateData", std::to_string(outside->StateID), "borderstates", "", "") << " / "
          << p->Command("StateData", std::to_string(inside->StateID), "borderstates", "", "") << " at "
          << outside->CurrX << "," << outside->CurrY << " " << inside->CurrX << "," << inside->CurrY;
      // The joined pieces lie at their map places relative to each other.
      PuzzlePieceGroup* g = p->Group(anchor->PuzzleGroup);
      for (const auto& piece : g->aryStates) {
        EXPECT_NEAR(piece->CurrX - anchor->CurrX, (piece->MapX - anchor->MapX) * p->MapToScreen(), 0.5f);
        EXPECT_NEAR(piece->CurrY - anchor->CurrY, (piece->MapY - anchor->MapY) * p->MapToScreen(), 0.5f);
      }
      if (c.level == 1 && joined == 2) Shot(game, "two-joined");
      if (p->IsGameOver) break;
    }
    EXPECT_TRUE(p->IsGameOver);
    EXPECT_FALSE(p->bClickTick);
    const int seconds = p->Seconds;
    EXPECT_GT(seconds, 0);
    ASSERT_TRUE(game.StepUntil([&] { return p->mcButtonPlayAgain; }, 60 * 8));
    EXPECT_EQ(Text(p->lblLevelCompleted), "Puzzler Completed!");
    // The finished puzzle lies in sight between the title banner and the result box.
    {
      TavSprite* banner = p->mcPageHeader->mcPageHeader;
      TavSprite* box = p->mcLevelCompleted;
      PuzzlePieceGroup* whole = p->Group(anchor->PuzzleGroup);
      ASSERT_NE(whole, nullptr);
      EXPECT_FALSE(whole->Finishing());
      for (const auto& piece : whole->aryStates) {
        const float x = BonusGamePuzzler::RealX(piece), y = BonusGamePuzzler::RealY(piece);
        EXPECT_LE(y + piece->CurrHeight() / 2, banner->CurrY - banner->CurrHeight() / 2 + 1) << piece->name;
        EXPECT_GE(y - piece->CurrHeight() / 2, box->CurrY + box->CurrHeight() / 2 - 1) << piece->name;
        EXPECT_GE(x - piece->CurrWidth() / 2, global::X(0) - 1) << piece->name;
        EXPECT_LE(x + piece->CurrWidth() / 2, global::X(100) + 1) << piece->name;
      }
      // Every row of the result stays inside its box.
      for (TavText* t : {p->lblLevelCompleted.Get(), p->lblCompletedDifficulty.Get()})
        EXPECT_GE(t->CurrY - t->TextHeight() / 2, box->CurrY - box->CurrHeight() / 2) << t->GetText();
    }
    EXPECT_EQ(Text(p->lblCompletedTime), global::FormatSeconds(static_cast<float>(seconds)));
    EXPECT_EQ(Text(p->lblCompletedBestLabel), "New High Score!");
    EXPECT_EQ(Text(p->lblCompletedDifficulty), c.levelText);
    EXPECT_EQ(game.Driver()->Command("HighScorePuzzler", std::to_string(c.level), "", "", ""),
              std::to_string(seconds));
    if (c.level == 1) Shot(game, "result");
  }
}

TEST(PuzzlerScenario, APieceSnapsOnlyCloseToItsPlaceBesideANeighbour) {
  struct Case {
    float offX, offY;
    bool snaps;
  };
  for (const Case c : {Case{9, 0, true}, Case{0, -9, true}, Case{10.5f, 0, false}, Case{0, 10.5f, false}}) {
    SCOPED_TRACE(std::to_string(c.offX) + "," + std::to_string(c.offY));
    GameHarness game(Screen(768, 1024));
    BonusGamePuzzler* p = OpenGame(game, "Easy");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitForStart(game, p));
    game.Step(60);
    ::State *inside = nullptr, *outside = nullptr;
    ASSERT_TRUE(FindNeighbour(p, p->Group(0)->GetState(1), inside, outside));
    DragBeside(game, p, outside, inside, c.offX, c.offY);
    EXPECT_EQ(FilledGroups(p), c.snaps ? 3 : 4);
    EXPECT_EQ(outside->PuzzleGroup == inside->PuzzleGroup, c.snaps);
  }
}

TEST(PuzzlerScenario, NothingMovesBeforeTheStartOrAfterTheTouchIsReleased) {
  GameHarness game(Screen(768, 1024));
  BonusGamePuzzler* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  // During the fly-in the clock stands and the pieces cannot be taken.
  game.Step(150);
  ASSERT_FALSE(p->GameStarted);
  ::State* piece = p->Group(0)->GetState(1);
  Touch(game, 1, BonusGamePuzzler::RealX(piece), BonusGamePuzzler::RealY(piece));
  EXPECT_EQ(p->GroupSelected, -1);
  EXPECT_EQ(p->Seconds, 0);
  EXPECT_EQ(Text(p->lblScore), "0:00");
  Touch(game, 3, 0, 0);

  ASSERT_TRUE(WaitForStart(game, p));
  game.Step(60);
  // A touch beside every piece takes nothing.
  Touch(game, 1, global::X(50), global::Y(100) - 2);
  EXPECT_EQ(p->GroupSelected, -1);
  Touch(game, 3, global::X(50), global::Y(100) - 2);

  const float x = BonusGamePuzzler::RealX(piece), y = BonusGamePuzzler::RealY(piece);
  Touch(game, 1, x, y);
  ASSERT_EQ(p->GroupSelected, piece->PuzzleGroup);
  // Dragging is held to just beyond the screen edges.
  Touch(game, 2, x + 5 * global::GameWidth(), y);
  EXPECT_LE(p->Group(piece->PuzzleGroup)->CurrX, global::X(101) + 0.01f);
  Touch(game, 2, x + 20, y + 10);
  Touch(game, 3, x + 20, y + 10);
  EXPECT_EQ(p->GroupSelected, -1);
  const float restX = piece->CurrX, restY = piece->CurrY;
  Touch(game, 2, x + 200, y + 100);  // a move without a touch first
  EXPECT_FLOAT_EQ(piece->CurrX, restX);
  EXPECT_FLOAT_EQ(piece->CurrY, restY);
  game.Step(70);
  EXPECT_GE(p->Seconds, 1);  // the clock runs once play has begun
}

// The best time is stored the moment the puzzle is solved, so the back key pressed at once
// loses nothing.
TEST(PuzzlerScenario, TheBestIsStoredWhenTheGameEndsThoughTheBackKeyLeavesAtOnce) {
  GameHarness game(Screen(768, 1024));
  BonusGamePuzzler* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForStart(game, p));
  game.Step(60);
  ::State* anchor = p->Group(0)->GetState(1);
  for (int joined = 1; joined < p->kNumStates && !p->IsGameOver; ++joined) {
    ::State *inside = nullptr, *outside = nullptr;
    ASSERT_TRUE(FindNeighbour(p, anchor, inside, outside));
    DragBeside(game, p, outside, inside, 3, -3);
  }
  ASSERT_TRUE(p->IsGameOver);
  const int seconds = p->Seconds;
  game.Step();
  Main* driver = game.Driver();
  driver->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "My States"; }, 120));
  EXPECT_EQ(driver->Command("HighScorePuzzler", "1", "", "", ""), std::to_string(seconds));
}

// The ways in and out: the instructions first when wanted (the back key leaves from them),
// then the level question; the exit question by EXIT and the back key ("No" and the back key
// keep playing, "Yes" leaves); the back key over the result leaves.
TEST(PuzzlerScenario, TheInstructionsTheExitQuestionAndTheBackKey) {
  CheckTheInstructionsComeFirst<BonusGamePuzzler>("Puzzler", kProfile, "MILO", [](BonusGamePuzzler* g) { return g->mcPopupDifficulty.Get() != nullptr; });
  {
    GameHarness game(Screen(768, 1024));
    BonusGamePuzzler* p = OpenGame(game, "Easy");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitForStart(game, p));
    CheckTheExitQuestionKeepsPlaying(game, p);
    CheckBackKeyAndYesLeave(game, p);
  }
  GameHarness game(Screen(768, 1024));
  BonusGamePuzzler* p = OpenGame(game, "Easy");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(WaitForStart(game, p));
  game.Step(60);
  ::State* anchor = p->Group(0)->GetState(1);
  for (int joined = 1; joined < p->kNumStates && !p->IsGameOver; ++joined) {
    ::State *inside = nullptr, *outside = nullptr;
    ASSERT_TRUE(FindNeighbour(p, anchor, inside, outside));
    DragBeside(game, p, outside, inside, 3, -3);
  }
  ASSERT_TRUE(game.StepUntil([&] { return p->mcButtonPlayAgain.Get() != nullptr; }, 60 * 8));
  game.Driver()->TouchEvent(-1, 10, 0, 0);
  EXPECT_FALSE(p->ShowingExitPopup);
  EXPECT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "My States"; }, 120));
}
