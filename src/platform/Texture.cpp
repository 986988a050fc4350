// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/TextureImpl.h"

namespace platform {

Texture::Texture() : impl_(std::make_unique<Impl>()) {}
Texture::~Texture() = default;

namespace {
// Hands out a picture's RGBA rows from the top, one at a time.
using NextRow = std::function<const std::uint8_t*()>;

// The largest rectangle of pixels at full alpha: for each row the run of opaque pixels above
// every column makes a histogram, whose largest rectangle a stack of rising bars finds.
Texture::PixelBox LargestOpaqueBox(int width, int height, const NextRow& nextRow) {
  Texture::PixelBox best;
  std::vector<int> heights(static_cast<std::size_t>(width) + 1, 0);  // a last bar of 0 empties the stack
  std::vector<int> stack;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = nextRow();
    for (int x = 0; x < width; ++x) heights[x] = row[x * 4 + 3] == 255 ? heights[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      while (!stack.empty() && heights[stack.back()] >= heights[x]) {
        const int h = heights[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (static_cast<long>(h) * (x - left) > static_cast<long>(best.width) * best.height)
          best = {left, y - h + 1, x - left, h};
      }
      stack.push_back(x);
    }
  }
  return best;
}

// Whether every pixel is opaque, and whether every one is opaque black.
void ScanOpacity(int width, int height, const NextRow& nextRow, bool& opaque, bool& opaqueBlack) {
  opaque = opaqueBlack = true;
  for (int y = 0; y < height && opaque; ++y) {
    const std::uint8_t* row = nextRow();
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * 4;
      if (p[3] != 255) {
        opaque = opaqueBlack = false;
        break;
      }
      if (p[0] | p[1] | p[2]) opaqueBlack = false;
    }
  }
}

NextRow SurfaceRows(const SDL_Surface* s) {
  return [s, y = 0]() mutable {
    return static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y++) * s->pitch;
  };
}

NextRow PartRows(const std::vector<PicturePart>& parts, int width) {
  auto row = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(width) * 4);
  return [&parts, width, row, y = 0]() mutable {
    ComposeRows(parts, width, y++, 1, row->data());
    return static_cast<const std::uint8_t*>(row->data());
  };
}
}  // namespace

PicturePart PicturePart::FromSurface(const SDL_Surface* s, int x, int y) {
  PicturePart part;
  part.x = x;
  part.y = y;
  part.rows.resize(static_cast<std::size_t>(s->h));
  auto row = [s](int r) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  static_cast<std::size_t>(r) * s->pitch);
  };
  std::size_t bytes = 0;
  for (int r = 0; r < s->h; ++r) {
    const std::uint32_t* px = row(r);
    int first = 0, last = s->w - 1;
    while (first <= last && px[first] == 0) ++first;
    while (last >= first && px[last] == 0) --last;
    part.rows[static_cast<std::size_t>(r)] = {first, last - first + 1, bytes};
    bytes += static_cast<std::size_t>(last - first + 1) * 4;
  }
  part.rgba.resize(bytes);  // exactly: the runs are copied in without growing
  for (int r = 0; r < s->h; ++r) {
    const Run& run = part.rows[static_cast<std::size_t>(r)];
    if (run.count > 0) std::memcpy(&part.rgba[run.at], row(r) + run.from, static_cast<std::size_t>(run.count) * 4);
  }
  return part;
}

void ComposeRows(const std::vector<PicturePart>& parts, int width, int y, int rows, std::uint8_t* out) {
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  std::memset(out, 0, pitch * rows);
  for (const PicturePart& p : parts) {
    const int from = std::max(y, p.y), to = std::min(y + rows, p.y + static_cast<int>(p.rows.size()));
    for (int r = from; r < to; ++r) {
      const PicturePart::Run& run = p.rows[static_cast<std::size_t>(r - p.y)];
      if (run.count > 0)
        std::memcpy(out + (r - y) * pitch + static_cast<std::size_t>(p.x + run.from) * 4, &p.rgba[run.at],
                    static_cast<std::size_t>(run.count) * 4);
    }
  }
}

