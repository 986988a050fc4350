// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state's mouth, cut from the "EyesMouthsSS" sheet in nine styles: it can turn upside down,
// and it changes into an O-shaped worried mouth when the state moves fast or on command.
#include <string>

#include "framework/TavSprite.h"
#include "physics/Eyes.h"

class Mouth : public TavObject {
 public:
  // Design pixels per second (pixels of a 1024-pixel-high screen) that open and close the O.
  static constexpr float kWorryAbove = 84.8f;
  static constexpr float kCalmBelow = 48.0f;

  Ref<TavSprite> mcMouth;
  Ref<TavSprite> mcMouthWorried;
  int MouthID = 0;
  bool Worried = false;
  bool bMakeWorried = false;

  using TavObject::Set;
  virtual void Set(int pMouthID, TavObject* pParent);
  // The state's velocity in design pixels per second.
  void MoveDirection(float pX, float pY);
  void MakeWorried(bool pWorried);
  void UpsideDown(bool pUpsideDown);
  void Update() override {}
  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override { return FullWidth() * CurrScaleX; }
  float CurrHeight() override { return FullHeight() * CurrScaleY; }
  const char* ClassName() const override { return "Mouth"; }

  static Eyes::Section MouthSection(int pStyle);
  static constexpr Eyes::Section kWorriedSection{480, 280, 38, 50};

 private:
  // Shows or hides one of the two pictures; a picture shown never shows through a hidden state.
  void ShowPart(TavSprite* pPart, bool pShow);
};
