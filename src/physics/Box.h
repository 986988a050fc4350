// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An invisible wall: a hidden, half-transparent square picture that the world stretches to any
// size and gives a kinematic box body (the Capital Drop ramps and side walls, and the base that
// holds a gear in place).
#include <string>

#include "framework/TavSprite.h"
#include "physics/PhysicsObject.h"

class Box : public PhysicsObject {
 public:
  Ref<TavSprite> mcBox;

  using PhysicsObject::Set;
  void Set(TavObject* pParent);

  float FullWidth() override;
  float FullHeight() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "Box"; }
};
