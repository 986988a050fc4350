// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/TavObject.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"
#include "platform/Log.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"

namespace {
constexpr float kNoLayer = -99999.0f;

platform::Engine& Eng() { return platform::Engine::Get(); }

// Splits at every comma, empty fields kept in place.
std::vector<std::string> SplitFields(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(',', start);
    if (at == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, Other };

Easing EasingFromName(const std::string& n) {
  if (n == "linear") return Easing::Linear;
  if (n == "easein") return Easing::EaseIn;
  if (n == "easeout") return Easing::EaseOut;
  if (n == "easeinout") return Easing::EaseInOut;
  return Easing::Other;
}

float CosDegrees(float degrees) {
  return static_cast<float>(std::cos(static_cast<double>(degrees) * 3.14159265358979323846 / 180.0));
}

// The eased fraction of a step at time t (before its end).
float TweenWeight(float t, float total, Easing e, float p) {
  const float f = t / total;
  const float g = 89.0f * f;
  float w;
  switch (e) {
    case Easing::Linear: w = f; break;
    case Easing::EaseIn: w = p * f + (1.0f - p) * CosDegrees(g + 271.0f); break;
    case Easing::EaseOut: w = 1.0f - CosDegrees(g); break;
    case Easing::EaseInOut:
      w = f < 0.5f ? (1.0f - CosDegrees(2.0f * g)) * 0.5f
                   : CosDegrees(2.0f * (g - 45.0f) + 271.0f) * 0.5f + 0.5f;
      break;
    default: w = 0; break;
  }
  return w;
}

float Tween(float a, float b, float t, float total, Easing e, float p) {
  if (t >= total) return a + (b - a);
  return a + (b - a) * TweenWeight(t, total, e, p);
}

// Round half to even, as whole degrees are compared when re-reading a rotation.
long long RoundEven(float v) { return static_cast<long long>(std::nearbyint(v)); }
}  // namespace

// ---------------------------------------------------------------- placement

void TavObject::SetXY(float pX, float pY) {
  CurrX = pX;
  CurrY = pY;
  platform::SceneObject* so = Owner();
  if (!so) return;
  const float ptu = global::PixelsToUnits();
  so->SetLocalPosition({pX / ptu, pY / ptu, so->LocalPosition().z});
  const platform::Vec3 w = so->WorldPosition();
  CurrPosGlobal = {w.x * ptu, w.y * ptu};
}

void TavObject::SetXYRot(float pX, float pY, float pRot) {
  CurrX = pX;
  CurrY = pY;
  CurrRot = pRot;
  SetXY(pX, pY);
  SetRot(pRot);
}

void TavObject::SetXYGlobal(float pX, float pY) {
  platform::SceneObject* so = Owner();
  if (!so) return;
  const float ptu = global::PixelsToUnits();
  so->SetWorldPosition({pX / ptu, pY / ptu, so->WorldPosition().z});
  const platform::Vec3 l = so->LocalPosition();
  CurrX = l.x * ptu;
  CurrY = l.y * ptu;
  CurrPosGlobal = {pX, pY};
}

void TavObject::SetZ(float pZ, bool pRelative) {
  CurrZ = pZ;
  platform::SceneObject* so = Owner();
  if (!so) return;
  const float d = pRelative ? -pZ : global::ConvertZ(pZ);
  platform::Vec3 p = so->LocalPosition();
  p.z = d * AdjustZ;
  so->SetLocalPosition(p);
}

void TavObject::SetRot(float pRot) {
  CurrRot = pRot;
  platform::SceneObject* so = Owner();
  if (!so) return;
  so->SetLocalEulerAngles({0, fRotationY, -pRot});
  CurrRotGlobal = -so->WorldEulerAngles().z;
}

void TavObject::SetRotGlobal(float pRot) {
  CurrRotGlobal = pRot;
  platform::SceneObject* so = Owner();
  if (!so) return;
  so->SetWorldEulerAngles({0, fRotationY, -pRot});
  CurrRot = -so->LocalEulerAngles().z;
}

void TavObject::SetRot(const platform::Quat& pRot) {
  if (platform::SceneObject* so = Owner()) so->SetLocalRotation(pRot);
}

void TavObject::SetOffset(float pOffsetX, float pOffsetY) {
  OffsetX = pOffsetX;
  OffsetY = pOffsetY;
}

float TavObject::RealX() {
  if (OffsetX == 0.5f) return CurrX;
  const float w = CurrWidth();
  return CurrX + w * 0.5f - w * OffsetX;
}

float TavObject::RealY() {
  if (OffsetY == 0.5f) return CurrY;
  const float h = CurrHeight();
  return CurrY + h * 0.5f - h * OffsetY;
}

void TavObject::FlipX(bool pFlip, bool pFlipChildZs) {
  if (pFlip == FlippedX) return;
  FlippedX = pFlip;
  fRotationY = pFlip ? 180.0f : 0.0f;
  SetRot(CurrRot);
  // A half turn about y also turns the children's depth around; they turn it back.
  for (TavObject* c : Children()) c->FlipZ();
}

void TavObject::FlipZ() {
  AdjustZ = -AdjustZ;
  SetZ(CurrZ, true);
  for (TavObject* c : Children()) c->FlipZ();
}

platform::Vec2 TavObject::GamePosition() {
  platform::SceneObject* so = Owner();
  if (!so) return {CurrX, CurrY};
  const float ptu = global::PixelsToUnits();
  const platform::Vec3 w = so->WorldPosition();
  return {w.x * ptu, w.y * ptu};
}

// ---------------------------------------------------------------- scale and size

void TavObject::SetScale(float pScale) {
  CurrScaleX = CurrScaleY = CurrScale = pScale;
  if (platform::SceneObject* so = Owner()) {
    const float s = ScaleFactor * pScale;
    so->SetLocalScale({s, s, s});
  }
}

void TavObject::SetScaleX(float pScaleX) {
  CurrScaleX = pScaleX;
  if (platform::SceneObject* so = Owner()) {
    platform::Vec3 s = so->LocalScale();
    s.x = ScaleFactor * pScaleX;
    so->SetLocalScale(s);
  }
}

void TavObject::SetScaleY(float pScaleY) {
  CurrScaleY = pScaleY;
  if (platform::SceneObject* so = Owner()) {
    platform::Vec3 s = so->LocalScale();
    s.y = ScaleFactor * pScaleY;
    so->SetLocalScale(s);
  }
}

void TavObject::SetScaleZ(float pScale) {
  if (platform::SceneObject* so = Owner()) {
    CurrScaleZ = pScale;
    platform::Vec3 s = so->LocalScale();
    s.z = pScale;
    so->SetLocalScale(s);
  }
}

void TavObject::SetWidth(float pWidth, bool pAdjustBothAxes) {
  const float w = FullWidth();
  if (w < 0.1f) platform::Log("TavObject SetWidth (" + name + ") - WARNING FULLWIDTH EQUALS ZERO!");
  const float s = pWidth / w;
  if (pAdjustBothAxes) SetScale(s);
  else SetScaleX(s);
}

void TavObject::SetHeight(float pHeight, bool pAdjustBothAxes) {
  const float h = FullHeight();
  if (h < 0.1f) platform::Log("TavObject SetHeight (" + name + ") - WARNING FULLHEIGHT EQUALS ZERO!");
  const float s = pHeight / h;
  if (pAdjustBothAxes) SetScale(s);
  else SetScaleY(s);
}

namespace {
float MustOverride(const char* what) {
  platform::Log(std::string("TavObject ") + what +
                " - YOU MUST OVERRIDE THIS FUNCTION!  ########################################");
  return 0;
}
}  // namespace

float TavObject::FullWidth() { return MustOverride("FullWidth"); }
float TavObject::FullHeight() { return MustOverride("FullHeight"); }
float TavObject::CurrWidth() { return MustOverride("CurrWidth"); }
float TavObject::CurrHeight() { return MustOverride("CurrHeight"); }

// ---------------------------------------------------------------- alpha, colour, material

namespace {
// Set while SetAlphaFromParent runs the node's own SetAlpha: it passes the alpha on to the
// children itself, so the base does not walk them a second time.
thread_local int gPassingFromParent = 0;
}  // namespace

void TavObject::SetAlpha(float pAlpha) {
  CurrAlpha = pAlpha;
  const float passed = AlphaAdjust * pAlpha;
  const bool fromParent = gPassingFromParent > 0;
  for (TavObject* c : Children()) {
    if (!c->LockAlphaToParent) continue;
    fRealAlpha = passed;
    if (!fromParent) c->SetAlphaFromParent(passed);
  }
}

void TavObject::SetAlphaFromParent(float pAlpha) {
  CurrAlpha = pAlpha;
  ++gPassingFromParent;
  SetAlpha(pAlpha);
  --gPassingFromParent;
  const float passed = AlphaAdjust * pAlpha;
  for (TavObject* c : Children())
    if (c->LockAlphaToParent) c->SetAlphaFromParent(passed);
}

void TavObject::SetColor(float pR, float pG, float pB) {
  fColorR = std::clamp(pR, 0.0f, 1.0f);
  fColorG = std::clamp(pG, 0.0f, 1.0f);
  fColorB = std::clamp(pB, 0.0f, 1.0f);
  SetAlpha(CurrAlpha);
}

void TavObject::SetSpriteMaterial(const std::shared_ptr<platform::Material>& pMaterial,
                                  bool pDisableAlphaUpdates) {
  for (TavObject* c : Children()) c->SetSpriteMaterial(pMaterial, pDisableAlphaUpdates);
}

// ---------------------------------------------------------------- visibility

void TavObject::SetVisible(bool pVisible, bool pUpdateChildren) {
  CurrVisible = pVisible;
  if (!pUpdateChildren) return;
  for (TavObject* c : Children())
    if (c->CurrVisible) c->SetVisibleFromParent(pVisible);
}

void TavObject::SetVisibleFromParent(bool pVisible) {
  for (TavObject* c : Children()) {
    c->VisibleFromParent = pVisible;
    if (c->CurrVisible) c->SetVisibleFromParent(pVisible);
  }
}

// ---------------------------------------------------------------- commands

std::string TavObject::Command(const std::string& pCommand, const std::string& pParam1,
                               const std::string& pParam2, const std::string& pParam3,
                               const std::string& pParam4) {
  if (pCommand == "sound" || pCommand == "GetKey" || pCommand == "SetKey") {
    if (TavObject* p = Parent) return p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  }
  return "";
}

// ---------------------------------------------------------------- physics switches

void TavObject::ShowBoxes() {
  platform::SceneObject* so = Owner();
  if (!so) return;
  for (platform::SceneObject* c : so->Children())
    for (auto* col : c->GetComponents<platform::Collider>()) col->SetOutlineVisible(true);
  for (auto* col : so->GetComponents<platform::Collider>()) col->SetOutlineVisible(true);
}

namespace {
std::vector<platform::Collider*> CollidersInOrder(platform::SceneObject* so) {
  // Circles, then boxes, then polygons, the order in which shapes are switched.
  std::vector<platform::Collider*> out;
  if (!so) return out;
  const auto all = so->GetComponents<platform::Collider>();
  for (auto shape : {platform::Collider::Shape::Circle, platform::Collider::Shape::Box,
                     platform::Collider::Shape::Polygon})
    for (auto* c : all)
      if (c->GetShape() == shape) out.push_back(c);
  return out;
}
}  // namespace

void TavObject::TurnOnColliders(bool pOn) {
  for (auto* c : CollidersInOrder(Owner())) c->SetEnabled(pOn);
}

void TavObject::SetTrigger(bool pTrigger) {
  for (auto* c : CollidersInOrder(Owner())) c->SetTrigger(pTrigger);
}

void TavObject::FixBoxes() {
  platform::SceneObject* so = Owner();
  if (!so) return;
  for (platform::SceneObject* c : so->Children()) {
    const platform::Vec3 s = c->LocalScale();
    if (s.x < 0.02f || s.y < 0.02f) {
      platform::Log("TavObject FixBoxes  " + name + " HAS SCALE LESS THAN MIN");
      return;
    }
  }
}

void TavObject::SetPhysicsOn() {
  PhysicsOn = true;
  EnableRigidBodies();
  EnableColliders();
}

void TavObject::SetPhysicsOff() {
  PhysicsOn = false;
  DisableRigidBodies();
  DisableColliders();
}

void TavObject::EnableRigidBodies() {
  if (Owner())
    for (auto* b : Owner()->GetComponents<platform::RigidBody>()) b->SetKinematic(false);
}

void TavObject::DisableRigidBodies() {
  if (Owner())
    for (auto* b : Owner()->GetComponents<platform::RigidBody>()) b->SetKinematic(true);
}

void TavObject::EnableColliders() {
  // Off and on again: the shape is rebuilt from the current outline and scale.
  for (auto* c : CollidersInOrder(Owner())) {
    c->SetEnabled(false);
    c->SetEnabled(true);
  }
}

void TavObject::DisableColliders() {
  for (auto* c : CollidersInOrder(Owner())) c->SetEnabled(false);
}

void TavObject::RemoveAllPhysics() {
  platform::SceneObject* so = Owner();
  if (!so) return;
  for (auto* c : CollidersInOrder(so)) so->RemoveComponent(c);
  for (auto* b : so->GetComponents<platform::RigidBody>()) so->RemoveComponent(b);
}

// ---------------------------------------------------------------- hierarchy

std::vector<TavObject*> TavObject::Children() const {
  std::vector<TavObject*> out;
  out.reserve(aryChildren.size());
  for (const auto& c : aryChildren)
    if (TavObject* t = c.Get()) out.push_back(t);
  return out;
}

void TavObject::AddChild(TavObject* pChild, float pZ, bool pRelative) {
  if (!pChild || pChild == this) return;
  hasChildrenList_ = true;
  platform::SceneObject* so = Owner();
  platform::SceneObject* childSo = pChild->Owner();
  if (so && childSo) childSo->SetParent(so, true);
  if (TavObject* old = pChild->Parent; old && old != this) {
    // A child belongs to one parent: leave the old list.
    auto& list = old->aryChildren;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<TavObject>& r) { return r.Get() == pChild; }),
               list.end());
  }
  // Only a child that already calls this object its parent can be in the list already.
  if (pChild->Parent.Get() != this ||
      std::none_of(aryChildren.begin(), aryChildren.end(), [&](const Ref<TavObject>& r) { return r.Get() == pChild; }))
    aryChildren.emplace_back(pChild);
  pChild->Parent = this;
  if (childSo) {
    const float ptu = global::PixelsToUnits();
    const platform::Vec3 lp = childSo->LocalPosition();
    pChild->CurrX = lp.x * ptu;
    pChild->CurrY = lp.y * ptu;
    const platform::Vec3 ls = childSo->LocalScale();
    pChild->CurrScaleX = ls.x;
    pChild->CurrScaleY = ls.y;
    pChild->CurrScale = (ls.x + ls.y) * 0.5f;
    // Keep whole turns already in CurrRot where they agree with the engine's angle.
    const long long a = RoundEven(-childSo->LocalEulerAngles().z);
    const long long b = RoundEven(pChild->CurrRot);
    const long long k = ((a % 360) - b) % 360;
    if (k != 0) pChild->CurrRot += static_cast<float>(k);
  }
  pChild->SetZ(pZ > kNoLayer ? pZ : 0.0f, pRelative);
  pChild->HasBeenChild = true;
}

