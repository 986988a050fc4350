// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main game, one level a visit. A countdown raises the pedestal with the player's name and
// lowers the checkered line (higher the more states the player has earned). Then questions
// follow: four states bounce into the answer boxes; a right answer throws the wrong ones away
// and puts the right one in the player's hands, to be dragged, turned around its centre and
// dropped on the tower with "Drop It!"; a wrong answer shows the right state for four seconds
// and asks the next question. The physics world judges the tower after every drop; once it
// reaches the line and rests, the tower is measured in miles and the level-completed panel
// decides whether a new state is earned.
#include <array>
#include <string>

#include "study/Instructions.h"
#include "study/QuestionBox.h"
#include "framework/TavSprite.h"
#include "physics/Checkered.h"
#include "physics/Pedestal.h"
#include "physics/State.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/Popup.h"
#include "stackgame/LevelCompleted.h"
#include "stackgame/ReadySetGo.h"

class TavPhysics;

class StackGame : public GameScreen {
 public:
  static constexpr int kChoices = 4;

  std::array<Ref<::State>, kChoices> aryStateChoices;  // boxes 1..4 at [0..3]
  Ref<BackgroundImage> mcBackground;
  Ref<TavPhysics> mcPhysics;
  Ref<Pedestal> mcPedestal;
  Ref<TavSprite> mcRotateRing;
  Ref<Checkered> mcCheckeredLine;
  Ref<ReadySetGo> mcReady, mcSet, mcGo;
  Ref<::State> mcState;
  Ref<QuestionBox> mcQuestionBox;
  Ref<TavSprite> mcChecking;
  Ref<LevelCompleted> mcLevelCompleted;
  Ref<Button> mcButtonDrop, mcButtonExit;
  Ref<Popup> mcPopupExit;
  Ref<Instructions> mcInstructions;
  bool bMeasuringHeight = false;
  float kPixelsPerMile = 0;
  float kRelativeStateSize = 0;
  int CurrentProfile = -1;
  int NumStatesAchieved = 0;
  bool DraggingState = false, RotatingState = false;
  int nDragOffsetX = 0, nDragOffsetY = 0;
  float nLastStateX = 0, nLastStateY = 0;
  float nRotateAngleStart = 0;
  float nStateRotationStart = 0;
  float iStateClickRadius = 0;
  int iBoxSelected = 0, iBoxCorrect = 0;
  bool QuestionShowing = false;
  bool StateActive = false;
  bool CanDropState = false;
  bool PedestalInPlace = false, CheckeredInPlace = false;
  int StateZ = 100;
  bool LevelIsCompleted = false;
  int NumQuestionsCorrect = 0, NumQuestions = 0;
  std::string sQuestionRecord;  // the question shown, as "CreateQuestion" made it
  bool ShowingExitPopup = false, ShowingInstructions = false;
  std::string sReturnScreen = "Main Menu";
  float fPedestalY = 0;
  bool bButtonTapped = false;
  float fStateZ = 20;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  // While a state is held: the arrow keys move it, Q and E (Page Up and Page Down) turn it,
  // Return or Space drops it.
  std::string KeyboardEvent(const std::string& pKey) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  void Update() override;
  void Destroy() override;
  const char* ClassName() const override { return "StackGame"; }

  // The tower's height in miles for a line at pLineY above the pedestal's measuring point.
  int MilesAt(float pLineY) const;
  // The grab radius for a held state of that size: 0.72 of its larger side, kept within
  // 96 and 218 design pixels.
  static float GrabRadius(float pWidth, float pHeight);
  // The pedestal's width, and the top edge of its name plate once it has risen: the Drop,
  // EXIT and level-completed buttons stand above that line so the player's name stays in view.
  static float PedestalWidth();
  static float PedestalTop();

 private:
  void StartGame();
  ReadySetGo* Countdown(int pType, const std::string& pName, float pLayer);
  void ThrowWord(Ref<ReadySetGo>& pWord);
  void BringInPedestal();
  void BringInCheckered();
  void NextQuestion();
  void BuildState(const std::string& pStepName);
  void QuestionAnswered(bool pRight, int pChosen, int pRightBox);
  void ThrowChoice(int pBox);
  void ActivateState(::State* pState);
  void MakeStateClickable();
  void DropState();
  void ShowChecking(bool pShow);
  TavSprite* Checking();
  void LevelWon();
  void MeasureHeight();
  void OpenExitPopup();
  void CloseExitPopup();
  void RemoveExitPopup();
  void PlaceStateTouch(int pType, float pX, float pY);
  ::State* Choice(int pBox) const;
  std::string Driver(const std::string& pCommand, const std::string& p1 = "", const std::string& p2 = "");
};
