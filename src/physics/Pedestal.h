// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plinth that carries the tower, with the player's name on its upper band. It waits below
// the screen, rises into place in a second, and its kinematic body carries the states that lie
// on it while it moves. It is a child of its screen, not of the physics world.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "physics/PhysicsObject.h"

class Pedestal : public PhysicsObject {
 public:
  static constexpr float kColliderWidth = 526;   // design pixels, the picture's size
  static constexpr float kColliderHeight = 131;
  static constexpr float kNameY = 41;            // the name's centre above the picture's centre

  Ref<TavSprite> mcPedestal;
  Ref<TavText> lblPlayerName;

  using PhysicsObject::Set;
  // pName "" shows no name.
  void Set(TavObject* pParent, const std::string& pName);
  // Position 1: the stacking game's place at the bottom edge; 2: Pile Up's, a little higher.
  void Raise() { Raise(1); }
  void Raise(int pPosition);
  // The y of the pedestal's centre once it has risen to pPosition, and the top edge of its name
  // band there when it is pWidth wide: the line that buttons along the bottom edge keep above.
  static float RestingY(int pPosition);
  static float RestingTop(int pPosition, float pWidth);
  void AddPedestalPhysics();

  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "Pedestal"; }
};
