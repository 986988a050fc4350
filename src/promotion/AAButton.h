// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The promotion's picture button on the main menu: it shows the stored "AAButton" picture,
// looks every 2 seconds for a newer one while the day's data is being fetched, and tells its
// parent "AAButtonTap" when tapped.
#include <string>

#include "framework/TavSprite.h"

class AAButton : public TavObject {
 public:
  static constexpr float kDuration = 2;
  Ref<TavSprite> mcButton;
  float TapBuffer = 4;
  bool bButtonTapped = false;
  bool bCheckForUpdate = false;
  std::string sDateTimeButtonLoaded;
  float fTimeCounter = 0;
  bool bShowingButton = false;
  bool bTapBegan = false;
  float fButtonWidth = 0;

  using TavObject::Set;
  // pWidth in design pixels (of a 1024-pixel-high screen).
  void Set(TavObject* pParent, float pWidth);
  void DisplayButton();
  void Update() override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  float CurrWidth() override;
  float CurrHeight() override;
  const char* ClassName() const override { return "AAButton"; }

 private:
  bool InButton(float pX, float pY);
};
