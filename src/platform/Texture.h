// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture in memory: its pixels (kept so that headless runs know sizes without a GPU) and,
// once drawn, its copy on the renderer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes a PNG file; null (and nothing logged) when the file is missing or not a picture.
  static std::shared_ptr<Texture> LoadPng(const std::string& path);
  // Decodes a PNG held in memory (downloaded pictures); null when it is not a valid PNG or is
  // bigger than kMaxDecodedSide pixels a side or kMaxDecodedPixels in all.
  static constexpr std::uint32_t kMaxDecodedSide = 8192;
  static constexpr std::uint64_t kMaxDecodedPixels = 4096ull * 4096ull;
  static std::shared_ptr<Texture> DecodePng(const std::vector<std::uint8_t>& bytes);
  // A picture made at run time from RGBA bytes, rows from the top.
  static std::shared_ptr<Texture> FromRgba(int width, int height, const std::uint8_t* rgba,
                                           std::string name = "");
  static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a, std::string name = "");
  // A picture of white pixels whose alpha is `alpha` (one byte per pixel, rows from the top),
  // kept as that one channel: the four-channel form exists only on the renderer (glyph
  // atlases, a quarter of the memory). The bytes are shared with their maker, which may
  // change them and then calls AlphaChanged.
  static std::shared_ptr<Texture> FromAlpha(int width, int height,
                                            std::shared_ptr<const std::vector<std::uint8_t>> alpha,
                                            std::string name = "");
  // One block of alpha bytes (rows from the top, `width` bytes a row) placed with its top-left
  // pixel at (x, y) of a one-channel picture.
  struct AlphaPiece {
    std::shared_ptr<const std::vector<std::uint8_t>> alpha;
    int width = 0, height = 0;
    int x = 0, y = 0;
  };
  // A one-channel picture (white, as FromAlpha) put together from blocks of alpha bytes shared
  // with their maker, clear between them: several pictures drawn from one texture. Null when a
  // piece does not lie inside the picture or its bytes do not match its size.
  static std::shared_ptr<Texture> FromAlphaPieces(int width, int height, std::vector<AlphaPiece> pieces,
                                                  std::string name = "");
  // Brings the renderer's copy of a region up to date after its alpha bytes changed.
  void AlphaChanged(int x, int y, int width, int height);
  // The alpha bytes now hold a picture of this size (grown at the bottom); the renderer's copy
  // is made again at the next draw.
  void AlphaResized(int width, int height);
  // The pieces changed size or place (a maker's blocks grew): the picture is now this big and
  // made of these; the renderer's copy is made again at the next draw. False (and nothing
  // changed) for a picture that is not one-channel or pieces that do not fit.
  bool SetAlphaPieces(int width, int height, std::vector<AlphaPiece> pieces);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Whether every pixel is fully opaque (nothing behind the picture shows through it).
  bool Opaque() const { return opaque_; }
  // The largest rectangle of fully opaque pixels, from the top-left (empty when there is none):
  // what lies wholly behind it where it is drawn at full opacity does not show.
  struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
  };
  const PixelBox& OpaqueBox() const { return opaqueBox_; }
  // Whether every pixel is opaque black (a dimming layer when drawn see-through).
  bool OpaqueBlack() const { return opaqueBlack_; }
  // RGBA of one pixel, (0, 0) at the top-left; for tests.
  std::uint32_t PixelRgba(int x, int y) const;
  // How many PNG files the calling thread has decoded so far (pictures made ready on worker
  // threads do not count on the thread that draws them).
  static std::size_t DecodesOnThisThread();
  // Encodes as PNG (promotion pictures are cached as files).
  bool SavePng(const std::string& path) const;

  // Where a picture lies in a shared atlas (see TextureAtlas.h): the part of the picture kept
  // there (its own pixels, from the top-left; outside it the picture is clear) and where that
  // part's top-left pixel lies in the atlas.
  struct AtlasPlace {
    std::shared_ptr<Texture> atlas;
    int keptX = 0, keptY = 0, keptWidth = 0, keptHeight = 0;
    int atlasX = 0, atlasY = 0;
  };
  // Null for a picture drawn from its own texture.
  const AtlasPlace* Place() const { return place_.atlas ? &place_ : nullptr; }
  // The texture the picture's triangles are drawn with: the atlas, or the picture itself.
  Texture* DrawSource() { return place_.atlas ? place_.atlas.get() : this; }

  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }

 private:
  friend struct TextureFactory;
  friend class TextureAtlas;
  Texture();
  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  bool opaqueBlack_ = false;
  PixelBox opaqueBox_;
  std::string name_;
  AtlasPlace place_;
};

}  // namespace platform
