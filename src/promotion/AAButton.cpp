// SPDX-License-Identifier: GPL-3.0-or-later
#include "promotion/AAButton.h"

#include "framework/global.h"
#include "promotion/AppAutomation.h"

void AAButton::Set(TavObject* pParent, float pWidth) {
  Parent = pParent;
  fButtonWidth = global::Conv(pWidth);
  TapBuffer = global::Conv(8);
  DisplayButton();
  if (AppAutomation* loader = AppAutomation::Find()) {
    sDateTimeButtonLoaded = AppAutomation::GetKey("AAButton-DATETIME");
    // Also while pictures are still coming: the day's answer may have been checked already
    // while the button's own picture is still on its way.
    const bool fetching = loader->LoadAAData();
    bCheckForUpdate = fetching || loader->bLoadingImageInProcess || !loader->sLoadImageQueue.empty();
  }
}

void AAButton::DisplayButton() {
  bShowingButton = false;
  if (AppAutomation::GetKey("AAButton").empty()) return;
  std::shared_ptr<platform::Texture> picture = AppAutomation::LoadStoredPicture("AAButton");
  if (!picture) {
    // The file has gone (or was never this game's): forget it and fetch the data again. Its
    // date goes too, so that the picture fetched again counts as new even within the same second.
    AppAutomation::SetKey("AAButton", "");
    AppAutomation::SetKey("AAButton-URL", "");
    AppAutomation::SetKey("AAButton-DATETIME", "");
    AppAutomation::ResetDateTime();
    return;
  }
  if (TavSprite* old = mcButton) RemoveChild(old, true);
  TavSprite* sprite = NewObject<TavSprite>("AAButton: Button");
  sprite->Set(picture);
  sprite->ScaleFactor = global::ResScaleFactor(true, true);
  AddChild(sprite, 0, true);
  sprite->SetScale(1);
  sprite->SetWidth(fButtonWidth, true);
  sprite->SetXY(0, 0);
  mcButton = sprite;
  bShowingButton = true;
  if (TavObject* parent = Parent) parent->Command("AAButtonShown");
}

void AAButton::Update() {
  TavObject::Update();
  if (!bCheckForUpdate) return;
  fTimeCounter += platform::Engine::Get().GetTime().deltaTime;
  if (fTimeCounter < kDuration) return;
  fTimeCounter = 0;
  const std::string loaded = AppAutomation::GetKey("AAButton-DATETIME");
  if (loaded != sDateTimeButtonLoaded) {
    sDateTimeButtonLoaded = loaded;
    bCheckForUpdate = false;
    DisplayButton();
  }
}

float AAButton::CurrWidth() {
  TavSprite* s = mcButton;
  return s && bShowingButton ? s->CurrWidth() * CurrScaleX : 0;
}

float AAButton::CurrHeight() {
  TavSprite* s = mcButton;
  return s && bShowingButton ? s->CurrHeight() * CurrScaleY : 0;
}

bool AAButton::InButton(float pX, float pY) {
  const float cx = CurrPosGlobal.x - global::LetterBoxWidth();
  const float cy = CurrPosGlobal.y - global::LetterBoxHeight();
  return global::TapInBox(pX, pY, cx, cy, CurrWidth() + 2 * TapBuffer, CurrHeight() + 2 * TapBuffer);
}

std::string AAButton::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (pType == 1) {
    bTapBegan = bShowingButton && !bButtonTapped && InButton(pX, pY);
  } else if (pType == 3 && bTapBegan && bShowingButton && !bButtonTapped && InButton(pX, pY)) {
    bButtonTapped = true;
    if (TavObject* parent = Parent) parent->Command("AAButtonTap");
  }
  return "";
}
