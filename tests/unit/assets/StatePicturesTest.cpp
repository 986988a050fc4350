// SPDX-License-Identifier: GPL-3.0-or-later
// The two sets of state pictures in assets/images/: for each of the 50 states of the table, the
// large picture ("<Name>") is the LowRes one with twice the pixels a side, drawn from the same
// outline: exactly the table's width and height, and, halved, the LowRes picture within a
// level or two (only the anti-aliased edges differ). The table's data that the game places on
// the picture (collision pieces, anchor, eyes and mouth) is given in LowRes pixels, so it must
// land on the same part of the state in both: each piece covers the same pixels of state, and
// the anchor, eyes and mouth sit on the same colour.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/State.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface LoadRgba(const std::string& name) {
  const fs::path file = fs::path(FIFTYUP_ASSET_DIR) / "images" / (name + ".png");
  Surface raw(IMG_Load(file.string().c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

Rgba At(const SDL_Surface* s, int x, int y) {
  x = std::clamp(x, 0, s->w - 1);
  y = std::clamp(y, 0, s->h - 1);
  const auto* p = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A pixel with its colour weighted by its coverage, as pictures are blended.
Rgba Premultiplied(Rgba c) { return {c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255, c.a}; }

// The 2 x 2 pixels of the large picture over LowRes pixel (x, y), averaged.
Rgba Halved(const SDL_Surface* big, int x, int y) {
  Rgba sum;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const Rgba p = Premultiplied(At(big, 2 * x + dx, 2 * y + dy));
      sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
    }
  return {sum.r / 4, sum.g / 4, sum.b / 4, sum.a / 4};
}

// The large picture's pixel at a point given in LowRes pixels.
Rgba LargeAt(const SDL_Surface* big, float x, float y) {
  return At(big, static_cast<int>(std::floor(2 * x)), static_cast<int>(std::floor(2 * y)));
}
Rgba LowAt(const SDL_Surface* low, float x, float y) {
  return At(low, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool Inside(const std::vector<platform::Vec2>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const platform::Vec2 a = poly[i], b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

class StatePictures : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  StateData* data = nullptr;

  void SetUp() override {
    data = NewObject<StateData>("data");
    data->Set(nullptr, global::kVersionMajor, global::kVersionMinor, global::kVersionPatch);
  }
  float Field(int id, const std::string& key) { return global::ParseFloat(data->GetData(id, key), 0); }

  struct Pair {
    std::string name;
    Surface low, big;
    // The anchor in LowRes pixels from the picture's top-left corner.
    float ax = 0, ay = 0;
    // A point given from the anchor in LowRes pixels, y up, in pixels from the top-left.
    platform::Vec2 FromAnchor(platform::Vec2 p) const { return {ax + p.x, ay - p.y}; }
  };
  Pair Load(int id) {
    Pair p;
    p.name = data->NameFromID(id);
    p.low = LoadRgba(global::StateFileName(p.name, false));
    p.big = LoadRgba(global::StateFileName(p.name, true));
    if (p.low) {
      const std::string offset = data->GetData(id, "offset");
      p.ax = global::ParseFloat(global::GetFromList(offset, 1, ","), 0.5f) * static_cast<float>(p.low->w);
      p.ay = (1 - global::ParseFloat(global::GetFromList(offset, 2, ","), 0.5f)) * static_cast<float>(p.low->h);
    }
    return p;
  }
  // Where the game puts a face part: its distance along its angle clockwise from straight up.
  static platform::Vec2 FacePlace(float distance, float angleDegrees) {
    const double a = (angleDegrees + 90) * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(-distance * std::cos(a)), static_cast<float>(distance * std::sin(a))};
  }
};

TEST_F(StatePictures, TheLargePictureIsTheLowResOneWithTwiceThePixels) {
  for (int id = 1; id <= StateData::kStateCount; ++id) {
    Pair p = Load(id);
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(p.low && p.big) << IMG_GetError();
    EXPECT_EQ(p.big->w, 2 * p.low->w);
    EXPECT_EQ(p.big->h, 2 * p.low->h);
    // The table's width and height are the large picture's (the LowRes one is half of them).
    EXPECT_EQ(p.big->w, static_cast<int>(Field(id, "width")));
    EXPECT_EQ(p.big->h, static_cast<int>(Field(id, "height")));

    // Whether a LowRes pixel or one of its eight neighbours is only partly covered.
    auto nearEdge = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int a = At(p.low.get(), x + dx, y + dy).a;
          if (a > 0 && a < 255) return true;
        }
      return false;
    };
    long total = 0, shape = 0, shapeDiffers = 0, awayFromEdges = 0;
    int worst = 0;
    for (int y = 0; y < p.low->h; ++y)
      for (int x = 0; x < p.low->w; ++x) {
        const Rgba l = Premultiplied(At(p.low.get(), x, y)), h = Halved(p.big.get(), x, y);
        const int d = std::abs(l.r - h.r) + std::abs(l.g - h.g) + std::abs(l.b - h.b) + std::abs(l.a - h.a);
        total += d;
        worst = std::max(worst, std::abs(l.a - h.a));
        shape += l.a >= 128;
        const bool differs = (l.a >= 128) != (h.a >= 128);
        shapeDiffers += differs;
        awayFromEdges += differs && !nearEdge(x, y);
      }
    const double mean = static_cast<double>(total) / (4.0 * p.low->w * p.low->h);
    EXPECT_LT(mean, 1.5) << "levels per channel, on average";
    // Coverage of an edge pixel may round differently, never a whole pixel in or out, and
    // only along the edge (Hawaii's small islands make the most edge for their area).
    EXPECT_LT(worst, 100);
    EXPECT_EQ(awayFromEdges, 0);
    EXPECT_LT(static_cast<double>(shapeDiffers), 0.03 * static_cast<double>(shape));
  }
}

TEST_F(StatePictures, PiecesAnchorAndFaceLandOnTheSamePartOfBothPictures) {
  for (int id = 1; id <= StateData::kStateCount; ++id) {
    Pair p = Load(id);
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(p.low && p.big) << IMG_GetError();

    // Each collision piece covers the same pixels of state in both (sampled at LowRes pixel
    // centres, and over the same 2 x 2 pixels of the large picture).
    const auto pieces = State::OutlinePaths(data->GetData(id, "vertices"));
    ASSERT_FALSE(pieces.empty());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      std::vector<platform::Vec2> poly;
      for (const platform::Vec2& v : pieces[i]) poly.push_back(p.FromAnchor(v));
      long in = 0, lowState = 0, lowCover = 0, bigCover = 0;
      for (int y = 0; y < p.low->h; ++y)
        for (int x = 0; x < p.low->w; ++x) {
          const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
          if (!Inside(poly, cx, cy)) continue;
          ++in;
          const int a = LowAt(p.low.get(), cx, cy).a;
          lowState += a >= 128;
          lowCover += a;
          bigCover += Halved(p.big.get(), x, y).a;
        }
      ASSERT_GT(in, 0) << "piece " << i + 1;
      EXPECT_GT(static_cast<double>(lowState) / static_cast<double>(in), 0.75) << "piece " << i + 1;
      // The state's area inside the piece, in pixels: edge pixels are covered a little
      // differently at the two sizes, so allow a tenth of a pixel along the piece's outline.
      double perimeter = 0;
      for (std::size_t a = 0, b = poly.size() - 1; a < poly.size(); b = a++)
        perimeter += std::hypot(poly[a].x - poly[b].x, poly[a].y - poly[b].y);
      const double areaDiff = std::abs(static_cast<double>(bigCover - lowCover)) / 255.0;
      EXPECT_LE(areaDiff, 0.1 * perimeter) << "piece " << i + 1;
    }

    // The anchor, the eyes and the mouth sit inside the state on the same colour.
    struct Place {
      const char* what;
      platform::Vec2 at;
    };
    const Place places[] = {
        {"anchor", p.FromAnchor({0, 0})},
        {"eyes", p.FromAnchor(FacePlace(Field(id, "eyedist"), Field(id, "eyeangle")))},
        {"mouth", p.FromAnchor(FacePlace(Field(id, "mouthdist"), Field(id, "mouthangle")))},
    };
    for (const Place& place : places) {
      if (place.what[0] == 'a' && p.name == "Hawaii") continue;  // the middle of its island chain, at sea
      const int x = static_cast<int>(std::floor(place.at.x)), y = static_cast<int>(std::floor(place.at.y));
      const Rgba l = At(p.low.get(), x, y), h = Halved(p.big.get(), x, y);
      EXPECT_EQ(l.a, 255) << place.what;
      EXPECT_EQ(h.a, 255) << place.what;
      EXPECT_EQ(LargeAt(p.big.get(), place.at.x, place.at.y).a, 255) << place.what;
      EXPECT_LE(std::abs(l.r - h.r) + std::abs(l.g - h.g) + std::abs(l.b - h.b), 12) << place.what;
    }
  }
}

// The list a loader or an atlas packer asks for names one set, the one this screen size uses,
// and every picture of it loads.
TEST_F(StatePictures, TheListOfStatePicturesNamesTheSetInUse) {
  auto& device = game.Engine().GetDevice();
  for (const auto& [w, h, large] : {std::tuple{768, 1024, false}, {1366, 768, false}, {2560, 1440, true}, {1080, 2340, true}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    device.SetScreenSize(w, h);
    const std::vector<std::string> names = data->StatePictureNames();
    ASSERT_EQ(names.size(), 50u);
    for (int id = 1; id <= StateData::kStateCount; ++id) {
      const std::string& n = names[static_cast<std::size_t>(id - 1)];
      EXPECT_EQ(n, global::StateFileName(data->NameFromID(id), large));
      auto tex = game.Engine().GetResources().LoadTexture(n);
      ASSERT_TRUE(tex) << n;
      EXPECT_EQ(static_cast<float>(tex->Width()), Field(id, "width") * 0.5f * global::StatePictureDensity()) << n;
    }
  }
}

}  // namespace
