// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Progress screen for grown-ups, opened from Settings by holding its "Progress" button:
// for one player at a time, the map coloured by how well each state's facts are known (with a
// legend), the states earned, games played, the no-mistake streak and the time played, right
// answers per question category as bars, the bonus games' best scores and the facts still in
// review. "Next Player" steps through the players; "Back" and the back key return to Settings.
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"
#include "study/PlayerProgress.h"

class Progress : public GameScreen {
 public:
  // How many facts in review the screen lists (the report lists all).
  static constexpr std::size_t kReviewLinesShown = 4;

  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<Button> mcButtonBack, mcButtonNextPlayer;
  Ref<TavObject> mcPage;  // everything about the player shown, rebuilt for the next player
  Ref<TavSprite> mcMap;
  std::vector<int> aryPlayers;
  std::size_t iPlayerIndex = 0;
  int ShownProfile = -1;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "Progress"; }

 private:
  void BuildHeader();
  void BuildButtons();
  void BuildPage();
  // A line of text in the page; it shrinks to `pRoom` game pixels across where it is wider.
  TavText* Line(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale,
                const char* pAlignX, float pRoom);
  TavSprite* Picture(const std::string& pRole, const std::shared_ptr<platform::Texture>& pTexture, float pX,
                     float pY, float pWidth, float pHeight);
  float fWidth = 0;
  float fTop = 0, fBottom = 0;
};
