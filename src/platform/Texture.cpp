// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Texture.h"

#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "platform/TextureImpl.h"

namespace platform {

Texture::Texture() : impl_(std::make_unique<Impl>()) {}
Texture::~Texture() = default;

std::shared_ptr<Texture> TextureFactory::Make(SDL_Surface* rgba, std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->impl_->surface = rgba;
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  t->name_ = std::move(name);
  return t;
}

namespace {
// Takes ownership of a decoded surface and converts it to RGBA bytes.
std::shared_ptr<Texture> Adopt(SDL_Surface* loaded, std::string name) {
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  return TextureFactory::Make(rgba, std::move(name));
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return nullptr;
  return Adopt(IMG_LoadTyped_RW(rw, 1, "PNG"), path);
}

std::shared_ptr<Texture> Texture::DecodePng(const std::vector<std::uint8_t>& bytes) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (bytes.size() < 24 || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
      std::memcmp(bytes.data(), kSignature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return nullptr;
  // The size stands in the first chunk. The decoder allocates the whole picture from it before
  // reading any pixels, so a picture bigger than this is refused first: otherwise a download
  // of a hundred bytes could ask for gigabytes.
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxDecodedSide || h > kMaxDecodedSide ||
      std::uint64_t{w} * h > kMaxDecodedPixels)
    return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  return Adopt(IMG_LoadTyped_RW(rw, 1, "PNG"), "");
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, const std::uint8_t* rgba,
                                           std::string name) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int row = 0; row < height; ++row)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + row * s->pitch, rgba + row * width * 4,
                static_cast<std::size_t>(width) * 4);
  return TextureFactory::Make(s, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a, std::string name) {
  // 4x4 so that linear filtering at the edges still samples the colour.
  std::uint8_t px[4 * 4 * 4];
  for (int i = 0; i < 16; ++i) {
    px[i * 4] = r;
    px[i * 4 + 1] = g;
    px[i * 4 + 2] = b;
    px[i * 4 + 3] = a;
  }
  return FromRgba(4, 4, px, std::move(name));
}

std::uint32_t Texture::PixelRgba(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* p = static_cast<const std::uint8_t*>(impl_->surface->pixels) +
                  y * impl_->surface->pitch + x * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

bool Texture::SavePng(const std::string& path) const {
  return impl_->surface && IMG_SavePNG(impl_->surface, path.c_str()) == 0;
}

}  // namespace platform
