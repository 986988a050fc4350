// SPDX-License-Identifier: GPL-3.0-or-later
// The text node: anchors from alignment words, lines and their height, word wrap, colour and
// alpha of the text and its shadow, loading the font once, visibility, commands, and where
// the glyphs land on a rendered frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/MainCamera.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "support/GameHarness.h"

namespace {

using platform::TextAnchor;

// A parent that answers every command with its name and remembers what reached it.
class Listener : public TavObject {
 public:
  // Entries read "command:p1" in order of arrival. p2 to p4 are not kept, so a check on them needs
  // another field.
  std::vector<std::string> heard;
  // The non-empty answer to everything lets a test tell a reply that was passed back from one that
  // was dropped: for "sound", heard grows by one although the text returns "".
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    heard.push_back(c + ":" + p1);
    return "answer to " + c;
  }
};

// Holds an engine-only harness, a camera on opaque black and a Listener as the parent of the
// texts, so each test reads back both what the meshes hold and which commands reached the parent.
// The frame tests depend on the black background, because FindInk takes brightness for ink.
class TavTextTest : public ::testing::Test {
 protected:
  // The defaults serve the plain tests, while the parameterised fixture passes other sizes.
  // Options is static because it runs while the member game is still being built.
  explicit TavTextTest(int w = 768, int h = 1024) : game(Options(w, h)) {
    platform::SceneObject* cam = game.Engine().CreateObject("Camera");
    cam->AddComponent<platform::Camera>()->background = {0, 0, 0, 1};
    cam->AddComponent<MainCamera>();
    root = NewObject<Listener>("Test: Root");
    game.Step();
  }
  static HarnessOptions Options(int w, int h) {
    HarnessOptions o = HarnessOptions::EngineOnly();
    o.width = w;
    o.height = h;
    return o;
  }

  // A text made the way the screens make theirs: Set, AddChild, SetScale, place, colour.
  TavText* Make(const std::string& font, const std::string& text, const std::string& ax = "center",
                const std::string& ay = "center", float scale = 1, bool shadow = false, int maxChars = 1000) {
    TavText* t = NewObject<TavText>("Test: Text");
    // The shadow has to be asked for before Set, which makes the mesh objects; a text that did not
    // ask has a null lblTextShadow.
    t->DropShadow(shadow);
    t->Set(root, font, text, ax, ay, maxChars);
    root->AddChild(t, 10, true);
    // The first SetScale is what loads the font. Tests that look at the state before it build
    // their text by hand instead of calling Make.
    t->SetScale(scale);
    t->SetColor(1, 1, 1);
    return t;
  }

  GameHarness game;
  Listener* root = nullptr;
};

TEST_F(TavTextTest, AlignmentWordsChooseOneOfNineAnchors) {
  struct Case {
    std::string x, y;
    int anchor;
  };
  // The anchor is row * 3 + column, with columns left, center, right and rows top, center, bottom:
  // right/center is 1 * 3 + 2 = 5.
  const Case cases[] = {
      {"left", "top", 0},    {"center", "top", 1},    {"right", "top", 2},
      {"left", "center", 3}, {"center", "center", 4}, {"right", "center", 5},
      {"left", "bottom", 6}, {"center", "bottom", 7}, {"right", "bottom", 8},
  };
  for (const Case& c : cases) {
    TavText* t = Make("Impact", "Utah", c.x, c.y);
    EXPECT_EQ(static_cast<int>(t->lblText->Anchor()), c.anchor) << c.x << "/" << c.y;
    EXPECT_EQ(t->AlignmentX(), c.x);
    EXPECT_EQ(t->AlignmentY(), c.y);
  }
  // A word outside its axis keeps the mesh's anchor, but "" is recorded as "center".
  TavText* t = Make("Impact", "Utah", "right", "bottom");
  // One unusable word blocks the whole pair: "top" is valid here, yet the mesh stays at
  // LowerRight. Both words are recorded all the same, so they can differ from the anchor in use.
  t->SetAlignment(t->lblText, "", "top");
  EXPECT_EQ(t->lblText->Anchor(), TextAnchor::LowerRight);
  EXPECT_EQ(t->AlignmentX(), "center");
  EXPECT_EQ(t->AlignmentY(), "top");
  // The vertical middle is called "center"; "middle" is not a known word, and "left" is not
  // applied on its own.
  t->SetAlignment(t->lblText, "left", "middle");
  EXPECT_EQ(t->lblText->Anchor(), TextAnchor::LowerRight);
  // A null mesh is accepted: there is nothing to anchor, and the recorded word still reads "left".
  t->SetAlignment(nullptr, "left", "top");
  EXPECT_EQ(t->AlignmentX(), "left");
}