std::shared_ptr<Texture> TextureFactory::Make(SDL_Surface* rgba, std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->impl_->surface = rgba;
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  t->name_ = std::move(name);
  ScanOpacity(rgba->w, rgba->h, SurfaceRows(rgba), t->opaque_, t->opaqueBlack_);
  t->opaqueBox_ = t->opaque_ ? Texture::PixelBox{0, 0, rgba->w, rgba->h} : LargestOpaqueBox(rgba->w, rgba->h, SurfaceRows(rgba));
  return t;
}

std::shared_ptr<Texture> TextureFactory::FromParts(int width, int height, std::vector<PicturePart> parts,
                                                   std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  Texture::Impl& impl = *t->impl_;
  impl.parts = std::move(parts);
  impl.partsWidth = t->width_ = width;
  impl.partsHeight = t->height_ = height;
  t->name_ = std::move(name);
  ScanOpacity(width, height, PartRows(impl.parts, width), t->opaque_, t->opaqueBlack_);
  t->opaqueBox_ = t->opaque_ ? Texture::PixelBox{0, 0, width, height} : LargestOpaqueBox(width, height, PartRows(impl.parts, width));
  return t;
}

namespace {
// Takes ownership of a decoded surface and converts it to RGBA bytes. A picture decoded as
// RGBA already is kept as it is: a copy would hold the picture twice for a moment, and many
// pictures are decoded at once on workers.
SDL_Surface* ToRgba(SDL_Surface* loaded) {
  if (!loaded) return nullptr;
  if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(loaded)) return loaded;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

std::shared_ptr<Texture> Adopt(SDL_Surface* loaded, std::string name) {
  SDL_Surface* rgba = ToRgba(loaded);
  return rgba ? TextureFactory::Make(rgba, std::move(name)) : nullptr;
}

thread_local std::size_t tDecodes = 0;

SDL_Surface* DecodeFile(const std::string& path) {
  ++tDecodes;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  return rw ? ToRgba(IMG_LoadTyped_RW(rw, 1, "PNG")) : nullptr;
}
}  // namespace

std::size_t Texture::DecodesOnThisThread() { return tDecodes; }

SDL_Surface* Texture::Impl::Pixels() {
  DropTrimmedParts();
  if (!surface && !parts.empty()) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, partsWidth, partsHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface)
      for (int y = 0; y < partsHeight; ++y)
        ComposeRows(parts, partsWidth, y, 1, static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
    if (surface) FreeParts();  // the whole holds them now
  }
  if (!surface && alpha.empty() && !file.empty()) surface = DecodeFile(file);
  if (!surface && alpha.empty() && remake) surface = remake();
  return surface;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
  SDL_Surface* rgba = DecodeFile(path);
  if (!rgba) return nullptr;
  auto t = TextureFactory::Make(rgba, path);
  t->impl_->file = path;
  return t;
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

