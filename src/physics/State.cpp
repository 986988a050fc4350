// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/State.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "facts/StateData.h"
#include "framework/global.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace {
// Builds a state from its record and runs its face, movement and contacts. Set reads the record
// through the parent's "StateData" command, so the parent must be able to answer before Set is
// called; AddStatePhysics reads the outline the same way and comes after it. Each frame Update
// advances the funny face, counts still frames and feeds the mouth with the speed, then stores
// position and speed. OnContactBegin relies on that stored speed, and timeline steps report their
// end to Command.
std::string Num(float v) { return global::FloatToString(v); }

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// Bump speeds are measured against this many scene units per second (times the screen scale).
constexpr float kFullBumpSpeed = 14.0f;
// A share of the full bump speed, not a speed itself.
constexpr float kQuietBump = 0.2f;

float Dt() { return platform::Engine::Get().GetTime().deltaTime; }
}  // namespace

std::string State::Data(const std::string& pField) {
  TavObject* p = Parent;
  // Without a parent each field reads as empty, and the parsers fall back to their defaults.
  return p ? p->Command("StateData", std::to_string(StateID), pField, "", "") : "";
}

namespace {
// ShareAtlas and PrefetchAtlas use the same name and the same picture list, so that a prefetch
// serves the later request. Change them together.
constexpr const char* kStatesAtlas = "StatesAtlas";

std::vector<std::string> AtlasPictures(TavObject* pParent) {
  std::vector<std::string> pictures{Eyes::kSheet};
  for (int id = 1; id <= StateData::kStateCount; ++id) {
    const std::string stateName = pParent->Command("StateData", std::to_string(id), "name", "", "");
    // An id without a name has no picture file to add.
    if (!stateName.empty()) pictures.push_back(global::StateFileName(stateName));
  }
  return pictures;
}
}  // namespace

std::shared_ptr<const platform::SharedAtlas> State::ShareAtlas(TavObject* pParent) {
  if (!pParent) return nullptr;
  platform::Engine& engine = platform::Engine::Get();
  auto shared = engine.GetResources().ShareAtlas(kStatesAtlas, AtlasPictures(pParent));
  // Screens show their first states a few frames after they open: the atlas goes to the
  // renderer in strips meanwhile, not whole on the frame that first draws it.
  if (shared) engine.GetRenderer().UploadAhead(shared->atlas);
  return shared;
}

void State::PrefetchAtlas(TavObject* pParent) {
  if (pParent) platform::Engine::Get().GetResources().PrefetchAtlas(kStatesAtlas, AtlasPictures(pParent));
}

