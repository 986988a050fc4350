// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-screen picture behind a screen, chosen by the screen's background type, with an
// optional caption naming the landmark. Low-resolution variants are used on single-processor
// devices and short screens.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class BackgroundImage : public TavObject {
 public:
  Ref<TavSprite> mcBackground;
  Ref<TavText> lblCaption;
  std::string sFullFilename;
  float fScaleFactorBackground = 1;
  float fImageWidth = 768, fImageHeight = 1024;
  bool bAllowHorizontalExcess = true;
  std::string sCaption;

  using TavObject::Set;
  void Set(const std::string& pBackgroundType, bool pCaption, bool pInstant);
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Update() override;
  const char* ClassName() const override { return "BackgroundImage"; }

  // The picture and caption of a numbered landmark background (1 and unknown numbers give
  // Mount Rushmore).
  static void NumberedPicture(int pNumber, std::string& pImage, std::string& pCaption);

 private:
  void BuildBackground();
  void BuildCaption();
  void ShowInBars();
  bool bShowInBars = false;
};
