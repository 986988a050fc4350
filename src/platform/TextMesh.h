// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a UTF-8 text in a Font on its scene object: lines split at "\n", each line placed by
// one of nine anchors, a colour that multiplies the glyphs, a capacity beyond which
// characters are not shown, and extra line spacing. The layout is rebuilt lazily after a
// change (or at once by Commit) and drawn from the font's atlas level nearest its size on
// screen.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Drawable.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/SpriteRenderer.h"

namespace platform {

// The point of the text block that sits at the mesh's origin, numbered row by row.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class TextMesh : public Drawable {
 public:
  // Before MakePixelPerfect, like sprites: 100 nominal font pixels make one mesh unit.
  static constexpr float kFontPixelsPerUnit = 100.0f;

  void SetFont(std::shared_ptr<Font> font);
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetText(std::string utf8);
  const std::string& Text() const { return text_; }
  void SetAnchor(TextAnchor anchor);
  TextAnchor Anchor() const { return anchor_; }
  void SetColor(const Color& c) { color_ = c; }
  const Color& GetColor() const { return color_; }
  // Characters (code points, line breaks included) beyond this many are not shown.
  void SetMaxCharacters(int n);
  int MaxCharacters() const { return maxCharacters_; }
  // Extra space between lines in font units of 100 nominal pixels: −0.07 draws the lines
  // of a 68-pixel font 7 pixels closer.
  void SetLineSpacing(float spacing);
  float LineSpacing() const { return lineSpacing_; }
  // Sizes the mesh so that one nominal font pixel covers one screen pixel where one mesh
  // unit spans `screenPixelsPerUnit` pixels.
  void MakePixelPerfect(float screenPixelsPerUnit);
  float FontPixelsPerUnit() const { return pixelsPerUnit_; }

  // Lays the text out now (it is otherwise done before the next draw or measurement).
  void Commit() const;
  // Width and height of any text as this mesh would set it, in mesh units (all characters,
  // no capacity limit).
  Vec2 Measure(std::string_view utf8) const;
  // The block of the shown text in mesh units: x, y its bottom-left relative to the origin.
  Rect Bounds() const;
  int LineCount() const;
  int ShownCharacters() const;
  // Glyphs with ink in the current layout (one quad each).
  int QuadCount() const;
  // Which atlas level the renderer draws this frame (for tests).
  int DrawLevel() const;

  bool WantsDraw() const override;
  Texture* DrawTexture() const override;
  void Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
            std::vector<int>& indices) const override;

 private:
  struct Quad {
    float x0, y0, x1, y1;  // nominal font pixels relative to the origin, y up
    int cellX, cellY, cellW, cellH;
  };
  struct Metrics {
    float width = 0, height = 0;
    int lines = 0;
  };
  Metrics Layout(const std::u32string& codes, std::vector<Quad>* quads) const;
  void EnsureLayout() const;
  float ScreenEmPixels(float viewScale) const;

  std::shared_ptr<Font> font_;
  std::string text_;
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  Color color_;
  int maxCharacters_ = std::numeric_limits<int>::max();
  float lineSpacing_ = 0;
  float pixelsPerUnit_ = kFontPixelsPerUnit;

  mutable bool dirty_ = true;
  mutable std::vector<Quad> quads_;
  mutable Metrics shown_;
  mutable int shownCharacters_ = 0;
};

}  // namespace platform
