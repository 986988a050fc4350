// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SpriteRenderer.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Texture.h"

namespace platform {

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot) {
  texture_ = std::move(texture);
  rect_ = rect;
  pivot_ = pivot;
}

bool SpriteRenderer::WantsDraw() const {
  if (!Enabled() || !texture_ || rect_.w <= 0 || rect_.h <= 0) return false;
  return !material_ || material_->GetColor().a > 0.0f;
}

Texture* SpriteRenderer::DrawTexture() const { return texture_ ? texture_->DrawSource() : nullptr; }

void SpriteRenderer::Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
                          std::vector<int>& indices) const {
  const Color c = material_ ? material_->GetColor() : Color{};
  const Mat4& w = Owner()->WorldMatrix();
  const float wu = rect_.w / kPixelsPerUnit, hu = rect_.h / kPixelsPerUnit;
  float x0 = -pivot_.x * wu, x1 = x0 + wu;
  float y0 = -pivot_.y * hu, y1 = y0 + hu;
  const float tw = static_cast<float>(texture_->Width()), th = static_cast<float>(texture_->Height());
  // Texture v runs down from the top row; rectangles count up from the bottom row.
  float u0 = rect_.x / tw, u1 = (rect_.x + rect_.w) / tw;
  float v0 = 1.0f - rect_.y / th, v1 = 1.0f - (rect_.y + rect_.h) / th;
  if (const Texture::AtlasPlace* place = texture_->Place()) {
    // Only the kept part of the picture is in the atlas, and the rest is clear: the rectangle
    // is cut down to it (what is cut away would draw nothing), then mapped into the atlas.
    const float keptLeft = static_cast<float>(place->keptX), keptRight = keptLeft + static_cast<float>(place->keptWidth);
    const float keptBottom = th - static_cast<float>(place->keptY + place->keptHeight);
    const float keptTop = th - static_cast<float>(place->keptY);
    const float left = std::max(rect_.x, keptLeft), right = std::min(rect_.x + rect_.w, keptRight);
    const float bottom = std::max(rect_.y, keptBottom), top = std::min(rect_.y + rect_.h, keptTop);
    if (!(left < right && bottom < top)) return;
    if (left > rect_.x) x0 += (left - rect_.x) / kPixelsPerUnit;
    if (right < rect_.x + rect_.w) x1 -= (rect_.x + rect_.w - right) / kPixelsPerUnit;
    if (bottom > rect_.y) y0 += (bottom - rect_.y) / kPixelsPerUnit;
    if (top < rect_.y + rect_.h) y1 -= (rect_.y + rect_.h - top) / kPixelsPerUnit;
    const float aw = static_cast<float>(place->atlas->Width()), ah = static_cast<float>(place->atlas->Height());
    const float ax = static_cast<float>(place->atlasX) - keptLeft;  // atlas column of the picture's column 0
    const float ay = static_cast<float>(place->atlasY) - static_cast<float>(place->keptY);  // atlas row of its top row
    u0 = (ax + left) / aw;
    u1 = (ax + right) / aw;
    v0 = (ay + th - bottom) / ah;
    v1 = (ay + th - top) / ah;
  }
  const std::uint8_t r = ColorByte(c.r), g = ColorByte(c.g), b = ColorByte(c.b), a = ColorByte(c.a);
  const int base = static_cast<int>(vertices.size());
  auto put = [&](float lx, float ly, float u, float v) {
    const Vec3 p = w.TransformPoint({lx, ly, 0});
    vertices.push_back({view.ToScreenX(p.x), view.ToScreenY(p.y), r, g, b, a, u, v});
  };
  put(x0, y0, u0, v0);
  put(x1, y0, u1, v0);
  put(x1, y1, u1, v1);
  put(x0, y1, u0, v1);
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace platform