TEST_F(TavTextTest, LinesAndTheirEstimatedHeight) {
  struct Case {
    std::string text;
    float scale;
    int lines;
    float height;
  };
  // Height is lines * 68 * scale: 2 * 68 * 0.5 = 68, 1 * 68 * 0.55 = 37.4 and 3 * 68 * 0.35 =
  // 71.4. Empty text counts as no lines, not one, and so has no height.
  const Case cases[] = {
      {"North\nCarolina", 0.5f, 2, 68}, {"Maine", 1, 1, 68}, {"Maine", 0.55f, 1, 37.4f}, {"", 1, 0, 0},
      {"a\nb\nc", 0.35f, 3, 71.4f},
  };
  for (const Case& c : cases) {
    // Made empty and filled afterwards, so lines and height must follow later SetText and SetScale
    // calls rather than the values at creation.
    TavText* t = Make("Arial", "");
    t->SetText(c.text);
    t->SetScale(c.scale);
    EXPECT_EQ(t->NumLines(), c.lines) << c.text;
    EXPECT_NEAR(t->TextHeight(), c.height, 1e-3f) << c.text;
  }
}

TEST_F(TavTextTest, WordWrapShowsTheWrappedTextButKeepsTheGivenOne) {
  const std::string sentence = "Go west young child";  // 19 characters, four words
  TavText* t = NewObject<TavText>("Test: Wrapped");
  // Set here directly because Make calls Set itself and leaves no moment to choose the wrap width
  // before it.
  t->WordWrapChars = 10;
  t->Set(root, "Impact", sentence, "center", "center", 100);
  root->AddChild(t, 0, true);
  t->SetScale(1);
  // The expected text comes from SplitLine itself, so this test does not fix where lines break;
  // the next check makes sure that wrapping changed something.
  EXPECT_EQ(t->ShownText(), global::SplitLine(sentence, 10));
  EXPECT_NE(t->ShownText(), sentence);
  EXPECT_EQ(t->lblText->Text(), t->ShownText());
  EXPECT_EQ(t->GetText(), sentence);
  EXPECT_EQ(t->NumLines(), global::ListSize(t->ShownText(), "\n"));
  // SetWordWrap takes effect at the next SetText; 0 and -1 switch wrapping off.
  t->SetWordWrap(0);
  EXPECT_EQ(t->ShownText(), global::SplitLine(sentence, 10));
  // The same string is given again on purpose: SetText must work out the shown text anew even when
  // GetText would already return this value.
  t->SetText(sentence);
  EXPECT_EQ(t->ShownText(), sentence);
}

