// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Pedestal.h"

#include "framework/global.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"

// Builds a pedestal picture with an optional name on it, slides it up from under the screen and
// gives it a body that other bodies can rest on. Set makes both parts hidden; Raise, which has to
// come after it, shows them and starts the climb. The body comes separately from
// AddPedestalPhysics, and the collider has the fixed design size whatever the picture's scale is.
void Pedestal::Set(TavObject* pParent, const std::string& pName) {
  PhysicsObject::Set();
  Parent = pParent;
  TavSprite* picture = NewObject<TavSprite>("Pedestal: Pedestal");
  picture->ScaleFactor = global::ResScaleFactor(true, true);
  picture->Set("Pedestal" + global::ResPostfix(true, true));
  AddChild(picture, 0, true);
  picture->SetVisible(false, true);
  picture->TargetDelegate = this;
  picture->SetScale(1);
  mcPedestal = picture;

  // Without a name lblPlayerName stays empty, so code that uses it has to test it first, as Raise
  // does.
  if (pName.empty()) return;
  TavText* text = NewObject<TavText>("Pedestal: PlayerName");
  text->DropShadow(true);
  text->SetWordWrap(38);
  text->Set(this, "Impact", pName, "center", "center", 20);
  AddChild(text, 1, true);
  text->SetVisible(false, true);
  text->SetColor(1, 1, 1);
  text->SetScale(0.5f);
  // In the pedestal's own pixels, so the name grows and shrinks with it.
  text->SetXY(0, kNameY);
  lblPlayerName = text;
}

float Pedestal::RestingY(int pPosition) {
  const float s = global::ScreenScale();
  // Any position but 2 gets the bottom place, which also clears the screen's bottom margin.
  return pPosition == 2 ? 56 * s : 2 * s + global::BottomMargin();
}

float Pedestal::RestingTop(int pPosition, float pWidth) {
  // Half the height that belongs to pWidth at the picture's proportions: a width of 526 adds 65.5,
  // so position 2 at screen scale 1 gives 121.5.
  return RestingY(pPosition) + 0.5f * pWidth * kColliderHeight / kColliderWidth;
}

void Pedestal::Raise(int pPosition) {
  const float s = global::ScreenScale();
  // Placed under the bottom edge before it is made visible, so it never flashes at its old place.
  SetXYRot(global::X(50), -120 * s, 0);
  AddTarget("Raise,1,linear,,," + global::FloatToString(RestingY(pPosition)), true);
  if (TavSprite* picture = mcPedestal) picture->SetVisible(true, true);
  if (TavText* text = lblPlayerName) text->SetVisible(true, true);
}

void Pedestal::AddPedestalPhysics() {
  platform::SceneObject* so = Owner();
  if (!so) return;
  platform::RigidBody* body = RigidBody2D(true);
  body->SetMass(1);
  // A kinematic body isn't pushed by what lies on it; it goes where the object is moved.
  body->SetKinematic(true);
  oRigidbody2D = body;
  const float u = global::PixelsToUnits();
  // Colliders are measured in scene units, so the design pixels are divided by the pixels per
  // unit.
  auto* box = so->AddComponent<platform::BoxCollider>(platform::Vec2{kColliderWidth / u, kColliderHeight / u});
  box->SetMaterial("PedestalMaterial");
}

float Pedestal::FullWidth() {
  TavSprite* picture = mcPedestal;
  return picture ? picture->FullWidth() : 0;
}

float Pedestal::FullHeight() {
  TavSprite* picture = mcPedestal;
  return picture ? picture->FullHeight() : 0;
}

float Pedestal::CurrWidth() {
  TavSprite* picture = mcPedestal;
  // The picture's own scale is already in its CurrWidth; the pedestal's scale comes on top.
  return picture ? picture->CurrWidth() * CurrScaleX : 0;
}

float Pedestal::CurrHeight() {
  TavSprite* picture = mcPedestal;
  return picture ? picture->CurrHeight() * CurrScaleY : 0;
}

std::string Pedestal::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  // These three go up to the parent; any other command gets an empty answer here and doesn't reach
  // PhysicsObject::Command.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    TavObject* p = Parent;
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }
  return "";
}
