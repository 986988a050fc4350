// SPDX-License-Identifier: GPL-3.0-or-later
#include "promotion/AASettingsButton.h"

#include "framework/global.h"

// Builds the switch's picture and caption and turns a tap on it into a change of the stored key.
// The on or off state has no copy in the object: Showing asks the parent for it through Command,
// and TouchEvent writes the opposite value the same way. Set has to run first, since it records
// the parent and creates both children; until then both sizes read as 0.
void AASettingsButton::Set(TavObject* pParent, int pCurrentLanguage, const std::string& pFilename, float pWidth,
                          float pTextSizeAdjust, float pTextOffsetY, int pSSWidth, int pSSHeight) {
  Parent = pParent;
  iCurrentLanguage = pCurrentLanguage;
  sFilename = pFilename;
  fWidth = pWidth;
  fTextSizeAdjust = pTextSizeAdjust;
  fTextOffsetY = pTextOffsetY;
  iSSWidth = pSSWidth;
  iSSHeight = pSSHeight;
  TapBuffer = global::Conv(4);

  TavSprite* picture = NewObject<TavSprite>("AASettingsButton: Button");
  picture->ScaleFactor = global::ResScaleFactor(true, true);
  if (iSSWidth > 0 && iSSHeight > 0)
    picture->Set(sFilename + global::ResPostfix(true, true), 0, 0, static_cast<float>(iSSWidth),
                 static_cast<float>(iSSHeight));
  else
    picture->Set(sFilename + global::ResPostfix(true, true));
  AddChild(picture, 0, true);
  picture->SetWidth(fWidth, true);
  mcButton = picture;

  TavText* text = NewObject<TavText>("AASettingsButton: Text");
  text->DropShadow(true);
  text->Set(this, global::FontMain(), "", "center", "center", 1000);
  AddChild(text, 1.4f, true);
  text->SetColor(1, 1, 1);
  text->SetMaxCharacters(60);
  text->SetXY(0, fTextOffsetY);
  text->SetScale(fTextSizeAdjust * 0.48f);
  lblText = text;
  UpdateText();
}

// With no parent to ask, the switch counts as on, and so does each reply other than "NO".
bool AASettingsButton::Showing() {
  TavObject* parent = Parent;
  return !parent || parent->Command("GetKey", kShowKey, "", "", "") != "NO";
}

void AASettingsButton::UpdateText() {
  if (TavText* text = lblText) text->SetText(std::string("Other Apps") + ": " + (Showing() ? "SHOW" : "HIDE"));
}

float AASettingsButton::CurrWidth() {
  TavSprite* picture = mcButton;
  return picture ? picture->CurrWidth() * CurrScaleX : 0;
}

float AASettingsButton::CurrHeight() {
  TavSprite* picture = mcButton;
  return picture ? picture->CurrHeight() * CurrScaleY : 0;
}

void AASettingsButton::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  // A button that is nearly or fully faded out offers no target to the focus handling.
  if (CurrAlpha <= 0.05f) return;
  // The letterbox is subtracted just as in TouchEvent, so both work with the same position.
  pTargets.push_back({CurrPosGlobal.x - global::LetterBoxWidth(), CurrPosGlobal.y - global::LetterBoxHeight(), CurrWidth(),
                      CurrHeight(), "Other Apps"});
}

std::string AASettingsButton::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  TavObject* parent = Parent;
  if (pType != 1 || !parent || !CurrVisible || !VisibleFromParent) return "";
  const float cx = CurrPosGlobal.x - global::LetterBoxWidth();
  const float cy = CurrPosGlobal.y - global::LetterBoxHeight();
  // The buffer is added twice to each size: a picture 100 wide with a TapBuffer of 4 is tested as
  // 108.
  if (!global::TapInBox(pX, pY, cx, cy, CurrWidth() + 2 * TapBuffer, CurrHeight() + 2 * TapBuffer)) return "";
  parent->Command("sound", "ButtonClick", "0.8", "", "");
  parent->Command("SetKey", kShowKey, Showing() ? "NO" : "YES", "", "");
  // Must follow SetKey, because the caption is made from a fresh read of the key.
  UpdateText();
  return "";
}
