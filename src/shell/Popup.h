// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dimmed overlay with the player's talking state and up to four answer buttons centred
// under its speech bubble. It reports "Popup-Fadeup", "Popup-" + the clicked caption and,
// after its 0.8 s fade-out, "PopupClosed" to its delegate.
#include <array>
#include <string>

#include "shell/TalkingState.h"
#include "framework/TavSprite.h"
#include "shell/Button.h"

class Popup : public TavObject {
 public:
  static constexpr int kMaxButtons = 4;

  Ref<TavSprite> mcBlackScreen;
  Ref<TavObject> oMain;
  Ref<TavObject> Delegate;
  std::array<Ref<Button>, kMaxButtons> aryButtons;
  // The player's own state (a random one for the guest) saying the popup's text.
  Ref<TalkingState> mcTalkingState;
  int NumButtons = 0;
  float SpacingX = 0;
  int ButtonWidth = 110;
  int ButtonHeight = 54;
  bool ClickedYesBegan = false, ClickedNoBegan = false;
  float fAlpha = 1;
  int ButtonIDClicked = -1;
  int kClickBuffer = 8;
  bool PlayerClickedButton = false;
  bool bFadingDown = false;
  float fButtonHeight = 0;

  using TavObject::Set;
  void Set(TavObject* pParent, const std::string& pButtons, bool pFadeUp);
  void AddSpeech(const std::string& pText);
  void Close();
  void Closed();
  int ClickedButton(float pX, float pY);
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Update() override;
  const char* ClassName() const override { return "Popup"; }
};
