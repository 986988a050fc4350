// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash screen: the studio picture, a red, white and blue star fall after 0.1 s, and the
// main menu asked for 2.65 s later.
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "shell/GameScreen.h"

class QuenSplash : public GameScreen {
 public:
  Ref<TavObject> mcBackground;
  Ref<TavPhysics> mcPhysics;

  void Start() override {}
  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  const char* ClassName() const override { return "QuenSplash"; }
  // The pictures of the splash's first frame (both resolutions): the program starts decoding
  // them while the window opens.
  static const std::vector<std::string>& FirstPictures();
};
