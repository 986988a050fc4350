// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ball post of Pile Up's side walls. The walls are built row by row from the bottom, and each
// ball can wait hidden for its row's moment before it pops in.
#include <string>

#include "framework/TavSprite.h"
#include "physics/PhysicsObject.h"

class WallBall : public PhysicsObject {
 public:
  Ref<TavSprite> mcWallBall;
  int iWidth = 48, iHeight = 46;

  using PhysicsObject::Set;
  // pDelay > 0: the picture shows only after that many seconds.
  void Set(TavObject* pParent, float pDelay);
  void SetAlpha(float pAlpha) override;

  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "WallBall"; }
};
