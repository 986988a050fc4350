// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One state at a time on a large flash card: the state as a character, its flag, its name and
// abbreviation, capital, nickname, neighbours, check marks for a Canada or Mexico border, its
// major cities and its landmarks. "Prev" and "Next" step through the fifty states in ID order
// and wrap around; tapping the flag zooms it to the game's width and back; tapping the small
// map printed on the card opens the collection map in study mode and hands the character over
// so that it can fly onto the map.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"

class State;

class Flashcards : public GameScreen {
 public:
  int CurrentStateIndex = 1;
  int CurrentStateID = 1;
  int NumStates = 50;
  float FlashcardY = 0;
  float fFlashCardHeight = 0;
  float fBoxWidth = 0, fBoxHeight = 0;
  float fFlagX = 0, fFlagY = 0, fFlagScale = 1;
  bool bShowingFlag = false;
  float kViewMapX = 0, kViewMapY = 0, kViewMapWidth = 0, kViewMapheight = 0;
  float fCheckY = 0;
  int iWordWrap = 51;
  float fFontSizeAdjust = 1;
  bool bScreenLoaded = false;
  bool bGoingToMyStates = false;

  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<TavSprite> mcFlashcard;
  Ref<::State> mcState;
  Ref<TavSprite> mcFlag;
  Ref<TavSprite> mcFlagBorder;  // a thin dark frame that follows the flag, so white fields show
  Ref<TavText> lblStateName, lblCapital, lblNickname, lblBorder, lblCities, lblLandmarks;
  Ref<TavSprite> mcCheckCanada, mcCheckMexico;
  // Under the Canada mark when the state meets Canada only across the Great Lakes.
  Ref<TavText> lblCanadaByWater;
  Ref<Button> mcButtonPrev, mcButtonNext, mcButtonMainMenu;
  Ref<Button> mcButtonSpeak;  // reads the card's facts aloud

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  // Puts CurrentStateIndex on the card.
  void ShowFlashcard();
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void Update() override;
  // The map tile (to My States) and the flag (to see it large) are what a tap opens.
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "Flashcards"; }

  // The card's own scale: how many game pixels one pixel of the card's artwork covers.
  float CardScale();
  // The texts of the card for a state, as shown.
  struct Facts {
    std::string name, capital, nickname, borders, cities, landmarks;
    bool canada = false, mexico = false;
    bool canadaByWater = false;  // the Canada mark stands for a border in the lakes
  };
  Facts ReadFacts(int pStateID);

 private:
  std::string Data(int pStateID, const std::string& pField);
  void BuildHeader();
  void BuildArrow(Ref<Button>& pSlot, const std::string& pCaption, int pType, bool pRight);
  void BuildButtonMainMenu();
  void BuildButtonSpeak();
  void ReadCard();
  void BuildFlashcard();
  void ShowText(Ref<TavText>& pSlot, const std::string& pStep, const std::string& pText);
  void BuildText(const std::string& pStep, const std::string& pText);
  void ShowState();
  void ShowFlag(const std::string& pAbbrev);
  void ShowCheck(Ref<TavSprite>& pSlot, bool pShow, const std::string& pStep);
  void BuildCheck(Ref<TavSprite>& pSlot, const std::string& pName, float pOffsetX);
  void BuildCanadaByWater();
  void ToggleFlag();
  void GoToMyStates();
  void Go(const std::string& pScreen);
  bool bFirstCard = true;
};
