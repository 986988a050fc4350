// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard a child types a name with on a screen without a real keyboard: the letters A to
// Z in alphabetical rows of seven (a child who cannot yet find letters on a typewriter layout
// finds them in the order of the alphabet song), a space bar, Backspace and "Done", on a frame
// over the state wheel. Keys are big plates that react where the finger comes down, like the
// game's buttons; each press is reported to the delegate as "KeyboardKey" with the key's
// value: "A".."Z", "Space", "Backspace" or "Done".
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class OnScreenKeyboard : public TavObject {
 public:
  // Seconds a pressed key stays lit.
  static constexpr float kPressSeconds = 0.15f;
  // Letter keys per row.
  static constexpr int kColumns = 7;
  static constexpr int kRows = 5;

  struct Key {
    std::string value;
    Ref<TavSprite> mcPlate;
    Ref<TavText> lblCaption;
    float x = 0, y = 0, width = 0, height = 0;  // centre and size in game pixels
    float fLit = 0;                             // seconds left of the pressed look
  };

  Ref<TavObject> Delegate;
  Ref<TavSprite> mcFrame;

  using TavObject::Set;
  // The keyboard fills the frame centred on (pX, pY), pWidth × pHeight game pixels.
  void Set(TavObject* pParent, float pX, float pY, float pWidth, float pHeight);
  void Show();
  void Hide();
  bool Shown() const { return bShown; }
  // Whether a touch at (pX, pY) lies on the keyboard's frame (where it takes every touch).
  bool Contains(float pX, float pY) const;
  // The key with this value, or null.
  const Key* FindKey(const std::string& pValue) const;
  const std::vector<Key>& Keys() const { return aryKeys; }

  // A finger coming down on a key presses it. Returns "1" when the touch was the keyboard's.
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void Update() override;
  const char* ClassName() const override { return "OnScreenKeyboard"; }

 private:
  void AddKey(const std::string& pValue, const std::string& pPicture, const std::string& pCaption, float pX,
              float pY, float pWidth, float pHeight);
  void Press(Key& pKey);
  std::vector<Key> aryKeys;
  float fX = 0, fY = 0, fWidth = 0, fHeight = 0;
  bool bShown = false;
};
