// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress map: the national map with every state painted by how well its facts are known,
// so that it reads without colour too: not asked yet a plain pale grey, learning orange with
// diagonal stripes, known blue with a white dot (colours from a palette that colour-blind eyes
// tell apart). Made as one picture from the same state pictures and map positions as the
// collection map; the Progress screen shows it and the grown-ups' report embeds it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "facts/FactSummary.h"
#include "platform/Texture.h"

class StateData;

namespace ProgressMap {

// The map picture's size in its own pixels.
constexpr int kMapWidth = 768, kMapHeight = 538;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

struct Rgb {
  std::uint8_t r, g, b;
};
// The fill of each level and its stripe (learning) or mark (known) colour.
Rgb Fill(FactSummary::Knowledge pLevel);
// "#0072B2"
std::string Hex(Rgb pColor);

// The whole map `pWidth` pixels wide (its height keeps the map's proportions). Pictures that
// cannot be loaded are left out.
Image Compose(const StateData& pData, const std::array<FactSummary::Knowledge, 51>& pLevels, int pWidth);
// A square legend sample of one level, `pSize` pixels a side, with its pattern or mark.
Image Swatch(FactSummary::Knowledge pLevel, int pSize);

std::shared_ptr<platform::Texture> ToTexture(const Image& pImage, const std::string& pName);
// The picture as PNG bytes; empty when it cannot be encoded.
std::vector<std::uint8_t> EncodePng(const Image& pImage);

}  // namespace ProgressMap
