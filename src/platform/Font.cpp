// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/Log.h"
#include "platform/Texture.h"

namespace platform {

namespace {
// Transparent border around every glyph in the finest atlas, and the grid cells snap to:
// after three halvings each glyph still has a clear texel around it, so filtering never
// bleeds a neighbour in.
constexpr int kMargin = 8;
constexpr int kAlign = 8;
constexpr int kHeightAlign = 64;
constexpr char32_t kReplacement = 0xFFFD;

int RoundUp(int v, int to) { return (v + to - 1) / to * to; }

// Fonts may be built on a worker thread while the game registers characters.
std::mutex& RequiredMutex() {
  static std::mutex m;
  return m;
}
std::set<char32_t>& RequiredCharacters() {
  static std::set<char32_t> required;
  return required;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Halves a coverage block with a 2x2 box filter.
std::vector<std::uint8_t> Halve(const std::vector<std::uint8_t>& src, int w, int h) {
  const int hw = w / 2, hh = h / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(hw) * hh);
  for (int y = 0; y < hh; ++y) {
    const std::uint8_t* r0 = &src[static_cast<std::size_t>(2 * y) * w];
    const std::uint8_t* r1 = r0 + w;
    std::uint8_t* o = &out[static_cast<std::size_t>(y) * hw];
    for (int x = 0; x < hw; ++x)
      o[x] = static_cast<std::uint8_t>((r0[2 * x] + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1] + 2) / 4);
  }
  return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    int extra;
    char32_t c;
    if (b < 0x80) {
      out += b;
      ++p;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      c = b & 0x07;
    } else {
      out += kReplacement;
      ++p;
      continue;
    }
    int got = 0;
    while (got < extra && p + 1 + got < end && (p[1 + got] & 0xC0) == 0x80) {
      c = (c << 6) | (p[1 + got] & 0x3F);
      ++got;
    }
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    const bool invalid = c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
    if (got < extra || overlong || invalid) {
      out += kReplacement;
      p += 1 + got;
      continue;
    }
    out += c;
    p += 1 + extra;
  }
  return out;
}

