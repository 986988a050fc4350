// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings screen: switches for the music, the sound effects and the reading voice that
// name their current state, the "Other Apps" switch of the promotion feature, the way to the
// Edit Players screen, the Progress screen behind a hold for grown-ups, and "Back" (and the back
// key) to the information screen.
#include <string>

#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/HoldToOpen.h"
#include "shell/PageHeader.h"
#include "promotion/AASettingsButton.h"

class Settings : public GameScreen {
 public:
  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<Button> mcButtonMusic, mcButtonSound, mcButtonReadAloud, mcButtonEditPlayers, mcButtonBack;
  Ref<AASettingsButton> mcButtonOtherApps;
  // "Progress" opens the Progress screen after a 2.8 s hold, for grown-ups.
  Ref<Button> mcButtonProgress;
  Ref<HoldToOpen> mcProgressGate;
  int CurrentProfile = -1;
  float fWidth = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  // The music and sound buttons read the stored switches: "Music: ON" or "Music: OFF",
  // "Sounds: ON" or "Sounds: OFF"; the reading voice's button, the current player's switch:
  // "Read Aloud: ON" or "Read Aloud: OFF".
  void UpdateSoundButtons();
  void FitColumnAbove(Button* pProgress, float pGap);
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "Settings"; }

 private:
  std::string Ask(const std::string& pCommand, const std::string& pParam1 = "", const std::string& pParam2 = "");
  Button* BuildButton(const std::string& pCaption);
  void BuildHeader();
};
