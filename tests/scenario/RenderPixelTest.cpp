// SPDX-License-Identifier: GPL-3.0-or-later
// Frames drawn by the headless software renderer and read back pixel by pixel: a tinted
// sprite shows its tint at its centre, sections count from the picture's bottom-left corner,
// a turned sprite covers exactly its turned rectangle, higher layers cover lower ones, a shared
// material fades only the sprites that took it, and on a wide screen the letterbox bars cover
// exactly the two side strips. A showcase frame of pivots, scales, turns, tints, alphas,
// sections and texts at every anchor is checked too, and written as a PNG into the folder
// named by FIFTYUP_LOOK_DIR when that is set, for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/MainCamera.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "platform/Font.h"
#include "platform/TextMesh.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "platform/TextureImpl.h"
#include "platform/SceneObject.h"
#include "game/GameApp.h"
#include "shell/GameScreen.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using RGB = std::array<int, 3>;

// One frame read back: rows from the top, as on the screen.
struct Frame {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  RGB At(int x, int row) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(row) * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // The pixel under a point given in game pixels from the bottom-left corner of the screen.
  RGB AtGame(float x, float y) const {
    return At(static_cast<int>(std::floor(x)), h - 1 - static_cast<int>(std::floor(y)));
  }
};

Frame Draw(platform::Engine& engine) {
  Frame f;
  EXPECT_TRUE(engine.EnsureRenderer());
  platform::Renderer& r = engine.GetRenderer();
  r.Render(engine.GetScene(), engine.MainCamera());
  f.w = r.Width();
  f.h = r.Height();
  EXPECT_TRUE(r.ReadPixels(f.rgb));
  return f;
}

bool Near(const RGB& a, const RGB& b, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

std::string Text(const RGB& c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// ------------------------------------------------------------------ sprites on their own

// Pictures written for the test: a white one, and one with a colour in each quarter.
const RGB kBottomLeft{230, 40, 40}, kBottomRight{40, 200, 60}, kTopLeft{40, 60, 230}, kTopRight{240, 220, 30};

class SpriteFrame : public ::testing::Test {
 protected:
  static fs::path& AssetDir() {
    static fs::path dir;
    return dir;
  }
  static void Write(const std::string& name, int w, int h, const std::function<RGB(int x, int row)>& colour) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) {
        const RGB c = colour(x, row);
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
        p[0] = static_cast<std::uint8_t>(c[0]), p[1] = static_cast<std::uint8_t>(c[1]);
        p[2] = static_cast<std::uint8_t>(c[2]), p[3] = 255;
      }
    ASSERT_TRUE(platform::Texture::FromRgba(w, h, rgba.data())->SavePng((AssetDir() / "images" / (name + ".png")).string()));
  }
  static void SetUpTestSuite() {
    std::random_device rd;
    AssetDir() = fs::temp_directory_path() / ("fiftyup-frames-" + std::to_string(rd()));
    fs::create_directories(AssetDir() / "images");
    fs::create_directory_symlink(fs::path(FIFTYUP_ASSET_DIR) / "fonts", AssetDir() / "fonts");
    Write("White", 160, 80, [](int, int) { return RGB{255, 255, 255}; });
    Write("Quarters", 40, 40, [](int x, int row) {
      const bool top = row < 20, right = x >= 20;  // rows count from the top of the file
      return top ? (right ? kTopRight : kTopLeft) : (right ? kBottomRight : kBottomLeft);
    });
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(AssetDir(), ec);
  }

  SpriteFrame() { Start(platform::HeadlessRenderer::Software); }
  // (Re)starts the engine on that renderer, with a camera and an empty root.
  void Start(platform::HeadlessRenderer renderer) {
    engine.reset();
    platform::EngineConfig config;
    config.headless = true;
    config.headlessRenderer = renderer;
    config.width = 768;
    config.height = 1024;
    config.fixedClock = true;
    config.seed = 1;
    config.assetDirectory = AssetDir().string();
    config.dataDirectory = (AssetDir() / "data").string();
    engine = std::make_unique<platform::Engine>(config);
    engine->Start();
    DefineSpriteMaterials();
    platform::SceneObject* cam = engine->CreateObject("Camera");
    cam->AddComponent<platform::Camera>()->background = {0, 0, 0, 1};
    cam->AddComponent<MainCamera>();
    root = NewObject<TavObject>("Test: Root");
    engine->RunFrame(false);
  }
  ~SpriteFrame() override { engine.reset(); }

  TavSprite* Make(const std::string& file, float x, float y, float layer = 10) {
    TavSprite* s = NewObject<TavSprite>("Test: " + file);
    s->Set(file);
    root->AddChild(s, layer, true);
    s->SetXY(x, y);
    return s;
  }
  // Clears the scene of everything the test made.
  void Clear() {
    root->RemoveAllChildren(true);
    engine->RunFrame(false);
  }

  std::unique_ptr<platform::Engine> engine;
  TavObject* root = nullptr;
};

TEST_F(SpriteFrame, TintedSpriteShowsItsTintAtItsCentre) {
  struct Case {
    float r, g, b, alpha, adjust;
    RGB centre;  // over the black background
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1, {255, 255, 255}},
      {1, 0, 0, 1, 1, {255, 0, 0}},
      {0.2f, 0.6f, 1, 1, 1, {51, 153, 255}},
      {1, 0.5f, 0.5f, 0.5f, 0.8f, {102, 51, 51}},  // alpha 0.4
      {0, 1, 0, 0.25f, 1, {0, 64, 0}},
      {1, 1, 0, 0, 1, {0, 0, 0}},  // fully clear: nothing drawn
  };
  std::vector<TavSprite*> sprites;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TavSprite* s = Make("White", 128.0f + 256.0f * static_cast<float>(i % 3), 256.0f + 512.0f * static_cast<float>(i / 3));
    s->AlphaAdjust = c.adjust;
    s->SetColor(c.r, c.g, c.b);
    s->SetAlpha(c.alpha);
    sprites.push_back(s);
  }
  const Frame f = Draw(*engine);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const RGB got = f.AtGame(sprites[i]->CurrX, sprites[i]->CurrY);
    EXPECT_TRUE(Near(got, cases[i].centre, 2)) << "sprite " << i << ": " << Text(got) << " not " << Text(cases[i].centre);
    // The picture ends where its size says: 80 wide either side of the centre.
    EXPECT_TRUE(Near(f.AtGame(sprites[i]->CurrX + 81, sprites[i]->CurrY), {0, 0, 0}, 0)) << "sprite " << i;
  }
}

