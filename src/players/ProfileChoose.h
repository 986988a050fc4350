// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who is playing: seven rows, the six player profiles and the guest last, each a plate with
// the player's name and, when the player has picked one, the player's state beside it.
// A player who exists (or the guest, who starts afresh every time) becomes current and goes
// to the collection; a free profile leads to making a new player for it.
#include <string>

#include "physics/State.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"

class ProfileChoose : public GameScreen {
 public:
  static constexpr int kRows = 7;  // six players and the guest

  Ref<BackgroundImage> mcBackground;
  Ref<Button> mcButtonMainMenu;
  Ref<PageHeader> mcPageHeader;
  Ref<Button> aryButtons[kRows];
  Ref<::State> aryStates[kRows];

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void SetAlpha(float pAlpha) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "ProfileChoose"; }

  // The profile shown in a row: players 1 to 6 from the top, the guest (0) last.
  static int ProfileOfRow(int pRow) { return pRow < kRows - 1 ? pRow + 1 : 0; }

 private:
  void BuildHeader();
  void BuildButton(int pRow);
  void Choose(const std::string& pProfile);
  std::string Ask(const std::string& pCommand, const std::string& pParam1 = "");
};
