// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub of the study screens: a map captioned "Interactive Map" that opens the collection map
// in study mode, and a flash card captioned "Flash Cards" that opens the flash cards. The
// "Main Menu" button and the back key return to the main menu.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"

class Learn : public GameScreen {
 public:
  // The tap areas reach below each picture far enough to take in its caption.
  static constexpr float kMapTapBelow = 1.5f;        // picture height divided by this, below the centre
  static constexpr float kFlashcardTapBelow = 1.55f;

  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<TavSprite> mcMap;
  Ref<TavText> lblMap;
  Ref<TavSprite> mcFlashcard;
  Ref<TavText> lblFlashcards;
  Ref<Button> mcButtonMainMenu;
  float fMapY = 0, fFlashcardY = 0, fTextY = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void SetAlpha(float pAlpha) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  // The map and the flash card pictures are what a tap opens.
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "Learn"; }

  // Whether a point lies in a picture's tap area: its width across, from its top down to its
  // centre less its height divided by pBelow.
  static bool InTapArea(TavSprite* pPicture, float pBelow, float pX, float pY);

 private:
  void BuildHeader();
  TavSprite* BuildPicture(const std::string& pName, const std::string& pImage, float pSectionWidth,
                          float pSectionHeight, float pWidthShare, float pY);
  TavText* BuildCaption(const std::string& pName, const std::string& pCaption, TavSprite* pPicture);
  void BuildButtonMainMenu();
  void Go(const std::string& pScreen, const std::string& pData1);
};
