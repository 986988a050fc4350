// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the engine layer: the SDL side of a Texture.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace platform {

// Renderers that are alive: a texture uploaded to a renderer that is gone was freed with it.
inline std::set<SDL_Renderer*>& LiveRenderers() {
  static std::set<SDL_Renderer*> live;
  return live;
}

struct Texture::Impl {
  // RGBA32 pixels (null for a one-channel picture, and for a picture from a file once it is on
  // the renderer: they are read from the file again when needed)
  SDL_Surface* surface = nullptr;
  std::string file;  // the PNG a picture was decoded from
  std::shared_ptr<const std::vector<std::uint8_t>> alpha;  // a one-channel picture's bytes
  // Makes the RGBA pixels again once they were let go (an atlas, from its pictures' files).
  std::function<SDL_Surface*()> remake;
  SDL_Texture* gpu = nullptr;       // made by the renderer on first draw
  SDL_Renderer* gpuOwner = nullptr;
  // Rows of `gpu` filled so far while it is uploaded ahead of its first draw (UploadRows); -1
  // once the whole picture is there.
  int rowsUploaded = -1;
  // The RGBA pixels, decoded again from the file when they were let go; null for a
  // one-channel picture or a file that went.
  SDL_Surface* Pixels();
  ~Impl() {
    if (gpu && LiveRenderers().count(gpuOwner)) SDL_DestroyTexture(gpu);
    if (surface) SDL_FreeSurface(surface);
  }
};

struct TextureFactory {
  static std::shared_ptr<Texture> Make(SDL_Surface* rgba, std::string name);
};

// The picture's copy on a renderer, made from its pixels on first use.
SDL_Texture* UploadTexture(SDL_Renderer* r, Texture& t);
// Fills up to `maxRows` more rows of the picture's copy on `r`, making the copy first, so that
// a big picture goes to the renderer over several frames; true once the whole picture is there
// (at once for a picture that cannot go in rows). The copy is blended and filtered linearly.
bool UploadRows(SDL_Renderer* r, Texture& t, int maxRows);

}  // namespace platform
