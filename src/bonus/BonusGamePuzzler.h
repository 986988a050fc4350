// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puzzler, a jigsaw of state shapes: the game picks 4, 8 or 12 neighbouring states (by
// difficulty), grown from a random one so that the finished puzzle has the shape of the
// screen, lays the pieces out in rows in random order and the player drags them together.
// A piece dragged to where it lies next to a neighbour on the map snaps on, and from then on
// the pieces move as one group. One group holding every piece solves the puzzle; the time
// taken is the result and the lowest time of each level is kept for each player.
#include <array>
#include <map>
#include <string>

#include "bonus/BonusGame.h"
#include "bonus/PuzzlePieceGroup.h"
#include "framework/TavText.h"
#include "physics/State.h"
#include "shell/Popup.h"

class TavPhysics;

class BonusGamePuzzler : public BonusGame {
 public:
  static constexpr int kMaxPieces = 12;

  std::array<Ref<PuzzlePieceGroup>, kMaxPieces> aryGroups;
  int kNumStates = kMaxPieces;
  int GroupSelected = -1;
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  float CurrentAspectRatio = 1, TargetAspectRatio = 1;
  float iMapOriginX = 0, iMapOriginY = 0;
  float fStateScale = PuzzlePieceGroup::kReferenceScale;
  float fTapOffsetX = 0, fTapOffsetY = 0;
  int iStateIDSelected = -1;
  int DifficultyLevel = 0;
  bool DifficultySelected = false, GameStarted = false;
  int Seconds = 0;
  float fSecondCounter = 0;
  bool bClickTick = false;
  int iCurrentHighScore = -1;
  Ref<TavText> lblDifficulty;
  Ref<TavText> lblLevelCompleted, lblCompletedTimeLabel, lblCompletedTime, lblCompletedBestLabel, lblCompletedBest;
  Ref<TavText> lblCompletedDifficultyLabel, lblCompletedDifficulty;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void Update() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  void Destroy() override;
  const char* ClassName() const override { return "BonusGamePuzzler"; }
  std::string Title() const override { return "Puzzler"; }

  // The group that has a piece under the point (the piece whose position is nearest to it
  // among those whose box holds the point), or -1.
  int GroupFromXY(float pX, float pY);
  // Each group of pieces is a movable target of the keyboard's ring: Tab picks one, the arrows
  // drag it (it snaps as under a finger), Return or Space lets it go.
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  bool KeyboardPointer() override { return false; }
  // Joins the first fitting neighbour's group into group pGroupToCheck; that index, or -1.
  int CheckForMatch(int pGroupToCheck);
  // Exactly one group still holds pieces.
  bool CheckForWin() const;
  // The puzzle-size factor between map offsets and screen offsets of pieces.
  float MapToScreen() const { return fStateScale / PuzzlePieceGroup::kReferenceScale * 0.5f; }
  PuzzlePieceGroup* Group(int pIndex) const;
  // The visual centre of a piece.
  static float RealX(::State* pState);
  static float RealY(::State* pState);

 private:
  void ShowDifficultyPopup();
  void HideDifficultyPopup();
  void ShowScore();
  void BuildStates();
  ::State* ComputeNextState(int pStateNumber);
  void ComputeBoundaries();
  std::string ComputeBorderStates();
  void SetScaleStates(float pStateScale);
  void ScrambleStates();
  void AlignGroupsHorizontally(int pFirst, int pLast);
  void AlignGroupsVertically();
  void SetGroupZ();
  void StartGame();
  void GameOver();
  void ShowFinishedPuzzle(PuzzlePieceGroup* pWhole);
  // The result box: this share of the height, centred this many percent up; the finished
  // puzzle keeps this far (1024-pixel screen) from it and from the title.
  static constexpr float kResultBoxShare = 0.44f;
  static constexpr float kResultBoxCentre = 43;
  static constexpr float kFinishedGap = 8;
  void ShowResult(const std::string& pStep);
  // Dragging a piece group; it joins a neighbour it is dropped beside.
  void PlayTouch(int pTouchID, int pType, float pX, float pY) override;
  void ExitGame() override;
  bool CanAskToExit() override { return !mcLevelCompleted && !ShowingDifficultyPopup; }
  void MoveGroupToTop(int pGroup);
  int GetEmptyGroupIndex() const;
  float Data(int pID, const std::string& pField);
  const std::string& BorderStates(int pID);
  std::map<int, std::string> dictBorders;
};