// The renderer counts the screen area it draws (overdraw, in screens), and leaves out what lies
// behind an opaque upright picture over the whole screen, which changes no pixel.
TEST_F(SpriteFrame, OverdrawIsCountedAndWhatAnOpaqueScreenCoversIsLeftOut) {
  const double screen = 768.0 * 1024.0;
  TavSprite* a = Make("White", 200, 200);
  Draw(*engine);
  EXPECT_NEAR(engine->GetRenderer().Stats().overdraw, 160 * 80 / screen, 1e-6);
  TavSprite* b = Make("Quarters", 0, 500);  // half of it off the left edge
  Draw(*engine);
  EXPECT_NEAR(engine->GetRenderer().Stats().overdraw, (160 * 80 + 20 * 40) / screen, 1e-6);
  b->SetRot(45);  // turned: the clipped area is still what shows
  Draw(*engine);
  EXPECT_NEAR(engine->GetRenderer().Stats().overdraw, (160 * 80 + 40 * 40 / 2.0) / screen, 1e-3);
  b->SetRot(0);

  struct Case {
    const char* what;
    float layer, alpha, rotation;
    int hidden;
  };
  const Case cases[] = {
      {"an opaque cover in front hides both", 20, 1, 0, 2},
      {"a cover behind hides nothing", 5, 1, 0, 0},
      {"a see-through cover hides nothing", 20, 0.99f, 0, 0},
      {"a turned cover hides nothing", 20, 1, 0.5f, 0},
  };
  for (const Case& c : cases) {
    TavSprite* cover = Make("White", 384, 512, c.layer);
    cover->SetScale(13);  // 2080 x 1040: over the whole screen
    cover->SetAlpha(c.alpha);
    cover->SetRot(c.rotation);
    const Frame f = Draw(*engine);
    const platform::RenderStats& st = engine->GetRenderer().Stats();
    EXPECT_EQ(st.hidden, c.hidden) << c.what;
    EXPECT_EQ(st.drawables, 3) << c.what;
    if (c.hidden) {
      EXPECT_NEAR(st.overdraw, 1.0, 1e-6) << c.what;
      EXPECT_TRUE(Near(f.AtGame(200, 200), {255, 255, 255}, 0)) << c.what;
    }
    cover->Destroy();
    engine->RunFrame(false);
  }
  (void)a;

  // A see-through black layer over the whole screen, over an opaque background, darkens what
  // lies under it instead of being drawn: the same pixels, give or take rounding.
  Write("Black", 8, 8, [](int, int) { return RGB{0, 0, 0}; });
  TavSprite* base = Make("Quarters", 384, 512, 1);
  base->SetScale(30);
  const Frame plain = Draw(*engine);
  TavSprite* dim = Make("Black", 384, 512, 30);
  dim->SetScale(200);
  dim->SetAlpha(0.6f);
  const Frame dimmed = Draw(*engine);
  EXPECT_EQ(engine->GetRenderer().Stats().folded, 1);
  // The background may be drawn around the opaque white picture, at most up to a pixel and a
  // half inside its edges and only along whole texels of its own (the half-off-screen one
  // hides too little to be worth cutting around).
  EXPECT_GE(engine->GetRenderer().Stats().overdraw, 1.0 + (160 * 80 + 20 * 40 - 157 * 77) / screen - 1e-6)
      << "the background and the two pictures in front of it";
  EXPECT_LE(engine->GetRenderer().Stats().overdraw, 1.0 + (160 * 80 + 20 * 40) / screen + 1e-6);
  for (const auto& [x, y] : {std::pair{200.0f, 200.0f}, {100.0f, 900.0f}, {700.0f, 300.0f}, {600.0f, 800.0f}}) {
    const RGB p = plain.AtGame(x, y), d = dimmed.AtGame(x, y);
    const RGB want{static_cast<int>(std::lround(p[0] * 0.4)), static_cast<int>(std::lround(p[1] * 0.4)),
                   static_cast<int>(std::lround(p[2] * 0.4))};
    EXPECT_TRUE(Near(d, want, 2)) << Text(d) << " not " << Text(want);
  }
}

// Pictures moved into a shared atlas draw the same pixels as from their own textures, in one
// batch: whole and in sections, scaled up and down, turned, and with a clear margin around what
// they show (only what is not clear goes into the atlas). The atlas lets its pixels go once on
// the renderer and makes them again from the pictures' files.
TEST_F(SpriteFrame, PicturesInASharedAtlasDrawAsFromTheirOwnTexturesInOneBatch) {
  // On the renderer the game draws with here (offscreen OpenGL, linear filtering) when there is one.
  Start(platform::HeadlessRenderer::Auto);
  {
    // A ring of colours with a clear margin of 5 pixels, and a lone pixel near a corner.
    const int w = 30, h = 24;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    auto put = [&](int x, int row, RGB c) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(c[0]), p[1] = static_cast<std::uint8_t>(c[1]);
      p[2] = static_cast<std::uint8_t>(c[2]), p[3] = 255;
    };
    for (int row = 5; row < h - 5; ++row)
      for (int x = 5; x < w - 5; ++x)
        if (row < 8 || row >= h - 8 || x < 8 || x >= w - 8) put(x, row, x < w / 2 ? kTopLeft : kBottomRight);
    put(w - 3, 2, kTopRight);
    ASSERT_TRUE(platform::Texture::FromRgba(w, h, rgba.data())->SavePng((AssetDir() / "images" / "Ringed.png").string()));
  }
  struct Case {
    const char* file;
    float x, y, scale, rotation;
    bool section;
  };
  const Case cases[] = {
      {"Quarters", 150, 150, 3, 0, false},   {"Quarters", 400, 150, 0.6f, 0, false},
      {"Quarters", 600, 200, 2.2f, 30, false}, {"Ringed", 150, 450, 5, 0, false},
      {"Ringed", 450, 450, 3.5f, -50, false}, {"Ringed", 650, 450, 0.7f, 0, false},
      {"White", 200, 750, 1.5f, 10, true},   {"Quarters", 550, 750, 4, 0, true},
  };
  for (const Case& c : cases) {
    TavSprite* s = NewObject<TavSprite>(std::string("Test: ") + c.file);
    if (c.section) s->Set(c.file, 10, 6, 21, 13);
    else s->Set(c.file);
    root->AddChild(s, 10, true);
    s->SetXY(c.x, c.y);
    s->SetScale(c.scale);
    s->SetRot(c.rotation);
  }
  const Frame own = Draw(*engine);
  EXPECT_EQ(engine->GetRenderer().Stats().batches, 4) << "one per run of sprites of one picture";

  platform::Resources& res = engine->GetResources();
  const auto shared = res.ShareAtlas("TestAtlas", {"Quarters", "Ringed", "White"});
  ASSERT_NE(shared, nullptr);
  for (const char* name : {"Quarters", "Ringed", "White"}) {
    const platform::Texture::AtlasPlace* place = res.LoadTexture(name)->Place();
    ASSERT_NE(place, nullptr) << name;
    EXPECT_EQ(place->atlas, shared->atlas) << name;
  }
  const platform::Texture::AtlasPlace* ringed = res.LoadTexture("Ringed")->Place();
  EXPECT_EQ((std::array<int, 4>{ringed->keptX, ringed->keptY, ringed->keptWidth, ringed->keptHeight}), (std::array<int, 4>{4, 1, 25, 19}))
      << "the part that is not clear and one pixel more";
  const std::uint32_t lonePixel = (std::uint32_t{240} << 24) | (220u << 16) | (30u << 8) | 255u;
  EXPECT_EQ(shared->atlas->PixelRgba(ringed->atlasX + 23, ringed->atlasY + 1), lonePixel);

  const Frame atlas = Draw(*engine);
  EXPECT_EQ(engine->GetRenderer().Stats().batches, 1);
  int off = 0, worst = 0;
  for (int row = 0; row < own.h; ++row)
    for (int x = 0; x < own.w; ++x) {
      const RGB a = own.At(x, row), b = atlas.At(x, row);
      int d = 0;
      for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
      worst = std::max(worst, d);
      if (d > 8) ++off;
    }
  // Texture coordinates computed in the atlas round differently, which can move a sampled
  // texel across a colour edge for a few pixels; no picture bleeds into another. (The software
  // renderer, used only where there is no OpenGL, samples the nearest texel and puts corners
  // on whole pixels, which moves the edges of a cut-down rectangle by up to a pixel.)
  if (engine->GetRenderer().BackendName() == "software") EXPECT_LE(off, 2500) << "largest difference " << worst;
  else EXPECT_LE(off, 40) << "largest difference " << worst;
  std::printf("atlas against own textures on %s: largest difference %d, %d pixels off by more than 8\n",
              engine->GetRenderer().BackendName().c_str(), worst, off);
  EXPECT_EQ(shared->atlas->PixelRgba(ringed->atlasX + 23, ringed->atlasY + 1), lonePixel)
      << "made again from the files after the upload";
  EXPECT_EQ(res.LoadTexture("Ringed")->PixelRgba(27, 2), lonePixel) << "a picture in the atlas still reads its own pixels";
  // The edge of the kept part is repeated once around it, so filtering reads nothing else.
  EXPECT_EQ(shared->atlas->PixelRgba(ringed->atlasX + 25, ringed->atlasY), 0u);
  const platform::Texture::AtlasPlace* quarters = res.LoadTexture("Quarters")->Place();
  for (const auto& [dx, dy, px, py] : {std::array{-1, -1, 0, 0}, {40, 5, 39, 5}, {7, 40, 7, 39}, {-1, 20, 0, 20}})
    EXPECT_EQ(shared->atlas->PixelRgba(quarters->atlasX + dx, quarters->atlasY + dy), res.LoadTexture("Quarters")->PixelRgba(px, py))
        << dx << ", " << dy;
}

