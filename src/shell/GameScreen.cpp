// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GameScreen.h"

#include "physics/TavPhysics.h"
#include "platform/Log.h"

std::string GameScreen::SaveScreen() {
  platform::Log("GameScreen SaveScreen");
  return "Test|Data";
}

void GameScreen::RestoreScreen(const std::string& pScreenData) {
  platform::Log("GameScreen RestoreScreen  pScreenData=" + pScreenData);
}

void GameScreen::NewScreen(const std::string& pScreenName) {
  if (TavObject* p = Parent) p->Command("NewScreen", pScreenName, "next", "", "");
}

std::string GameScreen::PlaySound(const std::string& pParam1, const std::string& pParam2,
                                  const std::string& pParam3, const std::string& pParam4) {
  if (TavObject* p = Parent) return p->Command("sound", pParam1, pParam2, pParam3, pParam4);
  return "";
}

void GameScreenTemplate::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                             TavPhysics* pPhysics) {
  Parent = pParent;
  // The world's reports come to the current screen.
  if (pPhysics) pPhysics->mcOwner = this;
}

std::string GameScreenTemplate::Command(const std::string& pCommand, const std::string& pParam1,
                                        const std::string& pParam2, const std::string& pParam3,
                                        const std::string& pParam4) {
  if (pCommand == "TargetCompleted" || pCommand == "ButtonClick") return "";
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    if (TavObject* p = Parent) return p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  }
  return "";
}

void GameScreenTemplate::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