void State::Set(TavObject* pParent, int pState, bool pEyesMouth) {
  PhysicsObject::Set();
  Parent = pParent;
  StateID = pState;
  nScale = 1;
  // Must follow PhysicsObject::Set, which puts 0 in the first two. The far-off value keeps the
  // first frame from counting as still.
  LastCurrX = LastCurrY = LastCurrRot = kNoPosition;
  kStalelDiff = 0.07f * global::ScreenScale();
  // A new state counts as moving until it has been still for long enough, also for the world,
  // whose frame step may come before the state's first one.
  SetActive();

  fScaleFactor = global::ParseFloat(Data("scale"), 1);
  // Written as a negation so that it catches NaN as well as zero and negatives; ScaleRelative
  // divides by this value.
  if (!(fScaleFactor > 0)) fScaleFactor = 1;
  fInsetScaleFactor = global::ParseFloat(Data("insetscale"), 0);
  // A record without an inset scale uses the ordinary one, so fScaleFactor has to be settled
  // first.
  if (!(fInsetScaleFactor > 0)) fInsetScaleFactor = fScaleFactor;
  Width = static_cast<float>(global::ParseInt(Data("width")));
  Height = static_cast<float>(global::ParseInt(Data("height")));
  MapX = global::ParseFloat(Data("mapx"));
  MapY = global::ParseFloat(Data("mapy"));
  const std::string offset = Data("offset");
  fAnchorX = global::ParseFloat(global::GetFromList(offset, 1, ","), 0.5f);
  fAnchorY = global::ParseFloat(global::GetFromList(offset, 2, ","), 0.5f);

  // The name comes before the picture, because the picture's file name is made from it.
  SetName(Data("name"));
  TavSprite* body = NewObject<TavSprite>("State: Body");
  body->SetOffset(fAnchorX, fAnchorY);
  body->PixelDensity = global::StatePictureDensity();
  body->Set(global::StateFileName(name), -1, -1, -1, -1);
  AddChild(body, 0, true);
  body->SetScale(1);
  mcBody = body;
  SetOffset(fAnchorX, fAnchorY);

  if (pEyesMouth) {
    nEyesDistance = global::ParseFloat(Data("eyedist"));
    iEyesAngle = global::ParseInt(Data("eyeangle"));
    nEyesScale = global::ParseFloat(Data("eyescale"), 1);
    nEyesRot = global::ParseFloat(Data("eyerot"));
    Eyes* eyes = NewObject<Eyes>("State: Eyes");
    eyes->Set(global::ParseInt(Data("eyetype")), this);
    // The face hangs on the body picture and so moves and turns with it, while its Parent, given
    // in Set, is the state.
    body->AddChild(eyes, 0.4f, true);
    eyes->SetScale(nEyesScale);
    mcEyes = eyes;

    nMouthDistance = global::ParseFloat(Data("mouthdist"));
    iMouthAngle = global::ParseInt(Data("mouthangle"));
    nMouthScale = global::ParseFloat(Data("mouthscale"), 1);
    nMouthRot = global::ParseFloat(Data("mouthrot"));
    Mouth* mouth = NewObject<Mouth>("State: Mouth");
    mouth->Set(global::ParseInt(Data("mouthtype")), this);
    body->AddChild(mouth, 0.4f, true);
    mouth->SetScale(nMouthScale);
    mcMouth = mouth;
  }
  // Stored at half the record's value; PlaceFacePart doubles it again, so neither side can change
  // alone.
  nEyesDistance *= 0.5f;
  nMouthDistance *= 0.5f;
  if (Eyes* eyes = mcEyes) PlaceFacePart(eyes, nEyesDistance, iEyesAngle, nEyesRot);
  if (Mouth* mouth = mcMouth) PlaceFacePart(mouth, nMouthDistance, iMouthAngle, nMouthRot);
}

void State::PlaceFacePart(TavObject* pPart, float pDistance, int pAngle, float pRot) {
  // The distance was halved: this puts the part at the record's distance from the anchor, in
  // the direction of its angle clockwise from straight up.
  const double a = (pAngle + 90) * kRadiansPerDegree;
  // For a record distance of 40, stored as 20, angle 0 gives (0, 40), straight up, and angle 90
  // gives (40, 0), to the right.
  const float x = static_cast<float>(-2.0 * pDistance * nScale * std::cos(a));
  const float y = static_cast<float>(2.0 * pDistance * nScale * std::sin(a));
  pPart->SetXYRot(x, y, pRot);
}

