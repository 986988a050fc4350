// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

#include "platform/TextureImpl.h"

namespace platform {
namespace {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The part of a picture worth keeping: the pixels that are not fully clear, one more pixel
// around them, inside the picture.
Box KeptBox(const SDL_Surface* s) {
  int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = y;
      }
  }
  if (maxX < 0) return {0, 0, 1, 1};  // a clear picture: one clear pixel stands for it
  minX = std::max(0, minX - 1);
  minY = std::max(0, minY - 1);
  maxX = std::min(s->w - 1, maxX + 1);
  maxY = std::min(s->h - 1, maxY + 1);
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Copies the kept part of a picture to (ax, ay) in the atlas with its edge pixels repeated once
// around it.
void CopyWithEdge(const SDL_Surface* from, const Box& kept, SDL_Surface* to, int ax, int ay) {
  for (int r = -1; r <= kept.h; ++r) {
    const int sy = kept.y + std::clamp(r, 0, kept.h - 1);
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from->pixels) +
                                                             static_cast<std::size_t>(sy) * from->pitch);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to->pixels) +
                                                 static_cast<std::size_t>(ay + r) * to->pitch);
    dst[ax - 1] = src[kept.x];
    std::memcpy(dst + ax, src + kept.x, static_cast<std::size_t>(kept.w) * 4);
    dst[ax + kept.w] = src[kept.x + kept.w - 1];
  }
}

struct Spot {
  int x = 0, y = 0;
  bool placed = false;
};

// Packs cells (tallest first) into the given width, each where its top ends lowest on the
// skyline of those placed before (then leftmost); the height used.
int PackSkyline(const std::vector<Box>& cells, const std::vector<std::size_t>& order, int width,
                std::vector<Spot>& spots) {
  struct Segment {
    int x, y, w;
  };
  std::vector<Segment> sky{{0, 0, width}};
  spots.assign(cells.size(), {});
  int height = 0;
  for (std::size_t i : order) {
    const Box& c = cells[i];
    int bestY = INT_MAX, bestX = 0;
    for (std::size_t s = 0; s < sky.size(); ++s) {
      const int x = sky[s].x;
      if (x + c.w > width) break;
      int y = 0;
      for (std::size_t t = s; t < sky.size() && sky[t].x < x + c.w; ++t) y = std::max(y, sky[t].y);
      if (y < bestY) {
        bestY = y;
        bestX = x;
      }
    }
    if (bestY == INT_MAX || bestY + c.h > TextureAtlas::kMaxSide) continue;
    spots[i] = {bestX, bestY, true};
    height = std::max(height, bestY + c.h);
    // The skyline over the cell's columns becomes its top.
    std::vector<Segment> next;
    for (const Segment& seg : sky) {
      const int end = seg.x + seg.w;
      if (end <= bestX || seg.x >= bestX + c.w) {
        next.push_back(seg);
        continue;
      }
      if (seg.x < bestX) next.push_back({seg.x, seg.y, bestX - seg.x});
      if (next.empty() || next.back().x + next.back().w <= bestX) next.push_back({bestX, bestY + c.h, c.w});
      if (end > bestX + c.w) next.push_back({bestX + c.w, seg.y, end - bestX - c.w});
    }
    sky.clear();
    for (const Segment& seg : next)  // neighbours at one height merge
      if (!sky.empty() && sky.back().y == seg.y) sky.back().w += seg.w;
      else sky.push_back(seg);
  }
  return height;
}

// What an atlas needs to be drawn again from its pictures' files.
struct Source {
  std::string file;
  Box kept;
  int ax, ay;
};

}  // namespace

void TextureAtlas::TakeCell(Texture& picture) {
  Texture::Impl* impl = picture.GetImpl();
  if (impl->cell || !impl->alpha.empty()) return;
  SDL_Surface* s = impl->Pixels();
  if (!s) return;
  const Box k = KeptBox(s);
  SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, k.w + 2, k.h + 2, 32, SDL_PIXELFORMAT_RGBA32);
  if (!cell) return;
  CopyWithEdge(s, k, cell, 1, 1);
  impl->cell = Texture::Impl::Cell{k.x, k.y, k.w, k.h, PicturePart::FromSurface(cell, 0, 0)};
  SDL_FreeSurface(cell);
  if (!impl->file.empty()) {
    SDL_FreeSurface(impl->surface);
    impl->surface = nullptr;
  }
}

