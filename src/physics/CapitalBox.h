// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A box that carries the name of a state's capital (Capital Drop). It is named after its state,
// so that the player can match it with the state shape, and it is a body of the physics world
// like the states.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "physics/PhysicsObject.h"

class CapitalBox : public PhysicsObject {
 public:
  Ref<TavSprite> mcCapitalBox;
  Ref<TavText> lblCapital;
  int StateID = 0;
  float fTextScale = 0.4f;

  using PhysicsObject::Set;
  // The parent must answer "StateData".
  void Set(TavObject* pParent, int pStateID);
  // The text's scale for a capital's name: longer lines get smaller so that they fit the box.
  static float TextScaleFromText(const std::string& pText);
  // The name as the box shows it: the last blank becomes a line break.
  static std::string CapitalLines(const std::string& pCapital);

  float CurrWidth() override;
  float CurrHeight() override;
  int BodyStateID() const override { return StateID; }
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "CapitalBox"; }

 protected:
  float DestroyFadeSeconds() const override { return 0.6f; }
};