// The text reads "x,y-x,y@x,y": "@" parts the pieces and "-" the points, which leaves no room for
// negative coordinates.
std::vector<std::vector<platform::Vec2>> State::OutlinePaths(const std::string& pVertices) {
  std::vector<std::vector<platform::Vec2>> paths;
  if (pVertices.empty()) return paths;
  const int pieces = global::ListSize(pVertices, "@");
  for (int i = 1; i <= pieces; ++i) {
    const std::string piece = global::GetFromList(pVertices, i, "@");
    std::vector<platform::Vec2> path;
    const int points = global::ListSize(piece, "-");
    for (int j = 1; j <= points; ++j) {
      const std::string point = global::GetFromList(piece, j, "-");
      // The point (584, 712) becomes (100, 100), which is half its distance from the anchor along
      // each axis. A point that doesn't parse is skipped and the rest of the path is kept.
      float x = 0, y = 0;
      if (!global::TryParseFloat(global::GetFromList(point, 1, ","), x) ||
          !global::TryParseFloat(global::GetFromList(point, 2, ","), y))
        continue;
      // Outline points are picture pixels of the full-size art with the anchor at (384, 512);
      // the state shows the half-size picture.
      path.push_back({(x - 512) * 0.5f + 64, (y - 384) * 0.5f - 64});
    }
    // A piece without a single readable point gives no path, and so no collider.
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

void State::AddStatePhysics(bool pIsCapitalDrop) {
  platform::SceneObject* so = Owner();
  if (!so) return;
  const std::string material = pIsCapitalDrop ? "StateMaterial2" : "StateMaterial";
  // A larger scale factor means a smaller picture, so the mass falls as it grows: 6 up to a factor
  // of 350, 3 at 975, and never under 0.5.
  const float a = std::clamp((fScaleFactor - 350.0f) / 1250.0f, 0.0f, 1.0f);
  platform::RigidBody* body = RigidBody2D(true);
  body->SetMass(std::max((1 - a) * 6, 0.5f));
  oRigidbody2D = body;
  const float ptu = global::PixelsToUnits();
  // The outline is in pixels and the colliders in scene units. A record without an outline gets a
  // body but no collider.
  for (auto& path : OutlinePaths(Data("vertices"))) {
    for (auto& p : path) p = {p.x / ptu, p.y / ptu};
    auto* collider = so->AddComponent<platform::PolygonCollider>();
    collider->SetPoints(std::move(path));
    collider->SetMaterial(material);
  }
  SetPhysicsOn();
}

void State::SetActive() {
  // Restarts the count, so the state has to lie still for the full number of frames again before
  // it is at rest.
  StaleCount = 0;
  Active = true;
}

// ---------------------------------------------------------------- sizes

float State::FullWidth() {
  TavSprite* body = mcBody;
  return body ? body->FullWidth() : 0;
}

float State::FullHeight() {
  TavSprite* body = mcBody;
  return body ? body->FullHeight() : 0;
}

float State::CurrWidth() {
  TavSprite* body = mcBody;
  // The picture's own scale times the state's.
  return body ? body->CurrWidth() * CurrScaleX : 0;
}

float State::CurrHeight() {
  TavSprite* body = mcBody;
  return body ? body->CurrHeight() * CurrScaleY : 0;
}

float State::ScaleToFitBox(float pX, float pY) {
  const float w = FullWidth(), h = FullHeight();
  // Without a loaded picture there is nothing to divide by, so the scale stays 1.
  if (!(w > 0) || !(h > 0)) return 1;
  // The tighter side decides: a 200 by 100 picture in a 100 by 100 box gets 0.5.
  return std::min(pY / h, pX / w);
}

platform::Vec2 State::RealCenterOffset() {
  const float w = CurrWidth(), h = CurrHeight();
  // With a width of 100 and an anchor at 0.3 the x offset is -20: the node sits 20 left of the
  // picture's centre.
  return {-(w * 0.5f - fAnchorX * w), -(h * 0.5f - fAnchorY * h)};
}

float State::MouthX() {
  Mouth* mouth = mcMouth;
  // Relative to the state's node at its present scale; the state's rotation isn't applied.
  return mouth ? mouth->CurrX * CurrScale : 0;
}

float State::MouthY() {
  Mouth* mouth = mcMouth;
  return mouth ? mouth->CurrY * CurrScale : 0;
}

// ---------------------------------------------------------------- the face

void State::LookAt(float pX, float pY, bool pImmediate, bool pOverride) {
  Eyes* eyes = mcEyes;
  if (!eyes) return;
  const float a = global::ComputeAngle(CurrX, CurrY, pX, pY);
  // The eyes turn with the state, so its own rotation is taken out of the direction.
  eyes->LookAngle(a + 180 - CurrRot, pImmediate, pOverride);
}

void State::LookForward() {
  if (Eyes* eyes = mcEyes) eyes->LookForward();
}

void State::Blink() {
  if (Eyes* eyes = mcEyes) eyes->Blink();
}

void State::CancelEyeMovement() {
  if (Eyes* eyes = mcEyes) eyes->CancelEyeMovement();
}

void State::MakeWorried(bool pWorried) {
  if (Mouth* mouth = mcMouth) mouth->MakeWorried(pWorried);
}

void State::MakeHappy(bool pHappy) {
  if (Mouth* mouth = mcMouth) mouth->UpsideDown(!pHappy);
}

void State::FunnyFace() {
  Eyes* eyes = mcEyes;
  Mouth* mouth = mcMouth;
  // One face at a time, and only with both eyes and mouth. A second tap doesn't restart the
  // running face.
  if (ShowingFunny || !eyes || !mouth) return;
  RandomFunny = static_cast<int>(global::RandomNumber(1, 3, true));
  switch (RandomFunny) {
    case 1:
      // The angle at which the eyes start their circle in FunnyStep.
      FunnyData = global::RandomNumber(1, 360, true);
      mouth->MakeWorried(true);
      FunnyDuration = 1;
      break;
    case 2:
      // Here FunnyData is a clock for the glances and FunnyData2 holds their direction.
      FunnyData = 0;
      FunnyData2 = global::RandomNumber(1, 360, true);
      mouth->UpsideDown(true);
      eyes->LookAngle(FunnyData2, false, false);
      FunnyDuration = 1.2f;
      break;
    default:
      FunnyData = 0;
      mouth->UpsideDown(true);
      FunnyDuration = 1.2f;
      break;
  }
  FunnyTime = 0;
  ShowingFunny = bProcessFunny = true;
}

void State::CancelFunny() {
  ShowingFunny = bProcessFunny = false;
  Eyes* eyes = mcEyes;
  Mouth* mouth = mcMouth;
  // Undoes what the chosen face changed. RandomFunny is 0 until a first face has been pulled, and
  // then nothing is touched.
  switch (RandomFunny) {
    case 1:
      if (eyes) eyes->LookForward();
      if (mouth) mouth->MakeWorried(false);
      break;
    case 2:
      if (mouth) mouth->UpsideDown(false);
      break;
    case 3:
      if (eyes) eyes->RotAdjustment(0);
      if (mouth) mouth->UpsideDown(false);
      break;
    default:
      break;
  }
}

void State::FunnyStep(float pDeltaTime) {
  Eyes* eyes = mcEyes;
  if (!eyes) return;
  const float p = FunnyPercent;
  switch (RandomFunny) {
    case 1:
      // The share of time gone by makes one full turn from the random start angle.
      eyes->LookAngle(FunnyData + p * 360, true, false);
      break;
    case 2:
      FunnyData += pDeltaTime;
      // The clock also marks the stage: past 0.4 the eyes look the opposite way and it jumps to 1,
      // past 1.4 they look back and it jumps to 2. Each glance is thus given once, about 0.4
      // seconds apart.
      if (FunnyData > 0.4f && FunnyData < 1) {
        eyes->LookAngle(FunnyData2 + 180, false, false);
        FunnyData = 1;
      } else if (FunnyData > 1.4f && FunnyData < 2) {
        eyes->LookAngle(FunnyData2, false, false);
        FunnyData = 2;
      }
      break;
    case 3:
      eyes->RotAdjustment(p * 360);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- movement on the timeline

void State::SetScaleAnimate(float pScale, float pSeconds) {
  AddTarget("SetScaleAnimate," + Num(pSeconds) + ",linear,,,," + Num(pScale) + "," + Num(pScale), true);
}

void State::BounceTo(float pX, float pY, bool pRealCenter, float pDelay) {
  const float w = CurrWidth(), h = CurrHeight();
  // Turns a target for the picture's centre into one for the node, the same shift as
  // RealCenterOffset.
  if (pRealCenter) {
    pX -= w * 0.5f - fAnchorX * w;
    pY -= h * 0.5f - fAnchorY * h;
  }
  SetVisible(true, true);
  // Without this, Command wouldn't hear the end of the fall and the thud would be missing.
  TargetDelegate = this;
  // Starts straight above the target, wholly over the top edge, and waits there during the delay.
  SetXYRot(pX, global::Y(100) + CurrHeight() + 10, 0);
  // The first step replaces the old timeline; the ones after it are appended.
  AddTarget("Delay," + Num(pDelay) + ",linear", true);
  AddTarget("BounceToFall,.8,easeout,,," + Num(pY), false);
  // Three shrinking hops: up 15, 6.7 and 3.75 pixels, taking 0.3, 0.2 and 0.15 seconds each way.
  for (int i = 2; i <= 4; ++i) {
    const float fi = static_cast<float>(i);
    AddTarget("BounceToUp," + Num(0.6f / fi) + ",easein,,," + Num(pY + 60.0f / (fi * fi)), false);
    AddTarget("BounceToDown," + Num(0.6f / fi) + ",easeout,,," + Num(pY), false);
  }
  AddTarget("MoveCompleted,.05,linear", false);
}

void State::MoveToCenter() {
  const float w = CurrWidth();
  const float x = global::X(50) - (w * 0.5f - fAnchorX * w);
  // Appended, so it runs after the steps already waiting. It shares its name with the last step of
  // BounceTo, so its end clears the timeline too.
  AddTarget("MoveCompleted,.5,linear,," + Num(x), false);
}

// ---------------------------------------------------------------- commands and frames

std::string State::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                           const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    if (pParam1 == "MoveCompleted") {
      ClearTarget();
    } else if (pParam1 == "BounceToFall") {
      if (TavObject* p = Parent) p->Command("sound", "SmallThud", ".6", "", "");
    } else if (pParam1 == "DestroyFade" || pParam1 == "DestroyMe") {
      // The base class runs the delayed removal, so its two steps have to be passed on.
      PhysicsObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    }
    return "";
  }
  if (pCommand == "StateData" || pCommand == "RandomNumber") {
    // The eyes and mouth have the state as their parent, and the state doesn't hold the table
    // itself, so the question goes further up.
    TavObject* p = Parent;
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }
  if (pCommand == "sound") {
    if (TavObject* p = Parent) p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  return "";
}

void State::Update() {
  PhysicsObject::Update();
  // The base update may have ended this object, and then nothing below may touch it.
  if (IsDestroyed()) return;
  const float dt = Dt();

  if (bProcessFunny && ShowingFunny) {
    FunnyTime += dt;
    FunnyPercent = FunnyTime / FunnyDuration;
    if (FunnyPercent > 1) CancelFunny();
    else FunnyStep(dt);
  }

  // Compares with the end of the previous frame; the same small limit serves for pixels and for
  // degrees.
  const bool still = std::fabs(CurrX - LastCurrX) < kStalelDiff && std::fabs(CurrY - LastCurrY) < kStalelDiff &&
                     std::fabs(CurrRot - LastCurrRot) < kStalelDiff;
  if (still) {
    ++StaleCount;
    // Rest begins on the 61st still frame in a row; a single moving frame starts the count over.
    if (StaleCount > kStillFrames) Active = false;
  } else {
    StaleCount = 0;
    Active = true;
  }

  Mouth* mouth = mcMouth;
  // Movement by the timeline, such as BounceTo, isn't being thrown about and doesn't open the
  // mouth.
  const bool timelineMoves = MovingTarget && (TargetingX || TargetingY);
  if (OpenMouthOnMove && mouth && !timelineMoves && !ShowingFunny) {
    fProcessFace += dt;
    // Skips the first frame, when the distance from kNoPosition would look like an enormous speed.
    if (LastCurrX > kNoPosition + 1) {
      const float s = global::ScreenScale();
      // Divided by the screen scale, so the mouth's limits mean the same on every screen size.
      DiffX += (CurrX - LastCurrX) / s;
      DiffY += (CurrY - LastCurrY) / s;
    }
    if (fProcessFace >= kFaceSeconds) {
      // The mean velocity of the sample: 12 design pixels in 0.12 seconds is 100 per second,
      // enough to open the O.
      mouth->MoveDirection(DiffX / fProcessFace, DiffY / fProcessFace);
      DiffX = DiffY = 0;
      // The time left over counts towards the next sample.
      fProcessFace -= kFaceSeconds;
    }
  }

  // Has to stay below the stillness and mouth steps, which need the previous frame's values.
  LastCurrX = CurrX;
  LastCurrY = CurrY;
  LastCurrRot = CurrRot;
  // Keeps the speed for OnContactBegin, since the body's speed may already have changed once a
  // knock is reported. It is the value of Speed(), whatever the field's name says. Passing false
  // avoids giving a body to a state that is only drawn.
  if (platform::RigidBody* body = RigidBody2D(false)) fLastVelocityY = body->Speed();
}

void State::OnContactBegin(const platform::ContactEvent& event) {
  // A trigger (a star flying past) is an overlap, not a knock: no look and no bump sound.
  if (IsDestroyed() || event.trigger) return;
  if (event.other && !ShowingFunny) {
    // Only another state draws the eyes; other bodies can still cause the bump sound below.
    if (auto* other = dynamic_cast<State*>(event.other->GetBehaviour()); other && !other->IsDestroyed())
      LookAt(other->CurrX, other->CurrY, false, false);
  }
  const float full = kFullBumpSpeed * global::ScreenScale();
  // At screen scale 1 a speed of 7 gives 0.5, 14 or more gives 1, and 2.8 or less makes no sound.
  const float v = std::min(fLastVelocityY, full) / full;
  if (v > kQuietBump) {
    // Only a request left in the fields, and a later knock overwrites one still waiting there.
    PlaySound = "StateBump";
    PlaySoundParam = Num(v);
  }
}

void State::Destroy() {
  // Stops the face first, so that no further step of it runs on a state being taken down.
  ShowingFunny = bProcessFunny = false;
  PhysicsObject::Destroy();
}
