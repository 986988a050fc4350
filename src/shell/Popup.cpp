// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Popup.h"

#include <algorithm>

#include "framework/global.h"
#include "platform/Engine.h"

// Shows a dimmed screen with a talking state, its speech bubble and a row of buttons, and reports
// to a Delegate what happens to it. Set builds everything and clears Delegate, so the owner must
// assign it after Set. Clicks and finished fades come back through Command, which passes them on
// as "Popup-..." commands, while requests from the children go up to Parent. Close starts a fade
// that Update carries out, ending in Closed.
void Popup::Set(TavObject* pParent, const std::string& pButtons, bool pFadeUp) {
  Parent = pParent;
  if (TavObject* p = Parent) p->Command("sound", "Popup", "", "", "");
  for (auto& b : aryButtons) b = nullptr;
  TargetDelegate = this;
  Delegate = nullptr;
  kClickBuffer = 8;
  PlayerClickedButton = false;
  const float k = global::ScreenScale();

  // The dimmer: never darker than 70 %.
  TavSprite* black = NewObject<TavSprite>("Popup: BlackScreen");
  black->Set("BlackScreen");
  AddChild(black, 0, true);
  black->SetXY(0, 0);
  if (black->RealWidth > 0) {
    black->SetScaleX(global::GameWidth() / 100.0f);
    black->SetScaleY(global::GameHeight() / 100.0f);
  }
  black->SetAlpha(0);
  black->TargetDelegate = this;
  black->AlphaAdjust = 0.7f;
  // Without pFadeUp the dimmer fades by itself; otherwise the whole popup does at the end of Set.
  // Both targets carry the same name, so Command reports "Popup-Fadeup" either way.
  if (!pFadeUp) black->AddTarget("BlackFadeUp,.4,linear,,,,,,,1", false);
  mcBlackScreen = black;

  ButtonHeight = 54;
  NumButtons = 0;
  if (!pButtons.empty()) {
    // Captions beyond kMaxButtons are dropped, which keeps the index within aryButtons.
    const int n = std::min(global::ListSize(pButtons, "|"), kMaxButtons);
    SpacingX = 18 * k;
    // The row keeps a spacing's room from both sides of the game area too.
    const float w = std::min((global::GameWidth() - SpacingX * static_cast<float>(n + 1)) / static_cast<float>(n), 180 * k);
    for (int i = 0; i < n; ++i) {
      const std::string caption = global::GetFromList(pButtons, i + 1, "|");
      Button* b = NewObject<Button>("Popup: Button " + caption);
      b->Set(this, caption, 8);
      AddChild(b, 1, true);
      b->SetWidth(w, true);
      b->SetXY(global::X(50), global::Y(50));
      b->Delegate = this;
      fButtonHeight = b->CurrHeight();
      aryButtons[static_cast<std::size_t>(i)] = b;
      ++NumButtons;
    }
  }

  // The talking state: the current player's state, a random one for the guest.
  TavObject* parent = Parent;
  // Without a parent both answers are empty and the state ID becomes 0.
  const std::string profile = parent ? parent->Command("GetCurrentProfile", "", "", "", "") : "";
  const std::string stateID = parent ? parent->Command("StateFromProfileNumber", profile, "", "", "") : "";
  TalkingState* talking = NewObject<TalkingState>("Popup: TalkingState");
  talking->Set(this, global::ParseInt(stateID, 0));
  AddChild(talking, 2, true);
  talking->SetXY(0, global::Conv(50));
  mcTalkingState = talking;

  // The row of buttons, centred under the speech bubble and kept inside the game area.
  if (NumButtons > 0) {
    float s = SpacingX * static_cast<float>(NumButtons - 1);
    for (int i = 0; i < NumButtons; ++i) s += aryButtons[static_cast<std::size_t>(i)]->CurrWidth();
    Button* first = aryButtons[0];
    // x is the centre of the first button, measured from the middle of the screen. With three
    // buttons of 100 and gaps of 18, s is 336; for a BubbleX of 40, x is 40 + 50 − 168 = −78, so
    // the row runs from −128 to 208, centred on 40.
    float x = talking->BubbleX() + first->CurrWidth() * 0.5f - s * 0.5f;
    const float overhang = global::X(50) + (x - first->CurrWidth() * 0.5f) + s - (global::X(100) - SpacingX);
    // The right side is corrected first and the left side afterwards, so if both cannot be met the
    // left margin wins.
    if (overhang > 0) x -= overhang;
    const float underhang = global::X(0) + SpacingX - (global::X(50) + x - first->CurrWidth() * 0.5f);
    if (underhang > 0) x += underhang;
    const float bubbleBottom = talking->CurrY + talking->BubbleY() - talking->CurrHeight() * 0.5f;
    for (int i = 0; i < NumButtons; ++i) {
      Button* b = aryButtons[static_cast<std::size_t>(i)];
      b->SetXY(x, bubbleBottom - b->CurrHeight() * 0.5f - 18 * k);
      // The step between two centres is half of each button plus the gap. The test stops the last
      // button from reading past the row.
      if (i + 1 < NumButtons) x += b->CurrWidth() * 0.5f + SpacingX + aryButtons[static_cast<std::size_t>(i + 1)]->CurrWidth() * 0.5f;
    }
  }

  if (pFadeUp) {
    SetAlpha(0);
    AddTarget("BlackFadeUp,.5,linear,,,,,,,1", false);
  }
}

