// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The home screen: a landmark picture, the logo sliding in from the left as a fixed body the
// falling stars bounce off, four large buttons sliding in from the right, the information and
// question-settings buttons fading up in the bottom corners, the current player's name, and a
// red, white and blue star fall. The back key quits.
#include <string>

#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/Logo.h"

class MainMenu : public GameScreen {
 public:
  Ref<BackgroundImage> mcBackground;
  Ref<Logo> mcLogo;
  Ref<TavPhysics> mcPhysics;
  Ref<Button> mcButtonPlayGame, mcButtonVisitStates, mcButtonSelectPlayer, mcButtonLearn, mcButtonInfo,
      mcButtonSelectQuestions;
  Ref<TavText> lblCurrentPlayer;
  // The cross-promotion button (promotion/AAButton, made through CrossPromotion).
  Ref<TavObject> mcAAButton;
  float fInfoY = 0, fInfoStartY = 0, fInfoEndY = 0, fCurrentPlayerY = 0, fCurrentPlayerTargetY = 0;
  int CurrentProfile = -1;
  bool bExitingScreen = false;
  float fLeftX = 0, fRightX = 0;
  float fButtonWidth = 0;
  float fButtonY1 = 0, fButtonY2 = 0;
  float fOffsetY = 0;

  // The logo's outline in its artwork's pixels, (383, 510) being the logo's origin.
  static constexpr const char* kLogoOutline =
      "225,656-211,661-190,661-173,652-160,617-150,530-234,526@227,657-236,508-363,508-356,650-347,657@"
      "435,645-418,657-400,661-380,657-366,646-358,629-365,509-440,510@442,657-436,651-440,511-612,511-612,658";

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void ExitingScreen() { bExitingScreen = true; }
  const char* ClassName() const override { return "MainMenu"; }

 private:
  void BuildLogo();
  void BuildBigButton(Ref<Button>& pSlot, const std::string& pCaption, int pType, float pX, float pY);
  void BuildCornerButton(Ref<Button>& pSlot, const std::string& pCaption, int pType, bool pRightCorner);
  void BuildCurrentPlayer();
  void BuildCrossPromote();
  float CrossPromoteY();
  void Go(const std::string& pScreen, const std::string& pData1);
};
