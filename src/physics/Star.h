// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One star of the physics world's pool: a red, white or blue star picture. The world gives it a
// trigger body (it flies through everything) and takes it out of the pool for an effect; it is
// parked again, never destroyed, once it leaves the screen.
#include <string>

#include "framework/TavSprite.h"
#include "physics/PhysicsObject.h"

class Star : public PhysicsObject {
 public:
  // The three star cells of the sheet, side by side: red, white, blue.
  static constexpr float kCellPitch = 70, kCellWidth = 64, kCellHeight = 61;
  static constexpr int kColors = 3;

  Ref<TavSprite> mcStar;
  int iColor = 1;  // 1 red, 2 white, 3 blue

  using PhysicsObject::Set;
  void Set(TavObject* pParent, int pStarIndex);

  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override {
    return "";
  }
  using TavObject::Command;
  void Destroy() override;
  const char* ClassName() const override { return "Star"; }
};
