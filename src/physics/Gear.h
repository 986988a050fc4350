// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gear of Capital Drop: a toothed wheel that a motor turns on the spot, so that the rows of
// gears carry the states and capital boxes lying on them along. The physics world pins it with
// a motorised hinge to an invisible kinematic box, its base, which goes when the gear goes.
#include <string>

#include "framework/TavSprite.h"
#include "physics/Box.h"
#include "physics/PhysicsObject.h"

namespace platform {
class HingeJoint;
}

class Gear : public PhysicsObject {
 public:
  Ref<TavSprite> mcGear;
  Ref<Box> Base;
  // 1: turns clockwise and carries what lies on it to the right; −1: the other way.
  float Direction = 1;

  using PhysicsObject::Set;
  void Set(TavObject* pParent);

  // The hinge on the base that pins and turns the gear; null without a base or a hinge.
  platform::HingeJoint* Hinge() const;
  void ReleaseBase() override;
  void Destroy() override;

  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "Gear"; }
};
