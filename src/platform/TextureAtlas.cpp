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

// A picture's cell: its kept part with the edge around it, copied out of the picture.
struct Cell {
  std::shared_ptr<Texture> picture;
  Box kept;
  PicturePart part;  // at (0, 0)
  int w = 0, h = 0;
  bool everyPage = false;
};

// Where cells go in one page.
struct Layout {
  int w = 0, h = 0;
  std::vector<Spot> spots;
  std::size_t count = 0;  // cells placed
};

// Of the widths in steps of 16 pixels, the one that places the most cells in the least area.
Layout Arrange(const std::vector<Cell*>& cells) {
  std::vector<Box> boxes;
  for (const Cell* c : cells) boxes.push_back({0, 0, c->w, c->h});
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].h > boxes[b].h; });
  Layout best;
  std::vector<Spot> spots;
  for (int w = 64; w <= TextureAtlas::kMaxSide; w += 16) {
    const int h = PackSkyline(boxes, order, w, spots);
    const std::size_t count = static_cast<std::size_t>(std::count_if(spots.begin(), spots.end(), [](const Spot& s) { return s.placed; }));
    if (count > best.count || (count == best.count && static_cast<long>(w) * h < static_cast<long>(best.w) * best.h)) {
      best.spots = spots;
      best.w = w;
      best.h = h;
      best.count = count;
    }
  }
  return best;
}

// Makes one page of the cells as laid out and places their pictures in it: the first page a
// picture lies in is its place, others are kept beside it. A cell drawn on one page only gives
// its part away; one in every page is copied.
std::shared_ptr<Texture> MakePage(const std::vector<Cell*>& cells, const Layout& layout, const std::string& name,
                                  std::vector<Texture*>& placed) {
  std::vector<PicturePart> parts;
  std::vector<Source> sources;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!layout.spots[i].placed) continue;
    Cell& c = *cells[i];
    PicturePart part = c.everyPage ? c.part : std::move(c.part);
    part.x = layout.spots[i].x;
    part.y = layout.spots[i].y;
    parts.push_back(std::move(part));
    sources.push_back({c.picture->GetImpl()->file, c.kept, layout.spots[i].x + 1, layout.spots[i].y + 1});
  }
  const int pageW = layout.w, pageH = layout.h;
  std::shared_ptr<Texture> page = TextureFactory::FromParts(pageW, pageH, std::move(parts), name);
  // Once on the renderer the page lets its pixels go, as its pictures do, when every picture
  // can be read again from its file.
  const bool fromFiles = std::all_of(sources.begin(), sources.end(), [](const Source& s) { return !s.file.empty(); });
  if (fromFiles)
    page->GetImpl()->remake = [sources, pageW, pageH]() -> SDL_Surface* {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
      if (!s) return nullptr;
      std::memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * pageH);
      for (const Source& src : sources) {
        auto picture = Texture::LoadPng(src.file);
        if (!picture) continue;
        const SDL_Surface* from = picture->GetImpl()->Pixels();
        if (from && from->w >= src.kept.x + src.kept.w && from->h >= src.kept.y + src.kept.h)
          CopyWithEdge(from, src.kept, s, src.ax, src.ay);
      }
      return s;
    };
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!layout.spots[i].placed) continue;
    const Cell& c = *cells[i];
    const Texture::AtlasPlace place{page, c.kept.x, c.kept.y, c.kept.w, c.kept.h, layout.spots[i].x + 1, layout.spots[i].y + 1};
    if (std::find(placed.begin(), placed.end(), c.picture.get()) == placed.end()) {
      placed.push_back(c.picture.get());
      TextureFactory::SetAtlasPlace(*c.picture, place, true);
    } else {
      TextureFactory::SetAtlasPlace(*c.picture, place, false);
    }
  }
  return page;
}

// The cells not in every page, split in their order into `pages` runs of about equal area.
std::vector<std::vector<Cell*>> Split(const std::vector<Cell*>& cells, std::size_t pages) {
  long long total = 0;
  for (const Cell* c : cells) total += static_cast<long long>(c->w) * c->h;
  std::vector<std::vector<Cell*>> runs(pages);
  long long before = 0;
  for (Cell* c : cells) {
    const long long area = static_cast<long long>(c->w) * c->h;
    // By where the cell's middle falls in the whole area.
    const long long middle = before + area / 2;
    const std::size_t run = total > 0 ? std::min(pages - 1, static_cast<std::size_t>(middle * static_cast<long long>(pages) / total)) : 0;
    runs[run].push_back(c);
    before += area;
  }
  runs.erase(std::remove_if(runs.begin(), runs.end(), [](const std::vector<Cell*>& r) { return r.empty(); }), runs.end());
  return runs;
}

