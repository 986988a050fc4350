// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture button with an optional caption. It clicks when a finger comes down inside its
// touch box and reports its value to its delegate (or parent) with "ButtonClick", then
// "MoveInside"/"MoveOutside" while the finger moves and "ButtonRelease" when it lifts inside.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class Button : public TavObject {
 public:
  Ref<TavObject> Delegate;
  Ref<TavSprite> mcButton;
  Ref<TavText> lblText;
  float Width = 0, Height = 0;
  bool IsHidden = false;

  // Profile buttons write their caption left-aligned in the right part of the picture.
  void IsProfile() { bIsProfile = true; }
  // It has to be held down to open (a gate watches it): the keyboard holds it down from one
  // press to the next.
  bool bHeldToOpen = false;
  // Where the caption sits relative to the button's centre; set before Set.
  void SetTextOffset(float pX, float pY) { TextOffsetX = pX; TextOffsetY = pY; }

  using TavObject::Set;
  void Set(TavObject* pParent, const std::string& pText, int pType);
  void SetText(const std::string& pText);
  void SetValue(const std::string& pValue) { sButtonValue = pValue; }
  const std::string& GetValue() const { return sButtonValue; }
  const std::string& GetText() const { return sButtonText; }
  bool Enabled() const { return IsEnabled; }

  void Hide();
  void Show();
  void Enable() { Enable(true); }
  void Enable(bool pSetOpacity);
  void Disable() { Disable(true); }
  void Disable(bool pSetOpacity);

  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;

  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void TouchEvent(const std::string& pTouchType, float pX, float pY);
  // A button the player can see and press is a stop of the keyboard focus.
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  void Hover(bool pActivate) {}

  void Click();
  void Release();
  void MoveInside();
  void MoveOutside();
  void Touch();

  // The touch box around the button's centre, in game pixels: the picture plus the margin.
  float TapWidth() { return CurrWidth() + 2 * TapBuffer; }
  float TapHeight() { return CurrHeight() + 2 * TapBuffer; }
  const char* ClassName() const override { return "Button"; }

 private:
  void Send(const std::string& pCommand);
  bool Live() const { return IsEnabled && !IsHidden; }

  bool IsEnabled = true;
  bool Touched = false;
  std::string sButtonText;
  std::string sButtonValue;
  bool bHaveText = true;
  platform::Vec2 vTextOrigin;
  float TextOffsetX = 0, TextOffsetY = 0;
  bool bIsProfile = false;
  float TextOffset = 0;
  float fButtonScaleAdjustX = 1, fButtonScaleAdjustY = 1;
  float fTextScaleFactor = 1;
  float TapBuffer = 0;
};