namespace {
bool PiecesFit(int width, int height, const std::vector<Texture::AlphaPiece>& pieces) {
  if (width <= 0 || height <= 0) return false;
  for (const Texture::AlphaPiece& p : pieces)
    if (!p.alpha || p.width <= 0 || p.height <= 0 || p.x < 0 || p.y < 0 || p.x + p.width > width ||
        p.y + p.height > height || p.alpha->size() != static_cast<std::size_t>(p.width) * p.height)
      return false;
  return true;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromAlphaPieces(int width, int height, std::vector<AlphaPiece> pieces,
                                                  std::string name) {
  if (pieces.empty() || !PiecesFit(width, height, pieces)) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->impl_->alpha = std::move(pieces);
  t->width_ = width;
  t->height_ = height;
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::FromAlpha(int width, int height,
                                            std::shared_ptr<const std::vector<std::uint8_t>> alpha,
                                            std::string name) {
  return FromAlphaPieces(width, height, {AlphaPiece{std::move(alpha), width, height, 0, 0}}, std::move(name));
}

bool Texture::SetAlphaPieces(int width, int height, std::vector<AlphaPiece> pieces) {
  if (impl_->alpha.empty() || pieces.empty() || !PiecesFit(width, height, pieces)) return false;
  impl_->alpha = std::move(pieces);
  width_ = width;
  height_ = height;
  if (impl_->gpu && LiveRenderers().count(impl_->gpuOwner)) SDL_DestroyTexture(impl_->gpu);
  impl_->gpu = nullptr;
  impl_->gpuOwner = nullptr;
  return true;
}

namespace {
// White RGBA rows from alpha bytes, for a region of a one-channel picture.
void ExpandAlpha(const std::vector<Texture::AlphaPiece>& pieces, int x, int y, int w, int h,
                 std::vector<std::uint8_t>& rgba) {
  rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    rgba[i + 3] = 0;
  }
  for (const Texture::AlphaPiece& p : pieces) {
    const int x0 = std::max(x, p.x), x1 = std::min(x + w, p.x + p.width);
    const int y0 = std::max(y, p.y), y1 = std::min(y + h, p.y + p.height);
    for (int row = y0; row < y1; ++row) {
      const std::uint8_t* a = &(*p.alpha)[static_cast<std::size_t>(row - p.y) * p.width + (x0 - p.x)];
      std::uint8_t* o = &rgba[(static_cast<std::size_t>(row - y) * w + (x0 - x)) * 4 + 3];
      for (int col = x0; col < x1; ++col, o += 4) *o = *a++;
    }
  }
}

// Rows handed to the renderer at a time: the four-channel form never exists whole.
constexpr int kUploadRows = 64;

void UploadAlpha(SDL_Texture* gpu, const std::vector<Texture::AlphaPiece>& alpha, int x, int y, int w, int h) {
  std::vector<std::uint8_t> rgba;
  for (int row = 0; row < h; row += kUploadRows) {
    const int rows = std::min(kUploadRows, h - row);
    ExpandAlpha(alpha, x, y + row, w, rows, rgba);
    const SDL_Rect rect{x, y + row, w, rows};
    SDL_UpdateTexture(gpu, &rect, rgba.data(), w * 4);
  }
}


// Puts rows [y, y + rows) of a picture kept in parts together and hands them to its copy on the
// renderer, at most kUploadRows at a time. When the parts can be made again, each part goes as
// soon as its last row is there: the parts and the renderer's copy are not held whole together.
void UploadPartRows(SDL_Texture* gpu, Texture::Impl& impl, int y, int rows) {
  const int width = impl.partsWidth;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4 * std::min(kUploadRows, rows));
  for (int row = y; row < y + rows; row += kUploadRows) {
    const int strip = std::min(kUploadRows, y + rows - row);
    ComposeRows(impl.parts, width, row, strip, rgba.data());
    const SDL_Rect rect{0, row, width, strip};
    SDL_UpdateTexture(gpu, &rect, rgba.data(), width * 4);
    if (!impl.remake) continue;
    const auto done = std::remove_if(impl.parts.begin(), impl.parts.end(), [end = row + strip](const PicturePart& p) {
      return p.y + static_cast<int>(p.rows.size()) <= end;
    });
    if (done != impl.parts.end()) {
      impl.parts.erase(done, impl.parts.end());
      impl.partsTrimmed = true;
    }
  }
}

// A picture kept in parts goes to the renderer in strips put together from them.
SDL_Texture* UploadParts(SDL_Renderer* r, Texture::Impl& impl) {
  SDL_Texture* gpu = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, impl.partsWidth, impl.partsHeight);
  if (gpu) UploadPartRows(gpu, impl, 0, impl.partsHeight);
  return gpu;
}
}  // namespace

SDL_Texture* UploadTexture(SDL_Renderer* r, Texture& t) {
  Texture::Impl* impl = t.GetImpl();
  impl->DropTrimmedParts();
  if (!impl->surface && !impl->parts.empty()) {
    SDL_Texture* gpu = UploadParts(r, *impl);
    // Like a picture from a file, the parts go once they can be made again.
    if (gpu && impl->remake) impl->FreeParts();
    return gpu;
  }
  if (SDL_Surface* pixels = impl->Pixels()) {
    SDL_Texture* gpu = SDL_CreateTextureFromSurface(r, pixels);
    // A picture from a file is kept once, on the renderer; its pixels can be read again.
    if (gpu && (!impl->file.empty() || impl->remake)) {
      SDL_FreeSurface(impl->surface);
      impl->surface = nullptr;
    }
    return gpu;
  }
  if (impl->alpha.empty()) return nullptr;
  SDL_Texture* gpu = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
  if (gpu) UploadAlpha(gpu, impl->alpha, 0, 0, t.Width(), t.Height());
  return gpu;
}