std::shared_ptr<Texture> TextureAtlas::Pack(const std::vector<std::shared_ptr<Texture>>& pictures,
                                            const std::string& name) {
  // Each picture's cell (its kept part with the edge around it) is copied out at once and the
  // picture's own pixels go when they can be read again from its file, so that the pictures
  // and their atlas are never in memory whole at the same time.
  std::vector<std::shared_ptr<Texture>> chosen;
  std::vector<PicturePart> cellParts;
  std::vector<Box> kept, cells;
  for (const auto& p : pictures) {
    if (!p || std::find(chosen.begin(), chosen.end(), p) != chosen.end()) continue;
    TakeCell(*p);
    Texture::Impl* impl = p->GetImpl();
    if (!impl->cell) continue;
    const Box k{impl->cell->x, impl->cell->y, impl->cell->w, impl->cell->h};
    cellParts.push_back(std::move(impl->cell->part));
    impl->cell.reset();
    chosen.push_back(p);
    kept.push_back(k);
    cells.push_back({0, 0, k.w + 2, k.h + 2});
  }
  std::vector<std::size_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cells[a].h > cells[b].h; });
  // Of the widths in steps of 16 pixels, the one that places the most pictures in the least area.
  std::vector<Spot> spots, best;
  int bestW = 0, bestH = 0;
  std::size_t bestCount = 0;
  for (int w = 64; w <= kMaxSide; w += 16) {
    const int h = PackSkyline(cells, order, w, spots);
    const std::size_t count = static_cast<std::size_t>(std::count_if(spots.begin(), spots.end(), [](const Spot& s) { return s.placed; }));
    if (count > bestCount || (count == bestCount && static_cast<long>(w) * h < static_cast<long>(bestW) * bestH)) {
      best = spots;
      bestW = w;
      bestH = h;
      bestCount = count;
    }
  }
  std::vector<PicturePart> parts;
  std::vector<Source> sources;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (bestCount < 2 || !best[i].placed) continue;
    cellParts[i].x = best[i].x;
    cellParts[i].y = best[i].y;
    parts.push_back(std::move(cellParts[i]));
    sources.push_back({chosen[i]->GetImpl()->file, kept[i], best[i].x + 1, best[i].y + 1});
  }
  cellParts.clear();
  if (bestCount < 2) return nullptr;
  std::shared_ptr<Texture> atlas = TextureFactory::FromParts(bestW, bestH, std::move(parts), name);
  // Once on the renderer the atlas lets its pixels go, as its pictures do, when every picture
  // can be read again from its file.
  const bool fromFiles = std::all_of(sources.begin(), sources.end(), [](const Source& s) { return !s.file.empty(); });
  if (fromFiles)
    atlas->GetImpl()->remake = [sources, bestW, bestH]() -> SDL_Surface* {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, bestW, bestH, 32, SDL_PIXELFORMAT_RGBA32);
      if (!s) return nullptr;
      std::memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * bestH);
      for (const Source& src : sources) {
        auto picture = Texture::LoadPng(src.file);
        if (!picture) continue;
        const SDL_Surface* from = picture->GetImpl()->Pixels();
        if (from && from->w >= src.kept.x + src.kept.w && from->h >= src.kept.y + src.kept.h)
          CopyWithEdge(from, src.kept, s, src.ax, src.ay);
      }
      return s;
    };
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!best[i].placed) continue;
    Texture& t = *chosen[i];
    t.place_ = {atlas, kept[i].x, kept[i].y, kept[i].w, kept[i].h, best[i].x + 1, best[i].y + 1};
    // The picture's pixels now live in the atlas (its own were let go above when its file can
    // give them again); so does its copy on the renderer.
    Texture::Impl* impl = t.GetImpl();
    if (impl->gpu && LiveRenderers().count(impl->gpuOwner)) SDL_DestroyTexture(impl->gpu);
    impl->gpu = nullptr;
    impl->gpuOwner = nullptr;
  }
  return atlas;
}

}  // namespace platform