void TavObject::DetachChild(TavObject* child, bool destroy) {
  if (platform::SceneObject* cs = child->Owner(); cs && cs->Parent()) cs->SetParent(nullptr, true);
  if (destroy) {
    child->ClearTarget();
    child->Destroy();
  }
  child->Parent = nullptr;
}

void TavObject::RemoveChild(TavObject* pChild, bool pDestroy) {
  if (!pChild) return;
  if (hasChildrenList_) {
    aryChildren.erase(std::remove_if(aryChildren.begin(), aryChildren.end(),
                                     [&](const Ref<TavObject>& r) { return r.Get() == pChild || !r.Get(); }),
                      aryChildren.end());
  }
  DetachChild(pChild, pDestroy);
}

void TavObject::RemoveAllChildren(bool pDestroy) {
  // The list is taken first so that nothing a child does while it goes can edit it mid-walk.
  std::vector<Ref<TavObject>> list;
  list.swap(aryChildren);
  for (const auto& r : list)
    if (TavObject* c = r.Get()) DetachChild(c, pDestroy);
  hasChildrenList_ = false;
}

TavObject* TavObject::GetChildByName(const std::string& pName, bool pPartial) {
  for (TavObject* c : Children()) {
    if (pPartial ? global::IndexOf(c->name, pName) >= 0 : c->name == pName) return c;
  }
  return nullptr;
}

