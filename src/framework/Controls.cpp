// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Controls.h"

#include "platform/Engine.h"

void Controls::Set(TavObject* pParent) {
  Parent = pParent;
  bMouseDown = false;
  bHasBackKey = true;
}

void Controls::Update() {
  TavObject::Update();
  TavObject* parent = Parent;
  if (!parent) return;
  const platform::Input& input = platform::Engine::Get().GetInput();

  for (const std::string& key : input.KeysWentDown()) parent->KeyboardEvent(key);

  if (!input.Touches().empty()) {
    for (const platform::TouchPoint& t : input.Touches()) {
      int type = -1;
      switch (t.phase) {
        case platform::TouchPhase::Began: type = 1; break;
        case platform::TouchPhase::Moved: type = 2; break;
        case platform::TouchPhase::Ended: type = 3; break;
        case platform::TouchPhase::Cancelled: type = 0; break;
        case platform::TouchPhase::Stationary: break;
      }
      if (type >= 0) parent->TouchEvent(static_cast<int>(t.id), type, t.x, t.y);
      if (!Parent) return;  // the driver went away while handling the touch
    }
  } else {
    const platform::Vec2 m = input.MousePosition();
    const bool moved = bMouseDown;
    if (input.MouseButtonWentDown() && input.MouseButtonWentUp()) {
      // A quick click pressed and released within one frame still begins before it ends, so
      // that everything acting on the press sees it; a release and a new press in one frame
      // while held end the old touch first.
      const bool endsHeld = input.MouseButtonHeld();
      if (bMouseDown && endsHeld) {
        parent->TouchEvent(-1, 3, m.x, m.y);
        if (!Parent) return;
        parent->TouchEvent(-1, 1, m.x, m.y);
      } else {
        parent->TouchEvent(-1, 1, m.x, m.y);
        if (!Parent) return;
        parent->TouchEvent(-1, 3, m.x, m.y);
      }
      bMouseDown = endsHeld;
    } else if (input.MouseButtonWentDown()) {
      bMouseDown = true;
      parent->TouchEvent(-1, 1, m.x, m.y);
    } else if (input.MouseButtonWentUp()) {
      bMouseDown = false;
      parent->TouchEvent(-1, 3, m.x, m.y);
    } else if (moved) {
      parent->TouchEvent(-1, 2, m.x, m.y);
    }
  }
  if (bHasBackKey && input.BackKeyWentDown() && Parent) parent->TouchEvent(-1, 10, 0, 0);
}