struct Font::Face {
  TTF_Font* font = nullptr;
  int ascent = 0;
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

// One rasterised glyph waiting to be placed: its coverage in a cell with margins.
struct Font::Cell {
  FontGlyph glyph;
  std::vector<std::uint8_t> coverage;
};

Font::Font() = default;

Font::~Font() {
  primary_.reset();
  fallback_.reset();
  TTF_Quit();  // balances the TTF_Init of Load
}

const std::u32string& Font::DefaultRepertoire() {
  static const std::u32string codes = [] {
    std::u32string s = FirstRepertoire();
    for (char32_t c = 0xA0; c <= 0x17F; ++c) s += c;
    return s;
  }();
  return codes;
}

const std::u32string& Font::FirstRepertoire() {
  static const std::u32string codes = [] {
    std::u32string s;
    for (char32_t c = 0x20; c <= 0x7E; ++c) s += c;
    for (char32_t c : {0x2BB, 0x2BC, 0x2C6, 0x2DA, 0x2DC, 0x2010, 0x2011, 0x2013, 0x2014, 0x2018,
                       0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2022, 0x2026, 0x2032,
                       0x2033, 0x20AC, 0x2122})
      s += c;
    return s;
  }();
  return codes;
}

void Font::RequireCharacters(std::string_view utf8) {
  std::lock_guard<std::mutex> lock(RequiredMutex());
  for (char32_t c : DecodeUtf8(utf8))
    if (c >= 0x20 && c != kReplacement) RequiredCharacters().insert(c);
}

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& fallbackPath,
                                 FontOptions options, std::u32string extraCharacters,
                                 const std::string& cacheFolder) {
  if (TTF_Init() != 0) {
    Log(std::string("Font: could not start the font library: ") + TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());  // from here on its destructor balances TTF_Init
  f->name_ = std::filesystem::path(path).stem().string();
  f->primary_ = std::make_unique<Face>();
  f->primary_->font = TTF_OpenFont(path.c_str(), kAtlasEmPixels);
  if (!f->primary_->font) return nullptr;
  TTF_Font* pf = f->primary_->font;
  TTF_SetFontHinting(pf, TTF_HINTING_NONE);  // true outlines: every level is a scaled copy
  f->primary_->ascent = TTF_FontAscent(pf);

  int minx, maxx, miny, maxy, adv;
  const int capAtlas = TTF_GlyphMetrics32(pf, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0 && maxy > 0
                           ? maxy
                           : TTF_FontAscent(pf);
  f->linePixels_ = options.linePixels;
  if (options.capHeightOfLine > 0) {
    f->capHeight_ = options.capHeightOfLine * options.linePixels;
    f->emPixels_ = kAtlasEmPixels * f->capHeight_ / static_cast<float>(capAtlas);
  } else {
    f->emPixels_ = options.linePixels * kAtlasEmPixels / static_cast<float>(TTF_FontLineSkip(pf));
    f->capHeight_ = capAtlas * f->emPixels_ / kAtlasEmPixels;
  }
  f->nominalPerAtlasPixel_ = f->emPixels_ / kAtlasEmPixels;

  if (!fallbackPath.empty()) {
    // Open once to learn the capital height, then at the size that matches the display face.
    if (TTF_Font* probe = TTF_OpenFont(fallbackPath.c_str(), kAtlasEmPixels)) {
      int fcap = 0;
      if (TTF_GlyphMetrics32(probe, 'H', &minx, &maxx, &miny, &fcap, &adv) != 0 || fcap <= 0) fcap = capAtlas;
      TTF_CloseFont(probe);
      const int size = std::max(1, static_cast<int>(std::lround(kAtlasEmPixels * capAtlas / static_cast<double>(fcap))));
      f->fallback_ = std::make_unique<Face>();
      f->fallback_->font = TTF_OpenFont(fallbackPath.c_str(), size);
      if (f->fallback_->font) {
        TTF_SetFontHinting(f->fallback_->font, TTF_HINTING_NONE);
        f->fallback_->ascent = TTF_FontAscent(f->fallback_->font);
      } else {
        f->fallback_.reset();
      }
    }
  }

  // Only what the game's own texts use: every glyph costs atlas room on the renderer.
  std::u32string codes = FirstRepertoire();
  codes += extraCharacters;
  {
    std::lock_guard<std::mutex> lock(RequiredMutex());
    for (char32_t c : RequiredCharacters()) codes += c;
  }
  if (cacheFolder.empty()) {
    f->Rasterise(codes);
    return f;
  }
  const std::uint64_t key = f->CacheKey(path, fallbackPath, options, codes);
  char keyText[20];
  std::snprintf(keyText, sizeof keyText, "%016llx", static_cast<unsigned long long>(key));
  f->cacheFile_ = cacheFolder + "/font-" + f->name_ + "-" + keyText + ".atlas";
  if (f->ReadCache(f->cacheFile_, key)) {
    f->fromCache_ = true;
    f->BuildLevels();
  } else {
    f->Rasterise(codes);
    f->WriteCache(f->cacheFile_, key);
  }
  return f;
}

std::shared_ptr<Font> Font::LoadNamed(const std::string& folder, const std::string& name,
                                      const std::string& cacheFolder) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return nullptr;
  auto path = [&](const std::string& n) { return folder + "/" + n + ".ttf"; };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path(name), ec)) return nullptr;
  FontOptions options;
  std::string fallback;
  if (name == "Impactdata") {
    // The display face stands in for a heavy condensed grotesque whose capitals fill about
    // two thirds of the line; the captions were sized for that.
    options.capHeightOfLine = 0.65f;
    fallback = "Arialdata";
  } else {
    fallback = name == "Arialdata" ? "Impactdata" : "Arialdata";
  }
  if (!std::filesystem::is_regular_file(path(fallback), ec)) fallback.clear();
  auto f = Load(path(name), fallback.empty() ? "" : path(fallback), options, {}, cacheFolder);
  return f;
}

