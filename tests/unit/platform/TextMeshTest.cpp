// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts and text meshes: UTF-8, the glyph atlas and its fallback face, layout by anchor,
// lines, spacing and capacity, kerning, and the triangles handed to the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "platform/Texture.h"
#include "support/GameHarness.h"

namespace {

using platform::Font;
using platform::FontGlyph;
using platform::TextAnchor;
using platform::TextMesh;

const std::string kFontDir = std::string(FIFTYUP_ASSET_DIR) + "/fonts";

// Rasterising a face takes a moment; every test of this file shares one of each.
std::shared_ptr<Font>& Impact() {
  static std::shared_ptr<Font> f = Font::LoadNamed(kFontDir, "Impactdata");
  return f;
}
std::shared_ptr<Font>& Arial() {
  static std::shared_ptr<Font> f = Font::LoadNamed(kFontDir, "Arialdata");
  return f;
}

class TextMeshTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};

  // A mesh at 1 nominal pixel per mesh unit, so layout numbers read as font pixels.
  TextMesh* Mesh(const std::shared_ptr<Font>& font, const std::string& text,
                 TextAnchor anchor = TextAnchor::UpperLeft) {
    platform::SceneObject* so = game.Engine().CreateObject("mesh");
    auto* m = so->AddComponent<TextMesh>();
    m->SetFont(font);
    m->MakePixelPerfect(1);
    m->SetAnchor(anchor);
    m->SetText(text);
    return m;
  }
  float Advance(const std::shared_ptr<Font>& f, char32_t c) { return f->Glyph(c)->advance; }
};

