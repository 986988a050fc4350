// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HoldToOpen.h"

#include "framework/global.h"
#include "platform/Engine.h"

void HoldToOpen::Set(TavObject* pParent, Button* pButton) {
  Parent = pParent;
  mcButton = pButton;
  if (pButton) pButton->bHeldToOpen = true;
  TargetDelegate = this;
}

void HoldToOpen::Begin() {
  bTiming = true;
  fSecondsHeld = 0;
}

void HoldToOpen::End() {
  if (!bTiming) return;
  bTiming = false;
  if (fSecondsHeld < kHoldSeconds) ShowHint();
}

void HoldToOpen::Update() {
  TavObject::Update();
  if (!bTiming) return;
  fSecondsHeld += platform::Engine::Get().GetTime().deltaTime;
  if (fSecondsHeld < kHoldSeconds) return;
  bTiming = false;
  if (TavObject* hint = mcHint) hint->SetVisible(false, true);
  Button* button = mcButton;
  if (TavObject* parent = Parent) parent->Command("HoldOpened", button ? button->GetValue() : "", "", "", "");
}

void HoldToOpen::ShowHint() {
  const float s = global::ScreenScale();
  Button* button = mcButton;
  if (!mcHint) {
    TavObject* hint = NewObject<TavObject>("HoldToOpen: Hint");
    AddChild(hint, 20, true);
    TavSprite* box = NewObject<TavSprite>("HoldToOpen: HintBox");
    box->Set("BlackScreen");
    hint->AddChild(box, 0, true);
    TavText* text = NewObject<TavText>("HoldToOpen: HintText");
    text->Set(hint, "Arial", kHint, "center", "center", 40);
    hint->AddChild(text, 1, true);
    text->SetScale(0.42f * s);
    text->SetColor(1, 1, 1);
    text->SetXY(0, 0);
    const float w = 300 * s, h = 50 * s;  // the hint's one line with a margin
    box->SetScaleX(w / 100.0f);
    box->SetScaleY(h / 100.0f);
    box->SetXY(0, 0);
    box->AlphaAdjust = 0.85f;
    mcHint = hint;
    mcHintBox = box;
    lblHint = text;
  }
  TavObject* hint = mcHint;
  const float y = button ? button->CurrY + button->CurrHeight() / 2 + 34 * s : global::Y(50);
  hint->SetXY(button ? button->CurrX : global::X(50), y);
  hint->SetVisible(true, true);
  hint->SetAlpha(0);
  hint->AddTarget("HintFadeUp,.5,linear,,,,,,,1", true);
  hint->AddTarget("HintPause,3,linear", false);
  hint->AddTarget("HintFadeDown,1,linear,,,,,,,0", false);
}
