// SPDX-License-Identifier: GPL-3.0-or-later
// The star pool of the physics world: stars built once and reused for showers, single stars
// and the falling stars of the collection screens.
#include "physics/TavPhysics.h"

#include <cmath>

#include "physics/Star.h"
#include "physics/TavPhysicsUnits.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

using namespace tavphysics;

void TavPhysics::BuildStar(int pStarIndex) {
  Star* star = NewObject<Star>("Physics: Star");
  star->Set(this, pStarIndex);
  AddChild(star, kStarLayer, true);
  star->SetXYRot(-100, -100, 0);
  star->RigidBody2D(true);
  // A trigger: it reports overlaps and never pushes anything.
  auto* circle = star->GameObject()->AddComponent<platform::CircleCollider>(kStarRadius / Ptu());
  circle->SetTrigger(true);
  star->SetPhysicsOn();
  star->SetScale(1);
  MakeBodyStatic(star);
  star->SetVisible(false, true);
  aryStars.emplace_back(star);
}

Star* TavPhysics::GetFreeStar() {
  for (const auto& r : aryStars) {
    Star* star = r;
    if (!star || !star->StaticBody) continue;
    star->SetVisible(true, true);
    return star;
  }
  return nullptr;
}

void TavPhysics::StarShower(float pX, float pY, float pRadius, float pScale) {
  if (TavObject* p = Parent) p->Command("sound", "StarsTwinkle", "1.0", "1.0", "");
  const float s = S();
  const double step = 360.0 / kNumStarsShower;
  double a = Rand(0, static_cast<float>(step));
  for (int i = 0; i < kNumStarsShower; ++i) {
    Star* star = GetFreeStar();
    // With the pool used up the ring keeps its spacing for the stars it does get.
    if (!star) continue;
    const double radians = a * pi / 180.0;
    const float c = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    star->SetScale(s * pScale);
    star->SetXYRot(pX + c * pRadius, pY + sn * pRadius, 0);
    MakeBodyDynamic(star);
    platform::RigidBody* body = star->RigidBody2D(true);
    SetVelocityPixels(body, c * kShowerSpeed * s, sn * kShowerSpeed * s);
    body->SetAngularVelocity(Rand(-3, 3));
    a += step;
  }
}

void TavPhysics::StarSingle(float pX, float pY, float pRadius, float pScale) {
  Star* star = GetFreeStar();
  if (!star) return;
  const float s = S();
  star->SetScale(s * pScale);
  star->SetXYRot(pX, pY, 0);
  MakeBodyDynamic(star);
  platform::RigidBody* body = star->RigidBody2D(true);
  SetVelocityPixels(body, Rand(-3, 3) * 16 * s, Rand(1, 3) * 16 * s);
  body->SetAngularVelocity(Rand(-4, 4));
}

void TavPhysics::KeepInFrontOfStars(TavObject* pObject) const {
  platform::SceneObject* so = pObject ? pObject->Owner() : nullptr;
  const platform::SceneObject* mine = Owner();
  const platform::SceneObject* parent = so ? so->Parent() : nullptr;
  if (!so || !mine || !parent) return;
  // Nearer is a smaller z. The stars lie kStarLayer nearer than this object; the text goes one
  // layer nearer still. Its parent may be turned about y (a character facing the other way), so
  // the depth is found through the parent's own transform.
  const float target = mine->WorldPosition().z - kStarLayer - 1;
  const platform::Vec3 p = so->LocalPosition();
  const platform::Mat4& m = parent->WorldMatrix();
  const float atZero = m.TransformPoint({p.x, p.y, 0}).z;
  const float perUnit = m.TransformPoint({p.x, p.y, 1}).z - atZero;
  if (std::abs(perUnit) < 1e-6f) return;
  const float localZ = (target - atZero) / perUnit;
  pObject->SetZ(-localZ / pObject->DepthSign(), true);
}

void TavPhysics::StarFall(float pScale, bool pRedWhitBlue, float pScreensHigh) {
  if (TavObject* p = Parent) p->Command("sound", "StarsTwinkle", Num(pScreensHigh * 0.84f), "", "");
  const float w = global::GameWidth(), h = global::GameHeight(), s = S();
  for (const auto& r : aryStars) {
    Star* star = r;
    if (!star || !star->StaticBody) continue;
    const float third = w / 3;
    const float x = pRedWhitBlue ? Rand(third * static_cast<float>(star->iColor - 1), third * static_cast<float>(star->iColor))
                                 : Rand(0, w);
    const float y = Rand(h, h * pScreensHigh);
    star->SetXYRot(x, y, 0);
    star->SetScale(s * pScale);
    MakeBodyDynamic(star);
    star->SetVisible(true, true);
    // Gravity brings them down; they only spin.
    star->RigidBody2D(true)->SetAngularVelocity(Rand(-55, 55));
  }
}

void TavPhysics::ParkStarsOffScreen() {
  for (const auto& r : aryStars) {
    Star* star = r;
    if (!star || star->StaticBody) continue;
    if (star->CurrX < global::X(0) - 100 || star->CurrX > global::X(100) + 100 || star->CurrY < -100) {
      MakeBodyStatic(star);
      star->SetVisible(false, true);
    }
  }
}
