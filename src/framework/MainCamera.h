// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sets the frame rate and places the orthographic camera so that one game pixel is one screen
// pixel and world (0, 0) is the bottom-left corner of the screen.
#include "platform/Component.h"

class MainCamera : public platform::Behaviour {
 public:
  void OnAttached() override;
  void Start() override;
  void Update() override {}
};
