// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel over the stacking game once the tower has reached the line. It darkens the screen,
// slides up a results box and reveals the stack height (counted live while the game measures
// the tower), the right answers and the percentage. With at least 60 % right a roulette of six
// states slows down on the state just earned, which "My States" carries over to the map; below
// that the state the player could have had looks worried and a bubble says to keep trying.
// The state is drawn and recorded in the player's collection as soon as the panel is built.
#include <array>
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "physics/State.h"
#include "shell/Button.h"

class TavPhysics;

class LevelCompleted : public TavObject {
 public:
  static constexpr int kRouletteStates = 6;
  static constexpr float kBubbleWidth = 500;      // design pixels, the not-earned bubble
  static constexpr float kBubbleSideMargin = 12;  // design pixels the bubble keeps from each side

  Ref<TavSprite> mcBlackScreen;
  Ref<TavSprite> mcBox;
  Ref<TavText> lblLevelCompleted, lblStackHeightLabel, lblStackHeightValue, lblPercentCorrectLabel,
      lblPercentCorrectValue, lblCorrectAnswersLabel, lblCorrectAnswersValue, lblEarnedState, lblStateName,
      lblNotEarned;
  Ref<TavSprite> mcBanner;
  std::array<Ref<::State>, kRouletteStates> aryStates;  // slot 0 is the drawn state
  Ref<TavPhysics> mcPhysics;
  Ref<Button> mcButtonMyStates, mcButtonPlayAgain;
  Ref<TavSprite> mcQuoteBox;
  bool StateIsSelected = false;
  bool DidEarnState = false;
  int kNumStates = kRouletteStates;
  int StateIndex = 0;
  float TimeIndex = 0, TimeDelay = 0, TimeDelayIncrease = 0;
  float fOffsetY = 0;
  float BannerX = 0, BannerY = 0;
  float fPercentCorrect = 0;
  bool ButtonsShowing = false;
  bool bEnterFrame = false;
  int iDrawnState = 0;  // the state drawn for this level (recorded when earned)
  int iRouletteSteps = 0;  // how many times the roulette has moved on

  using TavObject::Set;
  // pData: right answers and questions asked, "|" joined ("7|9").
  void Set(TavObject* pParent, TavPhysics* pPhysics, const std::string& pData);
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  void Update() override;
  const char* ClassName() const override { return "LevelCompleted"; }

  // Per mille right, in single precision, rounded to one decimal with halves to even.
  static float PerMille(int pRight, int pAsked);
  // The shown percentage, rounded to a tenth: "66.7%" for 666.7, "45.5%" for 454.5.
  static std::string PercentText(float pPerMille);
  // The fewest right answers out of pAsked that earn a state (60 %).
  static int RightAnswersToEarn(int pAsked);
  // What the panel says when no state is earned: its title and the bubble's words.
  static std::string NotEarnedTitle() { return "Almost!"; }
  static std::string NotEarnedText(int pAsked);

 private:
  TavText* Label(const std::string& pRole, const std::string& pText, const std::string& pAlign, float pX, float pY,
                 float pR, float pG, float pB, float pScale, int pMaxChars);
  Button* MakeButton(const std::string& pCaption);
  void ShowRow(TavText* pLabel, TavText* pValue);
  void NotEarnedReveal();
  void EarnState();
  void StateSelected();
  void ShowButtons();
  static float ButtonsY(Button* pButton, float pY);
  std::string Up(const std::string& pCommand, const std::string& p1 = "", const std::string& p2 = "");
};
