// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The promotion screen ("AA"): a sky, a signboard with the maker's app pictures sliding in,
// a news box that drops from the top and rotates its items every 8 seconds, a rate button
// that rises with a wobble, and a back button. Every picture comes from what the promotion
// loader stored, and each slot looks for a newer picture every 2 seconds while the screen is
// open. A link opens only after a 2.8-second hold; a shorter tap shows a popup that asks for
// a grown-up.
#include <array>
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/GameScreen.h"

class AAScreen : public GameScreen {
 public:
  static constexpr float kTapHoldTime = 2.8f;
  static constexpr int kMaxApps = 6;
  static constexpr int kMaxNews = 3;
  static constexpr int kItemNews = 21;
  static constexpr int kItemReview = 22;
  static constexpr int kSlots = 30;
  // How often each picture slot looks for a newer picture.
  static constexpr float kImageCheckSeconds = 2;
  // How long a news item stays before the next one comes.
  static constexpr float kNewsSeconds = 8;
  const std::string sMainMenu = "Main Menu";

  float TapBuffer = 6;
  Ref<TavSprite> mcBackground, mcSign, mcButtonMainMenu, mcButtonRate, mcNewsBox, mcParentPopup;
  Ref<TavObject> mcNewsGroup;
  Ref<TavText> lblNews;
  std::array<Ref<TavSprite>, kSlots + 1> aryImages;
  std::array<std::string, kSlots + 1> aryDateTime;
  float kLeftX = 0, kRightX = 0, kBottomY = 0, kTopY = 0;
  std::string sWideTall = "Tall";
  bool bIsLandscape = false;
  std::string sAAData;
  int iNumApps = 0, iNumNews = 0;
  float fSignX = 0, fSignY = 0, fSignWidth = 0, fSignHeight = 0;
  // Portrait app rows: their pitch and the y of the middle between rows 3 and 4. The design's
  // Conv(116) about fSignY where the six rows fit on the board above the rate button; on
  // narrow, tall screens (whose sign is width-capped and so shorter) the rows close up to fit.
  float fAppPitch = 0, fAppMiddleY = 0;
  int iCurrNewsItem = 0;
  int iItemTappedBegin = 0, iItemTappedMove = 0, iItemTappedEnd = 0;
  float fSecondsTapped = 0;
  bool bTimingTap = false;
  bool bParentalGate = true;
  std::string sURLReview, sURLNews, sURLTapBegin;
  bool bExitingScreen = false;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void Update() override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "AAScreen"; }

  void BuildSign();
  void LoadImage(int pSlot);
  platform::Vec2 GetImagePos(int pSlot);
  void BuildMainMenu();
  void BuildNews();
  void BuildRate();
  void StartNextNewsItem(bool pFirst);
  void ShowNextNewsItem();
  int ItemFromXY(float pX, float pY);
  std::string LinkURLFromItem(int pItem);
  void GotoTappedURL(int pItem);
  void ShowParentPopup(float pX, float pY);
  // The news group's place while an item shows, and above the top edge between items.
  float NewsShownY();
  float NewsHiddenY();

 private:
  void GoMainMenu();
  void StopNewsRotation();
  std::string NewsSection(int pItem) const;
  std::array<float, kSlots + 1> fSlotTimers{};
  std::array<bool, kSlots + 1> bSlotWatching{};
};