bool UploadRows(SDL_Renderer* r, Texture& t, int maxRows) {
  Texture::Impl* impl = t.GetImpl();
  if (impl->gpu && impl->gpuOwner == r && impl->rowsUploaded < 0) return true;
  // Parts that went with an upload begun before are for that upload only.
  if (!impl->gpu || impl->gpuOwner != r) impl->DropTrimmedParts();
  // A picture kept in parts is put together strip by strip, never whole.
  const bool inParts = !impl->surface && !impl->parts.empty();
  if (!impl->gpu || impl->gpuOwner != r) {
    if (impl->gpu && LiveRenderers().count(impl->gpuOwner)) SDL_DestroyTexture(impl->gpu);
    impl->gpu = nullptr;
    impl->rowsUploaded = -1;
    SDL_Surface* pixels = !impl->alpha.empty() || inParts ? nullptr : impl->Pixels();
    if (inParts || pixels)
      impl->gpu = SDL_CreateTexture(r, pixels ? pixels->format->format : Uint32{SDL_PIXELFORMAT_RGBA32},
                                    SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
    if (impl->gpu) impl->rowsUploaded = 0;
    else impl->gpu = UploadTexture(r, t);  // at once
    impl->gpuOwner = r;
    LiveRenderers().insert(r);
    if (!impl->gpu) return true;
    SDL_SetTextureBlendMode(impl->gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(impl->gpu, SDL_ScaleModeLinear);
    if (impl->rowsUploaded < 0) return true;
  }
  const int rows = std::min(maxRows, t.Height() - impl->rowsUploaded);
  const SDL_Rect rect{0, impl->rowsUploaded, t.Width(), rows};
  if (inParts) {
    UploadPartRows(impl->gpu, *impl, rect.y, rows);
  } else {
    SDL_Surface* pixels = impl->Pixels();
    if (!pixels) return true;
    SDL_UpdateTexture(impl->gpu, &rect, static_cast<const std::uint8_t*>(pixels->pixels) + std::size_t(rect.y) * pixels->pitch,
                      pixels->pitch);
  }
  impl->rowsUploaded += rows;
  if (impl->rowsUploaded < t.Height()) return false;
  impl->rowsUploaded = -1;
  // Kept once, on the renderer, when they can be made again (as UploadTexture does).
  if (inParts) {
    if (impl->remake) impl->FreeParts();
  } else if (!impl->file.empty() || impl->remake) {
    SDL_FreeSurface(impl->surface);
    impl->surface = nullptr;
  }
  return true;
}

void Texture::AlphaChanged(int x, int y, int width, int height) {
  if (impl_->alpha.empty() || !impl_->gpu || !LiveRenderers().count(impl_->gpuOwner)) return;
  x = std::max(0, x);
  y = std::max(0, y);
  width = std::min(width, width_ - x);
  height = std::min(height, height_ - y);
  if (width > 0 && height > 0) UploadAlpha(impl_->gpu, impl_->alpha, x, y, width, height);
}

void Texture::AlphaResized(int width, int height) {
  // One piece, the whole picture, which its bytes now fill at the new size.
  if (impl_->alpha.size() != 1) return;
  AlphaPiece whole = impl_->alpha.front();
  whole.width = width;
  whole.height = height;
  SetAlphaPieces(width, height, {std::move(whole)});
}

std::uint32_t Texture::PixelRgba(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (!impl_->alpha.empty()) {
    for (const AlphaPiece& p : impl_->alpha)
      if (x >= p.x && y >= p.y && x < p.x + p.width && y < p.y + p.height)
        return 0xFFFFFF00u | (*p.alpha)[static_cast<std::size_t>(y - p.y) * p.width + (x - p.x)];
    return 0xFFFFFF00u;
  }
  const SDL_Surface* s = impl_->Pixels();
  if (!s) return 0;
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

bool Texture::SavePng(const std::string& path) const {
  if (!impl_->alpha.empty()) {
    std::vector<std::uint8_t> rgba;
    ExpandAlpha(impl_->alpha, 0, 0, width_, height_, rgba);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
  }
  SDL_Surface* s = impl_->Pixels();
  return s && IMG_SavePNG(s, path.c_str()) == 0;
}

}  // namespace platform