// What an opaque picture hides is left out: a picture wholly behind its opaque part is not
// drawn, and a large upright picture behind it is drawn as the pieces around that part. The
// frame is the same as when everything is drawn.
TEST_F(SpriteFrame, WhatAnOpaquePictureHidesIsLeftOutAndTheRestDrawsTheSame) {
  Start(platform::HeadlessRenderer::Auto);
  const double screen = 768.0 * 1024.0;
  TavSprite* base = Make("Quarters", 384, 512, 1);
  base->SetScale(30);  // 1200 x 1200: over the whole screen
  TavSprite* middle = Make("Quarters", 360, 420, 5);  // an upright picture partly behind the front one
  middle->SetScale(8);
  TavSprite* turned = Make("Quarters", 600, 700, 5);  // a turned one partly behind it: drawn whole
  turned->SetScale(4);
  turned->SetRot(20);
  TavSprite* small = Make("White", 400, 500, 5);  // wholly behind it
  // Drawn a little see-through, the pictures behind hide nothing themselves.
  for (TavSprite* s : {middle, turned, small}) s->SetAlpha(0.95f);
  const Frame without = Draw(*engine);
  const double everything = engine->GetRenderer().Stats().overdraw;

  TavSprite* front = Make("White", 420, 520, 20);
  front->SetScaleX(2.5f);
  front->SetScaleY(5);  // 400 x 400
  const Frame with = Draw(*engine);
  const platform::RenderStats& st = engine->GetRenderer().Stats();
  EXPECT_EQ(st.hidden, 1) << "the small picture";
  // Everything as before, plus the front picture, less what lies behind its inside: a texel
  // (2.5 pixels across, 5 up) and half a pixel short of its edges, from 223 to 617 across and
  // 309.5 to 698.5 down the screen. At most that much of the background and of the upright
  // picture's part of it (223 to 520 by 444 to 698.5) is not drawn, cut along their own whole
  // texels (30 and 8 pixels here), and the small picture is not drawn.
  const double most = 394.0 * 389.0 + 297.0 * 254.5 + 160.0 * 80.0, least = 330.0 * 330.0 + 160.0 * 80.0;
  EXPECT_GE(st.overdraw, everything + (400.0 * 400.0 - most) / screen - 1e-4);
  EXPECT_LE(st.overdraw, everything + (400.0 * 400.0 - least) / screen + 1e-4);
  int off = 0, worst = 0;
  for (int row = 0; row < with.h; ++row)
    for (int x = 0; x < with.w; ++x) {
      const bool underFront = x >= 220 && x < 620 && row >= 1024 - 720 && row < 1024 - 320;
      if (underFront) {
        EXPECT_TRUE(Near(with.At(x, row), {255, 255, 255}, 0)) << x << ", " << row;
        continue;
      }
      const RGB a = without.At(x, row), b = with.At(x, row);
      int d = 0;
      for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
      worst = std::max(worst, d);
      if (d > 8) ++off;
    }
  // The pieces' corners are computed, not the picture's own; the software renderer (where
  // there is no OpenGL) puts them on whole pixels, which can move a texel edge by a pixel.
  EXPECT_LE(off, engine->GetRenderer().BackendName() == "software" ? 400 : 0) << "largest difference " << worst;
}

TEST_F(SpriteFrame, AHugeTurnedPictureRunningFarOffTheScreenStillDraws) {
  // Triangles thousands of pixels across that run off the frame once crashed the software
  // rasteriser; pieces wholly off screen are dropped and the rest split small.
  TavSprite* s = Make("White", 300, 200);
  s->SetScale(90);
  s->SetRot(37);
  const Frame f = Draw(*engine);
  EXPECT_TRUE(Near(f.AtGame(384, 512), {255, 255, 255}, 2));
  s->SetXY(-5000, 9000);  // all of it off screen
  const Frame off = Draw(*engine);
  EXPECT_TRUE(Near(off.AtGame(384, 512), {0, 0, 0}, 0));
}

