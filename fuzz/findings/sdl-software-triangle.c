// SPDX-License-Identifier: GPL-3.0-or-later
/* One textured triangle that crashes SDL 2.26's software rasteriser (a read outside the
   texture): about 1400 pixels tall, running off a 192x256 target. Plain SDL, no game code.
     cc sdl-software-triangle.c $(sdl2-config --cflags --libs) -o tri && SDL_VIDEODRIVER=dummy ./tri */
#include <SDL.h>
#include <stdio.h>

int main(void) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 192, 256, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  const SDL_Vertex v[3] = {{{186, 921}, {255, 255, 255, 255}, {0.1f, 0.9f}},
                           {{276, -512}, {255, 255, 255, 255}, {0.5f, 0.1f}},
                           {{-167, 899}, {255, 255, 255, 255}, {0.9f, 0.8f}}};
  SDL_RenderGeometry(renderer, texture, v, 3, NULL, 0);
  SDL_RenderFlush(renderer);
  puts("drawn without a crash");
  return 0;
}
