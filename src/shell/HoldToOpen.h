// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gate for grown-ups on a button: the button opens only after a finger has held it down for
// 2.8 s. Lifting the finger (or sliding it off) sooner shows the hint "Hold for grown-ups"
// above the button for a few seconds and opens nothing. The owner passes the button's
// "ButtonClick" on to Begin and its "ButtonRelease" and "MoveOutside" to End; when the hold is
// long enough the gate sends "HoldOpened" with the button's value to its parent.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/Button.h"

class HoldToOpen : public TavObject {
 public:
  static constexpr float kHoldSeconds = 2.8f;
  static constexpr const char* kHint = "Hold for grown-ups";

  using TavObject::Set;
  void Set(TavObject* pParent, Button* pButton);
  void Begin();
  void End();
  bool Timing() const { return bTiming; }
  float SecondsHeld() const { return fSecondsHeld; }
  // The hint as shown (tests): visible while it fades in, stays and fades out.
  TavObject* Hint() const { return mcHint; }

  void Update() override;
  const char* ClassName() const override { return "HoldToOpen"; }

 private:
  void ShowHint();
  Ref<Button> mcButton;
  Ref<TavObject> mcHint;
  Ref<TavSprite> mcHintBox;
  Ref<TavText> lblHint;
  bool bTiming = false;
  float fSecondsHeld = 0;
};
