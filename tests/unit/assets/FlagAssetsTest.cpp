// SPDX-License-Identifier: GPL-3.0-or-later
// The state flags in assets/images/: every name FlagFileName gives for the 50 abbreviations
// of the state table, with and without the state's name hidden, decodes through SDL_image in
// the 1x and LowRes variants the question box and the flash card load; the 1x picture fills
// the question box's 630 x 400 limit, LowRes is exactly half of it and neither has a hole;
// a hidden-name picture is its flag with only a small part painted over; no other flag file
// lies in the folder; and Mississippi, Minnesota and Utah show their current flags.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "facts/StateData.h"
#include "framework/global.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

fs::path ImagesDir() { return fs::path(FIFTYUP_ASSET_DIR) / "images"; }

Surface LoadRgba(const std::string& file) {
  Surface raw(IMG_Load((ImagesDir() / (file + ".png")).string().c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgba {
  int r, g, b, a;
};

Rgba At(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Colour at a point given as fractions of the picture's width and height.
Rgba AtFraction(const SDL_Surface* s, double fx, double fy) {
  return At(s, static_cast<int>(fx * (s->w - 1)), static_cast<int>(fy * (s->h - 1)));
}

int Distance(const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The 50 postal abbreviations as the game's own state table holds them.
class FlagAssets : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  std::vector<std::string> abbrevs;

  void SetUp() override {
    auto* data = NewObject<StateData>("data");
    data->Set(nullptr, global::kVersionMajor, global::kVersionMinor, global::kVersionPatch);
    for (int id = 1; id <= StateData::kStateCount; ++id) abbrevs.push_back(data->AbbrevFromID(id));
    ASSERT_EQ(abbrevs.size(), 50u);
  }

  // Every picture name the game can ask for, without the variant postfix.
  std::set<std::string> FlagNames() const {
    std::set<std::string> names;
    for (const std::string& a : abbrevs) {
      names.insert(global::FlagFileName(a, false));
      names.insert(global::FlagFileName(a, true));
    }
    return names;
  }
};

TEST_F(FlagAssets, EveryNameLoadsAtQuestionBoxSizeAndLowResIsHalf) {
  for (const std::string& name : FlagNames()) {
    SCOPED_TRACE(name);
    Surface one = LoadRgba(name);
    Surface low = LoadRgba(name + "LowRes");
    ASSERT_TRUE(one) << IMG_GetError();
    ASSERT_TRUE(low) << IMG_GetError();
    // Drawn 400 high, or 630 wide when that is narrower, with even sides.
    EXPECT_LE(one->w, 630);
    EXPECT_LE(one->h, 400);
    EXPECT_TRUE(one->h >= 398 || one->w >= 628) << one->w << " x " << one->h;
    EXPECT_GE(one->w, 400);
    EXPECT_EQ(low->w * 2, one->w);
    EXPECT_EQ(low->h * 2, one->h);
  }
}

// A flag fills its rectangle: a transparent pixel is a hole through which the question box
// would show. Ohio's swallowtail is the one shape that is not a rectangle.
TEST_F(FlagAssets, FlagsHaveNoHolesExceptOhiosSwallowtail) {
  for (const std::string& name : FlagNames()) {
    for (const char* postfix : {"", "LowRes"}) {
      const std::string file = name + postfix;
      SCOPED_TRACE(file);
      Surface s = LoadRgba(file);
      ASSERT_TRUE(s) << IMG_GetError();
      long seeThrough = 0;
      for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
          if (At(s.get(), x, y).a < 250) ++seeThrough;
        }
      }
      const double share = static_cast<double>(seeThrough) / (s->w * s->h);
      if (name == "flag-oh") {
        EXPECT_GT(share, 0.15);
        EXPECT_LT(share, 0.35);
        EXPECT_EQ(AtFraction(s.get(), 0.01, 0.5).a, 255) << "hoist";
        EXPECT_EQ(AtFraction(s.get(), 0.99, 0.5).a, 0) << "notch of the swallowtail";
      } else {
        EXPECT_LT(share, 0.001);
      }
    }
  }
}

// The hidden-name picture is the same flag with the lettering painted over in the colour
// beneath it: same size, the same pixels almost everywhere, and a change small enough to
// be lettering (not a different picture, nor an untouched copy).
TEST_F(FlagAssets, HiddenNamePicturesDifferFromTheirFlagOnlyInASmallPart) {
  int hiddenNames = 0;
  for (const std::string& a : abbrevs) {
    const std::string plain = global::FlagFileName(a, false);
    const std::string hidden = global::FlagFileName(a, true);
    if (plain == hidden) continue;
    ++hiddenNames;
    for (const char* postfix : {"", "LowRes"}) {
      SCOPED_TRACE(hidden + postfix);
      Surface p = LoadRgba(plain + postfix);
      Surface h = LoadRgba(hidden + postfix);
      ASSERT_TRUE(p && h) << IMG_GetError();
      ASSERT_EQ(p->w, h->w);
      ASSERT_EQ(p->h, h->h);
      long changed = 0;
      for (int y = 0; y < p->h; ++y) {
        for (int x = 0; x < p->w; ++x) {
          if (Distance(At(p.get(), x, y), At(h.get(), x, y)) > 24) ++changed;
        }
      }
      const double share = static_cast<double>(changed) / (p->w * p->h);
      EXPECT_GT(share, 0.0003);
      EXPECT_LT(share, 0.15);
    }
  }
  EXPECT_EQ(hiddenNames, 24);
}

// Only flags the game can ask for belong in the folder, so a misnamed or left-over file shows.
TEST_F(FlagAssets, NoOtherFlagFilesLieInTheImagesFolder) {
  std::set<std::string> expected;
  for (const std::string& name : FlagNames()) {
    expected.insert(name + ".png");
    expected.insert(name + "LowRes.png");
  }
  for (const auto& entry : fs::directory_iterator(ImagesDir())) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("flag-", 0) == 0) {
      EXPECT_TRUE(expected.count(file)) << "unexpected " << file;
    }
  }
}

