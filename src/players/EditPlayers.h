// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen on which players are removed: one button per existing player (1 to 6) with the
// player's name and state character. Tapping one asks "Are you sure...?" in a popup; "Yes"
// erases that player's stored data and the players below close up. The guest is not listed.
// "Back" and the back key lead to the settings screen.
#include <array>
#include <string>

#include "framework/TavText.h"
#include "physics/State.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"
#include "shell/Popup.h"

class EditPlayers : public GameScreen {
 public:
  static constexpr int kMaxProfiles = 6;

  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<TavText> lblInstructions;
  Ref<Button> mcButtonBack;
  std::array<Ref<Button>, kMaxProfiles> aryButtons;  // slot = profile − 1
  std::array<Ref<::State>, kMaxProfiles> aryStates;
  Ref<Popup> mcPopupConfirm;
  int CurrentProfile = -1;
  bool ShowingConfirmPopup = false;
  int iProfileToDelete = -1;
  std::string PlayerNameToDelete;
  float fWidth = 0;
  float fButtonTopY = 0, fButtonBottomY = 0, fButtonSpacing = 0, fButtonHeight = 0, fButton1Y = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  // Puts the remaining players' buttons one under another from the top; the line above them
  // says so when nobody is left.
  void PositionButtons();
  void ShowConfirmPopup();
  void HideConfirmPopup();
  void SetAlpha(float pAlpha) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "EditPlayers"; }

 private:
  std::string Ask(const std::string& pCommand, const std::string& pParam1 = "");
  void BuildHeader();
  void BuildInstructions();
  void BuildButtonBack();
  void BuildProfileButton(int pSlot);
  void DeleteChosenProfile();
};
