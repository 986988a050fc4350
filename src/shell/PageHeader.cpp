// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PageHeader.h"

#include "framework/global.h"

void PageHeader::Set(const std::string& pPageTitle, bool bShort) {
  std::string picture = "PageHeader";
  // Banners are drawn for screens of 3:4; on narrower phones they are squeezed across to the
  // game width (their height stays) so that the ribbon ends do not leave the screen.
  float f = 1, widthLimit = global::GameWidth();
  if (pPageTitle == "Pile Up") {
    picture = "HeaderPileUp";
  } else if (pPageTitle == "Map It") {
    picture = "HeaderMapIt";
  } else if (pPageTitle == "Capital Drop") {
    picture = "HeaderCapitalDrop";
    f = 0.9f;
    widthLimit = 0.46f * global::GameWidth();
  } else if (pPageTitle == "Puzzler") {
    picture = "HeaderPuzzler";
  }
  const float k = global::ScreenScale();
  TavSprite* s = NewObject<TavSprite>("PageHeader: " + picture);
  s->ScaleFactor = global::ResScaleFactor(true, true);
  s->Set(picture + global::ResPostfix(true, true));
  AddChild(s, 0, true);
  s->SetScale(f * k);
  if (bShort) s->SetScaleY(f * 0.82f * k);
  if (s->CurrWidth() > widthLimit) s->SetWidth(widthLimit, false);
  s->SetXY(global::X(50), global::Y(100) - s->CurrHeight() * 0.5f - 0.82f * global::SafeSpaceMarginTop());
  mcPageHeader = s;

  if (picture == "PageHeader") {
    TavText* text = NewObject<TavText>("PageHeader: Text");
    text->DropShadow(true);
    text->Set(this, "Impact", pPageTitle, "center", "center", 1000);
    AddChild(text, 1, true);
    text->SetColor(1, 1, 1);
    text->SetMaxCharacters(kMaxTitleCharacters);
    text->SetXY(s->CurrX, s->CurrY);
    text->SetScale((bShort ? 0.41f : 0.5f) * k);
    // A long title ("Maximilianusss's States") shrinks to the plate between the ribbon ends.
    // The mesh measures in its own units; its measured height stands for the line. A new
    // scale may pick another size of the font, so the fit is measured again.
    const float room = kTitleRoom * s->CurrWidth();
    for (int attempt = 0; attempt < 3; ++attempt) {
      const float measuredHeight = text->CurrHeight();
      const float width = measuredHeight > 0 ? text->CurrWidth() / measuredHeight * text->TextHeight() : 0;
      if (width <= room) break;
      text->SetScale(text->CurrScale * room / width * 0.995f);
    }
    lblHeader = text;
  }
}

float PageHeader::FullWidth() {
  TavSprite* s = mcPageHeader;
  return s ? s->FullWidth() : 0;
}
float PageHeader::FullHeight() {
  TavSprite* s = mcPageHeader;
  return s ? s->FullHeight() : 0;
}
float PageHeader::CurrWidth() {
  TavSprite* s = mcPageHeader;
  return s ? s->CurrWidth() : 0;
}
float PageHeader::CurrHeight() {
  TavSprite* s = mcPageHeader;
  return s ? s->CurrHeight() : 0;
}
