// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every screen. The driver creates a screen by its screen name, gives it the
// driver as parent, its two data strings and the shared physics world, and cross-fades to it.
#include <memory>
#include <string>

#include "framework/TavObject.h"
#include "platform/TextureAtlas.h"

class TavPhysics;

class GameScreen : public TavObject {
 public:
  bool BackButtonPressed = false;
  bool bExiting = false;
  bool bScreenFadedUp = false;
  int CurrentLanguage = 1;
  // Screens of many states hold the atlas their pictures are drawn from (State::ShareAtlas)
  // while they live.
  std::shared_ptr<const platform::SharedAtlas> oStateAtlas;

  void Start() override { BackButtonPressed = false; }
  using TavObject::Set;
  virtual void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                   TavPhysics* pPhysics) {}
  virtual std::string SaveScreen();
  virtual void RestoreScreen(const std::string& pScreenData);
  virtual void Exiting() { bExiting = true; }
  virtual void ScreenFadeUp() { bScreenFadedUp = true; }
  // Whether the keyboard plays this screen with a free pointer (the bonus games' maps, piles
  // and boxes) as well as the focus ring over its buttons.
  virtual bool KeyboardPointer() { return false; }

  void NewScreen(const std::string& pScreenName);
  std::string PlaySound(const std::string& pParam1, const std::string& pParam2 = "",
                        const std::string& pParam3 = "", const std::string& pParam4 = "");
  const char* ClassName() const override { return "GameScreen"; }
};

// The empty screen skeleton new screens start from.
class GameScreenTemplate : public GameScreen {
 public:
  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override { return ""; }
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "GameScreenTemplate"; }
};
