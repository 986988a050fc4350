// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the engine layer: the SDL side of a Texture.
#include <SDL.h>

#include <set>

#include "platform/Texture.h"

namespace platform {

// Renderers that are alive: a texture uploaded to a renderer that is gone was freed with it.
inline std::set<SDL_Renderer*>& LiveRenderers() {
  static std::set<SDL_Renderer*> live;
  return live;
}

struct Texture::Impl {
  SDL_Surface* surface = nullptr;   // RGBA32 pixels
  SDL_Texture* gpu = nullptr;       // made by the renderer on first draw
  SDL_Renderer* gpuOwner = nullptr;
  ~Impl() {
    if (gpu && LiveRenderers().count(gpuOwner)) SDL_DestroyTexture(gpu);
    if (surface) SDL_FreeSurface(surface);
  }
};

struct TextureFactory {
  static std::shared_ptr<Texture> Make(SDL_Surface* rgba, std::string name);
};

}  // namespace platform
