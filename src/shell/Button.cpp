// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Button.h"

#include "framework/global.h"

namespace {

struct ButtonType {
  const char* picture;  // nullptr: no picture and no caption
  float scaleX, scaleY;
  bool caption;
  float textScale;
  float margin;  // touch margin in pixels of a 1024-high screen
};

ButtonType TypeOf(int type) {
  switch (type) {
    case 1: case 2: return {"ButtonMain", 1, 1, true, 1, 0};
    case 3: case 4: return {"ButtonMain2", 1, 1, true, 1, 0};
    case 5: return {"ButtonMed", 1, 1, true, 1, 0};
    case 6: return {"ButtonMed", 1, 0.65f, true, 1, 0};
    case 7: return {"ButtonMed", 0.65f, 0.65f, true, 1, 0};
    case 8: return {"ButtonSmall", 1, 1, true, 1, 0};
    case 9: return {"ButtonMed", 0.8f, 0.63f, true, 1, 8};
    case 10: return {"ButtonWarning", 1, 1, true, 0.7f, 0};
    case 11: return {"ButtonNav", 1, 1, true, 0.8f, 0};
    case 16: return {"ButtonInfo", 1, 1, false, 1, 38};
    case 17: return {"ButtonExit", 1, 1, false, 1, 38};
    case 18: return {"ButtonPrev", 1, 1, false, 1, 0};
    case 19: return {"ButtonNext", 1, 1, false, 1, 0};
    case 20: return {"ButtonQuestion", 1, 1, false, 1, 38};
    case 23: return {"ButtonSpeaker", 1, 1, false, 1, 38};
    case 21: return {"ButtonMain", 1, 0.8f, true, 1, 0};
    case 22: return {"ButtonMain2", 0.8f, 0.69f, true, 1, 0};
    default: return {nullptr, 1, 1, false, 1, 0};  // 12 to 15 and unknown types
  }
}

}  // namespace

void Button::Set(TavObject* pParent, const std::string& pText, int pType) {
  Parent = pParent;
  sButtonText = sButtonValue = pText;
  name = "Button: " + pText + "-" + std::to_string(pType);
  const ButtonType t = TypeOf(pType);
  bHaveText = t.caption;
  fButtonScaleAdjustX = t.scaleX;
  fButtonScaleAdjustY = t.scaleY;
  fTextScaleFactor = t.textScale;
  TapBuffer = t.margin * global::ScreenScale();

  if (t.picture) {
    TavSprite* picture = NewObject<TavSprite>("Button: Button");
    picture->ScaleFactor = global::ResScaleFactor(true, true);
    picture->Set(std::string(t.picture) + global::ResPostfix(true, true));
    AddChild(picture, 0, true);
    picture->SetScaleX(fButtonScaleAdjustX);
    picture->SetScaleY(fButtonScaleAdjustY);
    mcButton = picture;
    if (bIsProfile) TextOffset = -0.25f * picture->FullWidth();
  }
  if (t.picture && bHaveText) {
    TavText* text = NewObject<TavText>("Button: Text: " + pText);
    text->DropShadow(true);
    text->Set(this, "Impact", pText, bIsProfile ? "left" : "center", "center", 1000);
    text->SetColor(1, 1, 1);
    text->SetMaxCharacters(40);
    AddChild(text, 1.4f, true);
    text->SetXY(TextOffset + TextOffsetX, TextOffsetY);
    text->SetScale(fTextScaleFactor * 0.55f);
    lblText = text;
  }
  SetScale(1);
}

void Button::SetText(const std::string& pText) {
  sButtonText = pText;
  if (TavText* t = lblText) t->SetText(pText);
}

void Button::Hide() {
  IsHidden = true;
  if (TavSprite* b = mcButton) b->SetVisible(false, true);
  if (TavText* t = lblText) t->SetVisible(false, true);
}

void Button::Show() {
  IsHidden = false;
  if (TavSprite* b = mcButton) b->SetVisible(true, true);
  if (TavText* t = lblText) t->SetVisible(true, true);
}

void Button::Enable(bool pSetOpacity) {
  IsEnabled = true;
  if (pSetOpacity) CurrAlpha = 1;
}

void Button::Disable(bool pSetOpacity) {
  IsEnabled = false;
  if (pSetOpacity) CurrAlpha = 76.0f / 255.0f;
}

float Button::FullWidth() {
  TavSprite* b = mcButton;
  return b ? b->FullWidth() * fButtonScaleAdjustX : 0;
}

float Button::FullHeight() {
  TavSprite* b = mcButton;
  return b ? b->FullHeight() * fButtonScaleAdjustY : 0;
}

float Button::CurrWidth() {
  TavSprite* b = mcButton;
  return b ? b->CurrWidth() * CurrScaleX : 0;
}

float Button::CurrHeight() {
  TavSprite* b = mcButton;
  return b ? b->CurrHeight() * CurrScaleY : 0;
}

std::string Button::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  // A button reacts only where it can be seen: not hidden, not made invisible, and its
  // picture not switched off by a container above it.
  TavSprite* picture = mcButton;
  if (IsHidden || !CurrVisible || !VisibleFromParent || !picture || !picture->VisibleFromParent) return "";
  // CurrPosGlobal is on screen; touches arrive in game-area coordinates.
  const float cx = CurrPosGlobal.x - global::LetterBoxWidth();
  const float cy = CurrPosGlobal.y - global::LetterBoxHeight();
  const bool inside = global::TapInBox(pX, pY, cx, cy, TapWidth(), TapHeight());
  if (pType == 1 && inside) {
    Click();
  } else if (pType == 2) {
    if (inside)
      MoveInside();
    else
      MoveOutside();
  } else if (pType == 3 && inside) {
    Release();
  }
  return "";
}

void Button::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  TavSprite* picture = mcButton;
  if (!Live() || !CurrVisible || !VisibleFromParent || !picture || !picture->VisibleFromParent || CurrAlpha <= 0.05f)
    return;
  FocusTarget t{CurrPosGlobal.x - global::LetterBoxWidth(), CurrPosGlobal.y - global::LetterBoxHeight(), CurrWidth(),
                CurrHeight(), sButtonValue.empty() ? sButtonText : sButtonValue};
  t.hold = bHeldToOpen;
  pTargets.push_back(t);
}

void Button::TouchEvent(const std::string& pTouchType, float pX, float pY) {
  const bool inside = CurrX - Width / 2 < pX && pX < CurrX + Width / 2 && CurrY - Height / 2 < pY &&
                      pY < CurrY + Height / 2;
  if (!inside) return;
  if (pTouchType == "Began") Touch();
  else if (pTouchType == "Ended" && Touched) Click();
}

void Button::Send(const std::string& pCommand) {
  TavObject* to = Delegate ? Delegate.Get() : Parent.Get();
  if (to) to->Command(pCommand, sButtonValue, "", "", "");
}

void Button::Click() {
  if (!Live()) return;
  Touched = false;
  TavObject* to = Delegate ? Delegate.Get() : Parent.Get();
  if (to) to->Command("sound", "ButtonClick", "0.8", "", "");
  Send("ButtonClick");
}

void Button::Release() {
  if (!Live()) return;
  Touched = false;
  Send("ButtonRelease");
}

void Button::MoveInside() {
  if (!Live()) return;
  Touched = false;
  Send("MoveInside");
}

void Button::MoveOutside() {
  if (!Live()) return;
  Touched = false;
  Send("MoveOutside");
}

void Button::Touch() {
  if (!Live()) return;
  Touched = true;
  Send("ButtonTouch");
}