TEST_F(SpriteFrame, SectionsCountFromThePicturesBottomLeftCorner) {
  struct Case {
    float x, y;
    RGB colour;
  };
  const Case cases[] = {{0, 0, kBottomLeft}, {20, 0, kBottomRight}, {0, 20, kTopLeft}, {20, 20, kTopRight}};
  std::vector<TavSprite*> sprites;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TavSprite* s = NewObject<TavSprite>("Test: Quarter");
    s->Set("Quarters", cases[i].x, cases[i].y, 20, 20);
    root->AddChild(s, 10, true);
    s->SetScale(4);
    s->SetXY(150.0f + 150.0f * static_cast<float>(i), 500);
    sprites.push_back(s);
  }
  // The whole picture, turned upside down, shows its bottom-left quarter at the top right.
  TavSprite* whole = Make("Quarters", 384, 800);
  whole->SetScale(4);
  whole->SetRot(180);
  const Frame f = Draw(*engine);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // The section fills its 80 x 80 square with the one colour, edge to edge.
    for (float dx : {-36.0f, 0.0f, 36.0f})
      for (float dy : {-36.0f, 0.0f, 36.0f}) {
        const RGB got = f.AtGame(sprites[i]->CurrX + dx, sprites[i]->CurrY + dy);
        EXPECT_TRUE(Near(got, cases[i].colour, 3)) << "section " << i << " at " << dx << "," << dy << ": " << Text(got);
      }
  }
  EXPECT_TRUE(Near(f.AtGame(384 + 40, 800 + 40), kBottomLeft, 3));
  EXPECT_TRUE(Near(f.AtGame(384 - 40, 800 - 40), kTopRight, 3));
}

TEST_F(SpriteFrame, TurnedAndMirroredPicturesKeepTheirCornersInPlace) {
  struct Case {
    float degrees;
    bool mirrored;
    RGB topLeft, topRight, bottomLeft, bottomRight;  // the screen's corners of the square
  };
  // Clockwise turns carry the picture's bottom-left corner to the top-left, then top-right...
  const Case cases[] = {
      {0, false, kTopLeft, kTopRight, kBottomLeft, kBottomRight},
      {90, false, kBottomLeft, kTopLeft, kBottomRight, kTopRight},
      {180, false, kBottomRight, kBottomLeft, kTopRight, kTopLeft},
      {270, false, kTopRight, kBottomRight, kTopLeft, kBottomLeft},
      {-90, false, kTopRight, kBottomRight, kTopLeft, kBottomLeft},
      {0, true, kTopRight, kTopLeft, kBottomRight, kBottomLeft},
  };
  std::vector<TavSprite*> sprites;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TavSprite* s = Make("Quarters", 128.0f + 256.0f * static_cast<float>(i % 3), 300.0f + 400.0f * static_cast<float>(i / 3));
    s->SetScale(4);
    s->FlipX(cases[i].mirrored, false);
    s->SetRot(cases[i].degrees);
    sprites.push_back(s);
  }
  const Frame f = Draw(*engine);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const float x = sprites[i]->CurrX, y = sprites[i]->CurrY;
    const std::string what = std::to_string(cases[i].degrees) + (cases[i].mirrored ? " mirrored" : "");
    EXPECT_TRUE(Near(f.AtGame(x - 40, y + 40), cases[i].topLeft, 3)) << what << " top left " << Text(f.AtGame(x - 40, y + 40));
    EXPECT_TRUE(Near(f.AtGame(x + 40, y + 40), cases[i].topRight, 3)) << what << " top right " << Text(f.AtGame(x + 40, y + 40));
    EXPECT_TRUE(Near(f.AtGame(x - 40, y - 40), cases[i].bottomLeft, 3)) << what << " bottom left " << Text(f.AtGame(x - 40, y - 40));
    EXPECT_TRUE(Near(f.AtGame(x + 40, y - 40), cases[i].bottomRight, 3)) << what << " bottom right " << Text(f.AtGame(x + 40, y - 40));
  }
}

TEST_F(SpriteFrame, TurnedSpriteCoversItsTurnedRectangle) {
  struct Case {
    float degrees, pivotX, pivotY, scale;
  };
  const Case cases[] = {{30, 0.5f, 0.5f, 1}, {90, 0, 0, 1}, {-45, 1, 0.5f, 1.5f}, {135, 0.25f, 0.75f, 0.8f}, {0, 0, 1, 2}};
  const float cx = 384, cy = 512, w = 160, h = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
    TavSprite* s = NewObject<TavSprite>("Test: Turned");
    s->SetOffset(c.pivotX, c.pivotY);
    s->Set("White");
    root->AddChild(s, 10, true);
    s->SetScale(c.scale);
    s->SetXYRot(cx, cy, c.degrees);
    const Frame f = Draw(*engine);
    // Clockwise turn in y-up coordinates: undo it to find where each pixel centre falls on
    // the unturned picture, measured from the pivot.
    const float a = c.degrees * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
    const float x0 = -c.pivotX * w, x1 = x0 + w, y0 = -c.pivotY * h, y1 = y0 + h;
    int wrong = 0, inside = 0;
    for (int row = 0; row < f.h; ++row)
      for (int x = 0; x < f.w; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(f.h - row) - 0.5f - cy;
        const float lx = (dx * ca - dy * sa) / c.scale, ly = (dx * sa + dy * ca) / c.scale;
        const float depth = std::min({lx - x0, x1 - lx, ly - y0, y1 - ly}) * c.scale;  // pixels inside the edge
        if (std::fabs(depth) < 1.0f) continue;  // edge pixels are partly covered
        const int grey = f.At(x, row)[0];
        if (depth > 0) ++inside;
        if ((depth > 0) != (grey > 128)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    // Pixels more than one pixel inside the edge: about the rectangle shrunk by one all round.
    const float sw = w * c.scale, sh = h * c.scale;
    EXPECT_NEAR(inside, (sw - 2) * (sh - 2), 0.5f * (sw + sh));
    s->Destroy();
    engine->RunFrame(false);
  }
}

TEST_F(SpriteFrame, HigherLayersCoverLowerOnesWhateverTheOrderOfMaking) {
  // Red spans x 220..380, blue (made later, on a lower layer) 260..420, and the small green
  // one on an absolute layer far forward 360..400.
  TavSprite* front = Make("White", 300, 300, 20);
  front->SetColor(1, 0, 0);
  TavSprite* back = Make("White", 340, 300, 5);
  back->SetColor(0, 0, 1);
  TavSprite* top = NewObject<TavSprite>("Test: Top");
  top->Set("White");
  root->AddChild(top, 150, false);
  top->SetXY(380, 300);
  top->SetScale(0.25f);
  top->SetColor(0, 1, 0);
  const Frame f = Draw(*engine);
  EXPECT_TRUE(Near(f.AtGame(290, 300), {255, 0, 0}, 1)) << Text(f.AtGame(290, 300));  // red over blue
  EXPECT_TRUE(Near(f.AtGame(410, 300), {0, 0, 255}, 1)) << Text(f.AtGame(410, 300));  // blue alone
  EXPECT_TRUE(Near(f.AtGame(370, 300), {0, 255, 0}, 1)) << Text(f.AtGame(370, 300));  // green over both
}

TEST_F(SpriteFrame, ASpriteWithoutADepthLeavesTheOthersInOrder) {
  // Made far, near, broken, middle: the broken one (its depth is not a number) is drawn
  // behind everything, and the middle one still goes under the near one where they overlap.
  TavSprite* far = Make("White", 100, 600, 5);
  far->SetColor(1, 0, 0);
  TavSprite* nearest = Make("White", 300, 300, 20);
  nearest->SetColor(0, 1, 0);
  TavSprite* broken = Make("White", 600, 800, 10);
  const platform::Vec3 p = broken->GameObject()->LocalPosition();
  broken->GameObject()->SetLocalPosition({p.x, p.y, std::nanf("")});
  TavSprite* middle = Make("White", 340, 300, 10);
  middle->SetColor(0, 0, 1);
  const Frame f = Draw(*engine);
  EXPECT_TRUE(Near(f.AtGame(310, 300), {0, 255, 0}, 1)) << Text(f.AtGame(310, 300));  // near over middle
  EXPECT_TRUE(Near(f.AtGame(410, 300), {0, 0, 255}, 1)) << Text(f.AtGame(410, 300));  // middle alone
  EXPECT_TRUE(Near(f.AtGame(100, 600), {255, 0, 0}, 1)) << Text(f.AtGame(100, 600));  // far alone
}

TEST_F(SpriteFrame, SharedMaterialFadesOnlyThePlainSprites) {
  auto fade = engine->GetResources().LoadMaterial("TavSpriteMaterialFadeDown");
  TavSprite* plain = Make("White", 200, 500);
  TavSprite* tinted = Make("White", 560, 500);
  tinted->SetColor(1, 0.5f, 0);
  root->SetSpriteMaterial(fade, true);
  fade->SetColor({1, 1, 1, 0.5f});
  plain->SetAlpha(0.1f);  // ignored while on the shared material
  tinted->SetAlpha(1);
  Frame f = Draw(*engine);
  EXPECT_TRUE(Near(f.AtGame(200, 500), {128, 128, 128}, 2)) << Text(f.AtGame(200, 500));
  EXPECT_TRUE(Near(f.AtGame(560, 500), {255, 128, 0}, 2)) << Text(f.AtGame(560, 500));
  fade->SetColor({1, 1, 1, 0});
  f = Draw(*engine);
  EXPECT_TRUE(Near(f.AtGame(200, 500), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(f.AtGame(560, 500), {255, 128, 0}, 2));
  fade->SetColor({1, 1, 1, 1});
}

// ------------------------------------------------------------------ the whole game

// A screen that fills the game area with one colour, to tell it from the bars.
class FillScreen : public GameScreen {
 public:
  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override {
    Parent = pParent;
    TavSprite* s = NewObject<TavSprite>("FillScreen: Fill");
    s->Set(platform::Texture::Solid(255, 0, 255, 255));
    AddChild(s, 1, true);
    s->SetWidth(global::GameWidth(), false);
    s->SetHeight(global::GameHeight(), false);
    s->SetXY(global::X(50), global::Y(50));
  }
  const char* ClassName() const override { return "FillScreen"; }
};

// Runs the real game until the named screen is shown and its cross-fade is over.
void ShowScreen(GameHarness& game, const std::string& screen) {
  game.Step();
  Main* driver = game.Driver();
  ASSERT_NE(driver, nullptr);
  driver->Command("NewScreen", screen, "next", "", "");
  ASSERT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == screen && !driver->Transitioning; }, 120));
  game.Step(2);
}

