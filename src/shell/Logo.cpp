// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Logo.h"

#include "framework/global.h"

void Logo::Set(TavObject* pParent, float pVerticalPercent) {
  Parent = pParent;
  name = "ZRV Logo";
  TavSprite* s = NewObject<TavSprite>("Logo: Logo");
  s->ScaleFactor = global::ResScaleFactor(true, true);
  s->Set("Logo" + global::ResPostfix(true, true), 0, 0, 470, 303);
  AddChild(s, 0, true);
  // Scaled once it is a child: adding re-reads the scale from the engine, where it includes
  // the picture's resolution factor, so the sizes of the logo would come out wrong otherwise.
  s->SetScale(1);
  mcLogo = s;
  SetHeight(global::GameHeight() * pVerticalPercent, true);
}

float Logo::FullWidth() {
  TavSprite* s = mcLogo;
  return s ? s->FullWidth() : 0;
}
float Logo::FullHeight() {
  TavSprite* s = mcLogo;
  return s ? s->FullHeight() : 0;
}
float Logo::CurrWidth() {
  TavSprite* s = mcLogo;
  return s ? s->CurrWidth() * CurrScaleX : 0;
}
float Logo::CurrHeight() {
  TavSprite* s = mcLogo;
  return s ? s->CurrHeight() * CurrScaleY : 0;
}

std::string Logo::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                          const std::string& pParam3, const std::string& pParam4) {
  TavObject* p = Parent;
  if (pCommand == "TargetCompleted" || !p) return "";
  if (pCommand == "StateData" || pCommand == "RandomNumber") return p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  if (pCommand == "sound") p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}
