// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Checkered.h"

#include "framework/global.h"

// A single picture stands for the line, and the size methods read from it, giving 0 while there is
// no picture. The full sizes are the picture's own; the current ones also take in this object's
// scale. Command relays three kinds of request to the parent and answers everything else with an
// empty string, so a finished step has no effect here.
void Checkered::Set(TavObject* pParent) {
  PhysicsObject::Set();
  Parent = pParent;
  TavSprite* picture = NewObject<TavSprite>("Checkered: Checkered");
  picture->ScaleFactor = global::ResScaleFactor(true, true);
  picture->Set("CheckeredLine" + global::ResPostfix(true, true));
  AddChild(picture, 0, true);
  picture->TargetDelegate = this;
  picture->SetScale(1);
  mcCheckered = picture;
}

float Checkered::FullWidth() {
  TavSprite* picture = mcCheckered;
  return picture ? picture->FullWidth() : 0;
}

float Checkered::FullHeight() {
  TavSprite* picture = mcCheckered;
  return picture ? picture->FullHeight() : 0;
}

float Checkered::CurrWidth() {
  TavSprite* picture = mcCheckered;
  // This object's scale comes on top of the picture's current width: at a CurrScaleX of 2 the
  // result is twice that width.
  return picture ? picture->CurrWidth() * CurrScaleX : 0;
}

float Checkered::CurrHeight() {
  TavSprite* picture = mcCheckered;
  return picture ? picture->CurrHeight() * CurrScaleY : 0;
}

std::string Checkered::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                               const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    TavObject* p = Parent;
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }
  return "";
}
