// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One word of the countdown that opens the stacking game and the bonus games: "Ready", "Set"
// or "Go". Go() grows the word out of the middle of the screen, holds it, tells the screen it
// is done ("ReadySetGoDrop") and fades it out; the screen usually throws it into the physics
// world at that moment, where it tumbles off while it fades and asks to be removed.
#include <string>

#include "framework/TavSprite.h"
#include "physics/PhysicsObject.h"

class ReadySetGo : public PhysicsObject {
 public:
  static constexpr float kBuiltHeight = 180.0f;  // height at set-up, in pixels of a 1024-high screen
  static constexpr float kStartHeight = 10.0f;   // the tiny word Go() grows from
  static constexpr float kWordScreenHeight = 0.16f;  // a grown word's height, of the game height
  static constexpr float kSoundVolume = 0.9f;

  Ref<TavSprite> mcObject;
  int ObjectType = 0;  // 1 "Ready", 2 "Set", 3 "Go"

  using PhysicsObject::Set;
  void Set(TavObject* pParent, int pType);
  // Starts the word: its sound, then grow 0.75 s, hold 0.5 s ("Drop"), wait 1 s, fade out 1 s.
  void Go();

  // The picture's own sizes (0 without one); the word's own scale is not in them.
  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;

  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  int CountdownWord() const override { return ObjectType; }
  const char* ClassName() const override { return "ReadySetGo"; }

  // The word a type stands for ("Ready", "Set", "Go"; "" for any other type).
  static std::string Word(int pType);

 protected:
  float DestroyFadeSeconds() const override { return 0.6f; }
};
