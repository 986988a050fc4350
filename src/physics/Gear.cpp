// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Gear.h"

#include "framework/global.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"

// The wheel's picture is set up here, and its base is looked after until the gear goes. Set leaves
// Base empty; it has to be filled from outside before Hinge can find the joint, which sits on the
// base's scene object and not on the gear's.
void Gear::Set(TavObject* pParent) {
  PhysicsObject::Set();
  Parent = pParent;
  CurrScale = 1;
  TavSprite* picture = NewObject<TavSprite>("Gear: Gear");
  picture->ScaleFactor = global::ResScaleFactor(true, true);
  picture->Set("Gear" + global::ResPostfix(true, true));
  AddChild(picture, 0, true);
  picture->SetScale(1);
  picture->SetXY(0, 0);
  mcGear = picture;
  name = "Gear";
}

platform::HingeJoint* Gear::Hinge() const {
  Box* base = Base;
  platform::SceneObject* so = base ? base->GameObject() : nullptr;
  return so ? so->GetComponent<platform::HingeJoint>() : nullptr;
}

void Gear::ReleaseBase() {
  Box* base = Base;
  // Base is emptied first, so a second call, such as Destroy after an earlier release, finds
  // nothing left to do.
  Base = nullptr;
  if (!base || base->IsDestroyed()) return;
  base->ClearTarget();
  // A base with a parent is removed through that parent, which holds it as a child; one without is
  // destroyed directly.
  if (TavObject* holder = base->Parent) holder->RemoveChild(base, true);
  else base->Destroy();
}

void Gear::Destroy() {
  // However the gear goes, its base goes with it.
  ReleaseBase();
  PhysicsObject::Destroy();
}

std::string Gear::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                          const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") return PhysicsObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}
