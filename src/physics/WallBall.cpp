// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/WallBall.h"

#include "framework/global.h"

void WallBall::Set(TavObject* pParent, float pDelay) {
  PhysicsObject::Set();
  Parent = pParent;
  CurrScale = 1;
  TavSprite* picture = NewObject<TavSprite>("WallBall: WallBall");
  picture->Set("WallBall1");
  AddChild(picture, 0, true);
  picture->SetScale(1);
  // Makes this ball, not the picture, receive the TargetCompleted command that ends the delay.
  picture->TargetDelegate = this;
  picture->SetZ(0);
  // Row 0 of the bonus walls passes 0 and shows at once; row 3 passes 3 * 0.35 = 1.05 seconds and
  // stays transparent until Command handles ShowWallBall.
  if (pDelay > 0) {
    picture->SetAlpha(0);
    picture->AddTarget("ShowWallBall," + global::FloatToString(pDelay) + ",linear", true);
  }
  mcWallBall = picture;
  name = "WallBall";
}

void WallBall::SetAlpha(float pAlpha) {
  PhysicsObject::SetAlpha(pAlpha);
  // The null check covers calls made before Set has stored the picture.
  if (TavSprite* picture = mcWallBall) picture->SetAlpha(pAlpha);
}

std::string WallBall::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  // Other commands stop here with an empty answer; only completions of other targets reach the
  // base class.
  if (pCommand != "TargetCompleted") return "";
  if (pParam1 == "ShowWallBall") {
    // It pops in: no fade, full alpha in one frame.
    if (TavSprite* picture = mcWallBall) picture->SetAlpha(1);
    return "";
  }
  return PhysicsObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
}
