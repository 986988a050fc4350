// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Eyes.h"

#include <cmath>

#include "framework/global.h"

namespace {
// Two independent loops keep the eyes alive, both driven by steps whose ends come back to Command.
// A step named "RandomPupil" or "Blink" starts the next round when it ends; other names only move
// something or fill time. Pupil movement is queued on the carrier, and Update copies its position
// to the pupils, while blinks change the height of the two sprites directly. This split lets a
// blink and a glance run at the same time.
std::string Num(float v) { return global::FloatToString(v); }

TavSprite* SheetSprite(const std::string& sceneName, const Eyes::Section& s) {
  TavSprite* sprite = NewObject<TavSprite>(sceneName);
  sprite->Set(Eyes::kSheet, s.x, s.y, s.w, s.h);
  return sprite;
}
}  // namespace

Eyes::Section Eyes::EyeWhitesSection(int pStyle) {
  static constexpr Section kWhites[9] = {
      {0, 0, 147, 105},   {0, 120, 158, 115},   {0, 240, 168, 102},
      {0, 360, 135, 108}, {0, 480, 168, 111},   {180, 0, 163, 110},
      {180, 120, 155, 115}, {180, 240, 160, 119}, {180, 360, 159, 115},
  };
  // Styles count from 1 and the array from 0. A style outside 1 to 9 gets the fixed section below.
  if (pStyle >= 1 && pStyle <= 9) return kWhites[pStyle - 1];
  return {0, 0, 170, 100};
}

Eyes::Section Eyes::PupilsSection(int pStyle) {
  static constexpr Section kPupils[9] = {
      {360, 0, 89, 43},   {360, 50, 97, 47},  {360, 100, 106, 40},
      {360, 150, 82, 45}, {360, 200, 105, 46}, {360, 250, 95, 45},
      {360, 300, 95, 47}, {360, 350, 99, 49}, {360, 400, 98, 48},
  };
  if (pStyle >= 1 && pStyle <= 9) return kPupils[pStyle - 1];
  // Outside 1 to 9 the section's y still follows the style: style 10 gives 50 * 9 = 450.
  return {360, 50.0f * static_cast<float>(pStyle - 1), 170, 100};
}

void Eyes::Set(int pEyeID, TavObject* pParent) {
  Parent = pParent;
  EyesID = pEyeID;
  PupilDistanceX = 14.400001f;
  PupilDistanceY = 15;

  TavSprite* whites = SheetSprite("Eyes: Eyes", EyeWhitesSection(pEyeID));
  AddChild(whites, 0, true);
  whites->TargetDelegate = this;
  whites->SetXY(0, 0);
  whites->SetScale(1);
  mcEyes = whites;

  TavSprite* pupils = SheetSprite("Eyes: Pupils", PupilsSection(pEyeID));
  AddChild(pupils, 0.4f, true);
  pupils->TargetDelegate = this;
  pupils->SetXY(0, 0);
  pupils->SetScale(1);
  mcPupils = pupils;

  TavObject* carrier = NewObject<TavObject>("Eyes: PupilControl");
  AddChild(carrier, 0.4f, true);
  carrier->SetXYRot(0, 0, 0);
  carrier->SetScale(1);
  carrier->TargetDelegate = this;
  // This step names no position, so the pupils rest in the middle for a second before the first
  // drift.
  carrier->AddTarget("RandomPupil,1,linear", true);
  mcPupilControl = carrier;

  const float t = global::RandomNumber(1.5f, 3, false);
  // The first wait is random too, so pairs of eyes made together do not all blink at the same
  // moment.
  whites->AddTarget("Blink," + Num(t) + ",linear", true);
}

void Eyes::RandomPupil() {
  TavObject* carrier = mcPupilControl;
  if (!carrier) return;
  const float x = global::RandomNumber(-PupilDistanceX, PupilDistanceX, true);
  const float y = global::RandomNumber(-PupilDistanceY, PupilDistanceY, true);
  const float p = global::RandomNumber(1, 2.6f, false);
  carrier->AddTarget("RandomPupilPause," + Num(p) + ",linear", true);
  // The name makes the loop: when this glide ends, Command calls RandomPupil again. The pause
  // before it has another name, so its end starts nothing.
  carrier->AddTarget("RandomPupil,1,linear,," + Num(x) + "," + Num(y), false);
}

