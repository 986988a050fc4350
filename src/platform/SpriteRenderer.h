// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a rectangle of a texture on its scene object. 100 texture pixels make one scene unit
// at scale 1. Rectangles are in texture pixels with the origin at the texture's bottom-left
// corner; fractional rectangles are allowed.
#include <memory>

#include "platform/Drawable.h"
#include "platform/Material.h"
#include "platform/Math.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

class SpriteRenderer : public Drawable {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  void SetSprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot);
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const Rect& GetRect() const { return rect_; }
  const Vec2& Pivot() const { return pivot_; }
  // Size of the shown rectangle in scene units at scale 1.
  Vec2 SizeUnits() const { return {rect_.w / kPixelsPerUnit, rect_.h / kPixelsPerUnit}; }

  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  bool WantsDraw() const override;
  // A picture placed in an atlas draws from the atlas.
  Texture* DrawTexture() const override;
  void Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
            std::vector<int>& indices) const override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  std::shared_ptr<Material> material_;
};

// Converts a material colour to vertex bytes.
inline std::uint8_t ColorByte(float c) {
  return static_cast<std::uint8_t>(c <= 0 ? 0 : c >= 1 ? 255 : c * 255.0f + 0.5f);
}

}  // namespace platform
