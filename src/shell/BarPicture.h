// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the letterbox bars beside the game area show: the screen's background picture as if it
// went on past the edge of the game area (mirrored at the edge, so it meets the picture without
// a seam), blurred and dimmed so the game area stands out. Made once per picture as a small
// texture that the bar stretches; nothing is blurred while frames are drawn.
#include <memory>

#include "platform/Texture.h"

namespace bars {

// The small texture has a row for about every kPixelsPerRow screen rows (between kMinRows and
// kMaxRows): coarse enough to be quick, fine enough that even a renderer that stretches it
// without smoothing shows no blocks, since it is blurred over several rows.
inline constexpr int kPixelsPerRow = 3;
inline constexpr int kMinRows = 64, kMaxRows = 320;
// The blur: kBlurPasses passes of a box kBlurRadius texels to each side (close to a Gaussian).
inline constexpr int kBlurRadius = 4, kBlurPasses = 2;
// The bars' brightness against the picture's, and how much of the colour is kept.
inline constexpr float kDim = 0.55f, kSaturation = 0.7f;

// The texture for one bar (left or right) of a screen pScreenWidth × pScreenHeight pixels with a
// game area pGameWidth wide in its middle, from pPicture (shown across the game area's width and
// height). Null when there is no bar or no picture.
std::shared_ptr<platform::Texture> MakeBarPicture(const platform::Texture& pPicture, float pScreenWidth,
                                                  float pScreenHeight, float pGameWidth, bool pLeft);

}  // namespace bars
