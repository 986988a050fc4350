// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/ProgressMap.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "facts/StateData.h"
#include "framework/global.h"
#include "platform/Engine.h"

namespace ProgressMap {

namespace {

using FactSummary::Knowledge;

constexpr Rgb kOutline = {38, 42, 66};
constexpr Rgb kNotAsked = {232, 232, 232};
constexpr Rgb kLearning = {230, 159, 0};
constexpr Rgb kLearningStripe = {255, 226, 160};
constexpr Rgb kKnown = {0, 114, 178};
constexpr Rgb kKnownMark = {255, 255, 255};
// The collection map's sizing of a state picture on the map (My States).
constexpr float kMapSizeFactor = 2.02f;
int SizeFactor(int pStateID) { return pStateID == 11 ? 220 : pStateID == 2 ? 73 : 155; }
float Rotation(int pStateID) { return pStateID == 2 ? 45.0f : 0.0f; }

// Expects red in the top byte and alpha in the lowest. The weights add up to 100, so the result
// stays within 0 to 255.
int Luminance(std::uint32_t rgba) {
  const int r = static_cast<int>(rgba >> 24 & 255), g = static_cast<int>(rgba >> 16 & 255),
            b = static_cast<int>(rgba >> 8 & 255);
  return (r * 30 + g * 59 + b * 11) / 100;
}

// Mixes one pixel in place. Points outside the picture are dropped here, so callers such as Dot
// may run over the edge. The stored alpha is the larger of old and new, so a faint layer never
// makes a painted pixel more transparent.
void Blend(Image& img, int x, int y, Rgb c, int alpha) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || alpha <= 0) return;
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4];
  const int a = std::min(alpha, 255);
  p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
  p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
  p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
  p[3] = static_cast<std::uint8_t>(std::max<int>(p[3], a));
}

// The colour of a point of a state's inside: stripes run diagonally across the whole map, so
// neighbouring learning states share one pattern.
Rgb Inside(Knowledge level, int x, int y, float unit) {
  if (level == Knowledge::Learning) {
    // The band width grows with the picture. At unit 1, sums x + y of 0 to 4 fall in band 0
    // (orange), 5 to 8 in band 1 (pale) and 9 to 13 in band 2 (orange again).
    const int band = static_cast<int>(std::floor(static_cast<float>(x + y) / (4.5f * unit)));
    return band % 2 == 0 ? kLearning : kLearningStripe;
  }
  return level == Knowledge::Known ? kKnown : kNotAsked;
}

void Dot(Image& img, float cx, float cy, float radius) {
  // The box reaches 2 pixels past the radius to leave room for the 1.2-pixel dark ring around the
  // white disc.
  const int x0 = static_cast<int>(std::floor(cx - radius - 2)), x1 = static_cast<int>(std::ceil(cx + radius + 2));
  const int y0 = static_cast<int>(std::floor(cy - radius - 2)), y1 = static_cast<int>(std::ceil(cy + radius + 2));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      if (d <= radius) Blend(img, x, y, kKnownMark, 255);
      else if (d <= radius + 1.2f) Blend(img, x, y, kOutline, 255);
    }
}

// Gives null when no engine is running, so the callers must test the result before using it.
std::shared_ptr<platform::Texture> Picture(const std::string& name) {
  if (!platform::Engine::Exists()) return nullptr;
  return platform::Engine::Get().GetResources().LoadTexture(name);
}

}  // namespace

Rgb Fill(Knowledge pLevel) {
  return pLevel == Knowledge::Known ? kKnown : pLevel == Knowledge::Learning ? kLearning : kNotAsked;
}