bool Font::RenderCell(char32_t code, Cell& cell) {
  Face* face = nullptr;
  if (TTF_GlyphIsProvided32(primary_->font, code)) face = primary_.get();
  else if (fallback_ && TTF_GlyphIsProvided32(fallback_->font, code)) face = fallback_.get();
  if (!face) return false;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(face->font, code, &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
  FontGlyph& g = cell.glyph;
  g = {};
  g.code = code;
  g.fromFallback = face != primary_.get();
  g.advance = static_cast<float>(adv) * nominalPerAtlasPixel_;
  cell.coverage.clear();

  SDL_Surface* raw = TTF_RenderGlyph32_Blended(face->font, code, SDL_Color{255, 255, 255, 255});
  if (!raw) return true;  // a blank: advance only
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return true;
  auto alpha = [&](int x, int y) {
    return static_cast<const std::uint8_t*>(s->pixels)[static_cast<std::size_t>(y) * s->pitch + x * 4 + 3];
  };
  int l = s->w, r = -1, t = s->h, b = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alpha(x, y)) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  if (r >= l) {
    const int inkW = r - l + 1, inkH = b - t + 1;
    const int cw = RoundUp(inkW + 2 * kMargin, kAlign), ch = RoundUp(inkH + 2 * kMargin, kAlign);
    cell.coverage.assign(static_cast<std::size_t>(cw) * ch, 0);
    for (int y = 0; y < inkH; ++y)
      for (int x = 0; x < inkW; ++x)
        cell.coverage[static_cast<std::size_t>(y + kMargin) * cw + x + kMargin] = alpha(l + x, t + y);
    // The rendered glyph starts at the pen, or further right by its left overhang; row r
    // spans from ascent - r down to ascent - r - 1 above the baseline.
    const int penColumn = minx < 0 ? -minx : 0;
    g.cellW = cw;
    g.cellH = ch;
    g.left = static_cast<float>(l - kMargin - penColumn) * nominalPerAtlasPixel_;
    g.top = static_cast<float>(face->ascent - (t - kMargin)) * nominalPerAtlasPixel_;
    g.width = static_cast<float>(cw) * nominalPerAtlasPixel_;
    g.height = static_cast<float>(ch) * nominalPerAtlasPixel_;
  }
  SDL_FreeSurface(s);
  return true;
}

