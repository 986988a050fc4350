// SPDX-License-Identifier: GPL-3.0-or-later
// The least an SDL2 program does to show a picture: open a window of the given size, clear
// it, present it once and quit. It prints the monotonic clock (milliseconds) when the frame
// was presented (headless: read back), as the game's --frame-times file does for each of its frames. Start-up and memory of the game are measured against it
// (bench/startup.py). With --headless it draws on the same offscreen OpenGL path the game's
// headless runs use and, with --screenshot FILE, reads the frame back into a PNG as the game
// does.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  int w = 768, h = 1024;
  bool headless = false;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return 2;
    } else if (!std::strcmp(argv[i], "--headless")) {
      headless = true;
    } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: minimal-sdl [--size WxH] [--headless] [--screenshot FILE]\n");
      return 2;
    }
  }
  if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal-sdl: %s\n", SDL_GetError());
    return 1;
  }
  const Uint32 flags = headless ? SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (headless ? 0 : SDL_RENDERER_PRESENTVSYNC))
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "minimal-sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 90, 200, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  int status = 0;
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (!screenshot.empty()) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    SDL_Surface* s = nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0)
      s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    // Headless, the frame is there once its pixels are read back, as the game stamps it too:
    // encoding the picture depends on what it shows.
    now = std::chrono::steady_clock::now().time_since_epoch();
    if (!s || IMG_SavePNG(s, screenshot.c_str()) != 0) status = 1;
    if (s) SDL_FreeSurface(s);
  }
  std::printf("presented_ms=%.3f\n", std::chrono::duration<double, std::milli>(now).count());
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
