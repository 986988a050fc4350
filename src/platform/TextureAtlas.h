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
//
// Many big pictures make an atlas of pages (textures) of at most kMaxPagePixels each: the
// renderer makes a texture's storage all on the frame that first sends it, at a cost for every
// pixel (llvmpipe fills it with zeros: about 25 ms for 9 million pixels), so pages sent on
// different frames keep each of those frames short.
#include <memory>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace platform {

// An atlas and the pictures placed in it (by name), kept loaded together while held.
struct SharedAtlas {
  std::shared_ptr<Texture> atlas;  // the first page (the only one unless the pictures need more)
  std::vector<std::shared_ptr<Texture>> pages;  // every page, the first one too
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

  // No page holds more pixels than this (16 MiB), unless one picture alone needs more.
  static constexpr long long kMaxPagePixels = 4ll << 20;
  // Packs the pictures into as few pages as keep each within maxPagePixels: one page, as Pack
  // makes, when they fit; else each page takes the next of them in their order, of about equal
  // area, so that pictures drawn in that order seldom change page. The first `everyPage`
  // pictures go into every page: a sheet drawn beside all the others (a picture in several pages
  // draws from the page of what was drawn just before it, so that the batch goes on; see
  // Texture::DrawSource). The first page is named `name`, the others "name 2", "name 3"...
  // Empty when fewer than two pictures were placed.
  static std::vector<std::shared_ptr<Texture>> PackPages(const std::vector<std::shared_ptr<Texture>>& pictures,
                                                         const std::string& name, std::size_t everyPage,
                                                         long long maxPagePixels = kMaxPagePixels);
};

}  // namespace platform