void TavObject::SetName(const std::string& pName) {
  name = pName;
  CurrPosGlobal = {0, 0};
}

void TavObject::ShowInfo() {
  std::string line = "TavObject ShowInfo (" + name + ") CurrScale=" + global::FloatToString(CurrScale) +
                     " CurrScaleX=" + global::FloatToString(CurrScaleX) + " CurrScaleY=" + global::FloatToString(CurrScaleY);
  if (platform::SceneObject* so = Owner()) {
    const platform::Vec3 s = so->LocalScale();
    line += " localScale=(" + global::FloatToString(s.x) + ", " + global::FloatToString(s.y) + ", " + global::FloatToString(s.z) + ")";
  }
  platform::Log(line);
}

// ---------------------------------------------------------------- lifetime

void TavObject::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  PhysicsOn = false;
  ClearTarget();
  RemoveAllChildren(true);
  if (platform::SceneObject* so = Owner(); so && !so->IsDestroyed()) Eng().Destroy(so);
}

// ---------------------------------------------------------------- per frame

void TavObject::Update() {
  if (UpdatingTarget) UpdateTarget(Eng().GetTime().deltaTime);
  if (destroyed_) return;
  RefreshGlobals();
}

void TavObject::RefreshGlobals() {
  platform::SceneObject* so = Owner();
  if (!so) return;
  const float ptu = global::PixelsToUnits();
  if (PhysicsOn) {
    const platform::Vec3 lp = so->LocalPosition();
    CurrX = lp.x * ptu;
    CurrY = lp.y * ptu;
    CurrRot = -so->LocalEulerAngles().z;
  }
  const platform::Vec3 w = so->WorldPosition();
  CurrPosGlobal = {w.x * ptu, w.y * ptu};
  CurrRotGlobal = -so->WorldEulerAngles().z;
}

