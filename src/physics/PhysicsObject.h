// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every object that can be a body of the physics world: states, the pedestal, the
// checkered line, stars, gears, wall balls, boxes, capital boxes and the countdown words. It
// carries the flags through which the world and the body talk (ghost, nudge, remove me, static,
// a sound request), the delayed fade-out that gets rid of a body, and an empty funny-face hook.
#include <string>
#include <unordered_map>

#include "framework/TavObject.h"

namespace platform {
class RigidBody;
}

class PhysicsObject : public TavObject {
 public:
  static constexpr float kNoPosition = -99999.0f;  // "no previous frame yet"

  platform::RigidBody* oRigidbody2D = nullptr;  // kept by subclasses that make their own body
  bool IsGhost = false;
  float LastSound = 0;
  bool Nudge = false;
  float Width = 0, Height = 0;
  bool StaticBody = false;
  std::string Name;  // a second name, sent when the world removes the body
  std::string PlaySound, PlaySoundParam;
  std::string SoundCollide;
  bool DestroyMe = false;
  float LastCurrX = kNoPosition, LastCurrY = kNoPosition, LastCurrRot = kNoPosition;
  int StaleCount = 0;
  std::unordered_map<std::string, std::string> dictData;

  // Clears the talk flags; every subclass's own set-up starts with it.
  void Set() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override { return ""; }
  void Update() override { TavObject::Update(); }
  void Destroy() override { TavObject::Destroy(); }
  virtual void FunnyFace() {}
  // A timer that replaces the timeline; when it ends the object fades out and asks to be removed.
  virtual void DestroyOnDelay(float pSeconds);

  // What the world asks of the kinds of body it treats apart; each kind answers for itself.
  // The state a body stands for (states and capital boxes), 0 for every other body.
  virtual int BodyStateID() const { return 0; }
  // Countdown words: 1 "Ready", 2 "Set", 3 "Go"; 0 for every other body.
  virtual int CountdownWord() const { return 0; }
  // A body that holds a helper body outside the world's lists (a gear's base box) lets it go:
  // cleared of its steps, destroyed at once and forgotten.
  virtual void ReleaseBase() {}

  // The rigid body on this object, made when asked for and missing.
  platform::RigidBody* RigidBody2D(bool pAddWhenMissing);

  void SetPlaySound(const std::string& pName) { PlaySound = pName; }
  void SetPlaySoundParam(const std::string& pName) { PlaySoundParam = pName; }
  void SetSoundCollide(const std::string& pSound) { SoundCollide = pSound; }
  void SetData(const std::unordered_map<std::string, std::string>& pdictData) { dictData = pdictData; }
  std::string GetKey(const std::string& pKey);
  void SetKey(const std::string& pKey, const std::string& pValue);
  const char* ClassName() const override { return "PhysicsObject"; }

 protected:
  // Seconds of the fade that follows the "DestroyFade" timer.
  virtual float DestroyFadeSeconds() const { return 1.2f; }
};