std::vector<std::shared_ptr<Texture>> PackInto(const std::vector<std::shared_ptr<Texture>>& pictures, const std::string& name,
                                               std::size_t everyPage, long long maxPagePixels, std::size_t maxPages) {
  // Each picture's cell is copied out at once and the picture's own pixels go when they can be
  // read again from its file, so that the pictures and their atlas are never in memory whole at
  // the same time.
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    if (!p || std::any_of(cells.begin(), cells.end(), [&](const Cell& c) { return c.picture == p; })) continue;
    Texture::Impl* impl = p->GetImpl();
    SDL_Surface* s = impl->Pixels();
    if (!s || !impl->alpha.empty()) continue;
    const Box k = KeptBox(s);
    SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, k.w + 2, k.h + 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!cell) continue;
    CopyWithEdge(s, k, cell, 1, 1);
    cells.push_back({p, k, PicturePart::FromSurface(cell, 0, 0), k.w + 2, k.h + 2, i < everyPage});
    SDL_FreeSurface(cell);
    if (!impl->file.empty()) {
      SDL_FreeSurface(impl->surface);
      impl->surface = nullptr;
    }
  }
  std::vector<Cell*> shared, others;
  for (Cell& c : cells) (c.everyPage ? shared : others).push_back(&c);
  // One page when everything fits in one, else the fewest pages that each fit.
  std::vector<std::vector<Cell*>> pages;
  std::vector<Layout> layouts;
  for (std::size_t n = 1; n <= maxPages; ++n) {
    pages.clear();
    layouts.clear();
    std::vector<std::vector<Cell*>> runs = n == 1 ? std::vector<std::vector<Cell*>>{others} : Split(others, n);
    bool fits = true;
    for (std::vector<Cell*>& run : runs) {
      std::vector<Cell*> page = shared;
      page.insert(page.end(), run.begin(), run.end());
      Layout layout = Arrange(page);
      fits = fits && layout.count == page.size() && static_cast<long long>(layout.w) * layout.h <= maxPagePixels;
      pages.push_back(std::move(page));
      layouts.push_back(std::move(layout));
    }
    if (fits || runs.size() < n || others.size() <= n) break;  // more pages would not split it further
  }
  std::vector<Texture*> placedPictures;
  std::size_t placed = 0;
  for (const Layout& l : layouts) placed += l.count;
  if (placed < 2) return {};
  std::vector<std::shared_ptr<Texture>> made;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (layouts[i].count == 0) continue;
    made.push_back(MakePage(pages[i], layouts[i], made.empty() ? name : name + " " + std::to_string(made.size() + 1),
                            placedPictures));
  }
  for (Texture* t : placedPictures) {
    // The picture's pixels now live in the atlas (its own were let go above when its file can
    // give them again); so does its copy on the renderer.
    Texture::Impl* impl = t->GetImpl();
    if (impl->gpu && LiveRenderers().count(impl->gpuOwner)) SDL_DestroyTexture(impl->gpu);
    impl->gpu = nullptr;
    impl->gpuOwner = nullptr;
  }
  return made;
}

}  // namespace

std::shared_ptr<Texture> TextureAtlas::Pack(const std::vector<std::shared_ptr<Texture>>& pictures,
                                            const std::string& name) {
  std::vector<std::shared_ptr<Texture>> pages = PackInto(pictures, name, 0, LLONG_MAX, 1);
  return pages.empty() ? nullptr : pages.front();
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::PackPages(const std::vector<std::shared_ptr<Texture>>& pictures,
                                                              const std::string& name, std::size_t everyPage,
                                                              long long maxPagePixels) {
  // No more pages than pictures: past that no page gets smaller.
  return PackInto(pictures, name, everyPage, maxPagePixels, std::max<std::size_t>(1, pictures.size()));
}

}  // namespace platform
