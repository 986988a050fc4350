// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SpriteRenderer.h"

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

void SpriteRenderer::Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
                          std::vector<int>& indices) const {
  const Color c = material_ ? material_->GetColor() : Color{};
  const Mat4& w = Owner()->WorldMatrix();
  const float wu = rect_.w / kPixelsPerUnit, hu = rect_.h / kPixelsPerUnit;
  const float x0 = -pivot_.x * wu, x1 = x0 + wu;
  const float y0 = -pivot_.y * hu, y1 = y0 + hu;
  const float tw = static_cast<float>(texture_->Width()), th = static_cast<float>(texture_->Height());
  // Texture v runs down from the top row; rectangles count up from the bottom row.
  const float u0 = rect_.x / tw, u1 = (rect_.x + rect_.w) / tw;
  const float v0 = 1.0f - rect_.y / th, v1 = 1.0f - (rect_.y + rect_.h) / th;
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