bool Font::Place(int w, int h, int& x, int& y) {
  if (w > width_) return false;
  if (shelfX_ + w > width_) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (height_ > 0 && shelfY_ + h > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// Makes room below for more shelves: the coverage grows at the bottom, so every glyph keeps its
// place, and the level textures take the new size (text meshes read the size when they draw).
bool Font::Grow(int tallest) {
  const int grown = std::min(kMaxAtlasHeight, RoundUp(height_ + std::max(2 * tallest, height_ / 2), kHeightAlign));
  if (grown <= height_ || width_ <= 0) return false;
  int w = width_, h = grown;
  for (int level = 0; level < kLevels; ++level) {
    if (level > 0) {
      w /= 2;
      h /= 2;
    }
    coverage_[level]->resize(static_cast<std::size_t>(w) * h, 0);
    if (levels_[level]) levels_[level]->AlphaResized(w, h);
  }
  height_ = grown;
  PackLevels();
  return true;
}

void Font::Blit(const Cell& cell) {
  const FontGlyph& g = cell.glyph;
  std::vector<std::uint8_t>& finest = *coverage_[0];
  for (int row = 0; row < g.cellH; ++row)
    std::memcpy(&finest[static_cast<std::size_t>(g.cellY + row) * width_ + g.cellX],
                &cell.coverage[static_cast<std::size_t>(row) * g.cellW], static_cast<std::size_t>(g.cellW));
}

void Font::Rasterise(const std::u32string& codes) {
  std::vector<Cell> cells;
  std::set<char32_t> seen;
  for (char32_t c : codes) {
    if (!seen.insert(c).second) continue;
    Cell cell;
    if (RenderCell(c, cell)) cells.push_back(std::move(cell));
  }
  // Tallest first packs the shelves tightly.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const Cell& a, const Cell& b) { return a.glyph.cellH > b.glyph.cellH; });
  width_ = kAtlasWidth;
  height_ = 0;
  int tallest = kAlign;
  for (Cell& cell : cells) {
    if (!cell.glyph.HasInk()) continue;
    Place(cell.glyph.cellW, cell.glyph.cellH, cell.glyph.cellX, cell.glyph.cellY);
    tallest = std::max(tallest, cell.glyph.cellH);
  }
  // Spare room below for characters met only later (typed names, for example).
  height_ = RoundUp(shelfY_ + shelfH_ + 2 * tallest, kHeightAlign);
  coverage_[0] = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(width_) * height_, 0);
  for (Cell& cell : cells) {
    if (cell.glyph.HasInk()) Blit(cell);
    glyphs_[cell.glyph.code] = cell.glyph;
  }
  BuildLevels();
}

void Font::BuildLevels() {
  int w = width_, h = height_;
  for (int level = 0; level < kLevels; ++level) {
    if (level > 0) {
      coverage_[level] = std::make_shared<std::vector<std::uint8_t>>(Halve(*coverage_[level - 1], w, h));
      w /= 2;
      h /= 2;
    }
    levels_[level] = Texture::FromAlpha(w, h, coverage_[level], "font:" + name_ + "@" + std::to_string(level));
  }
  PackLevels();
}

Font::LevelPlace Font::PlaceOfLevel(int level) const {
  // The finest level is a texture of its own. In the halvings' texture the first halving lies
  // at the top and the next ones in a row below it, each half as wide as the one before; the
  // width stays a power of two, so that texture coordinates along a row are exact, and every
  // level keeps its cells' clear margins, so filtering at a cell's edge reads the same clear
  // pixels as in a texture of its own.
  level = std::clamp(level, 0, kLevels - 1);
  if (level <= 1) return {0, 0};
  int x = 0;
  for (int l = 2; l < level; ++l) x += width_ >> l;
  return {x, height_ >> 1};
}

void Font::PackLevels() {
  std::vector<Texture::AlphaPiece> pieces;
  for (int level = 1; level < kLevels; ++level) {
    const LevelPlace at = PlaceOfLevel(level);
    pieces.push_back({coverage_[level], width_ >> level, height_ >> level, at.x, at.y});
  }
  const int packedWidth = width_ >> 1, packedHeight = (height_ >> 1) + (height_ >> 2);
  if (packed_) packed_->SetAlphaPieces(packedWidth, packedHeight, std::move(pieces));
  else packed_ = Texture::FromAlphaPieces(packedWidth, packedHeight, std::move(pieces), "font:" + name_);
}

void Font::UpdateLevels(int x, int y, int w, int h) {
  // The region is on the cell grid, so it halves exactly at every level.
  std::vector<std::uint8_t> cov(static_cast<std::size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    std::memcpy(&cov[static_cast<std::size_t>(row) * w], &(*coverage_[0])[static_cast<std::size_t>(y + row) * width_ + x],
                static_cast<std::size_t>(w));
  int levelWidth = width_;
  for (int level = 0; level < kLevels; ++level) {
    if (level > 0) {
      cov = Halve(cov, w, h);
      w /= 2;
      h /= 2;
      x /= 2;
      y /= 2;
      levelWidth /= 2;
      std::vector<std::uint8_t>& dst = *coverage_[level];
      for (int row = 0; row < h; ++row)
        std::memcpy(&dst[static_cast<std::size_t>(y + row) * levelWidth + x], &cov[static_cast<std::size_t>(row) * w],
                    static_cast<std::size_t>(w));
    }
    if (levels_[level]) levels_[level]->AlphaChanged(x, y, w, h);
    const LevelPlace at = PlaceOfLevel(level);
    if (packed_ && level > 0) packed_->AlphaChanged(at.x + x, at.y + y, w, h);
  }
}

const FontGlyph* Font::Glyph(char32_t code) {
  if (auto it = glyphs_.find(code); it != glyphs_.end()) return &it->second;
  if (missing_.count(code)) return nullptr;
  Cell cell;
  if (!RenderCell(code, cell)) {
    missing_.insert(code);
    Log("Font " + name_ + ": no glyph for " + Hex(code));
    return nullptr;
  }
  if (cell.glyph.HasInk()) {
    if (!Place(cell.glyph.cellW, cell.glyph.cellH, cell.glyph.cellX, cell.glyph.cellY) &&
        !(Grow(cell.glyph.cellH) && Place(cell.glyph.cellW, cell.glyph.cellH, cell.glyph.cellX, cell.glyph.cellY))) {
      missing_.insert(code);
      ++dropped_;
      Log("Font " + name_ + ": atlas full, " + Hex(code) + " not shown");
      return nullptr;
    }
    Blit(cell);
    UpdateLevels(cell.glyph.cellX, cell.glyph.cellY, cell.glyph.cellW, cell.glyph.cellH);
  }
  return &(glyphs_[code] = cell.glyph);
}

int Font::PairWidth(const std::string& utf8) {
  int w = 0, h = 0;
  TTF_SizeUTF8(primary_->font, utf8.c_str(), &w, &h);
  return w;
}

float Font::Kerning(char32_t first, char32_t second) {
  if (first <= 0x20 || second <= 0x20) return 0;
  const std::uint64_t key = (static_cast<std::uint64_t>(first) << 32) | second;
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  float result = 0;
  const FontGlyph* a = Glyph(first);
  const FontGlyph* b = Glyph(second);
  if (a && b && !a->fromFallback && !b->fromFallback) {
    // The shaper's kerning (the display face keeps it in its positioning table, which the
    // plain kerning query does not read), measured between two flat-sided H's:
    // |HabH| - |HaH| - |HbH| + |HH| leaves only the pair's own adjustment.
    auto framed = [&](char32_t c) {
      auto it = pairWidth_.find(c);
      if (it != pairWidth_.end()) return it->second;
      std::string s = "H";
      AppendUtf8(s, c);
      s += "H";
      return pairWidth_[c] = PairWidth(s);
    };
    std::string both = "H";
    AppendUtf8(both, first);
    AppendUtf8(both, second);
    both += "H";
    if (plainPairWidth_ < 0) plainPairWidth_ = PairWidth("HH");
    const int k = PairWidth(both) - framed(first) - framed(second) + plainPairWidth_;
    // One pixel either way is rounding in the measurement, not kerning.
    if (std::abs(k) > 1) result = static_cast<float>(k) * nominalPerAtlasPixel_;
  }
  kerning_[key] = result;
  return result;
}

const std::vector<std::uint8_t>& Font::Coverage(int level) const {
  return *coverage_[std::clamp(level, 0, kLevels - 1)];
}

Texture* Font::Atlas(int level) const {
  return levels_[std::clamp(level, 0, kLevels - 1)].get();
}

int Font::LevelForScreenEm(float screenEmPixels) const {
  // The level nearest in size: glyphs are drawn at most about 1.4 times larger or smaller
  // than rasterised, which keeps strokes even also where the renderer samples the nearest
  // texel instead of filtering.
  if (!(screenEmPixels > 0)) return kLevels - 1;  // also a size that is not a number
  const float level = std::round(std::log2(static_cast<float>(kAtlasEmPixels) / screenEmPixels));
  return static_cast<int>(std::clamp(level, 0.0f, static_cast<float>(kLevels - 1)));
}

}  // namespace platform
