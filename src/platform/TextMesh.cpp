// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"

namespace platform {

namespace {
// Turns a string into textured quads in two stages. Layout works in font pixels and its result is
// cached; Emit later applies scale, world matrix and view to it for each draw. The setters that
// affect the layout only mark it dirty, and the queries about the shown text, WantsDraw and Emit
// first go through EnsureLayout, which rebuilds it when needed. Measure runs the same Layout on
// another string without touching the cache. DrawLevel picks the atlas level for both DrawTexture
// and Emit, so texture and coordinates agree.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Screen pixels per scene unit of the main camera, as the renderer will use it.
float MainViewScale() {
  if (!Engine::Exists()) return 0;
  Engine& e = Engine::Get();
  const Camera* cam = e.MainCamera();
  const int h = e.GetRenderer().Height() > 0 ? e.GetRenderer().Height() : e.GetDevice().ScreenHeight();
  if (!cam || cam->orthographicSize <= 0 || h <= 0) return 0;
  // orthographicSize is half the visible height: 1080 pixels at size 5 give 1080 / 10 = 108 pixels
  // per unit.
  return static_cast<float>(h) / (2.0f * cam->orthographicSize);
}
}  // namespace

void TextMesh::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  dirty_ = true;
}

void TextMesh::SetText(std::string utf8) {
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  dirty_ = true;
}

void TextMesh::SetAnchor(TextAnchor anchor) {
  if (anchor == anchor_) return;
  anchor_ = anchor;
  dirty_ = true;
}

void TextMesh::SetMaxCharacters(int n) {
  if (n == maxCharacters_) return;
  maxCharacters_ = n;
  dirty_ = true;
}

void TextMesh::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  dirty_ = true;
}

// The cached quads are in font pixels, so a new scale needs no new layout. Values of zero or less
// are ignored, because other methods divide by pixelsPerUnit_.
void TextMesh::MakePixelPerfect(float screenPixelsPerUnit) {
  if (screenPixelsPerUnit > 0) pixelsPerUnit_ = screenPixelsPerUnit;
}

// Walks the characters once with a pen, then shifts each line into place, since alignment needs
// the finished line width. With null quads it only measures.
TextMesh::Metrics TextMesh::Layout(const std::u32string& codes, std::vector<Quad>* quads) const {
  Metrics m;
  // Cleared first: a text emptied or cut to nothing shows nothing, not the last layout.
  if (quads) quads->clear();
  if (!font_ || codes.empty()) return m;
  struct Line {
    float width = 0;
    std::size_t firstQuad = 0;
  };
  // There is one line from the start, so "a" gives one line and "a\n" two, the last one empty.
  std::vector<Line> lines(1);
  float pen = 0;
  char32_t prev = 0;
  for (char32_t c : codes) {
    if (c == U'\n') {
      lines.back().width = pen;
      lines.push_back({0, quads ? quads->size() : 0});
      pen = 0;
      // Keeps kerning from reaching across the line break.
      prev = 0;
      continue;
    }
    if (c == U'\r') continue;
    if (c == U'\t') c = U' ';
    const FontGlyph* g = font_->Glyph(c);
    // A character without a glyph takes no space and leaves prev alone, so its neighbours are
    // kerned as a pair.
    if (!g) continue;
    if (prev) pen += font_->Kerning(prev, c);
    if (quads && g->HasInk())
      quads->push_back({pen + g->left, g->top - g->height, pen + g->left + g->width, g->top, g->cellX,
                        g->cellY, g->cellW, g->cellH});
    pen += g->advance;
    prev = c;
  }
  lines.back().width = pen;

  const float line = font_->LinePixels();
  const float advance = line + lineSpacing_ * kFontPixelsPerUnit;
  m.lines = static_cast<int>(lines.size());
  // The last line adds no spacing: three lines of 68 pixels at spacing -0.07 advance by 61 and
  // stand 68 + 2 * 61 = 190 high.
  m.height = line + advance * static_cast<float>(m.lines - 1);
  for (const Line& l : lines) m.width = std::max(m.width, l.width);
  if (!quads) return m;

  // Quads were made on a baseline at y = 0 from each line's start; move every line to its
  // place in the block and the block to its anchor.
  const float top = Row(anchor_) == 0 ? 0 : Row(anchor_) == 1 ? m.height * 0.5f : m.height;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // With y up, top - i * advance is the line's upper edge; taking off line reaches its lower
    // edge, from which the baseline is measured.
    const float baseline = top - static_cast<float>(i) * advance - line + font_->BaselineInLine();
    const float x = Column(anchor_) == 0 ? 0 : Column(anchor_) == 1 ? -lines[i].width * 0.5f : -lines[i].width;
    // An empty line shares its firstQuad with the next line, so its range is empty.
    const std::size_t end = i + 1 < lines.size() ? lines[i + 1].firstQuad : quads->size();
    for (std::size_t q = lines[i].firstQuad; q < end; ++q) {
      Quad& qd = (*quads)[q];
      qd.x0 += x;
      qd.x1 += x;
      qd.y0 += baseline;
      qd.y1 += baseline;
    }
  }
  return m;
}

