// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the frame's fingers, mouse and back key into TouchEvent calls on the driver, and
// forwards key names. The mouse is touch −1: "moved" every frame while the button is held.
#include "framework/TavObject.h"

class Controls : public TavObject {
 public:
  using TavObject::Set;
  void Set(TavObject* pParent);
  void Update() override;
  void CancelClick() { bMouseDown = false; }
  const char* ClassName() const override { return "Controls"; }

 private:
  bool bMouseDown = false;
  bool bHasBackKey = true;  // Escape on a desktop, the back key on a phone
};