std::string Hex(Rgb c) {
  // Exactly enough for the hash sign, six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// Paints the faded map first, then the states in ID order, so a later state covers an earlier one
// where they overlap. pLevels is indexed by state ID, so its element 0 is not read.
Image Compose(const StateData& pData, const std::array<Knowledge, 51>& pLevels, int pWidth) {
  Image img;
  img.width = std::max(pWidth, 16);
  // Output pixels per map pixel. A width of 384 gives 0.5 and a height of 269.
  const float f = static_cast<float>(img.width) / kMapWidth;
  img.height = static_cast<int>(std::lround(kMapHeight * f));
  img.rgba.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4, 0);

  // The map picture, faded, under the states: its sea, frames and borders show through.
  if (auto map = Picture("Map")) {
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        // Takes the nearest map pixel. The limit keeps the index inside the picture when its real
        // size is smaller than the map constants.
        const int mx = std::min(static_cast<int>(static_cast<float>(x) / f), map->Width() - 1);
        const int my = std::min(static_cast<int>(static_cast<float>(y) / f), map->Height() - 1);
        const std::uint32_t p = map->PixelRgba(mx, my);
        const int a = static_cast<int>(p & 255);
        // Keeps a third of each channel's distance from white: 0 becomes 170 and 255 stays 255.
        const Rgb c = {static_cast<std::uint8_t>(255 - (255 - static_cast<int>(p >> 24 & 255)) / 3),
                       static_cast<std::uint8_t>(255 - (255 - static_cast<int>(p >> 16 & 255)) / 3),
                       static_cast<std::uint8_t>(255 - (255 - static_cast<int>(p >> 8 & 255)) / 3)};
        Blend(img, x, y, c, a);
      }
  }

  for (int id = 1; id <= StateData::kStateCount; ++id) {
    auto tex = Picture(global::StateFileName(pData.NameFromID(id)));
    const float scaleColumn = global::ParseFloat(pData.GetData(id, "scale"), 0);
    // The scale is a divisor further down. Written this way round, the test also turns away a NaN.
    if (!tex || !(scaleColumn > 0)) continue;
    const std::string offset = pData.GetData(id, "offset");
    const float ax = global::ParseFloat(global::GetFromList(offset, 1, ","), 0.5f);
    const float ay = global::ParseFloat(global::GetFromList(offset, 2, ","), 0.5f);
    const float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
    // The sizes below are for the LowRes picture, half the table's width; the large picture
    // has twice its pixels a side.
    const float tableWidth = global::ParseFloat(pData.GetData(id, "width"), 0);
    // With a table width of 400, a picture 200 wide gives 1 and one 400 wide gives 2. Dividing by
    // this makes both come out the same size on the map. Rounding absorbs odd widths, and the
    // lower limit of 1 prevents a division by zero.
    const float density = tableWidth > 0 ? std::max(1.0f, std::round(2.0f * w / tableWidth)) : 1.0f;
    // Output pixels per picture pixel, the anchor on the output, and the turn (clockwise).
    const float t = static_cast<float>(SizeFactor(id)) * kMapSizeFactor / scaleColumn * f / density;
    const float cx = (kMapWidth / 2.0f + global::ParseFloat(pData.GetData(id, "mapx"), 0)) * f;
    // The table measures from the map's centre with y upwards, while rows count downwards, hence
    // the minus. At f = 1 a mapy of 100 lands on row 169.
    const float cy = (kMapHeight / 2.0f - global::ParseFloat(pData.GetData(id, "mapy"), 0)) * f;
    const float angle = Rotation(id) * 3.14159265f / 180.0f, cs = std::cos(angle), sn = std::sin(angle);
    const float px = ax * w, py = (1 - ay) * h;  // the anchor in the picture, from its top-left
    // The output box that holds the turned picture.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Turns the four corners about the anchor, since a rotated picture needs a different box from
    // an upright one.
    for (float u : {-px, w - px})
      for (float v : {-py, h - py}) {
        const float x = cx + (u * cs - v * sn) * t, y = cy + (u * sn + v * cs) * t;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    const Knowledge level = pLevels[static_cast<std::size_t>(id)];
    for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(img.height - 1, static_cast<int>(maxY)); ++y)
      for (int x = std::max(0, static_cast<int>(minX)); x <= std::min(img.width - 1, static_cast<int>(maxX)); ++x) {
        // Works backwards from each output pixel's centre to a picture pixel, so enlarging or
        // turning leaves no holes.
        const float dx = (static_cast<float>(x) + 0.5f - cx) / t, dy = (static_cast<float>(y) + 0.5f - cy) / t;
        const float u = dx * cs + dy * sn + px, v = -dx * sn + dy * cs + py;  // turned back
        // Must come before the casts to int: -0.3 would be cut to 0 and wrongly count as inside.
        if (u < 0 || v < 0 || u >= w || v >= h) continue;
        const std::uint32_t p = tex->PixelRgba(static_cast<int>(u), static_cast<int>(v));
        const int a = static_cast<int>(p & 255);
        if (a == 0) continue;
        // Dark picture pixels stay as outline and the others take the level's colour; the
        // picture's own colours are not used. Pure red has luminance 76 and counts as outline,
        // pure green has 150 and counts as inside. The picture's alpha is kept, so soft edges stay
        // soft.
        Blend(img, x, y, Luminance(p) < 110 ? kOutline : Inside(level, x, y, f), a);
      }
    // The dot sits on the anchor point, not on the middle of the shape. The minimum keeps it
    // visible on small maps: at f = 0.5 the radius would be 1.8 and becomes 2.5.
    if (level == Knowledge::Known) Dot(img, cx, cy, std::max(2.5f, 3.6f * f));
  }
  return img;
}

Image Swatch(Knowledge pLevel, int pSize) {
  Image img;
  // Eight pixels is the least that leaves a 4 by 4 inside within the 2-pixel border.
  img.width = img.height = std::max(pSize, 8);
  img.rgba.assign(static_cast<std::size_t>(img.width * img.height) * 4, 0);
  // A sample 22 pixels wide has unit 1, which gives it the stripe width of a map drawn at its own
  // size.
  const float unit = static_cast<float>(img.width) / 22.0f;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const bool edge = x < 2 || y < 2 || x >= img.width - 2 || y >= img.height - 2;
      Blend(img, x, y, edge ? kOutline : Inside(pLevel, x, y, unit), 255);
    }
  if (pLevel == Knowledge::Known) Dot(img, img.width / 2.0f, img.height / 2.0f, img.width * 0.2f);
  return img;
}

// Only the sizes and a bare pointer are handed on, so rgba must hold width * height * 4 bytes.
std::shared_ptr<platform::Texture> ToTexture(const Image& pImage, const std::string& pName) {
  if (pImage.rgba.empty()) return nullptr;
  return platform::Texture::FromRgba(pImage.width, pImage.height, pImage.rgba.data(), pName);
}

// SavePng writes to a path, so the bytes take a detour through a temporary file. Each failure on
// the way gives an empty result.
std::vector<std::uint8_t> EncodePng(const Image& pImage) {
  std::vector<std::uint8_t> bytes;
  auto tex = ToTexture(pImage, "ProgressMap");
  if (!tex) return bytes;
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::temp_directory_path(ec) /
                                     ("fifty-up-map-" + std::to_string(::getpid()) + ".png");
  // ec still holds the outcome of the temporary folder lookup, so nothing is written when that
  // failed.
  if (ec || !tex->SavePng(path.string())) return bytes;
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Passing ec keeps a failed removal from throwing; the bytes already read are returned
  // regardless.
  std::filesystem::remove(path, ec);
  return bytes;
}

}  // namespace ProgressMap
