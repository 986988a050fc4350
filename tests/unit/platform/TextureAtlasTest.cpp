// SPDX-License-Identifier: GPL-3.0-or-later
// The shared atlas of the resource cache: pictures asked for together share one atlas while
// someone holds it, stay loaded for as long, and go with it; pictures that cannot go into an
// atlas are left as they are.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/Texture.h"
#include "platform/TextureAtlas.h"
#include "platform/TextureImpl.h"

namespace {

namespace fs = std::filesystem;
using platform::Texture;

class SharedAtlasTest : public ::testing::Test {
 protected:
  SharedAtlasTest() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("fiftyup-atlas-" + std::to_string(rd()));
    fs::create_directories(dir / "images");
    for (const auto& [name, w, h] : {std::tuple{"A", 30, 20}, {"B", 12, 40}, {"C", 64, 8}}) {
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 180);
      Texture::FromRgba(w, h, rgba.data())->SavePng((dir / "images" / (std::string(name) + ".png")).string());
    }
  }
  ~SharedAtlasTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(SharedAtlasTest, PicturesShareOneAtlasWhileItIsHeld) {
  platform::Resources res(dir.string());
  auto shared = res.ShareAtlas("Test", {"A", "B", "C", "Missing"});
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->pictures.size(), 3u) << "a missing picture is left out";
  for (const char* name : {"A", "B", "C"}) {
    auto t = res.LoadTexture(name);
    ASSERT_TRUE(t->Place()) << name;
    EXPECT_EQ(t->Place()->atlas, shared->atlas) << name;
    EXPECT_EQ(t->DrawSource(), shared->atlas.get()) << name;
  }
  EXPECT_EQ(res.LoadTexture("A")->Width(), 30) << "a picture keeps its own size";
  EXPECT_EQ(res.LoadTexture("A")->PixelRgba(3, 3), 0xB4B4B4B4u) << "and its own pixels";

  res.UnloadUnused();
  EXPECT_EQ(res.CachedTextureCount(), 3u) << "held: nothing is unloaded";
  EXPECT_EQ(res.ShareAtlas("Test", {"A", "B", "C", "Missing"}), shared) << "asked again while held: the same";

  std::weak_ptr<Texture> atlas = shared->atlas;
  shared.reset();
  res.UnloadUnused();
  EXPECT_EQ(res.CachedTextureCount(), 0u);
  EXPECT_TRUE(atlas.expired()) << "the atlas goes with its pictures";

  // Asked for again, the pictures load and share a new atlas.
  auto again = res.ShareAtlas("Test", {"A", "C"});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(res.LoadTexture("C")->Place()->atlas, again->atlas);
  EXPECT_EQ(res.LoadTexture("B")->Place(), nullptr) << "not asked for: on its own";
}

