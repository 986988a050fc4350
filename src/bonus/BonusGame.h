// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the four bonus games share: the background and title bar, the EXIT button and its
// question, the instructions popup, the three countdown words that fall through the screen,
// the score or time display at the top, the back key, and the result display that closes a
// game (the dimmed screen, the box sliding up, the "My States" and "Play Again" buttons).
// Each game names itself with Title(), which is also its screen name.
#include <string>

#include "study/Instructions.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"
#include "shell/Popup.h"
#include "stackgame/ReadySetGo.h"

class TavPhysics;

class BonusGame : public GameScreen {
 public:
  // Colours of the result texts.
  static constexpr float kTitleColor[3] = {1, 0.996f, 0.5764f};
  static constexpr float kCaptionColor[3] = {0.5725f, 0.996f, 1};
  static constexpr float kNewBestColor[3] = {0.9647f, 0.5568f, 0.3372f};
  static constexpr float kHeadsUpCaptionColor[3] = {0.996f, 0.996f, 0.4823f};
  static constexpr float kLayerExitButton = 5, kLayerInstructions = 150, kLayerExitPopup = 170;
  static constexpr float kLayerDim = 160, kLayerResultBox = 162, kLayerResult = 164;

  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<Button> mcButtonExit;
  Ref<Popup> mcPopupExit;
  Ref<TavPhysics> mcPhysics;
  Ref<TavText> lblScoreLabel, lblScore, lblScoreBestLabel, lblScoreBest;
  Ref<ReadySetGo> mcReady, mcSet, mcGo;
  Ref<TavSprite> mcLevelCompleted, mcBlackScreen;
  Ref<Button> mcButtonMyStates, mcButtonPlayAgain;
  Ref<Instructions> mcInstructions;
  Ref<Popup> mcPopupDifficulty;
  int CurrentProfile = -1;
  bool ShowingExitPopup = false, ShowingInstructions = false, ShowingDifficultyPopup = false;
  bool IsGameOver = false;
  // The result was stored as the player's new best when the game ended (the result display
  // shows it later; leaving meanwhile loses nothing).
  bool bNewBest = false;

  virtual std::string Title() const = 0;
  // The title banner's layer: games whose characters fall in from the top keep it in front of
  // them (below their popups), so that nothing hides the title.
  virtual float HeaderLayer() const { return 1; }
  static constexpr float kLayerHeaderOverStates = 60;
  // Routes a touch to what is on top: the instructions, the exit question, the difficulty
  // question, the game's own question, the result buttons once the game is over, else the
  // EXIT button and then the playing field. The back key goes to BackKey().
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void Destroy() override;

 protected:
  // Keeps the parent and the world (the game becomes its owner), builds the background, the
  // title bar and the hidden EXIT button and reads the current player.
  void SetUpScreen(TavObject* pParent, TavPhysics* pPhysics);
  // Whether the player still wants the instructions first ("ShowInstructions" + the title
  // without blanks).
  bool InstructionsWanted();
  void ShowInstructionsPopup();
  void DestroyInstructionsPopup();
  // The three countdown words above the top edge, at these layers.
  void CreateCountdown(float pReadyZ, float pSetZ, float pGoZ);
  // Hands the words to the world to fall through the screen.
  void DropCountdown();
  // The caption and value on the left and "Best" with the best value on the right.
  void BuildHeadsUp(const std::string& pCaption, const std::string& pValue, const std::string& pBest, float pZ,
                    float pCaptionX = 14, float pScale = 0.4f);
  void KeepHeadsUpOffTheTitle();
  void ShowExitPopup();
  void CloseExitPopup();
  void RemoveExitPopup();
  // Leaves for My States at once; the game's own steps stop first.
  virtual void ExitGame();
  // The back key: closes the exit question, asks it while a game is going on, else leaves.
  virtual bool CanAskToExit() { return !mcLevelCompleted; }
  // The arrow keys move a pointer over the play area while a game is under way.
  bool KeyboardPointer() override { return !IsGameOver && !ShowingExitPopup && !ShowingInstructions; }
  virtual void BackKey();
  // The keyboard's ring over each state body of the world that is on screen (and, with
  // pCapitals, each capital box), following it as it falls: Return taps it.
  void AddBodyTargets(std::vector<FocusTarget>& pTargets, bool pCapitals);
  // A question of the game's own that takes every touch while it is up; none by default.
  virtual Popup* OwnPopup() { return nullptr; }
  // A touch on the playing field, once no popup, instructions or result is up.
  virtual void PlayTouch(int pTouchID, int pType, float pX, float pY) {}
  // The dim and the result box sliding up to the middle.
  void ShowResultBox(bool pDimThroughAlphaAdjust) { ShowResultBox(pDimThroughAlphaAdjust, 0.55f, 50); }
  // The same with the box pHeightShare of the game area's height, centred at pCentreY percent.
  void ShowResultBox(bool pDimThroughAlphaAdjust, float pHeightShare, float pCentreY);
  float ResultBoxTop();
  void MakeResultButtons();
  // Passes a touch to the result buttons when they exist.
  void TouchResultButtons(int pTouchID, int pType, float pX, float pY);
  // A drop-shadowed Impact label centred at (pX, pY), at most 20 characters.
  TavText* Label(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale, float pZ,
                 const float (&pColor)[3]);
  TavText* Label(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale, float pZ);
  // The commands every bonus game answers alike; false when the command is not one of them.
  bool SkeletonCommand(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                       const std::string& pParam3, const std::string& pParam4, std::string& pAnswer);
  std::string Driver(const std::string& pCommand, const std::string& p1 = "", const std::string& p2 = "");
};
