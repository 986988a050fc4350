// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state's pair of eyes: eye whites and pupils cut from the "EyesMouthsSS" sheet in nine
// styles. They live on their own: a blink every 2 to 4 s, pupils that drift to a new spot every
// 2 to 3.6 s, and looks in a direction on request, all driven by timeline steps. The pupils copy
// the position of an invisible carrier whose steps make their movements.
#include <string>

#include "framework/TavSprite.h"

class Eyes : public TavObject {
 public:
  // The sheet the eyes and mouths are cut from.
  static constexpr const char* kSheet = "EyesMouthsSS";
  Ref<TavSprite> mcEyes;
  Ref<TavSprite> mcPupils;
  Ref<TavObject> mcPupilControl;
  int EyesID = 0;
  float PupilDistanceX = 14.400001f, PupilDistanceY = 15;

  using TavObject::Set;
  virtual void Set(int pEyeID, TavObject* pParent);
  void Blink();
  // Looks in the direction pAngle + 180 (clockwise degrees from straight up, in the eyes' frame).
  // Immediate: the pupils jump there and stay. Otherwise they glide there and hold; an ordinary
  // look never interrupts a look in progress, an overriding one does and holds longer.
  void LookAngle(float pAngle, bool pImmediate, bool pOverride);
  void LookForward();
  void RotAdjustment(float pRotAdjustment);
  void CancelEyeMovement();
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Update() override;
  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override { return FullWidth() * CurrScaleX; }
  float CurrHeight() override { return FullHeight() * CurrScaleY; }
  const char* ClassName() const override { return "Eyes"; }

  // Sections of the sheet (x, y, width, height in sheet pixels from the bottom-left corner).
  struct Section {
    float x, y, w, h;
  };
  static Section EyeWhitesSection(int pStyle);
  static Section PupilsSection(int pStyle);

 private:
  void RandomPupil();
};
