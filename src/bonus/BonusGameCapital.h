// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Capital Drop: state shapes and boxes with capital names drop onto rows of turning gears that
// carry them down the screen to a hazard sign, past which they fall out. Tapping a state and
// then the box with its capital (or the capital first) removes both and scores a point; the
// game ends as soon as a state without its match falls out. The best score is kept per player
// and per difficulty level.
#include <string>

#include "bonus/BonusGame.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/Popup.h"

class TavPhysics;

class BonusGameCapital : public BonusGame {
 public:
  // The ring goes over the states and capital boxes, not a pointer.
  bool KeyboardPointer() override { return false; }
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  // The score, best and level stay in front of falling states, with the title.
  static constexpr float kLayerDifficultyPopup = 150, kLayerHeadsUp = kLayerHeaderOverStates + 1;

  Ref<TavSprite> mcHazard;
  Ref<TavText> lblMessage;
  Ref<TavText> lblDifficulty;
  Ref<TavText> lbCompletedTitle, lbCompletedScoreLabel, lbCompletedScore, lbCompletedHighScoreLabel,
      lbCompletedHighScore, lbCompletedDifficultyLabel, lbCompletedDifficulty;
  float StateDelay = 7, RealStateDelay = 7, MinDelay = 1.4f;
  float GearSpeed = 44, GearSpeedMax = 198;
  int MinNumStates = 1, NumPrefillStates = 4;
  float StateMaxWidth = 0, StateMaxHeight = 0;
  std::string sStateNameLastTouched;
  bool StateWasLastTouched = true;
  bool IsWarning = false;
  int Score = 0;
  bool bGameStart = false;
  bool GameStarted = false, DifficultySelected = false, BuildStaticStates = true;
  int DifficultyLevel = 1;
  int iCurrentHighScore = -1;
  float RandomStateX = 0, RandomStateY = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "BonusGameCapital"; }
  std::string Title() const override { return "Capital Drop"; }
  float HeaderLayer() const override { return kLayerHeaderOverStates; }

  // Chooses and drops the next object: a state, the capital of a state on screen, or the
  // capitals of every low state that still lacks one. Pre-fill objects wait above the screen.
  void NextObject(bool pPrefill);
  // Removes the state of that name and its capital box and scores a point.
  void Match(const std::string& pStateName);
  void GameOver();

 protected:
  bool CanAskToExit() override { return !mcLevelCompleted && !ShowingDifficultyPopup; }
  void ExitGame() override;
  // The back key while the difficulty is asked leaves at once.
  void BackKey() override;

 private:
  void ShowDifficultyPopup();
  void HideDifficultyPopup(int pLevel);
  void PrefillStates();
  void DropStates();
  void StartGame();
  void WarningStart();
  void WarningStop();
  void StateTapped(const std::string& pName);
  void CapitalTapped(const std::string& pStateID, const std::string& pName);
  void ShowResult(const std::string& pStep);
};
