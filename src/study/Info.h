// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The information and credits screen: the logo with the version number, a framed box with four
// credit sections that fade up one after another, and the buttons "Settings" and "Main Menu".
// The back key leads to the main menu.
#include <array>
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/Logo.h"

class Info : public GameScreen {
 public:
  static constexpr int kNumCredits = 4;
  // One credit section: its heading, its lines and how large the lines are drawn.
  struct Credit {
    const char* heading;
    const char* value;
    float valueScale;  // times the screen scale
  };
  // What the game is made of and with, in the order the box shows it.
  static const std::array<Credit, kNumCredits>& Credits();

  Ref<BackgroundImage> mcBackground;
  Ref<Logo> mcLogo;
  Ref<TavText> lblVersion;
  Ref<Button> mcButtonMainMenu, mcButtonSettings;
  Ref<TavSprite> mcBox;
  Ref<TavText> lblDesign, lblDesignValue, lblSpecialThanks, lblSpecialThanksValue, lblBetaTesters,
      lblBetaTestersValue, lblMoreInfo, lblMoreInfoValue;
  float fWidth = 0;
  float fCreditsTop = 0, fCreditsBottom = 0, fBoxHeight = 0, fCreditsY = 0, fBoxTop = 0;
  float fTextSpacing = 0, fTextY = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void SetAlpha(float pAlpha) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "Info"; }

 private:
  void BuildLogo();
  Button* BuildButton(const std::string& pCaption);
  void BuildBox();
  void BuildCredit(int pIndex, Ref<TavText>& pHeading, Ref<TavText>& pValue);
  TavText* CreditText(const std::string& pRole, const std::string& pText, float pScale, float pLineSpacing,
                      float pDelay);
};