TEST(Utf8Test, DecodesCodePointsAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::u32string codes;
  };
  const Case cases[] = {
      {"Ohio", U"Ohio"},
      {"Hawai\xCA\xBBi", U"Hawai\u02BBi"},          // the okina, two bytes
      {"Qu\xC3\xA9" "bec", U"Qu\u00E9bec"},         // é
      {"\xE2\x80\x9CHi\xE2\x80\x9D", U"\u201CHi\u201D"},
      {"\xF0\x9F\x8C\xB5", U"\U0001F335"},          // four bytes
      {"a\xFFz", U"a\uFFFDz"},                      // a byte that never starts a character
      {"a\xC3", U"a\uFFFD"},                        // cut off at the end
      {"\xC3(", U"\uFFFD("},                        // a lead byte without its continuation
      {"\xE0\x80\xAF", U"\uFFFD"},                  // an overlong slash
      {"\xED\xA0\x80", U"\uFFFD"},                  // a UTF-16 surrogate
      {"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DecodeUtf8(c.bytes), c.codes) << c.bytes;
}

TEST(FontTest, BothGameFontsHoldTheStateTableLettersInTheirOwnFace) {
  for (const auto* font : {&Impact(), &Arial()}) {
    ASSERT_TRUE(*font);
    for (char32_t c : std::u32string(U"AZaz09\u02BB\u00E9\u00F1\u0101\u012B\u016B\u2019\u201C\u2014")) {
      const FontGlyph* g = (*font)->Glyph(c);
      ASSERT_NE(g, nullptr) << (*font)->Name() << " U+" << std::hex << static_cast<unsigned>(c);
      EXPECT_TRUE(g->HasInk());
      EXPECT_FALSE(g->fromFallback);
      EXPECT_GT(g->advance, 0);
    }
    const FontGlyph* space = (*font)->Glyph(U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->HasInk());
    EXPECT_GT(space->advance, 0);
  }
}

TEST(FontTest, CalibrationGivesSixtyEightPixelLines) {
  EXPECT_FLOAT_EQ(Impact()->LinePixels(), 68);
  EXPECT_FLOAT_EQ(Arial()->LinePixels(), 68);
  // The display face: capitals two thirds of the line. Arial: its own line spacing.
  EXPECT_NEAR(Impact()->CapHeight(), 0.65f * 68, 0.01f);
  EXPECT_NEAR(Arial()->EmPixels(), 68 / 1.15f, 0.5f);
  EXPECT_NEAR(Impact()->BaselineInLine(), (68 - Impact()->CapHeight()) / 2, 1e-4f);
}

TEST(FontTest, AtlasLevelsHalveAndShareOneLayout) {
  const Font& f = *Impact();
  EXPECT_EQ(f.AtlasWidth(), Font::kAtlasWidth);
  EXPECT_EQ(f.AtlasHeight() % 64, 0);
  for (int level = 0; level < Font::kLevels; ++level) {
    ASSERT_NE(f.Atlas(level), nullptr);
    EXPECT_EQ(f.Atlas(level)->Width(), f.AtlasWidth() >> level);
    EXPECT_EQ(f.Atlas(level)->Height(), f.AtlasHeight() >> level);
  }
  // The middle of the capital I is solid at every level.
  const FontGlyph* g = Impact()->Glyph(U'I');
  for (int level = 0; level < Font::kLevels; ++level) {
    const int x = (g->cellX + g->cellW / 2) >> level, y = (g->cellY + g->cellH / 2) >> level;
    EXPECT_GT(f.Atlas(level)->PixelRgba(x, y) & 0xFF, 200u) << "level " << level;
  }
}

TEST(FontTest, LevelIsTheNearestInSize) {
  struct Case {
    float screenEm;
    int level;
  };
  // A size that is no number (a collapsed or broken transform) draws from the smallest level.
  const Case cases[] = {{300, 0}, {128, 0}, {100, 0}, {64, 1}, {40, 2}, {32, 2}, {20, 3}, {16, 3}, {5, 3}, {0, 3},
                        {-8, 3}, {std::numeric_limits<float>::infinity(), 0}, {std::numeric_limits<float>::quiet_NaN(), 3}};
  for (const Case& c : cases) EXPECT_EQ(Impact()->LevelForScreenEm(c.screenEm), c.level) << c.screenEm;
}

TEST(FontTest, ACharacterTheDisplayFaceLacksComesFromTheOtherFontLater) {
  // Greek is in the Arial face only, and not in the first atlas.
  const std::size_t before = Impact()->GlyphCount();
  const FontGlyph* omega = Impact()->Glyph(U'\u03A9');
  ASSERT_NE(omega, nullptr);
  EXPECT_TRUE(omega->fromFallback);
  EXPECT_TRUE(omega->HasInk());
  EXPECT_EQ(Impact()->GlyphCount(), before + 1);
  EXPECT_EQ(Impact()->DroppedCount(), 0u);
  // Scaled to the display face's capitals: its top is an H's, give or take a pixel.
  const FontGlyph* h = Impact()->Glyph(U'H');
  EXPECT_NEAR(omega->top, h->top, 1.5f);
  // Its pixels reached every level of the atlas.
  for (int level = 0; level < Font::kLevels; ++level) {
    bool ink = false;
    for (int y = omega->cellY >> level; y < (omega->cellY + omega->cellH) >> level && !ink; ++y)
      for (int x = omega->cellX >> level; x < (omega->cellX + omega->cellW) >> level && !ink; ++x)
        ink = (Impact()->Atlas(level)->PixelRgba(x, y) & 0xFF) > 128;
    EXPECT_TRUE(ink) << "level " << level;
  }
}

// The first atlas holds what the game's texts use; every other letter of the repertoire (and
// beyond: Greek, Cyrillic) is added when met, the atlas growing at the bottom as often as it
// must, and the glyphs placed before stay where they were at every level.
TEST(FontTest, TheAtlasGrowsForLettersMetLaterAndKeepsTheOnesItHas) {
  auto f = Font::LoadNamed(kFontDir, "Impactdata");
  ASSERT_NE(f, nullptr);
  const int firstHeight = f->AtlasHeight();
  const FontGlyph before = *f->Glyph(U'I');
  std::u32string later = Font::DefaultRepertoire();
  for (char32_t c = 0x391; c <= 0x3C9; ++c) later += c;
  for (char32_t c = 0x410; c <= 0x44F; ++c) later += c;
  for (char32_t c : later) f->Glyph(c);
  EXPECT_EQ(f->DroppedCount(), 0u);
  EXPECT_GT(f->AtlasHeight(), firstHeight);
  EXPECT_EQ(f->AtlasHeight() % 64, 0);
  const FontGlyph* after = f->Glyph(U'I');
  EXPECT_EQ(after->cellX, before.cellX);
  EXPECT_EQ(after->cellY, before.cellY);
  for (int level = 0; level < Font::kLevels; ++level) {
    ASSERT_EQ(f->Atlas(level)->Height(), f->AtlasHeight() >> level);
    const int x = (after->cellX + after->cellW / 2) >> level, y = (after->cellY + after->cellH / 2) >> level;
    EXPECT_GT(f->Atlas(level)->PixelRgba(x, y) & 0xFF, 200u) << "level " << level;
  }
  // The last letter placed, low in the grown part, has its ink at every level too.
  const FontGlyph* ya = f->Glyph(U'\u044F');
  ASSERT_NE(ya, nullptr);
  for (int level = 0; level < Font::kLevels; ++level) {
    bool ink = false;
    for (int y = ya->cellY >> level; y < (ya->cellY + ya->cellH) >> level && !ink; ++y)
      for (int x = ya->cellX >> level; x < (ya->cellX + ya->cellW) >> level && !ink; ++x)
        ink = (f->Atlas(level)->PixelRgba(x, y) & 0xFF) > 128;
    EXPECT_TRUE(ink) << "level " << level;
  }
  // The texture the halvings are drawn from grew with the levels, and holds each where it now
  // lies; the finest level is drawn from its own.
  ASSERT_NE(f->DrawAtlas(1), nullptr);
  EXPECT_EQ(f->DrawAtlas(0), f->Atlas(0));
  EXPECT_EQ(f->DrawAtlas(1)->Width(), f->AtlasWidth() / 2);
  EXPECT_EQ(f->DrawAtlas(1)->Height(), f->AtlasHeight() * 3 / 4);
  for (const FontGlyph* g : {after, ya})
    for (int level = 0; level < Font::kLevels; ++level) {
      const Font::LevelPlace at = f->PlaceOfLevel(level);
      for (int y = g->cellY >> level; y < (g->cellY + g->cellH) >> level; ++y)
        for (int x = g->cellX >> level; x < (g->cellX + g->cellW) >> level; ++x)
          ASSERT_EQ(f->DrawAtlas(level)->PixelRgba(at.x + x, at.y + y), f->Atlas(level)->PixelRgba(x, y))
              << "level " << level << " at " << x << ", " << y;
    }
}

TEST(FontTest, ACharacterNeitherFaceHasIsSkippedWithOneLogLine) {
  platform::SetLogToStderr(false);
  platform::ClearLogLines();
  EXPECT_EQ(Arial()->Glyph(U'\U0001F335'), nullptr);
  EXPECT_EQ(Arial()->Glyph(U'\U0001F335'), nullptr);
  int lines = 0;
  for (const std::string& l : platform::LogLines()) lines += l.find("U+1F335") != std::string::npos;
  EXPECT_EQ(lines, 1);
  platform::SetLogToStderr(true);
}

TEST(FontTest, MissingOrRefusedNamesGiveNull) {
  EXPECT_EQ(Font::LoadNamed(kFontDir, "Comicdata"), nullptr);
  EXPECT_EQ(Font::LoadNamed(kFontDir, "../fonts/Arialdata"), nullptr);
  EXPECT_EQ(Font::LoadNamed(kFontDir, ""), nullptr);
}

TEST(FontTest, KerningTightensPairsThatNeedIt) {
  // Arial keeps kerning in its kerning table, the display face in its positioning table.
  EXPECT_LT(Arial()->Kerning(U'A', U'V'), -2.0f);
  EXPECT_LT(Arial()->Kerning(U'T', U'o'), -2.0f);
  EXPECT_LT(Impact()->Kerning(U'L', U'T'), -0.5f);
  EXPECT_FLOAT_EQ(Arial()->Kerning(U'H', U'H'), 0);
  EXPECT_FLOAT_EQ(Impact()->Kerning(U'n', U'n'), 0);
  EXPECT_FLOAT_EQ(Arial()->Kerning(U'A', U' '), 0);
}

TEST_F(TextMeshTest, AnchorPlacesTheBlockAroundTheOrigin) {
  struct Case {
    TextAnchor anchor;
    float x;    // left edge as a share of the width, from the origin
    float top;  // top edge as a share of the height
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},      {TextAnchor::UpperCenter, -0.5f, 0},    {TextAnchor::UpperRight, -1, 0},
      {TextAnchor::MiddleLeft, 0, 0.5f},  {TextAnchor::MiddleCenter, -0.5f, 0.5f}, {TextAnchor::MiddleRight, -1, 0.5f},
      {TextAnchor::LowerLeft, 0, 1},      {TextAnchor::LowerCenter, -0.5f, 1},    {TextAnchor::LowerRight, -1, 1},
  };
  for (const Case& c : cases) {
    TextMesh* m = Mesh(Arial(), "Honolulu\nHilo", c.anchor);
    const platform::Rect b = m->Bounds();
    const platform::Vec2 size = m->Measure("Honolulu\nHilo");
    EXPECT_FLOAT_EQ(b.w, size.x);
    EXPECT_FLOAT_EQ(b.h, size.y);
    EXPECT_NEAR(b.x, c.x * b.w, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.y + b.h, c.top * b.h, 1e-3f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextMeshTest, LinesAreSixtyEightPixelsAndSpacingMovesThem) {
  struct Case {
    std::string text;
    float spacing;
    int lines;
    float height;
  };
  const Case cases[] = {
      {"Ohio", 0, 1, 68},
      {"North\nDakota", 0, 2, 136},
      {"You must answer\nat least 60%\nof the questions", -0.04f, 3, 68 + 2 * 64},
      {"Earn\nmore states", -0.08f, 2, 68 + 60},
      {"Two\n", 0, 2, 136},  // a trailing break starts an empty line
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    TextMesh* m = Mesh(Impact(), c.text);
    m->SetLineSpacing(c.spacing);
    EXPECT_EQ(m->LineCount(), c.lines) << c.text;
    EXPECT_NEAR(m->Bounds().h, c.height, 1e-3f) << c.text;
  }
}

TEST_F(TextMeshTest, EachLineIsAlignedOnItsOwn) {
  TextMesh* m = Mesh(Arial(), "Mississippi\nIowa", TextAnchor::MiddleRight);
  m->Commit();
  const float wide = m->Measure("Mississippi").x, narrow = m->Measure("Iowa").x;
  ASSERT_LT(narrow, wide * 0.6f);
  EXPECT_NEAR(m->Bounds().w, wide, 1e-3f);
  // Every line ends at the origin: the short line starts well right of the long one.
  TextMesh* left = Mesh(Arial(), "Iowa", TextAnchor::MiddleRight);
  EXPECT_NEAR(left->Bounds().x, -narrow, 1e-3f);
}

TEST_F(TextMeshTest, WidthIsTheSumOfAdvancesAndKerning) {
  TextMesh* m = Mesh(Arial(), "");
  const float av = Advance(Arial(), U'A') + Advance(Arial(), U'V');
  EXPECT_NEAR(m->Measure("AV").x, av + Arial()->Kerning(U'A', U'V'), 1e-3f);
  EXPECT_LT(m->Measure("AV").x, av);
  EXPECT_NEAR(m->Measure("HH").x, 2 * Advance(Arial(), U'H'), 1e-3f);
  // Widths scale with the mesh's pixels per unit; lines are measured one by one.
  m->MakePixelPerfect(300);
  EXPECT_NEAR(m->Measure("HH\nH").x, 2 * Advance(Arial(), U'H') / 300, 1e-5f);
  EXPECT_NEAR(m->Measure("HH\nH").y, 136.0f / 300, 1e-5f);
}

TEST_F(TextMeshTest, CapacityCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    int max;
    int shown;
    int quads;
  };
  const Case cases[] = {
      {"Montana", 4, 4, 4},
      {"Hawai\xCA\xBBi", 6, 6, 6},        // the okina is one character
      {"New York", 5, 5, 4},              // the blank has no ink
      {"Two\nlines", 4, 4, 3},            // the break counts
      {"Utah", 0, 0, 0},
      {"Utah", -1, 0, 0},
      {"Utah", 100, 4, 4},
  };
  for (const Case& c : cases) {
    TextMesh* m = Mesh(Impact(), c.text);
    m->SetMaxCharacters(c.max);
    EXPECT_EQ(m->ShownCharacters(), c.shown) << c.text << " / " << c.max;
    EXPECT_EQ(m->QuadCount(), c.quads) << c.text << " / " << c.max;
    EXPECT_EQ(m->WantsDraw(), c.quads > 0);
  }
  // Measuring a text sets all of it, whatever the capacity.
  TextMesh* m = Mesh(Impact(), "Montana");
  const float full = m->Measure("Montana").x;
  m->SetMaxCharacters(2);
  EXPECT_FLOAT_EQ(m->Measure("Montana").x, full);
  EXPECT_LT(m->Bounds().w, full);
}

TEST_F(TextMeshTest, ATextEmptiedOrCutToNothingDrawsNothing) {
  struct Case {
    const char* what;
    void (*change)(TextMesh*);
  };
  const Case cases[] = {
      {"emptied", [](TextMesh* m) { m->SetText(""); }},
      {"no capacity", [](TextMesh* m) { m->SetMaxCharacters(0); }},
  };
  for (const Case& c : cases) {
    TextMesh* m = Mesh(Impact(), "Nebraska");
    ASSERT_EQ(m->QuadCount(), 8) << c.what;
    c.change(m);
    EXPECT_EQ(m->QuadCount(), 0) << c.what;
    EXPECT_FALSE(m->WantsDraw()) << c.what;
    EXPECT_EQ(m->LineCount(), 0) << c.what;
  }
}

TEST_F(TextMeshTest, ChangesMadeBeforeTheFontArriveAreShownWithIt) {
  TextMesh* m = Mesh(nullptr, "");
  m->SetText("Kansas");
  m->SetAnchor(TextAnchor::LowerRight);
  m->SetLineSpacing(-0.02f);
  m->SetMaxCharacters(3);
  EXPECT_FALSE(m->WantsDraw());
  EXPECT_EQ(m->QuadCount(), 0);
  m->SetFont(Impact());
  EXPECT_TRUE(m->WantsDraw());
  EXPECT_EQ(m->QuadCount(), 3);
  EXPECT_NEAR(m->Bounds().x + m->Bounds().w, 0, 1e-4f);
}

TEST_F(TextMeshTest, EmitsOneTintedQuadPerInkedGlyph) {
  TextMesh* m = Mesh(Arial(), "A b", TextAnchor::MiddleCenter);
  m->SetColor({1, 0.5f, 0, 0.25f});
  platform::ViewTransform view;
  view.screenHeight = 100;
  std::vector<platform::Vertex> v;
  std::vector<int> idx;
  m->Emit(view, v, idx);
  ASSERT_EQ(v.size(), 8u);
  ASSERT_EQ(idx.size(), 12u);
  for (const platform::Vertex& p : v) {
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 128);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.a, 64);
    EXPECT_GE(p.u, 0);
    EXPECT_LE(p.u, 1);
    EXPECT_GE(p.v, 0);
    EXPECT_LE(p.v, 1);
  }
  EXPECT_EQ(idx[6], 4);  // the second quad's indices follow its own vertices
  EXPECT_TRUE(m->WantsDraw());
  m->SetColor({1, 1, 1, 0});
  EXPECT_FALSE(m->WantsDraw());
  m->SetColor({1, 1, 1, 1});
  m->SetEnabled(false);
  EXPECT_FALSE(m->WantsDraw());
}

TEST_F(TextMeshTest, ARotatedObjectTurnsItsGlyphs) {
  TextMesh* m = Mesh(Arial(), "I", TextAnchor::MiddleCenter);
  platform::ViewTransform view;
  view.screenHeight = 1000;
  auto extent = [&] {
    std::vector<platform::Vertex> v;
    std::vector<int> idx;
    m->Emit(view, v, idx);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : v) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return platform::Vec2{maxX - minX, maxY - minY};
  };
  const platform::Vec2 upright = extent();
  ASSERT_GT(upright.y, upright.x);
  m->Owner()->SetLocalEulerAngles({0, 0, 90});
  const platform::Vec2 turned = extent();
  EXPECT_NEAR(turned.x, upright.y, 0.01f);
  EXPECT_NEAR(turned.y, upright.x, 0.01f);
}

}  // namespace