// ---------------------------------------------------------------- timeline

void TavObject::AddTarget(const std::string& pTarget, bool pClear) {
  hasTargetQueue_ = true;
  if (pClear) ClearTarget();
  aryTargetQueue.push_back(pTarget);
  if (!MovingTarget) {
    MovingTarget = true;
    GetNextTarget();
    if (MovingTarget) UpdatingTarget = true;
  }
}

void TavObject::ClearTarget() {
  if (!hasTargetQueue_) return;
  aryTargetQueue.clear();
  CurrentTarget = "";
  GetNextTarget();
}

void TavObject::GotoTarget() {
  if (!hasTargetQueue_ || MovingTarget) return;
  MovingTarget = true;
  GetNextTarget();
  if (MovingTarget) UpdatingTarget = true;
}

void TavObject::GetNextTarget() {
  while (true) {
    if (aryTargetQueue.empty()) {
      MovingTarget = false;
      UpdatingTarget = false;
      return;
    }
    CurrentTarget = aryTargetQueue.front();
    aryTargetQueue.erase(aryTargetQueue.begin());
    std::vector<std::string> f = SplitFields(CurrentTarget);

    // Validate before touching any state: a malformed step is logged and skipped.
    float seconds = 0;
    bool ok = f.size() >= 2 && global::TryParseFloat(f[1], seconds) && seconds >= 0;
    float ends[6] = {0, 0, 0, 0, 0, 0};
    bool has[6] = {false, false, false, false, false, false};
    for (int i = 0; ok && i < 6; ++i) {
      const std::size_t idx = static_cast<std::size_t>(4 + i);
      if (idx < f.size() && !f[idx].empty()) {
        has[i] = true;
        ok = global::TryParseFloat(f[idx], ends[i]);
      }
    }
    const std::string easing = f.size() > 2 && !f[2].empty() ? f[2] : "linear";
    const std::string param = f.size() > 3 ? f[3] : "";
    const Easing e = EasingFromName(easing);
    float p = 0;
    if (ok && !param.empty() && (e == Easing::EaseIn || e == Easing::EaseOut || e == Easing::EaseInOut))
      ok = global::TryParseFloat(param, p);
    if (!ok) {
      platform::Log("TavObject AddTarget (" + name + ") - BAD TARGET STRING \"" + CurrentTarget +
                    "\" SKIPPED");
      CurrentTarget = "";
      continue;
    }

    aryCurrentTarget = std::move(f);
    sTargetName = aryCurrentTarget.empty() ? "" : aryCurrentTarget[0];
    CurrentTargetName = sTargetName;
    nTotalTime = seconds;
    sTransitionType = easing;
    sTransitionParam = param;
    easing_ = static_cast<int>(e);
    easingParam_ = p;
    CurrentTime = 0;
    TargetingX = TargetingY = TargetingScaleX = TargetingScaleY = TargetingRotation = TargetingAlpha = false;
    iStartX = iEndX = CurrX;
    iStartY = iEndY = CurrY;
    nStartScaleX = nEndScaleX = CurrScaleX;
    nStartScaleY = nEndScaleY = CurrScaleY;
    nStartRotation = nEndRotation = CurrRot;
    nStartAlpha = nEndAlpha = CurrAlpha;
    if (has[0]) { iEndX = ends[0]; TargetingX = true; }
    if (has[1]) { iEndY = ends[1]; TargetingY = true; }
    if (has[2]) { nEndScaleX = ends[2]; TargetingScaleX = true; }
    if (has[3]) { nEndScaleY = ends[3]; TargetingScaleY = true; }
    if (has[4]) { nEndRotation = ends[4]; TargetingRotation = true; }
    if (has[5]) {
      nEndAlpha = ends[5];
      // An object already shown at full alpha is not faded to full again.
      TargetingAlpha = !(nEndAlpha >= 1.0f && fRealAlpha >= 1.0f);
    }
    return;
  }
}