struct Screen {
  int w, h, bar;
};

class LetterboxFrame : public ::testing::TestWithParam<Screen> {};

TEST_P(LetterboxFrame, BarsCoverExactlyTheTwoSideStrips) {
  const Screen s = GetParam();
  Main::RegisterScreen({"Pixel Fill", "Main: Pixel Fill", Main::Music::Unchanged,
                        [](const std::string& n) -> GameScreen* { return NewObject<FillScreen>(n); }});
  HarnessOptions options;
  options.width = s.w;
  options.height = s.h;
  options.startScreen = "Pixel Fill";
  GameHarness game(options);
  ShowScreen(game, "Pixel Fill");
  // The splash's star fall may still be on its way down; only the bars and the fill count.
  if (TavPhysics* physics = game.Driver()->mcPhysics)
    for (const auto& star : physics->aryStars)
      if (Star* s = star) s->SetVisible(false, true);
  game.Step();
  auto blue = game.Engine().GetResources().LoadTexture("BlueSquare");
  ASSERT_NE(blue, nullptr);
  const std::uint32_t px = blue->PixelRgba(blue->Width() / 2, blue->Height() / 2);
  const RGB bar{static_cast<int>(px >> 24), static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255)};
  const Frame f = Draw(game.Engine());
  ASSERT_EQ(f.w, s.w);
  int wrongBar = 0, wrongGame = 0;
  for (int row = 0; row < f.h; ++row)
    for (int x = 0; x < f.w; ++x) {
      const bool inBar = x < s.bar || x >= s.w - s.bar;
      const RGB c = f.At(x, row);
      if (inBar && !Near(c, bar, 2)) ++wrongBar;
      if (!inBar && !Near(c, {255, 0, 255}, 0)) ++wrongGame;
    }
  EXPECT_EQ(wrongBar, 0) << "bar colour " << Text(bar);
  EXPECT_EQ(wrongGame, 0);
}

INSTANTIATE_TEST_SUITE_P(WideScreens, LetterboxFrame,
                         ::testing::Values(Screen{1800, 2000, 150}, Screen{1366, 768, 395}, Screen{1080, 1920, 0}));

// ------------------------------------------------------------------ the showcase

// Everything the picture and text nodes can do, laid out the way screens lay themselves out
// (percentages of the game area and lengths designed for a 1024-pixel screen).
class ShowcaseScreen : public GameScreen {
 public:
  struct Probe {
    float x, y;  // game-area pixels
    RGB expected;
    std::string what;
  };
  static std::vector<Probe>& Probes() {
    static std::vector<Probe> p;
    return p;
  }

  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override {
    Parent = pParent;
    Probes().clear();
    const float gw = global::GameWidth(), gh = global::GameHeight();
    const std::string post = global::ResPostfix(true, true);
    const float factor = global::ResScaleFactor(true, true);

    TavSprite* back = Solid(48, 64, 96, global::X(50), global::Y(50), 1);
    back->SetWidth(gw, false);
    back->SetHeight(gh, false);

    // Pivots: each box hangs from the red dot at its pivot.
    const float pivots[4][2] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const float x = global::X(14.0f + 24.0f * static_cast<float>(i)), y = global::Y(88);
      Picture("Box" + post, factor, x, y, 0.6f, 0, pivots[i][0], pivots[i][1]);
      TavSprite* dot = Picture("Circle", 1, x, y, 12 / 350.0f, 0);
      dot->SetColor(1, 0, 0);
      dot->SetZ(20, true);
    }
    Caption("pivots 0,0  .5,.5  1,1  0,1", 97.5f);

