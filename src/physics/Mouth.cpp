// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Mouth.h"

#include <algorithm>
#include <cmath>

// Swaps between two pictures of a mouth, an ordinary one in a chosen style and an O, so that one
// at most is showing. Set builds both as children and hides the O. From then on MoveDirection
// picks one from the speed it is given, while MakeWorried forces the O and keeps MoveDirection out
// until it is called with false.
Eyes::Section Mouth::MouthSection(int pStyle) {
  static constexpr Eyes::Section kMouths[9] = {
      {480, 0, 121, 64},   {480, 70, 119, 35},  {480, 110, 97, 63},
      {480, 180, 184, 91}, {480, 280, 38, 50},  {480, 340, 93, 68},
      {480, 410, 158, 110}, {360, 450, 103, 53}, {360, 510, 105, 46},
  };
  if (pStyle >= 1 && pStyle <= 9) return kMouths[pStyle - 1];
  return {480, 0, 0, 0};
}

void Mouth::Set(int pMouthID, TavObject* pParent) {
  Parent = pParent;
  MouthID = pMouthID;
  Worried = bMakeWorried = false;
  CurrVisible = true;

  const Eyes::Section m = MouthSection(pMouthID);
  TavSprite* mouth = NewObject<TavSprite>("Mouth: Mouth");
  // An unknown style has an empty cell: nothing to show (an empty section would show the sheet).
  if (m.w > 0 && m.h > 0) mouth->Set(Eyes::kSheet, m.x, m.y, m.w, m.h);
  AddChild(mouth, 0, true);
  mouth->SetScale(0.5f);
  mouth->TargetDelegate = this;
  mcMouth = mouth;

  TavSprite* worried = NewObject<TavSprite>("Mouth: MouthWorried");
  worried->Set(Eyes::kSheet, kWorriedSection.x, kWorriedSection.y, kWorriedSection.w, kWorriedSection.h);
  AddChild(worried, 0, true);
  worried->SetScale(0.5f);
  worried->TargetDelegate = this;
  worried->SetVisible(false, true);
  mcMouthWorried = worried;
}

void Mouth::ShowPart(TavSprite* pPart, bool pShow) {
  if (!pPart) return;
  pPart->SetVisible(pShow, true);
  // The picture knows from its parents whether the state around it is hidden.
  if (pShow) pPart->SetVisibleFromParent(pPart->VisibleFromParent);
}

void Mouth::MoveDirection(float pX, float pY) {
  // An O asked for by MakeWorried outranks the speed.
  if (bMakeWorried) return;
  const float m = std::max(std::fabs(pX), std::fabs(pY));
  // The two limits keep the mouth from flickering: at 60 a closed mouth stays closed, but an O
  // opened above 84.8 stays open until the speed is 48 or less.
  if ((m > kWorryAbove && !Worried) || (m > kCalmBelow && Worried)) {
    Worried = true;
    ShowPart(mcMouth, false);
    ShowPart(mcMouthWorried, CurrVisible);
    // The O grows with speed: 0.4 at 100, and no more than 1.4 from 350 up.
    if (TavSprite* w = mcMouthWorried) w->SetScale(std::min(m / 250.0f, 1.4f));
  } else {
    Worried = false;
    ShowPart(mcMouth, CurrVisible);
    ShowPart(mcMouthWorried, false);
  }
}

void Mouth::MakeWorried(bool pWorried) {
  bMakeWorried = Worried = pWorried;
  ShowPart(mcMouth, !pWorried);
  if (pWorried)
    if (TavSprite* w = mcMouthWorried) w->SetScale(0.8f);
  ShowPart(mcMouthWorried, pWorried);
}

void Mouth::UpsideDown(bool pUpsideDown) {
  // Turns the ordinary mouth only; the O keeps its rotation.
  if (TavSprite* mouth = mcMouth) mouth->SetRot(pUpsideDown ? 180.0f : 0.0f);
}

// Measured on the ordinary mouth even while the O shows, so the size doesn't depend on the mood.
float Mouth::FullWidth() {
  TavSprite* mouth = mcMouth;
  return mouth ? mouth->CurrWidth() : 0;
}

float Mouth::FullHeight() {
  TavSprite* mouth = mcMouth;
  return mouth ? mouth->CurrHeight() : 0;
}
