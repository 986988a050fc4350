// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Anything the renderer draws: it registers itself while alive and emits textured triangles.
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace platform {

class Texture;
class Renderer;

struct Vertex {
  float x, y;                  // screen pixels, origin top-left (renderer space)
  std::uint8_t r, g, b, a;
  float u, v;
};

// How scene units map to screen pixels for this frame.
struct ViewTransform {
  float scale = 1;      // screen pixels per scene unit
  float originX = 0;    // scene x at the left edge of the screen
  float originY = 0;    // scene y at the bottom edge of the screen
  int screenHeight = 0;
  float ToScreenX(float x) const { return (x - originX) * scale; }
  float ToScreenY(float y) const { return static_cast<float>(screenHeight) - (y - originY) * scale; }
};

class Drawable : public Component {
 public:
  Drawable();
  ~Drawable() override;
  void OnOwnerDestroyed() override;
  void OnAttached() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }
  // Whether there is anything to draw this frame (enabled, has a picture, not fully clear).
  virtual bool WantsDraw() const = 0;
  // The texture of the triangles this drawable emits (one per drawable).
  virtual Texture* DrawTexture() const = 0;
  // Appends triangles in screen space; indices count from the start of `vertices`.
  virtual void Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
                    std::vector<int>& indices) const = 0;

 private:
  bool enabled_ = true;
  bool registered_ = false;
};

}  // namespace platform