    // Scales, and stretching one axis.
    const float scales[3] = {0.5f, 1, 1.5f};
    for (int i = 0; i < 3; ++i)
      Picture("Gear" + post, factor, global::X(12.0f + 22.0f * static_cast<float>(i)), global::Y(75), scales[i], 0);
    TavSprite* wide = Picture("Gear" + post, factor, global::X(84), global::Y(75), 1, 0);
    wide->SetScaleX(1.6f * global::ScreenScale());
    wide->SetScaleY(0.6f * global::ScreenScale());
    Caption("scales 0.5  1  1.5  and 1.6 x 0.6", 81.5f);

    // Turns, clockwise, of a picture whose way up is plain to see.
    const float turns[4] = {0, 30, 90, -45};
    for (int i = 0; i < 4; ++i) {
      TavSprite* s = Picture("ReadySetGo" + post, factor, global::X(14.0f + 24.0f * static_cast<float>(i)),
                             global::Y(60), 0.4f, turns[i], 0.5f, 0.5f, {0, 0, 403, 163});
      s->SetZ(5 + i, true);
    }
    Caption("turns 0  30  90  -45", 68);

    // Tints multiply the picture: a ring, and a white chip inside it that shows the tint plain.
    const float tints[5][3] = {{1, 1, 1}, {1, 0.2f, 0.2f}, {0.2f, 0.9f, 0.3f}, {0.25f, 0.45f, 1}, {1, 0.85f, 0.1f}};
    for (int i = 0; i < 5; ++i) {
      const float x = global::X(12.0f + 19.0f * static_cast<float>(i)), y = global::Y(46);
      Picture("Circle", 1, x, y, 90 / 350.0f, 0)->SetColor(tints[i][0], tints[i][1], tints[i][2]);
      TavSprite* chip = Chip(x, y, tints[i][0], tints[i][1], tints[i][2], 1);
      RGB e;
      for (int k = 0; k < 3; ++k) e[k] = static_cast<int>(std::lround(255 * tints[i][k]));
      Probes().push_back({chip->CurrX, chip->CurrY, e, "tint " + std::to_string(i)});
    }
    Caption("tints", 52.5f);

    // Alphas over a white band: the sprite's own share of its parent's alpha.
    TavSprite* band = Solid(255, 255, 255, global::X(50), global::Y(34), 2);
    band->SetWidth(gw * 0.9f, false);
    band->SetHeight(global::Conv(30), false);
    const float alphas[4] = {1, 0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
      const float x = global::X(14.0f + 24.0f * static_cast<float>(i)), y = global::Y(34);
      TavSprite* s = Picture("Circle", 1, x, y, 80 / 350.0f, 0);
      s->SetColor(1, 0.5f, 0);
      s->AlphaAdjust = alphas[i];
      TavSprite* chip = Chip(x, y, 1, 0.5f, 0, alphas[i]);
      const float tint[3] = {1, 0.5f, 0};
      RGB e;
      for (int k = 0; k < 3; ++k) e[k] = static_cast<int>(std::lround(alphas[i] * 255 * tint[k] + (1 - alphas[i]) * 255));
      Probes().push_back({chip->CurrX, chip->CurrY, e, "alpha " + std::to_string(alphas[i])});
    }
    Caption("alphas 1  0.75  0.5  0.25", 40);

    // Sections: the three stars of a sheet, and the other two words of the countdown sheet
    // cut from whichever variant this screen loads.
    for (int i = 0; i < 3; ++i)
      Picture("MainSS", 1, global::X(10.0f + 12.0f * static_cast<float>(i)), global::Y(24), 1, 0, 0.5f, 0.5f,
              {70.0f * static_cast<float>(i), 0, 64, 61});
    Picture("ReadySetGo" + post, factor, global::X(60), global::Y(24), 0.4f, 0, 0.5f, 0.5f, {0, 165, 250, 170});
    Picture("ReadySetGo" + post, factor, global::X(83), global::Y(24), 0.4f, 0, 0.5f, 0.5f, {0, 335, 236, 152});
    Caption("sections of sheets", 29);

    // Texts at all nine anchors, in both fonts, each on the cross that marks its origin.
    const char* xs[3] = {"left", "center", "right"};
    const char* ys[3] = {"top", "center", "bottom"};
    const char* fonts[2] = {"Impact", "Arial"};
    for (int f = 0; f < 2; ++f)
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
          const float x = global::X(50.0f * static_cast<float>(f) + 9.0f + 16.0f * static_cast<float>(col));
          const float y = global::Y(14.0f - 5.5f * static_cast<float>(row));
          Cross(x, y);
          TavText* t = NewObject<TavText>("Showcase: Text");
          t->Set(this, fonts[f], "Ohio", xs[col], ys[row], 100);
          AddChild(t, 10, true);
          t->SetScale(0.4f * global::ScreenScale());
          t->SetColor(1, 1, 0.6f);
          t->SetXY(x, y);
        }
    Caption("Impact and Arial at every anchor", 18);
  }
  const char* ClassName() const override { return "ShowcaseScreen"; }

 private:
  TavSprite* Solid(int r, int g, int b, float x, float y, float layer) {
    TavSprite* s = NewObject<TavSprite>("Showcase: Solid");
    s->Set(platform::Texture::Solid(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b), 255));
    AddChild(s, layer, true);
    s->SetXY(x, y);
    return s;
  }
  // A picture at node scale `scale` x the screen scale, the way screens size their art.
  TavSprite* Picture(const std::string& file, float scaleFactor, float x, float y, float scale, float degrees,
                     float pivotX = 0.5f, float pivotY = 0.5f, platform::Rect section = {-1, -1, -1, -1}) {
    TavSprite* s = NewObject<TavSprite>("Showcase: " + file);
    s->SetOffset(pivotX, pivotY);
    s->Set(file, section.x, section.y, section.w, section.h);
    AddChild(s, 10, true);
    s->ScaleFactor = scaleFactor;
    s->SetScale(scale * global::ScreenScale());
    s->SetXYRot(x, y, degrees);
    return s;
  }
  // A small flat square of one tint and alpha (its share of the screen's alpha).
  TavSprite* Chip(float x, float y, float r, float g, float b, float alpha) {
    TavSprite* s = Solid(255, 255, 255, x, y, 12);
    s->SetWidth(global::Conv(26), true);
    s->SetColor(r, g, b);
    s->AlphaAdjust = alpha;
    return s;
  }
  void Cross(float x, float y) {
    const float arm = global::Conv(16), thin = std::max(1.0f, global::Conv(2));
    TavSprite* a = Solid(255, 90, 90, x, y, 9);
    a->SetWidth(arm, false);
    a->SetHeight(thin, false);
    TavSprite* b = Solid(255, 90, 90, x, y, 9);
    b->SetWidth(thin, false);
    b->SetHeight(arm, false);
  }
  void Caption(const std::string& text, float yPercent) {
    TavText* t = NewObject<TavText>("Showcase: Caption");
    t->Set(this, "Arial", text, "left", "center", 100);
    AddChild(t, 10, true);
    t->SetScale(0.3f * global::ScreenScale());
    t->SetColor(0.85f, 0.9f, 1);
    t->SetXY(global::X(3), global::Y(yPercent));
  }
};