// Pictures from files are held once: their pixels go into the atlas's parts, the atlas is never
// whole in memory, and once it is on the renderer the parts go too (read again from the files
// when asked for).
TEST_F(SharedAtlasTest, PicturesAreHeldOnceInTheAtlasPartsUntilItIsOnTheRenderer) {
  {
    // An opaque picture with a clear corner: the atlas's opaque part is found from its parts.
    std::vector<std::uint8_t> rgba(16 * 10 * 4, 255);
    for (int i = 0; i < 4; ++i) rgba[i] = 0;
    Texture::FromRgba(16, 10, rgba.data())->SavePng((dir / "images" / "D.png").string());
    // A triangle: half of its box is clear, as much of a state's box is.
    std::vector<std::uint8_t> triangle(100 * 100 * 4, 0);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x <= y; ++x) std::fill_n(&triangle[(static_cast<std::size_t>(y) * 100 + x) * 4], 4, std::uint8_t{200});
    Texture::FromRgba(100, 100, triangle.data())->SavePng((dir / "images" / "E.png").string());
  }
  platform::Resources res(dir.string());
  auto shared = res.ShareAtlas("Test", {"A", "B", "C", "D", "E"});
  ASSERT_NE(shared, nullptr);
  Texture::Impl* atlas = shared->atlas->GetImpl();
  for (const auto& p : shared->pictures) EXPECT_EQ(p->GetImpl()->surface, nullptr) << p->Name() << ": its pixels are in the atlas";
  EXPECT_EQ(atlas->surface, nullptr) << "the atlas is never whole in memory";
  ASSERT_EQ(atlas->parts.size(), 5u);
  // The parts hold the pictures' cells without their clear runs.
  std::size_t held = 0, cells = 0;
  for (const auto& part : atlas->parts) {
    held += part.rgba.size();
    int width = 0;  // the cell's: its widest row reaches its right edge
    for (const auto& run : part.rows) width = std::max(width, run.from + run.count);
    cells += part.rows.size() * static_cast<std::size_t>(width) * 4;
  }
  EXPECT_LT(held, cells * 7 / 10) << "the triangle's clear half takes no memory";
  const Texture::PixelBox fromParts = shared->atlas->OpaqueBox();
  EXPECT_GT(fromParts.width * fromParts.height, 0);

  const int w = shared->atlas->Width(), h = shared->atlas->Height();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  SDL_Texture* gpu = platform::UploadTexture(r, *shared->atlas);
  ASSERT_NE(gpu, nullptr);
  EXPECT_TRUE(atlas->parts.empty()) << "on the renderer, the parts go";
  EXPECT_EQ(atlas->surface, nullptr);

  // The renderer holds the atlas the parts made, the same as read again from the files, and the
  // whole atlas has the opaque part found from its parts.
  SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, gpu, nullptr, nullptr);
  std::vector<std::uint8_t> whole(static_cast<std::size_t>(w) * h * 4);
  int off = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch + x * 4;
      const std::uint32_t drawn = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
      if (drawn != shared->atlas->PixelRgba(x, y)) ++off;
      std::copy(p, p + 4, &whole[(static_cast<std::size_t>(y) * w + x) * 4]);
    }
  EXPECT_EQ(off, 0);
  const Texture::PixelBox fromWhole = Texture::FromRgba(w, h, whole.data())->OpaqueBox();
  EXPECT_EQ((std::array{fromParts.x, fromParts.y, fromParts.width, fromParts.height}),
            (std::array{fromWhole.x, fromWhole.y, fromWhole.width, fromWhole.height}));
  EXPECT_FALSE(shared->atlas->Opaque());
  SDL_DestroyTexture(gpu);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