void TextMesh::EnsureLayout() const {
  if (!dirty_) return;
  dirty_ = false;
  std::u32string codes = DecodeUtf8(text_);
  // A capacity of zero or less shows nothing; the cast alone would turn a negative one into a huge
  // limit.
  const std::size_t cap = maxCharacters_ > 0 ? static_cast<std::size_t>(maxCharacters_) : 0;
  // Cutting after decoding counts code points and cannot split a multi-byte character.
  if (codes.size() > cap) codes.resize(cap);
  shownCharacters_ = static_cast<int>(codes.size());
  shown_ = Layout(codes, &quads_);
}

void TextMesh::Commit() const { EnsureLayout(); }

Vec2 TextMesh::Measure(std::string_view utf8) const {
  const Metrics m = Layout(DecodeUtf8(utf8), nullptr);
  return {m.width / pixelsPerUnit_, m.height / pixelsPerUnit_};
}

// Applies Layout's anchor rule to the whole block: a centred block 2 wide and 1 high gives (-1,
// -0.5, 2, 1).
Rect TextMesh::Bounds() const {
  EnsureLayout();
  const float w = shown_.width / pixelsPerUnit_, h = shown_.height / pixelsPerUnit_;
  const float x = Column(anchor_) == 0 ? 0 : Column(anchor_) == 1 ? -w * 0.5f : -w;
  const float top = Row(anchor_) == 0 ? 0 : Row(anchor_) == 1 ? h * 0.5f : h;
  return {x, top - h, w, h};
}

int TextMesh::LineCount() const {
  EnsureLayout();
  return shown_.lines;
}

int TextMesh::ShownCharacters() const {
  EnsureLayout();
  return shownCharacters_;
}

int TextMesh::QuadCount() const {
  EnsureLayout();
  return static_cast<int>(quads_.size());
}

bool TextMesh::WantsDraw() const {
  if (!Enabled() || !font_ || color_.a <= 0) return false;
  EnsureLayout();
  return !quads_.empty();
}

float TextMesh::ScreenEmPixels(float viewScale) const {
  const Mat4& w = Owner()->WorldMatrix();
  // The determinant is the area scale, and its root one average scale: stretching by 2 and 8
  // counts as 4. Rotation does not change it, and fabs allows for mirroring.
  const float area = std::fabs(w.m[0][0] * w.m[1][1] - w.m[0][1] * w.m[1][0]);
  return font_->EmPixels() / pixelsPerUnit_ * std::sqrt(area) * viewScale;
}

int TextMesh::DrawLevel() const {
  if (!font_ || !Owner()) return 0;
  const float viewScale = MainViewScale();
  return viewScale > 0 ? font_->LevelForScreenEm(ScreenEmPixels(viewScale)) : 0;
}

Texture* TextMesh::DrawTexture() const {
  return font_ ? font_->DrawAtlas(DrawLevel()) : nullptr;
}

void TextMesh::Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
                    std::vector<int>& indices) const {
  EnsureLayout();
  if (quads_.empty()) return;
  const Mat4& w = Owner()->WorldMatrix();
  const float s = 1.0f / pixelsPerUnit_;
  // Folds the font pixel scale into the matrix, so quad corners go straight to world space.
  const float a = w.m[0][0] * s, b = w.m[0][1] * s, c = w.m[1][0] * s, d = w.m[1][1] * s;
  const float tx = w.m[3][0], ty = w.m[3][1];
  // The level's cells, in the texture it is drawn from: the cell grid halves exactly.
  const int level = DrawLevel();
  const Font::LevelPlace at = font_->PlaceOfLevel(level);
  const Texture* atlas = font_->DrawAtlas(level);
  const float iw = 1.0f / static_cast<float>(atlas->Width());
  const float ih = 1.0f / static_cast<float>(atlas->Height());
  const std::uint8_t r = ColorByte(color_.r), g = ColorByte(color_.g), bl = ColorByte(color_.b),
                     al = ColorByte(color_.a);
  vertices.reserve(vertices.size() + quads_.size() * 4);
  indices.reserve(indices.size() + quads_.size() * 6);
  auto put = [&](float x, float y, float u, float v) {
    vertices.push_back({view.ToScreenX(a * x + c * y + tx), view.ToScreenY(b * x + d * y + ty), r, g, bl, al, u, v});
  };
  for (const Quad& q : quads_) {
    const int base = static_cast<int>(vertices.size());
    // Both edges are shifted from full-size cell coordinates: cellX 64 and cellW 32 at level 1
    // span 32 to 48, plus at.x.
    const int x0 = at.x + (q.cellX >> level), x1 = at.x + ((q.cellX + q.cellW) >> level);
    const int y0 = at.y + (q.cellY >> level), y1 = at.y + ((q.cellY + q.cellH) >> level);
    const float u0 = static_cast<float>(x0) * iw, u1 = static_cast<float>(x1) * iw;
    const float v0 = static_cast<float>(y0) * ih, v1 = static_cast<float>(y1) * ih;
    // Mesh y runs up while texture rows run down, so the lower edge y0 takes v1.
    put(q.x0, q.y0, u0, v1);
    put(q.x1, q.y0, u1, v1);
    put(q.x1, q.y1, u1, v0);
    put(q.x0, q.y1, u0, v0);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace platform
