// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures decoded from memory (downloads): what is refused before decoding, and what decodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace {

using platform::Texture;

// The PNG file of a plain picture of that size, as SDL_image writes it.
std::vector<std::uint8_t> PngBytes(int w, int h) {
  const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 200);
  const auto path = std::filesystem::temp_directory_path() / ("fiftyup-texture-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  EXPECT_TRUE(Texture::FromRgba(w, h, rgba.data())->SavePng(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

// A PNG that is only its signature and a header claiming this size (a hostile download).
std::vector<std::uint8_t> HeaderOnly(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, methods, a wrong checksum
  return b;
}

TEST(TextureDecodePng, PicturesWithinTheLimitsDecodeAndBiggerOnesAreRefusedUnread) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int width;  // 0: refused
  };
  const Case cases[] = {
      {"a small picture", PngBytes(3, 2), 3},
      {"as wide as allowed", PngBytes(static_cast<int>(Texture::kMaxDecodedSide), 1), static_cast<int>(Texture::kMaxDecodedSide)},
      {"one pixel wider", PngBytes(static_cast<int>(Texture::kMaxDecodedSide) + 1, 1), 0},
      {"a header claiming 30000x30000", HeaderOnly(30000, 30000), 0},
      {"a header claiming 5000x5000", HeaderOnly(5000, 5000), 0},
      {"no size", HeaderOnly(0, 10), 0},
      {"no PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    const auto t = Texture::DecodePng(c.bytes);
    if (c.width == 0) {
      EXPECT_EQ(t, nullptr) << c.what;
    } else {
      ASSERT_NE(t, nullptr) << c.what;
      EXPECT_EQ(t->Width(), c.width) << c.what;
      EXPECT_EQ(t->PixelRgba(0, 0) & 0xff, 200u) << c.what;
    }
  }
  // A picture cut short after its header is refused too.
  std::vector<std::uint8_t> cut = PngBytes(16, 16);
  cut.resize(cut.size() / 2);
  EXPECT_EQ(Texture::DecodePng(cut), nullptr);
}

}  // namespace
