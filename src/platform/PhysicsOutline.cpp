// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PhysicsOutline.h"

#include <cmath>

#include "platform/PhysicsComponents.h"
#include "platform/PhysicsInternal.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"

namespace platform {
namespace {
constexpr float kLineWidthPixels = 2.0f;
constexpr float kNearer = -0.01f;  // lower z is nearer the camera
}  // namespace

void PhysicsOutline::EnsureFor(SceneObject* owner) {
  if (!owner || owner->IsDestroyed() || !owner->GetScene()) return;
  for (SceneObject* c : owner->Children())
    if (c->GetComponent<PhysicsOutline>()) return;
  SceneObject* child = owner->GetScene()->CreateObject(owner->Name() + ": physics outline");
  child->SetParent(owner, false);
  child->SetLocalPosition({0, 0, kNearer});
  auto* outline = child->AddComponent<PhysicsOutline>();
  auto& impl = *PhysicsWorld::Get().Impl();
  if (!impl.outlineTexture) impl.outlineTexture = Texture::Solid(255, 255, 255, 255, "physics outline");
  outline->texture_ = impl.outlineTexture;
}

bool PhysicsOutline::WantsDraw() const {
  if (!Enabled() || !texture_ || !Owner() || !Owner()->Parent()) return false;
  for (const Collider* c : Owner()->Parent()->GetComponents<Collider>())
    if (c->OutlineVisible() && c->Enabled() && c->PieceCount() > 0) return true;
  return false;
}

Texture* PhysicsOutline::DrawTexture() const { return texture_.get(); }

void PhysicsOutline::Emit(const ViewTransform& view, std::vector<Vertex>& vertices,
                          std::vector<int>& indices) const {
  const SceneObject* parent = Owner()->Parent();
  if (!parent) return;
  for (const Collider* c : parent->GetComponents<Collider>()) {
    if (!c->OutlineVisible() || !c->Enabled()) continue;
    const std::uint8_t r = c->IsTrigger() ? 255 : 40, g = c->IsTrigger() ? 150 : 230, b = 40, a = 255;
    for (const auto& ring : c->WorldOutline()) {
      const std::size_t n = ring.size();
      for (std::size_t i = 0; i < n; ++i) {
        const float x0 = view.ToScreenX(ring[i].x), y0 = view.ToScreenY(ring[i].y);
        const float x1 = view.ToScreenX(ring[(i + 1) % n].x), y1 = view.ToScreenY(ring[(i + 1) % n].y);
        const float dx = x1 - x0, dy = y1 - y0;
        const float len = std::hypot(dx, dy);
        if (!(len > 0)) continue;
        const float nx = -dy / len * kLineWidthPixels * 0.5f, ny = dx / len * kLineWidthPixels * 0.5f;
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({x0 + nx, y0 + ny, r, g, b, a, 0.5f, 0.5f});
        vertices.push_back({x1 + nx, y1 + ny, r, g, b, a, 0.5f, 0.5f});
        vertices.push_back({x1 - nx, y1 - ny, r, g, b, a, 0.5f, 0.5f});
        vertices.push_back({x0 - nx, y0 - ny, r, g, b, a, 0.5f, 0.5f});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
    }
  }
}

}  // namespace platform
