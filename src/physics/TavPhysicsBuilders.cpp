// SPDX-License-Identifier: GPL-3.0-or-later
// The special builders of the physics world: the walls, boxes, wall balls, gears and capital
// boxes that the bonus games stand on.
#include "physics/TavPhysics.h"

#include "physics/Box.h"
#include "physics/CapitalBox.h"
#include "physics/Gear.h"
#include "physics/TavPhysicsUnits.h"
#include "physics/WallBall.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

using namespace tavphysics;

Box* TavPhysics::BuildBox(float pX, float pY, float pRot, float pWidth, float pHeight, bool pAddToArray) {
  Box* box = NewObject<Box>("Physics: Box");
  box->Set(this);
  AddChild(box, 20, true);
  box->SetXYRot(pX, pY, pRot);
  // Stretched on each axis so that its picture, and with it the collider, spans the size.
  box->SetWidth(pWidth, false);
  box->SetHeight(pHeight, false);
  platform::RigidBody* body = box->RigidBody2D(true);
  body->SetKinematic(true);
  auto* collider = box->GameObject()->AddComponent<platform::BoxCollider>(
      platform::Vec2{kBoxSize / Ptu(), kBoxSize / Ptu()});
  collider->SetMaterial("SlipperyMaterial");
  if (pAddToArray) aryMisc.emplace_back(box);
  return box;
}

void TavPhysics::BuildBonusWalls(float pPedestalWidth) {
  constexpr int kRows = 13, kVisibleRows = 10;
  constexpr float kRowDelay = 0.35f;
  const float s = S();
  const float left = global::X(50) - pPedestalWidth / 2, right = global::X(50) + pPedestalWidth / 2;
  for (int i = 0; i < kRows; ++i) {
    // The lower rows pop in one after another; the top rows are never seen but hold the pile.
    const float y = 158 * s + static_cast<float>(i) * 68 * s;
    const float delay = static_cast<float>(i) * kRowDelay;
    BuildWallBall(0, left, y, i < kVisibleRows, delay);
    BuildWallBall(0, right, y, i < kVisibleRows, delay);
  }
}

WallBall* TavPhysics::BuildWallBall(int pIndex, float pX, float pY, bool pVisible, float pDelay) {
  WallBall* ball = NewObject<WallBall>("Physics: WallBall");
  ball->Set(this, pDelay);
  AddChild(ball, 4, true);
  ball->SetXYRot(pX, pY, 0);
  ball->SetVisible(pVisible, true);
  ball->SetScale(S());
  ball->RigidBody2D(true);
  ball->GameObject()->AddComponent<platform::CircleCollider>(kWallBallRadius / Ptu());
  MakeBodyStatic(ball);
  aryMisc.emplace_back(ball);
  return ball;
}

void TavPhysics::BuildCapitalWalls() {
  const float s = S();
  const float w = global::GameWidth() * 0.8f, d = w * 0.35f, h = 100 * s;
  // Three ramps hanging into the screen (left, left, right) and two upright walls beyond the
  // left and right edges.
  BuildBox(global::X(0) - d, global::Y(75) + 294 * s, 55, w, h, true);
  BuildBox(global::X(0) - d, global::Y(15) + 294 * s, 55, w, h, true);
  BuildBox(global::X(100) + d, global::Y(45) + 294 * s, -55, w, h, true);
  BuildBox(global::X(0) - w * 0.6f, global::Y(75) + 880 * s, 90, w * 1.8f, h, true);
  BuildBox(global::X(100) + w * 0.6f, global::Y(75) + 750 * s, 90, w * 2.3f, h, true);
}

float TavPhysics::BuildGears() {
  const float g = kGearPitch * S();
  const int n = static_cast<int>((global::GameWidth() * 0.75f + g * 0.5f) / g);
  float lastLowerX = 0;
  for (int i = 0; i < n; ++i) {
    // Each gear of a row sits one pixel lower than the one before.
    const float drop = static_cast<float>(i);
    const float fromLeft = global::X(0) + g * static_cast<float>(i);
    BuildGear(fromLeft, global::Y(75) - drop, 1);
    if (i <= 5) {
      BuildGear(fromLeft, global::Y(15) - drop, 1);
      lastLowerX = fromLeft;
    }
    BuildGear(global::X(100) - g * static_cast<float>(i), global::Y(45) - drop, -1);
  }
  return lastLowerX;
}

