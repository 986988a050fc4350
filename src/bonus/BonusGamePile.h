// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pile Up: states keep dropping onto a pedestal and the caption at the bottom names one of
// them; tapping it removes it, tapping another shows (by blinking) which one was meant. A pile
// that keeps touching the checkered line near the top runs a warning countdown and loses the
// game at zero; clearing every state off the screen wins, and the time taken is the result.
// The best (lowest) time is kept per player and per difficulty level.
#include <string>

#include "bonus/BonusGame.h"
#include "framework/TavText.h"
#include "physics/Checkered.h"
#include "physics/Pedestal.h"
#include "shell/Button.h"
#include "shell/Popup.h"

class TavPhysics;

class BonusGamePile : public BonusGame {
 public:
  static constexpr float kLayerDifficultyPopup = 100, kLayerLosePopup = 100;
  // The time, best and level stay in front of falling states, with the title.
  static constexpr float kLayerStage = 4, kLayerHeadsUp = kLayerHeaderOverStates + 1, kLayerCaption = 10,
                         kLayerWarning = 120, kWarningPlateAlpha = 0.55f;
  static constexpr int kWarningStart = 13;

  Ref<Popup> mcPopupLose;
  Ref<Pedestal> mcPedestal;
  Ref<Checkered> mcCheckeredLine;
  Ref<Button> mcStateToClickBox;
  Ref<TavText> lblWarning;
  Ref<TavSprite> mcWarningPlate;  // the dark strip behind the warning
  Ref<TavText> lblDifficulty;
  Ref<TavText> lbCompletedTitle, lbCompletedTimeLabel, lbCompletedTime, lbCompletedDifficultyLabel,
      lbCompletedDifficulty, lbCompletedHighScoreLabel, lbCompletedHighScore;
  std::string sStateNameToTap;
  float StateDelay = 7, MinDelay = 3;
  int NumPrefillStates = 6;
  int DifficultyLevel = 1;
  bool ShowingLosePopup = false, ShowingCorrectAnswer = false;
  bool PedestalInPlace = false;
  int WarningCountDown = kWarningStart;
  float fStateScale = 600;
  bool GameStarted = false, PlayerWins = false, DifficultySelected = false, BuildStaticStates = true;
  float RandomStateX = 0, RandomStateY = 0;
  int Seconds = 0;
  float fSecondCounter = 0;
  bool bClickTick = false;
  int iCurrentHighScore = -1;
  // How many pre-fill states have been built so far.
  int StatesBuilt = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void Update() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "BonusGamePile"; }
  std::string Title() const override { return "Pile Up"; }
  float HeaderLayer() const override { return kLayerHeaderOverStates; }

  // Adds pSeconds of frame time to the game clock.
  void Tick(float pSeconds);
  // The warning text's colour for a count from 10 down to 0.
  static void WarningColor(int pCount, float (&pRGB)[3]);
  void GameOver(bool pWin);

 protected:
  bool CanAskToExit() override { return !mcLevelCompleted && !ShowingDifficultyPopup && !ShowingLosePopup; }
  void ExitGame() override;
  // The back key over the result sends the states flying before leaving.
  void BackKey() override;
  // The ring goes over the states, not a pointer.
  bool KeyboardPointer() override { return false; }
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  Popup* OwnPopup() override { return ShowingLosePopup ? static_cast<Popup*>(mcPopupLose) : nullptr; }

 private:
  void ShowDifficultyPopup();
  void HideDifficultyPopup(int pLevel);
  void CreateDifficulty(const std::string& pText);
  void PrefillStates();
  void BuildPrefillState();
  void DropStates();
  void StartGame();
  void StartClock();
  void DropState();
  void ShowNextStateToTap();
  // The names of the states still in play: not thrown out, not on their way out ("|" list).
  std::string LiveStateNames();
  void StateTapped(const std::string& pName, float pX, float pY);
  void WarningStart();
  void WarningStop();
  void WarningStep();
  void PlaceWarning(TavText* pWarning);
  void HideWarning();
  void ShowLosePopup();
  void HideLosePopup();
  void ShowResult(const std::string& pStep);
};