// The three states that have adopted new flags show them, not the flags they replaced:
// points where the current and the former designs differ, as fractions of the picture.
TEST_F(FlagAssets, ReplacedFlagsShowTheCurrentDesigns) {
  struct Probe {
    const char* file;
    double fx, fy;
    Rgba colour;
    const char* what;
  };
  const Rgba red{191, 10, 48, 255}, gold{217, 162, 59, 255}, blue{10, 36, 86, 255}, white{255, 255, 255, 255};
  const Rgba nightBlue{0, 45, 93, 255}, waterBlue{82, 201, 232, 255};
  const Rgba utahBlue{11, 42, 83, 255}, utahRed{189, 59, 44, 255};
  const Probe probes[] = {
      // Mississippi 2021: red bars at hoist and fly, gold bars inside them, a blue panel
      // (the former flag had a red-and-blue canton and three stripes).
      {"flag-ms", 0.05, 0.05, red, "hoist bar, top"},
      {"flag-ms", 0.95, 0.95, red, "fly bar, bottom"},
      {"flag-ms", 0.23, 0.5, gold, "gold bar"},
      {"flag-ms", 0.5, 0.05, blue, "blue panel, top"},
      {"flag-ms", 0.5, 0.95, blue, "blue panel, bottom"},
      {"flag-ms", 0.52, 0.36, white, "magnolia petal"},
      // Minnesota 2024: night-sky blue along the hoist, water blue at the fly (the former
      // flag was a seal on royal blue).
      {"flag-mn", 0.05, 0.05, nightBlue, "hoist"},
      {"flag-mn", 0.5, 0.05, nightBlue, "top edge of the hoist shape"},
      {"flag-mn", 0.45, 0.5, waterBlue, "notch of the hoist shape"},
      {"flag-mn", 0.95, 0.5, waterBlue, "fly"},
      {"flag-mn", 0.21, 0.5, white, "north star"},
      // Utah 2024: blue sky, white mountains, red canyons (the former flag was a seal on
      // dark blue).
      {"flag-ut", 0.05, 0.05, utahBlue, "sky"},
      {"flag-ut", 0.02, 0.65, white, "mountains"},
      {"flag-ut", 0.05, 0.95, utahRed, "canyons"},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.file) + ": " + p.what);
    for (const char* postfix : {"", "LowRes"}) {
      Surface s = LoadRgba(std::string(p.file) + postfix);
      ASSERT_TRUE(s) << IMG_GetError();
      EXPECT_LE(Distance(AtFraction(s.get(), p.fx, p.fy), p.colour), 30) << postfix;
    }
  }
}

}  // namespace
