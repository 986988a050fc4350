// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/NameField.h"

#include "framework/global.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"

namespace {
// In UTF-8 the second and later bytes of a character have the form 10xxxxxx. For é, bytes 0xC3
// 0xA9, the mask gives 0xC0 and then 0x80, so only the second byte counts as a continuation.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

int NameField::CountCharacters(const std::string& pText) {
  int n = 0;
  for (unsigned char c : pText)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

// The cut falls on the first byte of the character after the last one kept, so no character is
// split. "Zoé!" with a count of 3 stops at byte 4, because é takes bytes 2 and 3. A shorter text
// comes back whole.
std::string NameField::FirstCharacters(const std::string& pText, int pCount) {
  int n = 0;
  for (std::size_t i = 0; i < pText.size(); ++i) {
    if (IsContinuationByte(static_cast<unsigned char>(pText[i]))) continue;
    if (n == pCount) return pText.substr(0, i);
    ++n;
  }
  return pText;
}

// Steps back over continuation bytes until the byte that starts the last character, then cuts
// there. An empty text stays empty.
std::string NameField::WithoutLastCharacter(const std::string& pText) {
  std::size_t end = pText.size();
  while (end > 0) {
    --end;
    if (!IsContinuationByte(static_cast<unsigned char>(pText[end]))) break;
  }
  return pText.substr(0, end);
}

// The bytes are compared unsigned, so those from 0x80 up pass and accented letters survive.
std::string NameField::Printable(const std::string& pText) {
  std::string out;
  for (unsigned char c : pText)
    if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
  return out;
}

void NameField::Set(TavObject* pParent, const std::string& pControlName) {
  Parent = pParent;
  sControlName = pControlName;

  TavText* text = NewObject<TavText>("NameField: Text");
  text->Set(this, global::FontMain(), "", "center", "center", 100);
  AddChild(text, 0, true);
  text->SetColor(1, 1, 1);
  text->SetMaxCharacters(40);
  lblName = text;

  TavText* caret = NewObject<TavText>("NameField: Caret");
  caret->Set(this, global::FontMain(), "|", "left", "center", 4);
  AddChild(caret, 0.1f, true);
  caret->SetColor(1, 1, 1);
  caret->SetVisible(false, true);
  lblCaret = caret;
}

bool NameField::Contains(float pX, float pY) const {
  return pX > fX - fWidth / 2 && pX < fX + fWidth / 2 && pY > fY - fHeight / 2 && pY < fY + fHeight / 2;
}

void NameField::Focus() {
  // A second tap inside neither restarts the text input nor resets the blink.
  if (bFocused) return;
  bFocused = true;
  fBlink = 0;
  platform::Engine::Get().GetInput().StartTextInput();
}

void NameField::Unfocus() {
  if (!bFocused) return;
  bFocused = false;
  platform::Engine::Get().GetInput().StopTextInput();
}

std::string NameField::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  // The width is 0 until the first Pass has placed the field, so earlier touches are ignored.
  if (pType != 1 || fWidth <= 0) return "";
  if (Contains(pX, pY)) Focus();
  else Unfocus();
  return "";
}

std::string NameField::Pass(const std::string& pText, float pX, float pY, float pWidth, float pHeight,
                            float pFontSize, float pAlpha) {
  fX = pX;
  fY = pY;
  fWidth = pWidth;
  fHeight = pHeight;
  std::string text = pText;
  if (bFocused) {
    platform::Input& input = platform::Engine::Get().GetInput();
    // Typed text goes in before the keys are handled: "ab" with "c" and Backspace in the same
    // frame gives "ab" again.
    text += Printable(input.TakeTypedText());
    for (const std::string& key : input.KeysWentDown()) {
      if (key == "Backspace") text = WithoutLastCharacter(text);
      else if (key == "Return" || key == "Keypad Enter") Unfocus();
    }
    fBlink += platform::Engine::Get().GetTime().deltaTime;
  }
  Draw(text, pFontSize, pAlpha);
  return text;
}

void NameField::Draw(const std::string& pText, float pFontSize, float pAlpha) {
  TavText* text = lblName;
  TavText* caret = lblCaret;
  if (!text || !caret) return;
  const float scale = pFontSize / TavText::kLineHeight;
  text->SetXY(fX, fY);
  if (text->CurrScale != scale) text->SetScale(scale);
  if (pText != sShown) {
    text->SetText(pText);
    sShown = pText;
  }
  text->SetAlpha(pAlpha);

  // Even half-seconds show the caret: 0.3 s gives 0 (on), 0.7 s gives 1 (off), 1.2 s gives 2 (on).
  // Focus sets the time to 0, so it appears at once.
  const bool caretOn = bFocused && static_cast<int>(fBlink / kCaretBlinkSeconds) % 2 == 0;
  caret->SetVisible(caretOn, true);
  if (!caretOn) return;
  // The caret follows the right end of the centred text.
  float halfWidth = 0;
  // With no text the half width stays 0 and the caret stands just right of the field's centre.
  if (!pText.empty() && text->lblText && text->TextObject()) {
    const platform::Rect b = text->lblText->Bounds();
    halfWidth = 0.5f * b.w * text->TextObject()->LossyScale().x * global::PixelsToUnits();
  }
  if (caret->CurrScale != scale) caret->SetScale(scale);
  caret->SetXY(fX + halfWidth + 0.04f * pFontSize, fY);
  caret->SetAlpha(pAlpha);
}

void NameField::Destroy() {
  // Ends the platform's text input if this field still holds it; otherwise the call does nothing.
  Unfocus();
  TavObject::Destroy();
}
