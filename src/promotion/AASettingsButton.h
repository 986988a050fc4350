// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Other Apps" switch of the settings screen: a button picture whose caption names whether
// the maker's other apps and news are shown ("Other Apps: SHOW") or hidden ("Other Apps: HIDE").
// A tap flips the store key "OtherAppsShow" between "YES" and "NO", which the promotion
// loader, the main menu's promotion button and the promotion screen read.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class AASettingsButton : public TavObject {
 public:
  static constexpr const char* kShowKey = "OtherAppsShow";

  Ref<TavSprite> mcButton;
  Ref<TavText> lblText;
  std::string sFilename;
  float TapBuffer = 0;
  float fTextSizeAdjust = 1;
  float fWidth = 1;
  float fTextOffsetY = 0;
  int iCurrentLanguage = 1;
  int iSSWidth = -1, iSSHeight = -1;

  // pFilename is the picture's name without its resolution postfix; section sizes that are not
  // positive show the whole picture.
  using TavObject::Set;
  void Set(TavObject* pParent, int pCurrentLanguage, const std::string& pFilename, float pWidth,
           float pTextSizeAdjust, float pTextOffsetY, int pSSWidth, int pSSHeight);
  // Whether the promotion is on: anything but "NO" in the store.
  bool Showing();
  void UpdateText();
  float CurrWidth() override;
  float CurrHeight() override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  const char* ClassName() const override { return "AASettingsButton"; }
};