class ShowcaseFrame : public ::testing::TestWithParam<Screen> {};

TEST_P(ShowcaseFrame, PicturesAndTextsAsTheyShowOnScreen) {
  const Screen s = GetParam();
  Main::RegisterScreen({"Showcase", "Main: Showcase", Main::Music::Unchanged,
                        [](const std::string& n) -> GameScreen* { return NewObject<ShowcaseScreen>(n); }});
  HarnessOptions options;
  options.width = s.w;
  options.height = s.h;
  options.startScreen = "Showcase";
  GameHarness game(options);
  ShowScreen(game, "Showcase");
  const Frame f = Draw(game.Engine());
  for (const ShowcaseScreen::Probe& p : ShowcaseScreen::Probes()) {
    const RGB got = f.AtGame(global::XPos(p.x), p.y);
    EXPECT_TRUE(Near(got, p.expected, 3)) << p.what << ": " << Text(got) << " not " << Text(p.expected);
  }
  EXPECT_EQ(ShowcaseScreen::Probes().size(), 9u);
  if (const char* dir = std::getenv("FIFTYUP_LOOK_DIR")) {
    fs::create_directories(dir);
    const std::string path = std::string(dir) + "/showcase-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    EXPECT_TRUE(game.Engine().GetRenderer().SaveScreenshot(path));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowcaseFrame, ::testing::Values(Screen{768, 1024, 0}, Screen{1800, 2000, 150}));

}  // namespace

namespace {

// Outside the game area it is the letterbox blue everywhere: the renderer clears in the
// "BlueSquare" colour, so the bands that a window gets when it is widened or put in full
// screen after the start are blue like the bars, not black.
TEST(LetterboxColour, TheBackgroundIsTheBarsBlue) {
  for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    HarnessOptions o;
    o.width = w;
    o.height = h;
    GameHarness game(o);
    game.Step(3);
    platform::Camera* camera = game.Engine().MainCamera();
    ASSERT_NE(camera, nullptr);
    auto blue = game.Engine().GetResources().LoadTexture("BlueSquare");
    ASSERT_NE(blue, nullptr);
    const std::uint32_t p = blue->PixelRgba(blue->Width() / 2, blue->Height() / 2);
    EXPECT_NEAR(camera->background.r * 255, static_cast<float>((p >> 24) & 0xff), 1) << w << "x" << h;
    EXPECT_NEAR(camera->background.g * 255, static_cast<float>((p >> 16) & 0xff), 1) << w << "x" << h;
    EXPECT_NEAR(camera->background.b * 255, static_cast<float>((p >> 8) & 0xff), 1) << w << "x" << h;
    EXPECT_GT(camera->background.b, camera->background.r);  // a blue, not black
  }
}


// On a wide screen the bars beside the game area continue the current screen's background
// picture (mirrored at the game area's edge), blurred and dimmed, instead of two flat bands; a
// screen with another picture gets other bars.
TEST(LetterboxPicture, TheBarsContinueTheScreensBackgroundBlurredAndDimmed) {
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{2560, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    HarnessOptions o;
    o.width = w;
    o.height = h;
    GameHarness game(o);
    const int bar = static_cast<int>(global::LetterBoxWidth());
    ASSERT_GT(bar, 0);
    auto lum = [](RGB c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
    struct Look {
      int colours = 0;        // distinct colours down the middle of the left bar
      double seamRatio = 0;   // the bar's brightness beside the game area against the area's own
      std::vector<RGB> column;
    };
    auto look = [&]() {
      const Frame f = Draw(game.Engine());
      Look l;
      std::vector<std::uint32_t> seen;
      double barSum = 0, gameSum = 0;
      for (int row = 0; row < f.h; ++row) {
        const RGB c = f.At(bar / 2, row);
        l.column.push_back(c);
        const std::uint32_t key = (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) | static_cast<std::uint32_t>(c[2]);
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        barSum += lum(f.At(bar - 2, row));
        gameSum += lum(f.At(bar + 1, row));
      }
      l.colours = static_cast<int>(seen.size());
      l.seamRatio = gameSum > 0 ? barSum / gameSum : 0;
      return l;
    };
    ShowScreen(game, "Main Menu");
    game.Step(30);
    const Look menu = look();
    EXPECT_GT(menu.colours, 40) << "the bar is not a flat band";
    // Dimmed to about 55 % of the picture beside it (blurred, so not exactly).
    EXPECT_GT(menu.seamRatio, 0.35);
    EXPECT_LT(menu.seamRatio, 0.75);
    ShowScreen(game, "Info");
    game.Step(30);
    const Look info = look();
    EXPECT_GT(info.colours, 10);
    int changed = 0;
    for (std::size_t i = 0; i < info.column.size(); ++i)
      if (!Near(info.column[i], menu.column[i], 6)) ++changed;
    EXPECT_GT(changed, static_cast<int>(info.column.size()) / 2) << "the bars follow the screen's picture";
  }
}

}  // namespace

// A big picture sent to the renderer ahead, in strips after each frame, draws exactly as one
// uploaded whole on its first draw, whether its strips were all there before or the draw
// came first (then the rest goes at once: it is never drawn in part).
TEST_F(SpriteFrame, APictureSentAheadInStripsDrawsAsOneUploadedWhole) {
  Start(platform::HeadlessRenderer::Auto);
  // Each row a colour of its own, so that a strip in the wrong place or missing shows.
  auto colour = [](int x, int row) { return RGB{row % 256, (row / 256) * 40 % 256, x % 256}; };
  for (const char* name : {"StripedWhole", "StripedDrawnEarly", "StripedAhead"}) Write(name, 1024, 2048, colour);
  ASSERT_TRUE(engine->EnsureRenderer());
  platform::Renderer& r = engine->GetRenderer();
  platform::Resources& res = engine->GetResources();
  auto drawn = [&](const std::string& name) {
    root->RemoveAllChildren(true);
    TavSprite* s = Make(name, 384, 512);
    s->SetScale(0.45f);
    return Draw(*engine);
  };
  const Frame whole = drawn("StripedWhole");
  const std::size_t strip = platform::Renderer::kAheadBytesPerFrame / (1024 * 4);
  ASSERT_LT(strip, 2048u) << "the picture takes more than one frame's strip";

  for (const char* name : {"StripedDrawnEarly", "StripedAhead"}) {
    const std::shared_ptr<platform::Texture> t = res.LoadTexture(name);
    ASSERT_NE(t, nullptr);
    root->RemoveAllChildren(true);
    r.UploadAhead(t);
    Draw(*engine);  // nothing drawn with it: one strip goes
    EXPECT_EQ(t->GetImpl()->rowsUploaded, static_cast<int>(strip)) << name;
    if (std::string(name) == "StripedAhead")
      for (int i = 0; i < 4 && t->GetImpl()->rowsUploaded >= 0; ++i) Draw(*engine);
    const Frame f = drawn(name);
    EXPECT_EQ(t->GetImpl()->rowsUploaded, -1) << name << ": all there";
    int off = 0;
    for (int row = 0; row < f.h; ++row)
      for (int x = 0; x < f.w; ++x) off += f.At(x, row) != whole.At(x, row);
    EXPECT_EQ(off, 0) << name;
  }
}

namespace {
// Text drawn as it was before the levels of a font shared a texture: from the texture of its
// level alone, with the cell's coordinates as fractions of the finest level.
class OwnLevelText : public platform::TextMesh {
 public:
  platform::Texture* DrawTexture() const override { return GetFont()->Atlas(DrawLevel()); }
  void Emit(const platform::ViewTransform& view, std::vector<platform::Vertex>& vertices,
            std::vector<int>& indices) const override {
    const std::size_t first = vertices.size();
    TextMesh::Emit(view, vertices, indices);
    const platform::Font& font = *GetFont();
    const int level = DrawLevel();
    const platform::Font::LevelPlace at = font.PlaceOfLevel(level);
    const platform::Texture& packed = *font.DrawAtlas(level);
    const float iw = 1.0f / static_cast<float>(font.AtlasWidth()), ih = 1.0f / static_cast<float>(font.AtlasHeight());
    for (std::size_t i = first; i < vertices.size(); ++i) {
      platform::Vertex& v = vertices[i];
      const long x = std::lround(v.u * static_cast<float>(packed.Width())) - at.x;
      const long y = std::lround(v.v * static_cast<float>(packed.Height())) - at.y;
      v.u = static_cast<float>(x << level) * iw;
      v.v = static_cast<float>(y << level) * ih;
    }
  }
};
}  // namespace

// Captions of one font at three sizes, drawn from its three halvings, one after the other in
// drawing order: the halvings lie in one texture, so they draw in one batch, and the pixels are
// as when each level was a texture of its own. A caption large enough for the finest level
// draws from that level's own texture.
TEST_F(SpriteFrame, TextOfSeveralSizesInOneFontDrawsInOneBatchAsFromEachLevelsOwnTexture) {
  Start(platform::HeadlessRenderer::Auto);
  const float scales[] = {1.3f, 0.3f, 0.75f, 0.16f, 1.1f, 0.45f};
  std::vector<TavText*> texts;
  std::vector<int> levels;
  for (int i = 0; i < 6; ++i) {
    TavText* t = NewObject<TavText>("Test: Caption");
    t->Set(root, "Impact", i % 2 ? "Level Completed!" : "Ohio 17", "center", "center", 100);
    root->AddChild(t, 10, true);
    t->SetScale(scales[i]);
    t->SetXY(384, 100.0f + 150.0f * static_cast<float>(i));
    t->SetZ(10.0f + static_cast<float>(i), true);
    texts.push_back(t);
  }
  engine->RunFrame(false);
  for (TavText* t : texts) {
    ASSERT_NE(t->lblText, nullptr);
    levels.push_back(t->lblText->DrawLevel());
  }
  std::vector<int> seen = levels;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), 3) << "every halving of the font is drawn: " << ::testing::PrintToString(levels);
  EXPECT_EQ(seen.front(), 1) << ::testing::PrintToString(levels);
  const Frame packed = Draw(*engine);
  EXPECT_EQ(engine->GetRenderer().Stats().batches, 1);
  const std::shared_ptr<platform::Font> font = texts[0]->lblText->GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->DrawAtlas(1)->Width(), font->AtlasWidth() / 2);
  EXPECT_EQ(font->DrawAtlas(1)->Height(), font->AtlasHeight() * 3 / 4);
  EXPECT_EQ(font->DrawAtlas(0), font->Atlas(0));
  // Each level's pixels are in its texture where PlaceOfLevel says.
  for (int level = 0; level < platform::Font::kLevels; ++level) {
    const platform::Font::LevelPlace at = font->PlaceOfLevel(level);
    const platform::FontGlyph* w = font->Glyph('W');
    ASSERT_NE(w, nullptr);
    for (int y = w->cellY >> level; y < (w->cellY + w->cellH) >> level; ++y)
      for (int x = w->cellX >> level; x < (w->cellX + w->cellW) >> level; ++x)
        ASSERT_EQ(font->DrawAtlas(level)->PixelRgba(at.x + x, at.y + y), font->Atlas(level)->PixelRgba(x, y))
            << "level " << level << " at " << x << ", " << y;
  }

  // The same captions drawn from a texture per level.
  for (TavText* t : texts) {
    platform::TextMesh* mine = t->lblText;
    auto* own = mine->Owner()->AddComponent<OwnLevelText>();
    own->SetFont(mine->GetFont());
    own->SetAnchor(mine->Anchor());
    own->SetColor(mine->GetColor());
    own->SetMaxCharacters(mine->MaxCharacters());
    own->SetLineSpacing(mine->LineSpacing());
    own->MakePixelPerfect(mine->FontPixelsPerUnit());
    own->SetText(mine->Text());
    mine->SetEnabled(false);
  }
  const Frame apart = Draw(*engine);
  EXPECT_EQ(engine->GetRenderer().Stats().batches, 6) << "a batch for each caption, as the levels alternate";
  int off = 0, worst = 0, ink = 0;
  for (int row = 0; row < packed.h; ++row)
    for (int x = 0; x < packed.w; ++x) {
      const RGB a = packed.At(x, row), b = apart.At(x, row);
      int d = 0;
      for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
      worst = std::max(worst, d);
      if (d > 0) ++off;
      if (a[0] > 0) ++ink;
    }
  EXPECT_GT(ink, 5000) << "the captions were drawn";
  // The cells' texture coordinates are fractions of another height, which rounds differently
  // in the last bit and moves a filtered edge pixel by one step now and then (55 of 41148 on
  // offscreen OpenGL); no glyph reads another's pixels or another level's.
  // (The software renderer, used only where there is no OpenGL, samples the nearest texel,
  // where such a step can pick the next texel.)
  if (engine->GetRenderer().BackendName() != "software") {
    EXPECT_LE(worst, 1) << off << " pixels differ of " << ink;
    EXPECT_LE(off, ink / 200) << "largest difference " << worst;
  }
  std::printf("levels in one texture against a texture per level on %s: largest difference %d, %d of %d pixels\n",
              engine->GetRenderer().BackendName().c_str(), worst, off, ink);
  // A large caption draws from the finest level's own texture.
  TavText* big = NewObject<TavText>("Test: Caption");
  big->Set(root, "Impact", "Ohio 17", "center", "center", 100);
  root->AddChild(big, 10, true);
  big->SetScale(2.6f);
  big->SetXY(384, 500.0f);
  engine->RunFrame(false);
  ASSERT_NE(big->lblText, nullptr);
  EXPECT_EQ(big->lblText->DrawLevel(), 0);
  EXPECT_EQ(big->lblText->DrawTexture(), font->Atlas(0));
}
