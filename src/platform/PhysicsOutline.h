// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Debug view of collision shapes: a child object of a collider's object that draws the world
// outline of every collider of its parent whose outline is switched on (solid colliders green,
// triggers orange), slightly in front of the parent.
#include <memory>

#include "platform/Drawable.h"

namespace platform {

class SceneObject;
class Texture;

class PhysicsOutline : public Drawable {
 public:
  // Gives `owner` an outline child unless it has one.
  static void EnsureFor(SceneObject* owner);

  bool WantsDraw() const override;
  Texture* DrawTexture() const override;
  void Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
            std::vector<int>& indices) const override;

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace platform
