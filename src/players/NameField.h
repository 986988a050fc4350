// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line text field the new player types a name into. It stands in for the platform's
// own text field: a tap inside gives it the focus and opens the platform's text input (the
// soft keyboard on a phone, the keyboard on a desktop); typed text is appended, Backspace
// takes off the last character, Return or a tap elsewhere ends the typing. While it has the
// focus a caret blinks after the text. The owner runs one pass a frame, which hands back the
// edited text, so the owner keeps the name and its rules.
#include <string>

#include "framework/TavText.h"

class NameField : public TavObject {
 public:
  static constexpr float kCaretBlinkSeconds = 0.5f;

  Ref<TavText> lblName;
  Ref<TavText> lblCaret;

  using TavObject::Set;
  void Set(TavObject* pParent, const std::string& pControlName);
  // One pass: the field lies centred on (pX, pY), pWidth × pHeight game pixels, writing
  // pText pFontSize pixels high in white at pAlpha. Returns the text after this frame's typing.
  std::string Pass(const std::string& pText, float pX, float pY, float pWidth, float pHeight, float pFontSize,
                   float pAlpha);
  void Focus();
  void Unfocus();
  bool HasFocus() const { return bFocused; }
  // The control that has the focus: the field's name while it has it, else "".
  std::string FocusedControl() const { return bFocused ? sControlName : ""; }
  bool Contains(float pX, float pY) const;

  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void Destroy() override;
  const char* ClassName() const override { return "NameField"; }

  // Text helpers that count characters, not bytes, so a name with accents is cut cleanly.
  static int CountCharacters(const std::string& pText);
  static std::string FirstCharacters(const std::string& pText, int pCount);
  static std::string WithoutLastCharacter(const std::string& pText);
  // Typed text without line breaks, tabs and other control characters.
  static std::string Printable(const std::string& pText);

 private:
  void Draw(const std::string& pText, float pFontSize, float pAlpha);
  std::string sControlName;
  bool bFocused = false;
  float fX = 0, fY = 0, fWidth = 0, fHeight = 0;
  float fBlink = 0;
  std::string sShown;
};