Gear* TavPhysics::BuildGear(float pX, float pY, float pDirection) {
  const float s = S();
  Box* base = BuildBox(pX, pY, 0, 20 * s, 20 * s, false);
  base->TurnOffColliders();

  Gear* gear = NewObject<Gear>("Physics: Gear");
  gear->Set(this);
  AddChild(gear, 20, true);
  gear->SetXYRot(pX, pY, 0);
  gear->SetVisible(true, true);
  gear->SetScale(s);
  gear->Direction = pDirection;
  gear->Base = base;
  gear->TurnOffColliders();

  platform::RigidBody* body = gear->RigidBody2D(true);
  body->SetKinematic(false);
  auto* circle = gear->GameObject()->AddComponent<platform::CircleCollider>(kGearRadius / Ptu());
  circle->SetMaterial("GearMaterial");
  // Off until the game starts, so that the objects built above the screen wait there.
  circle->SetEnabled(false);

  // The hinge turns the gear counter-clockwise for positive speeds: direction 1 runs clockwise.
  auto* hinge = base->GameObject()->AddComponent<platform::HingeJoint>();
  hinge->SetMotorSpeed(pDirection * -kGearStartSpeed);
  hinge->SetMaxMotorTorque(kGearTorque);
  hinge->SetUseMotor(true);
  hinge->SetAnchor({0, 0});
  hinge->SetConnectedBody(body);

  aryMisc.emplace_back(gear);
  return gear;
}

std::vector<Gear*> TavPhysics::DrivenGears() {
  std::vector<Gear*> gears;
  for (const auto& r : aryMisc) {
    PhysicsObject* body = r;
    if (!body || std::string(body->ClassName()) != "Gear") continue;
    Gear* gear = dynamic_cast<Gear*>(body);
    if (gear && gear->Hinge()) gears.push_back(gear);
  }
  return gears;
}

void TavPhysics::SetGearSpeed(float pSpeed) {
  for (Gear* gear : DrivenGears()) gear->Hinge()->SetMotorSpeed(-gear->Direction * pSpeed);
}

void TavPhysics::GearCollidersOn() {
  for (Gear* gear : DrivenGears()) gear->TurnOnColliders(true);
}

CapitalBox* TavPhysics::BuildCapitalBox(int pStateID, float pX, float pY, bool pStatic) {
  CapitalBox* box = NewObject<CapitalBox>("CapitalBox: CapitalBox");
  box->Set(this, pStateID);
  AddChild(box, 30, true);
  box->SetXYRot(pX, pY, 0);
  box->RigidBody2D(true);
  // A 130 x 94 box with its corners cut, like the picture.
  static const platform::Vec2 kOutline[] = {{-56, 47}, {56, 47},   {65, 38},   {65, -38},
                                            {56, -47}, {-56, -47}, {-65, -38}, {-65, 38}};
  std::vector<platform::Vec2> points;
  for (const platform::Vec2& p : kOutline) points.push_back({p.x / Ptu(), p.y / Ptu()});
  auto* polygon = box->GameObject()->AddComponent<platform::PolygonCollider>();
  polygon->SetPoints(std::move(points));
  polygon->SetMaterial("GearMaterial");
  box->SetPhysicsOn();
  if (pStatic) MakeBodyStatic(box);
  aryCapitals.emplace_back(box);
  return box;
}

std::string TavPhysics::CapitalsOnScreen() {
  std::string list;
  for (const auto& r : aryCapitals)
    if (CapitalBox* c = r; c && !c->IsGhost) list = global::AddToList(list, std::to_string(c->StateID), ",", false);
  return list;
}
