// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BarPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bars {

namespace {
// 0..1 back and forth: a picture mirrored at each of its edges, as often as the bar needs.
float PingPong(float t) {
  const float m = std::fmod(std::max(0.0f, t), 2.0f);
  return m <= 1 ? m : 2 - m;
}

// One box blur along rows (pAlongRows) or columns, radius r, edges clamped, with running sums.
void BoxBlur(std::vector<float>& rgb, int w, int h, int r, bool pAlongRows) {
  std::vector<float> out(rgb.size());
  const int n = pAlongRows ? w : h, lines = pAlongRows ? h : w;
  auto at = [&](int line, int i) -> std::size_t {
    const int x = pAlongRows ? i : line, y = pAlongRows ? line : i;
    return (static_cast<std::size_t>(y) * w + x) * 3;
  };
  for (int line = 0; line < lines; ++line) {
    for (int c = 0; c < 3; ++c) {
      float sum = 0;
      for (int i = -r; i <= r; ++i) sum += rgb[at(line, std::clamp(i, 0, n - 1)) + c];
      for (int i = 0; i < n; ++i) {
        out[at(line, i) + c] = sum / static_cast<float>(2 * r + 1);
        sum += rgb[at(line, std::min(i + r + 1, n - 1)) + c] - rgb[at(line, std::max(i - r, 0)) + c];
      }
    }
  }
  rgb.swap(out);
}
}  // namespace

std::shared_ptr<platform::Texture> MakeBarPicture(const platform::Texture& pPicture, float pScreenWidth,
                                                  float pScreenHeight, float pGameWidth, bool pLeft) {
  const float barWidth = (pScreenWidth - pGameWidth) / 2;
  const int pw = pPicture.Width(), ph = pPicture.Height();
  if (barWidth < 1 || pScreenHeight < 1 || pGameWidth < 1 || pw <= 0 || ph <= 0) return nullptr;
  const int h = std::clamp(static_cast<int>(pScreenHeight) / kPixelsPerRow, kMinRows, kMaxRows);
  const int w = std::max(2, static_cast<int>(std::lround(static_cast<float>(h) * barWidth / pScreenHeight)));
  // Each texel averages a 2 × 2 grid of the picture's pixels under it.
  constexpr int kSamples = 2;
  std::vector<float> rgb(static_cast<std::size_t>(w) * h * 3, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Screen pixels away from the game area's edge, and the row from the top.
          const float across = (static_cast<float>(x) + (sx + 0.5f) / kSamples) / static_cast<float>(w) * barWidth;
          const float distance = pLeft ? barWidth - across : across;
          const float down = (static_cast<float>(y) + (sy + 0.5f) / kSamples) / static_cast<float>(h);
          float u = PingPong(distance / pGameWidth);
          if (!pLeft) u = 1 - u;
          const int px = std::clamp(static_cast<int>(u * static_cast<float>(pw)), 0, pw - 1);
          const int py = std::clamp(static_cast<int>(down * static_cast<float>(ph)), 0, ph - 1);
          const std::uint32_t c = pPicture.PixelRgba(px, py);
          sum[0] += static_cast<float>((c >> 24) & 0xff);
          sum[1] += static_cast<float>((c >> 16) & 0xff);
          sum[2] += static_cast<float>((c >> 8) & 0xff);
        }
      }
      for (int c = 0; c < 3; ++c) rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] = sum[c] / (kSamples * kSamples);
    }
  }
  for (int pass = 0; pass < kBlurPasses; ++pass) {
    BoxBlur(rgb, w, h, kBlurRadius, true);
    BoxBlur(rgb, w, h, kBlurRadius, false);
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    const float* p = &rgb[i * 3];
    const float grey = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    for (int c = 0; c < 3; ++c) {
      const float v = (grey + (p[c] - grey) * kSaturation) * kDim;
      rgba[i * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    rgba[i * 4 + 3] = 255;
  }
  return platform::Texture::FromRgba(w, h, rgba.data(), pLeft ? "Letterbox left picture" : "Letterbox right picture");
}

}  // namespace bars