TEST_F(TavTextTest, AlphaAndColourOfTextAndShadow) {
  TavText* t = Make("Impact", "Idaho", "center", "center", 1, true);
  t->SetAlpha(0.6f);
  EXPECT_FLOAT_EQ(t->lblText->GetColor().a, 0.6f);
  // The shadow shows half of what the text shows: 0.6 gives 0.3.
  EXPECT_FLOAT_EQ(t->lblTextShadow->GetColor().a, 0.3f);
  EXPECT_FLOAT_EQ(t->RealAlpha(), 0.6f);

  t->SetAlpha(0.5f);
  // A colour change reaches only the text; the shadow stays black and keeps its half alpha, 0.5 *
  // 0.5 = 0.25.
  t->SetColor(0, 1, 0);
  EXPECT_EQ(t->lblText->GetColor(), (platform::Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(t->lblTextShadow->GetColor(), (platform::Color{0, 0, 0, 0.25f}));

  // The text's own colour is not clamped; AlphaAdjust scales what both meshes show.
  t->SetColor(1.5f, -0.2f, 0.3f);
  EXPECT_EQ(t->lblText->GetColor(), (platform::Color{1.5f, -0.2f, 0.3f, 0.5f}));
  t->AlphaAdjust = 0.5f;
  // The adjustment comes first and the halving second: 0.8 * 0.5 = 0.4 for the text, then 0.2 for
  // the shadow.
  t->SetAlpha(0.8f);
  EXPECT_FLOAT_EQ(t->lblText->GetColor().a, 0.4f);
  EXPECT_FLOAT_EQ(t->lblTextShadow->GetColor().a, 0.2f);
  EXPECT_FLOAT_EQ(t->RealAlpha(), 0.4f);
  // Alpha updates are never switched off for texts.
  t->DisableAlphaUpdates = true;
  // Sprites ignore SetAlpha while this flag is set. CurrAlpha is the value as given, before
  // AlphaAdjust, hence 1 although the adjustment is still 0.5.
  t->SetAlpha(1);
  EXPECT_FLOAT_EQ(t->CurrAlpha, 1);
}

// A colour change keeps the text's transparency: what the mesh shows stays AlphaAdjust times the
// alpha, whether the alpha was set before the adjustment, after it, or not at all.
TEST_F(TavTextTest, AColourChangeKeepsTheAlphaAdjustment) {
  struct Case { float adjust, alpha; bool setAlphaFirst; };
  // The first case never calls SetAlpha and relies on a new text having alpha 1. In the second the
  // text shows 0.75 * 0.8 = 0.6 and its shadow 0.3.
  for (const Case c : {Case{0.75f, 1, false}, Case{0.75f, 0.8f, true}, Case{0.5f, 0.4f, true}, Case{1, 0.6f, true}}) {
    SCOPED_TRACE(std::to_string(c.adjust) + " x " + std::to_string(c.alpha));
    TavText* t = Make("Impact", "WARNING: 9", "center", "center", 1, true);
    t->AlphaAdjust = c.adjust;
    if (c.setAlphaFirst) t->SetAlpha(c.alpha);
    t->SetColor(1, 0.5f, 0);
    EXPECT_EQ(t->lblText->GetColor(), (platform::Color{1, 0.5f, 0, c.adjust * c.alpha}));
    if (c.setAlphaFirst) {
      EXPECT_FLOAT_EQ(t->lblTextShadow->GetColor().a, c.adjust * c.alpha * 0.5f);
    }
    EXPECT_FLOAT_EQ(t->RealAlpha(), c.adjust * c.alpha);
    // And again on the next change, as a countdown recolours its text every second.
    t->SetColor(1, 0, 0);
    EXPECT_FLOAT_EQ(t->lblText->GetColor().a, c.adjust * c.alpha);
  }
}

TEST_F(TavTextTest, TheFontIsLoadedOnceAndOnlyAtTheFirstScale) {
  platform::Resources& res = game.Engine().GetResources();
  // Counts are compared with this starting value, so fonts loaded earlier do not matter.
  const std::size_t before = res.FontLoadCount();
  TavText* t = NewObject<TavText>("Test: Late");
  t->Set(root, "Impact", "Vermont", "center", "center", 100);
  root->AddChild(t, 0, true);
  EXPECT_FALSE(t->HaveFont());
  EXPECT_EQ(t->lblText->GetFont(), nullptr);
  EXPECT_FALSE(t->lblText->WantsDraw());  // nothing shows before the first SetScale

  t->SetScale(2);
  EXPECT_EQ(res.FontLoadCount(), before + 1);
  const platform::Font* font = t->oFont.get();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(t->CurrentFont(), "Impactdata");
  EXPECT_TRUE(t->lblText->WantsDraw());
  t->SetScale(2);
  // The other text has a different scale and anchor but the same font name, and shares the loaded
  // font: one font serves every size.
  TavText* other = Make("Impact", "Texas", "left", "top", 0.3f);
  EXPECT_EQ(res.FontLoadCount(), before + 1);
  EXPECT_EQ(t->oFont.get(), font);
  EXPECT_EQ(other->oFont.get(), font);
  Make("Arial", "Texas");
  EXPECT_EQ(res.FontLoadCount(), before + 2);
}

TEST_F(TavTextTest, AMissingFontLeavesTheTextEmpty) {
  platform::SetLogToStderr(false);
  TavText* t = Make("Comic", "Nevada");
  platform::SetLogToStderr(true);
  EXPECT_EQ(t->oFont, nullptr);
  // HaveFont is true even though the load failed, so it cannot stand in for a null check on oFont.
  EXPECT_TRUE(t->HaveFont());
  EXPECT_EQ(t->CurrentFont(), "Comicdata");
  EXPECT_FALSE(t->lblText->WantsDraw());
  EXPECT_TRUE(platform::LogContains("Comicdata"));
}

TEST_F(TavTextTest, ItsOwnSizeIsMeasuredButNodeLevelQueriesSeeNothing) {
  TavText* t = Make("Arial", "Rhode Island\nProvidence", "left", "bottom", 0.5f);
  t->SetOffset(0, 0);
  t->SetXY(100, 200);
  const platform::Vec2 m = t->lblText->Measure(t->ShownText());
  EXPECT_FLOAT_EQ(t->CurrWidth(), m.x);
  EXPECT_FLOAT_EQ(t->CurrHeight(), m.y);
  // Sizes are in mesh units of 300 game pixels and leave out the node's own scale: the 0.5 passed
  // to Make does not halve the 136.
  EXPECT_NEAR(t->CurrHeight() * 300, 136, 1e-3f);  // two lines of 68 game pixels at scale 1

  platform::SetLogToStderr(false);
  platform::ClearLogLines();
  // The same object answers differently through the base type: the size calls are chosen by the
  // pointer's static type, so code walking the tree as TavObject gets 0 and a log line. Positions
  // still come out right.
  TavObject* asNode = t;
  EXPECT_EQ(asNode->CurrWidth(), 0);
  EXPECT_EQ(asNode->FullHeight(), 0);
  EXPECT_TRUE(platform::LogContains("TavObject CurrWidth - YOU MUST OVERRIDE THIS FUNCTION!"));
  EXPECT_FLOAT_EQ(asNode->RealX(), 100);
  EXPECT_FLOAT_EQ(asNode->RealY(), 200);
  platform::SetLogToStderr(true);
}

TEST_F(TavTextTest, SetMakesTheMeshObjectsAsTheGameNamesThem) {
  TavText* t = Make("Impact", "Ready", "center", "center", 1, true);
  const float k = global::ScreenScale(), ptu = global::PixelsToUnits();
  ASSERT_NE(t->TextObject(), nullptr);
  ASSERT_NE(t->ShadowObject(), nullptr);
  EXPECT_EQ(t->TextObject()->Name(), "TavText: Ready");
  EXPECT_EQ(t->ShadowObject()->Name(), "TavText Shadow: Ready");
  EXPECT_EQ(t->TextObject()->Parent(), t->GameObject());
  EXPECT_EQ(t->TextObject()->LocalScale(), (platform::Vec3{10 / k, 10 / k, 1}));
  EXPECT_FLOAT_EQ(t->ShadowOffset(), 3 / ptu);
  // Three game pixels right and, as y points up, three down; the z of 0.4 puts the shadow behind
  // the text.
  EXPECT_EQ(t->ShadowObject()->LocalPosition(), (platform::Vec3{3 / ptu, -3 / ptu, 0.4f}));
  // Set was given root, yet the text is its own TargetDelegate.
  EXPECT_EQ(t->TargetDelegate.Get(), t);
  EXPECT_EQ(t->lblText->MaxCharacters(), 1000);
  EXPECT_EQ(t->lblTextShadow->Anchor(), TextAnchor::MiddleCenter);
  // Without a shadow there is no second mesh.
  TavText* plain = Make("Impact", "Set");
  EXPECT_EQ(plain->lblTextShadow, nullptr);
  EXPECT_EQ(plain->ShadowObject(), nullptr);
}

TEST_F(TavTextTest, StretchingOneAxisScalesNodeAndMeshes) {
  TavText* t = Make("Impact", "Go!", "center", "center", 1, true);
  const float k = global::ScreenScale();
  // The factor goes onto the node and also onto each mesh object below it, while the other axis
  // keeps 10 / k.
  t->SetScaleX(2);
  EXPECT_FLOAT_EQ(t->GameObject()->LocalScale().x, 2);
  EXPECT_FLOAT_EQ(t->TextObject()->LocalScale().x, 10 / k * 2);
  EXPECT_FLOAT_EQ(t->ShadowObject()->LocalScale().x, 10 / k * 2);
  EXPECT_FLOAT_EQ(t->TextObject()->LocalScale().y, 10 / k);
  t->SetScaleY(0.5f);
  EXPECT_FLOAT_EQ(t->TextObject()->LocalScale().y, 10 / k * 0.5f);
  EXPECT_FLOAT_EQ(t->TextObject()->LocalScale().z, 1);
}

TEST_F(TavTextTest, VisibilitySwitchesBothMeshes) {
  TavText* t = Make("Impact", "Hidden", "center", "center", 1, true);
  t->SetVisible(false, false);
  EXPECT_FALSE(t->lblText->Enabled());
  EXPECT_FALSE(t->lblTextShadow->Enabled());
  t->SetVisibleFromParent(true);  // still hidden by itself
  EXPECT_FALSE(t->lblText->Enabled());
  t->SetVisible(true, false);
  EXPECT_TRUE(t->lblText->Enabled());
  EXPECT_TRUE(t->lblTextShadow->Enabled());
  // A mesh is drawn only if both the text's own flag and the parent's are on; here the own flag
  // stays true.
  t->SetVisibleFromParent(false);
  EXPECT_FALSE(t->lblText->Enabled());
  EXPECT_FALSE(t->lblTextShadow->Enabled());
  // Unchanged own visibility does nothing, not even to the meshes.
  t->SetVisible(true, true);
  EXPECT_FALSE(t->lblText->Enabled());
}

TEST_F(TavTextTest, CommandsClimbOnlyForStateDataRandomNumbersAndSounds) {
  TavText* t = Make("Impact", "Ask");
  struct Case {
    std::string command;
    std::string answer;
    bool forwarded;
  };
  // A sound is passed up but its answer is dropped. The last three stop at the text and return an
  // empty string.
  const Case cases[] = {
      {"StateData", "answer to StateData", true},
      {"RandomNumber", "answer to RandomNumber", true},
      {"sound", "", true},
      {"GetKey", "", false},
      {"SetKey", "", false},
      {"TargetCompleted", "", false},
  };
  for (const Case& c : cases) {
    root->heard.clear();
    EXPECT_EQ(t->Command(c.command, "p1"), c.answer) << c.command;
    EXPECT_EQ(root->heard.size(), c.forwarded ? 1u : 0u) << c.command;
  }
}

TEST_F(TavTextTest, DestroyTakesTheMeshesWithIt) {
  TavText* t = Make("Impact", "Gone", "center", "center", 1, true);
  // Kept beforehand, since TextObject() is null after Destroy. The object can still be asked for
  // its destroyed mark until the frame step below.
  platform::SceneObject* text = t->TextObject();
  const std::size_t live = game.Engine().GetScene().LiveCount();
  t->Destroy();
  EXPECT_EQ(t->oFont, nullptr);
  EXPECT_EQ(t->TextObject(), nullptr);
  EXPECT_EQ(t->ShadowObject(), nullptr);
  EXPECT_TRUE(text->IsDestroyed());
  // The three are the node, the text mesh object and the shadow object; the count falls at once,
  // without waiting for a frame.
  EXPECT_EQ(game.Engine().GetScene().LiveCount(), live - 3);
  game.Step();
}

TEST_F(TavTextTest, AButtonCaptionFitsItsButton) {
  // ButtonMain is 620 x 110 at scale 1; captions are drawn at 0.55.
  for (const std::string font : {"Impact", "Arial"}) {
    TavText* t = Make(font, "Choose Your Profile", "center", "center", 0.55f);
    // Mesh units times 300 times the scale give game pixels. The width must lie between 186 and
    // 496 and the height below 55; one line is 68 * 0.55 = 37.4.
    const float w = t->CurrWidth() * 300 * 0.55f, h = t->CurrHeight() * 300 * 0.55f;
    EXPECT_LT(w, 620 * 0.8f) << font;
    EXPECT_GT(w, 620 * 0.3f) << font;
    EXPECT_LT(h, 110 * 0.5f) << font;
  }
}

// ---------------------------------------------------------------- rendered frames

struct Ink {
  // The start values lie outside any frame, so the first ink pixel sets all four edges, and right
  // staying at -1 means none was found. Edges are inclusive: a height is bottom - top + 1.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool Any() const { return right >= 0; }
};

// Pixels brighter than the black background inside a rectangle of the frame.
Ink FindInk(const std::vector<std::uint8_t>& rgb, int width, int x0, int y0, int x1, int y1) {
  Ink ink;
  // x1 and y1 are exclusive, so neighbouring cells never share a pixel.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // A pixel counts from an average of 60 per channel, which leaves out the faintest edge
      // smoothing. This works only on a dark background.
      if (p[0] + p[1] + p[2] < 3 * 60) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

std::vector<std::uint8_t> Render(GameHarness& game) {
  platform::Engine& e = game.Engine();
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
  EXPECT_TRUE(e.EnsureRenderer());
  e.GetRenderer().Render(e.GetScene(), e.MainCamera());
  std::vector<std::uint8_t> rgb;
  EXPECT_TRUE(e.GetRenderer().ReadPixels(rgb));
  return rgb;
}

TEST_F(TavTextTest, RenderedTextLiesInItsMeasuredBoxAtEveryAnchor) {
  const char* xs[] = {"left", "center", "right"};
  const char* ys[] = {"top", "center", "bottom"};
  const float scale = 0.6f;
  const int W = 768, H = 1024;
  for (const std::string font : {"Impact", "Arial"}) {
    struct Placed {
      TavText* text;
      float x, y;
      int cellX, cellY;
    };
    std::vector<Placed> placed;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // One text per cell of a 3 x 3 grid, its origin at the cell's centre.
        const float x = W / 6.0f * (2 * col + 1), y = H / 6.0f * (2 * (2 - row) + 1);
        // The escapes form one two-byte UTF-8 character, so text outside ASCII is measured and
        // drawn too. A hex escape runs on through hex digits; the "i" ends it, but a letter from a
        // to f there would not.
        TavText* t = Make(font, "Hawai\xCA\xBBi", xs[col], ys[row], scale);
        // Game y runs up while rows count from the top, hence the 2 - row: the top row sits at y =
        // 853.3, which is image row 170.7, the middle of its cell.
        t->SetXY(x, y);
        t->SetAlpha(1);
        placed.push_back({t, x, y, col * W / 3, row * H / 3});
      }
    const std::vector<std::uint8_t> rgb = Render(game);
    for (const Placed& p : placed) {
      const platform::Rect b = p.text->lblText->Bounds();
      const float px = 300 * scale;  // game pixels per mesh unit
      const float left = p.x + b.x * px, right = p.x + (b.x + b.w) * px;
      // Box edges are turned into image rows, which run down. A centred box 68 * 0.6 = 40.8 high
      // at y = 512 reaches from row 491.6 to 532.4.
      const float top = H - (p.y + (b.y + b.h) * px), bottom = H - (p.y + b.y * px);
      const Ink ink = FindInk(rgb, W, p.cellX, p.cellY, p.cellX + W / 3, p.cellY + H / 3);
      const std::string what = font + " " + p.text->AlignmentX() + "/" + p.text->AlignmentY();
      ASSERT_TRUE(ink.Any()) << what;
      // Two pixels of slack on each side allow for rounding and smoothed edges.
      EXPECT_GE(ink.left, left - 2) << what;
      EXPECT_LE(ink.right, right + 2) << what;
      EXPECT_GE(ink.top, top - 2) << what;
      EXPECT_LE(ink.bottom, bottom + 2) << what;
      // The word fills its box across, and its capitals sit centred in the line.
      EXPECT_GT(ink.right - ink.left, 0.85f * (right - left)) << what;
      // Inclusive rows top to bottom cover the span from top to bottom + 1, so the middle needs
      // the extra 1.
      EXPECT_NEAR((ink.top + ink.bottom + 1) * 0.5f, (top + bottom) * 0.5f, 2.0f) << what;
    }
    // Cleared before the next font, whose texts use the same cells and would otherwise be measured
    // together with these.
    for (const Placed& p : placed) p.text->Destroy();
    game.Step();
  }
}

TEST_F(TavTextTest, ShadowFallsThreePixelsRightAndDownBehindTheText) {
  // Mid grey lets white text and dark shadow both stand out; on black the shadow could not be
  // seen.
  game.Engine().MainCamera()->background = {0.5f, 0.5f, 0.5f, 1};
  TavText* t = Make("Impact", "I", "center", "center", 1, true);
  t->SetXY(384, 512);
  t->SetAlpha(1);
  const std::vector<std::uint8_t> rgb = Render(game);
  auto grey = [&](int x, int y) { return static_cast<int>(rgb[(static_cast<std::size_t>(y) * 768 + x) * 3]); };
  Ink white;
  for (int y = 400; y < 624; ++y)
    for (int x = 300; x < 468; ++x)
      if (grey(x, y) > 220) {
        white.left = std::min(white.left, x), white.right = std::max(white.right, x);
        white.top = std::min(white.top, y), white.bottom = std::max(white.bottom, y);
      }
  ASSERT_TRUE(white.Any());
  const int midX = (white.left + white.right) / 2, midY = (white.top + white.bottom) / 2;
  // The shadow reaches three pixels past the glyph, so a probe two pixels out lands on it.
  // Half-transparent black over 128 gives about 64. The plain upright "I" keeps the probes at its
  // middle clear of curves.
  EXPECT_LT(grey(white.right + 2, midY), 100);   // the half-black shadow, right of the glyph
  EXPECT_LT(grey(midX, white.bottom + 2), 100);  // and below it
  EXPECT_NEAR(grey(white.left - 2, midY), 128, 2);  // nothing to its left
  EXPECT_NEAR(grey(midX, white.top - 2), 128, 2);   // nor above
  EXPECT_GT(grey(midX, midY), 220);                 // the text is in front of its shadow
}

class TavTextScreenTest : public TavTextTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // GetParam is static, so it can be called here although the parameter base is constructed after
  // TavTextTest.
  TavTextScreenTest() : TavTextTest(GetParam().first, GetParam().second) {}
};

TEST_P(TavTextScreenTest, CapitalsAreTwoThirdsOfASixtyEightPixelLineOnEveryScreen) {
  const int W = GetParam().first, H = GetParam().second;
  // "HIH" has flat tops and feet, so its ink height is the height of the capitals, with no curves
  // reaching past them.
  TavText* impact = Make("Impact", "HIH", "center", "center", 1);
  impact->SetXY(W * 0.5f, H * 0.7f);
  impact->SetAlpha(1);
  TavText* arial = Make("Arial", "HIH", "center", "center", 1);
  arial->SetXY(W * 0.5f, H * 0.3f);
  arial->SetAlpha(1);
  EXPECT_NEAR(impact->CurrHeight() * 300, 68, 1e-3f);
  const std::vector<std::uint8_t> rgb = Render(game);
  // y = 0.7 H lies in the upper half of the image, so the first search finds Impact and the second
  // Arial.
  const Ink a = FindInk(rgb, W, 0, 0, W, H / 2);
  const Ink b = FindInk(rgb, W, 0, H / 2, W, H);
  ASSERT_TRUE(a.Any() && b.Any());
  // 0.65 * 68 = 44.2 rows here and 68 / 1.15 * 0.688 = 40.7 for Arial. Neither depends on W or H:
  // text keeps its pixel size on every screen tested.
  EXPECT_NEAR(a.bottom - a.top + 1, 0.65f * 68, 2.0f);  // the display face
  EXPECT_NEAR(b.bottom - b.top + 1, 68 / 1.15f * 0.688f, 2.0f);  // Arial's capitals
}

INSTANTIATE_TEST_SUITE_P(Screens, TavTextScreenTest,
                         ::testing::Values(std::make_pair(768, 1024), std::make_pair(1536, 2048),
                                           std::make_pair(480, 800)));

}  // namespace
