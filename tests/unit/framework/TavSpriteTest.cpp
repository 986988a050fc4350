// SPDX-License-Identifier: GPL-3.0-or-later
// The picture node on pictures written for the test: sections cut and scaled for the variant
// loaded, one image pixel per game pixel, names in the tree, missing pictures, tint and alpha
// through the sprite's own material, the shared cross-fade material that only plain sprites
// take, visibility and replacing the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "framework/global.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "game/GameApp.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  const char* name;
  int w, h;
};
// Sizes chosen so that sections reach past the edges; the variants are the sizes the
// normal picture would have at 0.5 and 2.
const Picture kPictures[] = {{"Thing", 300, 60},          {"ThingLowRes", 200, 100}, {"ThingHiRes", 400, 200},
                             {"lowresThing", 100, 100},   {"hiresThing", 100, 100},  {"ThingHiResLowRes", 100, 100},
                             {"ThingLOWRES", 100, 100},   {"Square", 20, 20}};

class TavSpriteTest : public ::testing::Test {
 protected:
  static fs::path& AssetDir() {
    static fs::path dir;
    return dir;
  }
  static void SetUpTestSuite() {
    std::random_device rd;
    AssetDir() = fs::temp_directory_path() / ("fiftyup-sprites-" + std::to_string(rd()));
    fs::create_directories(AssetDir() / "images");
    for (const Picture& p : kPictures) {
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(p.w) * p.h * 4, 255);
      auto t = platform::Texture::FromRgba(p.w, p.h, rgba.data());
      ASSERT_TRUE(t->SavePng((AssetDir() / "images" / (std::string(p.name) + ".png")).string()));
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(AssetDir(), ec);
  }

  TavSpriteTest() {
    platform::ClearLogLines();
    platform::EngineConfig config;
    config.headless = true;
    config.width = 768;
    config.height = 1024;
    config.fixedClock = true;
    config.seed = 1;
    config.assetDirectory = AssetDir().string();
    config.dataDirectory = (AssetDir() / "data").string();
    engine = std::make_unique<platform::Engine>(config);
    engine->Start();
    DefineSpriteMaterials();
    root = NewObject<TavObject>("Test: Root");
    root->name = "root";
  }
  ~TavSpriteTest() override { engine.reset(); }

  TavSprite* Make(const std::string& file, float x = -1, float y = -1, float w = -1, float h = -1) {
    TavSprite* s = NewObject<TavSprite>("Test: Sprite");
    s->Set(file, x, y, w, h);
    root->AddChild(s, 10, true);
    return s;
  }
  std::shared_ptr<platform::Material> Normal() { return engine->GetResources().LoadMaterial("TavSpriteMaterial"); }
  std::shared_ptr<platform::Material> FadeUp() { return engine->GetResources().LoadMaterial("TavSpriteMaterialFadeUp"); }

  // The four corners of the picture in game pixels (x right, y up), as the renderer places them.
  std::vector<platform::Vec2> Corners(TavSprite* s) {
    platform::ViewTransform view;
    view.scale = global::PixelsToUnits();
    view.screenHeight = 0;  // y comes out negated; turned back below
    std::vector<platform::Vertex> v;
    std::vector<int> idx;
    s->oSpriteRenderer->Emit(view, v, idx);
    std::vector<platform::Vec2> out;
    for (const auto& p : v) out.push_back({p.x, -p.y});
    return out;
  }

  std::unique_ptr<platform::Engine> engine;
  TavObject* root = nullptr;
};