float TavObject::ComputeTween(float pStart, float pEnd, float pCurrentTime, float pTotalTime,
                              const std::string& pTransitionType, const std::string& pTransitionParam) {
  const Easing e = EasingFromName(pTransitionType);
  float p = 0;
  if (!pTransitionParam.empty() && (e == Easing::EaseIn || e == Easing::EaseOut || e == Easing::EaseInOut))
    p = global::ParseFloat(pTransitionParam, 0);
  return Tween(pStart, pEnd, pCurrentTime, pTotalTime, e, p);
}

void TavObject::UpdateTarget(float pDelatTime) {
  if (!MovingTarget) return;
  CurrentTime += pDelatTime;
  if (CurrentTime > nTotalTime) CurrentTime = nTotalTime;
  const Easing e = static_cast<Easing>(easing_);
  // The curve is the same for every tweened value: work it out once.
  const bool atEnd = CurrentTime >= nTotalTime;
  const float w = atEnd ? 1.0f : TweenWeight(CurrentTime, nTotalTime, e, easingParam_);
  auto tw = [&](float a, float b) { return atEnd ? a + (b - a) : a + (b - a) * w; };
  if (TargetingX) CurrX = tw(iStartX, iEndX);
  if (TargetingY) CurrY = tw(iStartY, iEndY);
  if (TargetingX || TargetingY) SetXY(CurrX, CurrY);
  if (TargetingScaleX && TargetingScaleY) {
    CurrScaleX = tw(nStartScaleX, nEndScaleX);
    CurrScaleY = tw(nStartScaleY, nEndScaleY);
    if (CurrScaleX == CurrScaleY) {
      SetScale(CurrScaleX);
    } else {
      SetScaleX(CurrScaleX);
      SetScaleY(CurrScaleY);
    }
  } else if (TargetingScaleX) {
    CurrScaleX = tw(nStartScaleX, nEndScaleX);
    SetScaleX(CurrScaleX);
  } else if (TargetingScaleY) {
    CurrScaleY = tw(nStartScaleY, nEndScaleY);
    SetScaleY(CurrScaleY);
  }
  if (TargetingRotation) {
    CurrRot = tw(nStartRotation, nEndRotation);
    SetRot(CurrRot);
  }
  if (TargetingAlpha) {
    CurrAlpha = tw(nStartAlpha, nEndAlpha);
    SetAlpha(CurrAlpha);
  }
  if (CurrentTime >= nTotalTime) {
    CurrentTarget = "";
    CurrentTargetName = "";
    LastTargetCompleted = sTargetName;
    const std::string completed = LastTargetCompleted;
    GetNextTarget();
    TargetCompleted(completed);
  }
}

void TavObject::TargetCompleted(const std::string& TargetName) {
  TavObject* receiver = TargetDelegate ? TargetDelegate.Get() : Parent.Get();
  if (receiver) receiver->Command("TargetCompleted", TargetName, "", "", "");
}

void TavObject::FadeUp(float pTime, float pDelay) {
  ClearTarget();
  if (pDelay > 0) AddTarget("Delay," + global::FloatToString(pDelay) + ",linear,,,,,,,0", false);
  AddTarget("FadeUp," + global::FloatToString(pTime) + ",linear,,,,,,,1", false);
}
