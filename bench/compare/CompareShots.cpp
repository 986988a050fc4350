// SPDX-License-Identifier: GPL-3.0-or-later
// Compares two screenshots pixel by pixel: the largest difference of any colour channel
// (0-255), how many pixels differ at all and how many by more than 8. Used to check that a
// change to the engine keeps every picture (bench/screens.sh renders the sets to compare).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
SDL_Surface* Load(const char* path) {
  SDL_Surface* raw = IMG_Load(path);
  if (!raw) return nullptr;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(raw);
  return rgb;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare-shots A.png B.png\n");
    return 2;
  }
  SDL_Surface* a = Load(argv[1]);
  SDL_Surface* b = Load(argv[2]);
  if (!a || !b) {
    std::fprintf(stderr, "compare-shots: cannot read %s\n", a ? argv[2] : argv[1]);
    return 2;
  }
  if (a->w != b->w || a->h != b->h) {
    std::printf("sizes differ: %dx%d against %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  int maxDiff = 0;
  long differing = 0, clearly = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa[x * 3 + c] - pb[x * 3 + c]));
      maxDiff = std::max(maxDiff, d);
      differing += d > 0;
      clearly += d > 8;
    }
  }
  std::printf("max %d, %ld pixels differ, %ld by more than 8, of %ld\n", maxDiff, differing, clearly,
              static_cast<long>(a->w) * a->h);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return 0;
}
