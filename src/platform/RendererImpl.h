// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the engine layer: the SDL objects behind a Renderer.
#include <SDL.h>

#include "platform/Renderer.h"

namespace platform {

struct Renderer::Impl {
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* softwareTarget = nullptr;  // set when drawing in software into memory
  bool present = false;                   // a window to present to
  bool waitForFrame = false;              // Present waits until the frame is drawn
};

}  // namespace platform
