// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Box.h"

#include "framework/global.h"

void Box::Set(TavObject* pParent) {
  PhysicsObject::Set();
  Parent = pParent;
  TavSprite* picture = NewObject<TavSprite>("Box: Box");
  picture->ScaleFactor = global::ResScaleFactor(true, true);
  picture->Set("Box" + global::ResPostfix(true, true));
  AddChild(picture, 0, true);
  picture->SetScale(1);
  picture->SetXY(0, 0);
  mcBox = picture;
  name = "Box";
  // Walls are felt, not seen; shown (for instance while laying out a stage) they are see-through.
  SetVisible(false, true);
  SetAlpha(0.5f);
}

float Box::FullWidth() {
  TavSprite* picture = mcBox;
  return picture ? picture->FullWidth() : 0;
}

float Box::FullHeight() {
  TavSprite* picture = mcBox;
  return picture ? picture->FullHeight() : 0;
}

std::string Box::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                         const std::string& pParam3, const std::string& pParam4) {
  // Only the two ends of the fade-out; a wall asks its parent for nothing.
  if (pCommand == "TargetCompleted") return PhysicsObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}