void Eyes::Blink() {
  const float t = global::RandomNumber(2, 4, false);
  // One duration and one wait are drawn for both sprites, so whites and pupils close and open
  // together. At 0.2 s the whole blink takes 0.4 s.
  const float d = global::RandomNumber(0.15f, 0.25f, false);
  if (TavSprite* whites = mcEyes) {
    whites->AddTarget("BlinkClose," + Num(d) + ",easeout,,,,,0", true);
    whites->AddTarget("BlinkOpen," + Num(d) + ",easein,,,,,1", false);
    whites->AddTarget("Blink," + Num(t) + ",linear", false);
  }
  if (TavSprite* pupils = mcPupils) {
    pupils->AddTarget("PupilBlinkClose," + Num(d) + ",easeout,,,,,0", true);
    pupils->AddTarget("PupilBlink," + Num(d) + ",easein,,,,,1", false);
    // The pupils' wait must not be called "Blink": the whites' wait already starts the next round,
    // and a second one would start it twice.
    pupils->AddTarget("PupilBlinkPause," + Num(t) + ",linear", false);
  }
}

void Eyes::LookAngle(float pAngle, bool pImmediate, bool pOverride) {
  TavObject* carrier = mcPupilControl;
  if (!carrier) return;
  // An ordinary look gives way while a step named "LookAt" is running, which covers the glide and
  // also the hold of an overriding look.
  if (!pOverride && carrier->CurrentTargetName == "LookAt") return;
  const double g = (static_cast<double>(pAngle) - 90.0) * 3.14159265358979323846 / 180.0;
  // An angle of 0 gives g = -90 degrees, so x = 0 and y = -30: straight down. An angle of 90 gives
  // x = -28.8 and y = 0, to the left. The factor 2 takes a look twice as far as the random drift.
  const float x = static_cast<float>(-2.0 * PupilDistanceX * std::cos(g));
  const float y = static_cast<float>(2.0 * PupilDistanceY * std::sin(g));
  if (pImmediate) {
    // Clearing the steps also ends the drift loop; it starts again only with a look that glides or
    // with LookForward.
    carrier->ClearTarget();
    carrier->SetXYRot(x, y, 0);
    return;
  }
  carrier->AddTarget("LookAt,.4,linear,," + Num(x) + "," + Num(y), true);
  if (!pOverride) {
    // After the glide the pupils stay for 3 s, but under a name that lets another ordinary look
    // cut in. When the wait ends, the drift resumes.
    carrier->AddTarget("RandomPupil,3,linear", false);
  } else {
    // The hold repeats the name "LookAt" so that ordinary looks are refused for these 2.9 s as
    // well. The short step after it restarts the drift.
    carrier->AddTarget("LookAt,2.9,linear", false);
    carrier->AddTarget("RandomPupil,.1,linear", false);
  }
}

void Eyes::LookForward() {
  TavObject* carrier = mcPupilControl;
  if (carrier) carrier->ClearTarget();
  if (TavSprite* pupils = mcPupils) {
    // Only the pupils lose their blink steps. The whites keep theirs, so the next "Blink" still
    // comes and drives both sprites again.
    pupils->ClearTarget();
    pupils->SetXYRot(0, 0, 0);
    // A blink cut short would leave the pupils flattened until the next one: they take the
    // eye whites' height again.
    if (TavSprite* whites = mcEyes) pupils->SetScaleY(whites->CurrScaleY);
  }
  if (carrier) {
    carrier->SetXYRot(0, 0, 0);
    carrier->AddTarget("RandomPupil,3,linear", true);
  }
}

void Eyes::RotAdjustment(float pRotAdjustment) {
  if (TavSprite* whites = mcEyes) whites->SetRot(pRotAdjustment);
  if (TavSprite* pupils = mcPupils) pupils->SetRot(pRotAdjustment);
}

void Eyes::CancelEyeMovement() {
  // Blinking goes on, since its steps are on the sprites and not on the carrier.
  if (TavObject* carrier = mcPupilControl) carrier->ClearTarget();
}

std::string Eyes::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                          const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    if (pParam1 == "RandomPupil") RandomPupil();
    else if (pParam1 == "Blink") Blink();
  }
  return "";
}

void Eyes::Update() {
  TavObject::Update();
  TavSprite* pupils = mcPupils;
  TavObject* carrier = mcPupilControl;
  // The pupils' position is overwritten here, so a lasting move has to be made on the carrier.
  if (pupils && carrier) pupils->SetXY(carrier->CurrX, carrier->CurrY);
}

float Eyes::FullWidth() {
  TavSprite* whites = mcEyes;
  return whites ? whites->CurrWidth() : 0;
}

float Eyes::FullHeight() {
  TavSprite* whites = mcEyes;
  return whites ? whites->CurrHeight() : 0;
}
