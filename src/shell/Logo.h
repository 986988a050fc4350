// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's logo, sized to a share of the screen height (the main menu and the information
// screen show it). It is a physical object: the main menu gives it a kinematic body that the
// falling stars bounce off.
#include "framework/TavSprite.h"
#include "physics/PhysicsObject.h"

class Logo : public PhysicsObject {
 public:
  Ref<TavSprite> mcLogo;

  using PhysicsObject::Set;
  void Set(TavObject* pParent, float pVerticalPercent);
  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  const char* ClassName() const override { return "Logo"; }
};
