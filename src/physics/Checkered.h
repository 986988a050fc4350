// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkered goal line. It has no body: the screen copies the rectangle it covers into the
// physics world, which tests that rectangle for bodies every frame.
#include <string>

#include "framework/TavSprite.h"
#include "physics/PhysicsObject.h"

class Checkered : public PhysicsObject {
 public:
  Ref<TavSprite> mcCheckered;

  using PhysicsObject::Set;
  void Set(TavObject* pParent);

  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "Checkered"; }
};