// Uploaded in rows over several frames, an atlas from files lets each part go as soon as its
// last row is on the renderer. What the renderer ends up with is the atlas as read again from
// the files, also when its pixels are asked for halfway, once the first parts are gone.
TEST_F(SharedAtlasTest, EachPartGoesOnceItsRowsAreOnTheRenderer) {
  for (const auto& [name, w, h] : {std::tuple{"D", 40, 90}, {"E", 25, 60}, {"F", 50, 30}}) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
    Texture::FromRgba(w, h, rgba.data())->SavePng((dir / "images" / (std::string(name) + ".png")).string());
  }
  for (const bool askedHalfway : {false, true}) {
    SCOPED_TRACE(askedHalfway ? "pixels asked for halfway" : "uploaded straight through");
    platform::Resources res(dir.string());
    auto shared = res.ShareAtlas("Test", {"A", "B", "C", "D", "E", "F"});
    ASSERT_NE(shared, nullptr);
    Texture& atlas = *shared->atlas;
    Texture::Impl* impl = atlas.GetImpl();
    ASSERT_EQ(impl->parts.size(), 6u);
    const int w = atlas.Width(), h = atlas.Height();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);

    constexpr int kStep = 7;
    std::size_t before = impl->parts.size();
    bool fewer = false;
    for (int done = kStep; !platform::UploadRows(r, atlas, kStep); done += kStep) {
      ASSERT_LT(done, h);
      // Parts whose rows are all there are gone; every part left still has rows to come.
      for (const auto& part : impl->parts) EXPECT_GT(part.y + static_cast<int>(part.rows.size()), done);
      if (!impl->parts.empty() && impl->parts.size() < before) fewer = true;
      before = impl->parts.size();
      if (askedHalfway && done >= h / 2 && impl->partsTrimmed) {
        // The parts left cannot make the whole: it is read again from the files.
        for (const auto& picture : shared->pictures) {
          const Texture::AtlasPlace* at = picture->Place();
          ASSERT_NE(at, nullptr);
          EXPECT_EQ(atlas.PixelRgba(at->atlasX + 3, at->atlasY + 2), picture->PixelRgba(at->keptX + 3, at->keptY + 2))
              << picture->Name();
        }
        EXPECT_TRUE(impl->parts.empty());
        EXPECT_NE(impl->surface, nullptr);
      }
    }
    EXPECT_TRUE(fewer) << "parts went before the last rows were uploaded";
    EXPECT_TRUE(impl->parts.empty());
    EXPECT_EQ(impl->surface, nullptr) << "on the renderer, the atlas is held there only";

    SDL_SetTextureBlendMode(impl->gpu, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, impl->gpu, nullptr, nullptr);
    int off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto* p = static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch + x * 4;
        const std::uint32_t drawn = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
        if (drawn != atlas.PixelRgba(x, y)) ++off;  // read again from the files
      }
    EXPECT_EQ(off, 0);
    SDL_DestroyTexture(impl->gpu);
    impl->gpu = nullptr;
    SDL_DestroyRenderer(r);
    platform::LiveRenderers().erase(r);
    SDL_FreeSurface(target);
  }
}

TEST(TextureAtlasPack, OnlyPicturesWithColourPixelsAreTakenAndNothingOverlaps) {
  std::vector<std::shared_ptr<Texture>> pictures;
  for (int i = 0; i < 12; ++i) {
    const int w = 20 + 37 * i % 90, h = 15 + 53 * i % 70;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, static_cast<std::uint8_t>(10 + i));
    pictures.push_back(Texture::FromRgba(w, h, rgba.data(), "P" + std::to_string(i)));
  }
  auto glyphs = Texture::FromAlpha(4, 4, std::make_shared<const std::vector<std::uint8_t>>(16, 255));
  pictures.push_back(glyphs);
  auto atlas = platform::TextureAtlas::Pack(pictures, "Test");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(glyphs->Place(), nullptr) << "a one-channel picture stays as it is";
  long long area = 0;
  for (std::size_t i = 0; i + 1 < pictures.size(); ++i) {
    const Texture::AtlasPlace* a = pictures[i]->Place();
    ASSERT_NE(a, nullptr) << i;
    area += static_cast<long long>(pictures[i]->Width()) * pictures[i]->Height();
    // Each part with its repeated edge lies inside the atlas and apart from every other.
    EXPECT_GE(a->atlasX, 1);
    EXPECT_GE(a->atlasY, 1);
    EXPECT_LE(a->atlasX + a->keptWidth + 1, atlas->Width());
    EXPECT_LE(a->atlasY + a->keptHeight + 1, atlas->Height());
    for (std::size_t j = 0; j < i; ++j) {
      const Texture::AtlasPlace* b = pictures[j]->Place();
      const bool apart = a->atlasX + a->keptWidth + 1 <= b->atlasX - 1 || b->atlasX + b->keptWidth + 1 <= a->atlasX - 1 ||
                         a->atlasY + a->keptHeight + 1 <= b->atlasY - 1 || b->atlasY + b->keptHeight + 1 <= a->atlasY - 1;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
    EXPECT_EQ(atlas->PixelRgba(a->atlasX + 2, a->atlasY + 2), pictures[i]->PixelRgba(2, 2)) << i;
  }
  EXPECT_LT(area, static_cast<long long>(atlas->Width()) * atlas->Height() * 2) << "packed without much waste";
}

}  // namespace
