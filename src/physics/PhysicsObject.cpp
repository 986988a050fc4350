// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/PhysicsObject.h"

#include "framework/global.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"

// Resets a body's flags, passes its requests up to its parent and runs its delayed removal. The
// removal goes through the timeline: DestroyOnDelay starts a timer, whose end comes back to
// Command and starts the fade, whose end sets DestroyMe. The object only raises that flag and
// doesn't destroy itself. A subclass that overrides Command has to hand on "TargetCompleted" for
// this chain to finish.
void PhysicsObject::Set() {
  Name = "";
  PlaySound = "";
  PlaySoundParam = "";
  IsGhost = false;
  Nudge = false;
  DestroyMe = false;
  StaticBody = false;
  StaleCount = 0;
  LastCurrX = 0;
  LastCurrY = 0;
}

std::string PhysicsObject::Command(const std::string& pCommand, const std::string& pParam1,
                                   const std::string& pParam2, const std::string& pParam3,
                                   const std::string& pParam4) {
  if (pCommand == "sound" || pCommand == "GetKey" || pCommand == "SetKey" || pCommand == "MusicEvent") {
    TavObject* p = Parent;
    if (!p) return "";
    const std::string answer = p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    // The answer to a sound request is dropped; the key and music commands return theirs.
    return pCommand == "sound" ? "" : answer;
  }
  if (pCommand == "TargetCompleted") {
    // The two ends of DestroyOnDelay: the timer ran out, then the fade did.
    if (pParam1 == "DestroyFade") {
      // With the default fade of 1.2 seconds, DestroyOnDelay(3) raises DestroyMe after about 4.2
      // seconds.
      AddTarget("DestroyMe," + global::FloatToString(DestroyFadeSeconds()) + ",linear,,,,,,,0", true);
    } else if (pParam1 == "DestroyMe") {
      DestroyMe = true;
    }
  }
  return "";
}

void PhysicsObject::DestroyOnDelay(float pSeconds) {
  // Makes the end of each step arrive in this object's own Command.
  TargetDelegate = this;
  AddTarget("DestroyFade," + global::FloatToString(pSeconds) + ",linear", true);
}

platform::RigidBody* PhysicsObject::RigidBody2D(bool pAddWhenMissing) {
  platform::SceneObject* so = Owner();
  if (!so) return nullptr;
  platform::RigidBody* body = so->GetComponent<platform::RigidBody>();
  // With pAddWhenMissing false this is a pure look-up that may return null.
  if (!body && pAddWhenMissing) body = so->AddComponent<platform::RigidBody>();
  return body;
}

std::string PhysicsObject::GetKey(const std::string& pKey) {
  TavObject* p = Parent;
  return p ? p->Command("GetKey", pKey, "", "", "") : "";
}

void PhysicsObject::SetKey(const std::string& pKey, const std::string& pValue) {
  if (TavObject* p = Parent) p->Command("SetKey", pKey, pValue, "", "");
}
