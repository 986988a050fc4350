// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the engine layer: the SDL side of a Texture.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// One part of a picture kept in parts (an atlas's cells): where its top-left pixel lies in the
// picture and, row by row, only the run from its first pixel that is not clear to its last
// (a state's outline leaves much of its box clear). Outside the runs the picture is clear.
// A run is held in spans: a word with kRepeat set and a pixel, that pixel repeated (a state's
// flat colour), or a word without it and that many pixels as they are.
struct PicturePart {
  struct Run {
    int from = 0, count = 0;  // pixels from the part's left edge
    std::size_t at = 0;       // where the run's spans start in spans
  };
  static constexpr std::uint32_t kRepeat = 0x80000000u;
  int x = 0, y = 0;
  std::vector<Run> rows;
  std::vector<std::uint32_t> spans;  // pixels as RGBA bytes in a word
  // The part holding an RGBA surface's pixels, placed at (x, y).
  static PicturePart FromSurface(const SDL_Surface* s, int x, int y);
};

// Rows [y, y + rows) of a picture of this width made of parts, as RGBA bytes at out (pitch
// width * 4).
void ComposeRows(const std::vector<PicturePart>& parts, int width, int y, int rows, std::uint8_t* out);

struct Texture::Impl {
  // RGBA32 pixels (null for a one-channel picture, and for a picture from a file once it is on
  // the renderer: they are read from the file again when needed)
  SDL_Surface* surface = nullptr;
  std::string file;  // the PNG a picture was decoded from
  // A one-channel picture's bytes: the pieces it is made of (one for a plain one), each placed
  // in the picture; outside them it is clear.
  std::vector<Texture::AlphaPiece> alpha;
  // Makes the RGBA pixels again once they were let go (an atlas, from its pictures' files).
  std::function<SDL_Surface*()> remake;
  // A picture kept in parts (an atlas): the whole never exists in memory, the renderer's copy
  // is put together from them in strips, and the parts go once it is made when `remake` can
  // make them again.
  std::vector<PicturePart> parts;
  int partsWidth = 0, partsHeight = 0;
  // Parts went as their rows reached the renderer during an upload: the rest make only the
  // rows still to come, and anything else makes the picture again with `remake`.
  bool partsTrimmed = false;
  // The cell an atlas takes of this picture, cut out ahead on the thread that decoded it
  // (TextureAtlas::TakeCell): the kept box in the picture and the cell's pixels.
  struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
    PicturePart part;
  };
  std::optional<Cell> cell;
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
    FreeParts();
  }
  void FreeParts() {
    std::vector<PicturePart>().swap(parts);
    partsTrimmed = false;
  }
  void DropTrimmedParts() {
    if (partsTrimmed) FreeParts();
  }
};

struct TextureFactory {
  static std::shared_ptr<Texture> Make(SDL_Surface* rgba, std::string name);
  // A picture of this size made of parts (taken over), which must lie inside it.
  static std::shared_ptr<Texture> FromParts(int width, int height, std::vector<PicturePart> parts,
                                            std::string name);
};

// The picture's copy on a renderer, made from its pixels on first use.
SDL_Texture* UploadTexture(SDL_Renderer* r, Texture& t);
// Fills up to `maxRows` more rows of the picture's copy on `r`, making the copy first, so that
// a big picture goes to the renderer over several frames; true once the whole picture is there
// (at once for a picture that cannot go in rows). The copy is blended and filtered linearly.
bool UploadRows(SDL_Renderer* r, Texture& t, int maxRows);

}  // namespace platform