TEST_F(TavSpriteTest, SectionsAreScaledForTheVariantAndCutAtTheEdges) {
  struct Case {
    const char* file;
    float x, y, w, h;
    platform::Rect shown;
    const char* what;
  };
  const Case cases[] = {
      {"ThingLowRes", 20, 0, 180, 200, {10, 0, 90, 100}, "LowRes halves; 0 + 100 is not past 100"},
      {"Thing", 200, 0, 200, 50, {200, 0, 100, 50}, "cut at the right edge"},
      {"Thing", 0, 40, 100, 50, {0, 40, 100, 20}, "cut at the top edge"},
      {"ThingHiRes", 20, 10, 100, 40, {40, 20, 200, 80}, "HiRes doubles"},
      {"ThingHiRes", 150, 0, 100, 100, {300, 0, 100, 200}, "HiRes, cut on the doubled size"},
      {"ThingLowRes", 1, 3, 5, 7, {0.5f, 1.5f, 2.5f, 3.5f}, "LowRes of odd values: half pixels"},
      {"lowresThing", 10, 10, 20, 20, {10, 10, 20, 20}, "\"lowres\" as the first characters is no variant"},
      {"hiresThing", 10, 10, 20, 20, {10, 10, 20, 20}, "nor is \"hires\""},
      {"ThingHiResLowRes", 10, 10, 20, 20, {5, 5, 10, 10}, "LowRes wins over HiRes"},
      {"ThingLOWRES", 10, 10, 20, 20, {5, 5, 10, 10}, "the name is compared lower-cased"},
      {"Thing", -1, -1, -1, -1, {0, 0, 300, 60}, "whole picture"},
      {"Thing", -1, 0, 10, 10, {0, 0, 300, 60}, "one negative value: whole picture"},
      {"ThingLowRes", 0, 0, 0, 10, {0, 0, 200, 100}, "zero width: whole picture, even of a variant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TavSprite* s = Make(c.file, c.x, c.y, c.w, c.h);
    ASSERT_NE(s->oSpriteRenderer, nullptr);
    const platform::Rect& r = s->oSpriteRenderer->GetRect();
    EXPECT_FLOAT_EQ(r.x, c.shown.x);
    EXPECT_FLOAT_EQ(r.y, c.shown.y);
    EXPECT_FLOAT_EQ(r.w, c.shown.w);
    EXPECT_FLOAT_EQ(r.h, c.shown.h);
    EXPECT_FLOAT_EQ(s->RealWidth, c.shown.w);
    EXPECT_FLOAT_EQ(s->RealHeight, c.shown.h);
  }
}

TEST_F(TavSpriteTest, OneImagePixelCoversOneGamePixelTimesScaleFactorAndScale) {
  struct Case {
    int screenH;
    const char* file;
    float density, scaleFactor, scale, pivotX, pivotY, x, y;
    float left, bottom, right, top;  // game pixels
  };
  const Case cases[] = {
      {1024, "Thing", 1, 1, 1, 0.5f, 0.5f, 400, 500, 250, 470, 550, 530},
      {1024, "Thing", 1, 1, 2, 0, 0, 100, 100, 100, 100, 700, 220},
      {1024, "Thing", 1, 1, 1, 1, 1, 400, 500, 100, 440, 400, 500},
      // The HiRes variant at ScaleFactor 0.5 covers what the normal picture covers.
      {2048, "ThingHiRes", 1, 0.5f, 1, 0.5f, 0.5f, 400, 500, 300, 450, 500, 550},
      {512, "ThingLowRes", 1, 2, 1, 0, 1, 10, 300, 10, 100, 410, 300},
      {800, "Square", 1, 1, 1.5f, 0.25f, 0.75f, 50, 50, 42.5f, 27.5f, 72.5f, 57.5f},
      // Twice the pixels at density 2 covers what the LowRes picture covers at scale 1, and
      // its sizes are game pixels (as the large state pictures are drawn).
      {1440, "ThingHiRes", 2, 1, 1, 0.5f, 0.5f, 400, 500, 300, 450, 500, 550},
      {1440, "ThingHiRes", 2, 1, 1.5f, 0, 1, 10, 300, 10, 150, 310, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " on a screen " + std::to_string(c.screenH) + " high");
    engine->GetDevice().SetScreenSize(c.screenH * 3 / 4, c.screenH);
    TavSprite* s = NewObject<TavSprite>("Test: Sprite");
    s->SetOffset(c.pivotX, c.pivotY);
    s->PixelDensity = c.density;
    s->Set(c.file);
    root->AddChild(s, 10, true);
    s->ScaleFactor = c.scaleFactor;
    s->SetScale(c.scale);
    s->SetXY(c.x, c.y);
    const float ptu = global::PixelsToUnits();
    const platform::Vec3 ls = s->PictureObject()->LocalScale();
    EXPECT_NEAR(ls.x, 100 / ptu / c.density, 1e-5f);
    EXPECT_NEAR(ls.y, 100 / ptu / c.density, 1e-5f);
    EXPECT_FLOAT_EQ(s->FullWidth(), s->RealWidth * c.scaleFactor);
    EXPECT_FLOAT_EQ(s->CurrWidth(), s->RealWidth * c.scaleFactor * c.scale);
    EXPECT_FLOAT_EQ(s->CurrHeight(), s->RealHeight * c.scaleFactor * c.scale);
    const auto corners = Corners(s);
    ASSERT_EQ(corners.size(), 4u);
    float l = 1e9f, r = -1e9f, b = 1e9f, t = -1e9f;
    for (const auto& p : corners) {
      l = std::min(l, p.x), r = std::max(r, p.x), b = std::min(b, p.y), t = std::max(t, p.y);
    }
    EXPECT_NEAR(l, c.left, 0.01f);
    EXPECT_NEAR(r, c.right, 0.01f);
    EXPECT_NEAR(b, c.bottom, 0.01f);
    EXPECT_NEAR(t, c.top, 0.01f);
  }
}

TEST_F(TavSpriteTest, PictureHangsUnderTheSpriteNamedAfterItsFile) {
  TavSprite* s = NewObject<TavSprite>("Test: Sprite");
  s->SetScaleZ(4);
  s->Set("Thing");
  EXPECT_EQ(s->name, "TavSprite: Thing");
  ASSERT_NE(s->PictureObject(), nullptr);
  EXPECT_EQ(s->PictureObject()->Name(), "Thing");
  EXPECT_EQ(s->PictureObject()->Parent(), s->GameObject());
  EXPECT_FLOAT_EQ(s->PictureObject()->LocalScale().z, 4);  // z copied from the sprite's own object
  // Pictures are loaded once and shared.
  TavSprite* other = Make("Thing");
  EXPECT_EQ(other->oTexture, s->oTexture);

  // A picture made at run time is shown whole, on the pivot set before.
  const std::uint8_t px[4 * 6 * 4] = {};
  auto texture = platform::Texture::FromRgba(4, 6, px);
  TavSprite* made = NewObject<TavSprite>("Test: Made");
  made->SetOffset(0, 1);
  made->Set(texture);
  EXPECT_EQ(made->name, "TavSprite: Texture");
  EXPECT_EQ(made->PictureObject()->Name(), "Texture");
  EXPECT_EQ(made->oTexture, texture);
  EXPECT_EQ(made->RealWidth, 4);
  EXPECT_EQ(made->RealHeight, 6);
  EXPECT_EQ(made->oSpriteRenderer->Pivot().x, 0);
  EXPECT_EQ(made->oSpriteRenderer->Pivot().y, 1);
  const platform::Rect& r = made->oSpriteRenderer->GetRect();
  EXPECT_EQ(r.x + r.y, 0);
  EXPECT_EQ(r.w, 4);
  EXPECT_EQ(r.h, 6);
}

TEST_F(TavSpriteTest, MissingPictureLeavesAnEmptySpriteThatStillTakesNodeCalls) {
  platform::SetLogToStderr(false);
  TavSprite* s = Make("NoSuchPicture");
  TavSprite* again = Make("NoSuchPicture");
  EXPECT_EQ(s->oTexture, nullptr);
  EXPECT_EQ(s->oSpriteRenderer, nullptr);
  EXPECT_EQ(s->RealWidth, 0);
  EXPECT_EQ(again->RealHeight, 0);
  int lines = 0;
  for (const auto& l : platform::LogLines()) lines += l.find("NoSuchPicture") != std::string::npos;
  EXPECT_EQ(lines, 1);  // one line for the name, however often it is asked for
  s->SetWidth(100, false);
  EXPECT_TRUE(platform::LogContains("- WARNING FULLWIDTH EQUALS ZERO!"));
  s->SetAlpha(0.5f);
  EXPECT_EQ(s->CurrAlpha, 0.5f);
  EXPECT_EQ(s->fRealAlpha, 1);
  s->SetVisible(false, true);
  EXPECT_FALSE(s->CurrVisible);
  s->SetSpriteMaterial(FadeUp(), true);
  EXPECT_EQ(s->GetSpriteMaterial(), nullptr);
  platform::SetLogToStderr(true);
}

TEST_F(TavSpriteTest, TintAndAlphaColourTheSpritesOwnMaterial) {
  struct Case {
    float r, g, b, alpha, adjust;
    platform::Color color;
  };
  const Case cases[] = {
      {1, 0.5f, 0.5f, 0.5f, 0.8f, {1, 0.5f, 0.5f, 0.4f}},
      {1, 1, 1, 1, 1, {1, 1, 1, 1}},
      {0, 0.25f, 1, 0, 1, {0, 0.25f, 1, 0}},
      {0.3f, 0.6f, 0.9f, 0.75f, 0.5f, {0.3f, 0.6f, 0.9f, 0.375f}},
  };
  std::vector<platform::Material*> materials;
  for (const Case& c : cases) {
    TavSprite* s = Make("Square");
    s->AlphaAdjust = c.adjust;
    s->SetColor(c.r, c.g, c.b);
    s->SetAlpha(c.alpha);
    EXPECT_FLOAT_EQ(s->fRealAlpha, c.color.a);
    EXPECT_FLOAT_EQ(s->CurrAlpha, c.alpha);
    const platform::Color got = s->GetSpriteMaterial()->GetColor();
    EXPECT_FLOAT_EQ(got.r, c.color.r);
    EXPECT_FLOAT_EQ(got.g, c.color.g);
    EXPECT_FLOAT_EQ(got.b, c.color.b);
    EXPECT_FLOAT_EQ(got.a, c.color.a);
    materials.push_back(s->GetSpriteMaterial().get());
  }
  // Every sprite colours a copy of its own; the shared normal material stays white.
  for (std::size_t i = 0; i < materials.size(); ++i) {
    EXPECT_NE(materials[i], Normal().get());
    for (std::size_t j = i + 1; j < materials.size(); ++j) EXPECT_NE(materials[i], materials[j]);
  }
  EXPECT_EQ(Normal()->GetColor(), (platform::Color{1, 1, 1, 1}));
}

TEST_F(TavSpriteTest, SharedMaterialOnlyForUntintedOpaqueSprites) {
  struct Case {
    float r, g, b, alpha, adjust;
    bool takesShared;
    const char* what;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1, true, "plain"},
      {1, 1, 1, 0.9f, 1, false, "partly transparent"},
      {1, 0.5f, 1, 1, 1, false, "tinted"},
      {0.99f, 1, 1, 1, 1, false, "slightly tinted"},
      {1, 1, 1, 1, 0.9f, false, "alpha adjusted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TavSprite* s = Make("Square");
    TavSprite* child = Make("Square");
    s->AddChild(child, 1, true);
    s->AlphaAdjust = c.adjust;
    s->SetColor(c.r, c.g, c.b);
    s->SetAlpha(c.alpha);
    const auto own = s->GetSpriteMaterial();
    s->SetSpriteMaterial(FadeUp(), true);
    EXPECT_EQ(s->GetSpriteMaterial() == FadeUp(), c.takesShared);
    EXPECT_EQ(s->DisableAlphaUpdates, c.takesShared);
    if (!c.takesShared) {
      EXPECT_EQ(s->GetSpriteMaterial(), own);
    }
    // The call reaches the children whatever the parent did; a plain child takes it. (Its
    // alpha came down from the parent, so it is plain only when the parent's alpha is 1.)
    const bool childPlain = c.alpha * c.adjust >= 1;
    EXPECT_EQ(child->GetSpriteMaterial() == FadeUp(), childPlain);
    EXPECT_EQ(child->DisableAlphaUpdates, childPlain);
  }
}

TEST_F(TavSpriteTest, AlphaUpdatesStopOnTheSharedMaterialAndResumeOnAnOwnCopyAfterwards) {
  TavSprite* s = Make("Square");
  TavSprite* child = Make("Square");
  s->AddChild(child, 1, true);
  child->LockAlphaToParent = true;
  s->SetSpriteMaterial(FadeUp(), true);
  ASSERT_TRUE(s->DisableAlphaUpdates);
  child->DisableAlphaUpdates = false;  // the child listens, to show nothing is passed on
  s->SetAlpha(0);
  EXPECT_EQ(s->CurrAlpha, 1);
  EXPECT_EQ(s->GetSpriteMaterial(), FadeUp());
  EXPECT_EQ(FadeUp()->GetColor(), (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(child->CurrAlpha, 1);
  // The fade colours every sprite on the shared material at once.
  FadeUp()->SetColor({1, 1, 1, 0.3f});
  EXPECT_FLOAT_EQ(s->GetSpriteMaterial()->GetColor().a, 0.3f);
  FadeUp()->SetColor({1, 1, 1, 1});

  // Back on the normal material, alpha changes colour an own copy, never the shared one.
  s->SetSpriteMaterial(Normal(), false);
  EXPECT_FALSE(s->DisableAlphaUpdates);
  EXPECT_EQ(s->GetSpriteMaterial(), Normal());
  s->SetAlpha(0.5f);
  EXPECT_EQ(s->CurrAlpha, 0.5f);
  EXPECT_NE(s->GetSpriteMaterial(), Normal());
  EXPECT_FLOAT_EQ(s->GetSpriteMaterial()->GetColor().a, 0.5f);
  EXPECT_EQ(Normal()->GetColor(), (platform::Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(child->CurrAlpha, 0.5f);
}

TEST_F(TavSpriteTest, VisibilitySwitchesTheRenderer) {
  TavSprite* s = Make("Square");
  TavSprite* child = Make("Square");
  s->AddChild(child, 1, true);
  ASSERT_TRUE(s->oSpriteRenderer->Enabled());
  // Showing what is shown does nothing, not even to the children.
  child->oSpriteRenderer->SetEnabled(false);
  s->SetVisible(true, true);
  EXPECT_FALSE(child->oSpriteRenderer->Enabled());
  child->oSpriteRenderer->SetEnabled(true);

  s->SetVisible(false, true);
  EXPECT_FALSE(s->oSpriteRenderer->Enabled());
  EXPECT_FALSE(child->oSpriteRenderer->Enabled());
  EXPECT_TRUE(child->CurrVisible);
  s->SetVisible(true, true);
  EXPECT_TRUE(s->oSpriteRenderer->Enabled());
  EXPECT_TRUE(child->oSpriteRenderer->Enabled());

  // A hidden child stays hidden when its parent is shown again.
  child->SetVisible(false, true);
  s->SetVisible(false, true);
  s->SetVisible(true, true);
  EXPECT_FALSE(child->oSpriteRenderer->Enabled());
  child->SetVisibleFromParent(true);
  EXPECT_FALSE(child->oSpriteRenderer->Enabled());
  child->SetVisible(true, true);
  EXPECT_TRUE(child->oSpriteRenderer->Enabled());
}

TEST_F(TavSpriteTest, SpriteScaleSetsThePictureObjectDirectly) {
  TavSprite* s = Make("Square");
  s->ScaleFactor = 0.5f;
  s->SetSpriteScale(3);
  const platform::Vec3 a = s->PictureObject()->LocalScale();
  EXPECT_FLOAT_EQ(a.x, 150);
  EXPECT_FLOAT_EQ(a.y, 150);
  EXPECT_FLOAT_EQ(a.z, 1.5f);
  EXPECT_TRUE(platform::LogContains("TavSprite SetSpriteScale  (TavSprite: Square)  pScale=3"));
  s->SetSpriteScaleX(2);
  s->SetSpriteScaleY(4);
  const platform::Vec3 b = s->PictureObject()->LocalScale();
  EXPECT_FLOAT_EQ(b.x, 100);
  EXPECT_FLOAT_EQ(b.y, 200);
  EXPECT_FLOAT_EQ(b.z, 1.5f);
}

TEST_F(TavSpriteTest, SettingAnotherPictureReplacesTheFirst) {
  TavSprite* s = Make("Thing", 0, 0, 10, 10);
  platform::SceneObject* first = s->PictureObject();
  s->Set("Square");
  ASSERT_NE(s->PictureObject(), nullptr);
  EXPECT_NE(s->PictureObject(), first);
  EXPECT_EQ(s->name, "TavSprite: Square");
  EXPECT_EQ(s->RealWidth, 20);
  EXPECT_EQ(s->GameObject()->Children().size(), 1u);
  // A missing second picture leaves the sprite empty rather than showing the old one.
  platform::SetLogToStderr(false);
  s->Set("NoSuchPicture");
  platform::SetLogToStderr(true);
  EXPECT_EQ(s->oSpriteRenderer, nullptr);
  EXPECT_EQ(s->RealWidth, 0);
  int drawn = 0;
  for (const platform::Drawable* d : engine->GetScene().Drawables()) drawn += d->Owner()->Parent() == s->GameObject();
  EXPECT_EQ(drawn, 0);
}

}  // namespace