void Popup::AddSpeech(const std::string& pText) {
  if (TalkingState* t = mcTalkingState) t->AddSpeech(pText);
}

void Popup::Close() {
  // Starts from full opacity, so calling Close again during the fade starts it over.
  fAlpha = 1;
  bFadingDown = true;
}

void Popup::Closed() {
  if (TavObject* d = Delegate) d->Command("PopupClosed", "", "", "", "");
}

int Popup::ClickedButton(float pX, float pY) {
  int hit = -1;
  for (int i = 0; i < NumButtons; ++i) {
    Button* b = aryButtons[static_cast<std::size_t>(i)];
    if (!b) continue;
    const float cx = b->CurrPosGlobal.x - global::LetterBoxWidth(), cy = b->CurrPosGlobal.y - global::LetterBoxHeight();
    // The width is the button's own, but the height comes from the fixed ButtonHeight: 54 / 2 + 8
    // = 35 up and down from the centre. Where two enlarged areas overlap, the later button wins.
    const float hw = b->CurrWidth() * 0.5f + static_cast<float>(kClickBuffer);
    const float hh = static_cast<float>(ButtonHeight) * 0.5f + static_cast<float>(kClickBuffer);
    if (pX > cx - hw && pX < cx + hw && pY > cy - hh && pY < cy + hh) hit = i;
  }
  return hit;
}

std::string Popup::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (PlayerClickedButton) return "";
  // The flag is tested before each button because a click sets it through Command; one touch then
  // cannot press a second button. It stays set until Set runs again.
  for (int i = 0; i < NumButtons && !PlayerClickedButton; ++i)
    if (Button* b = aryButtons[static_cast<std::size_t>(i)]) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string Popup::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                           const std::string& pParam3, const std::string& pParam4) {
  TavObject* parent = Parent;
  if (pCommand == "TargetCompleted") {
    if (pParam1 == "BlackFadeUp")
      if (TavObject* d = Delegate) d->Command("Popup-Fadeup", "", "", "", "");
    return "";
  }
  if (pCommand == "ButtonClick") {
    PlayerClickedButton = true;
    if (parent) parent->Command("sound", "ButtonClick", "0.8", "", "");
    if (TavObject* d = Delegate) d->Command("Popup-" + pParam1, "", "", "", "");
    return "";
  }
  // The children have this popup as their parent, so what they ask for is passed on and the answer
  // handed back.
  if (pCommand == "StateData" || pCommand == "RandomNumber")
    return parent ? parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  if (pCommand == "sound" && parent) parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}

void Popup::Update() {
  TavObject::Update();
  if (!bFadingDown) return;
  // At 1.25 per second the fade takes 0.8 seconds, whatever the frame rate.
  fAlpha -= 1.25f * platform::Engine::Get().GetTime().deltaTime;
  if (fAlpha < 0) {
    fAlpha = 0;
    // Cleared before Closed, so the delegate hears "PopupClosed" once per fade and may call Close
    // again from there.
    bFadingDown = false;
    SetAlpha(fAlpha);
    Closed();
    return;
  }
  SetAlpha(fAlpha);
}
