// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many pictures in one texture, so that the renderer draws everything that uses them in one
// batch instead of one per picture. Each picture keeps its own Texture (name, size, opacity,
// pixels as read back) and gains a place in the atlas; sprites of it draw from the atlas.
//
// Only the part of a picture that is not clear is copied: its bounding box of pixels that are
// not (0, 0, 0, 0), one clear pixel wider on every side, so that what linear filtering reads
// outside it is clear as in the picture itself. Around that part the atlas repeats its edge
// pixels once (what sampling beyond a texture's edge reads), so that no neighbour bleeds in.
#include <memory>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace platform {

// An atlas and the pictures placed in it (by name), kept loaded together while held.
struct SharedAtlas {
  std::shared_ptr<Texture> atlas;
  std::vector<std::string> names;
  std::vector<std::shared_ptr<Texture>> pictures;
};

class TextureAtlas {
 public:
  // No atlas side grows beyond this (every renderer the game runs on takes textures this big).
  static constexpr int kMaxSide = 4096;

  // Packs the pictures into one new atlas and places each in it (a picture in another atlas
  // moves to this one). Pictures without RGBA pixels (glyph atlases) and pictures that do not
  // fit are left as they are. Null when fewer than two pictures were placed.
  static std::shared_ptr<Texture> Pack(const std::vector<std::shared_ptr<Texture>>& pictures,
                                       const std::string& name);
  // Cuts out now the part of a picture that Pack takes, and lets the picture's pixels go when
  // its file can give them again, so that pictures decoded one after another for an atlas do
  // not wait whole for the last of them. Pack uses the cell instead of the pixels.
  static void TakeCell(Texture& picture);
};

}  // namespace platform
