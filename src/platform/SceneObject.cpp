// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene* scene, std::string name, std::uint64_t serial)
    : scene_(scene), name_(std::move(name)), serial_(serial),
      alive_(std::make_shared<SceneObject*>(this)) {}

SceneObject::~SceneObject() {
  *alive_ = nullptr;
  // Components go in reverse order of attachment, the behaviour (usually first) last.
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
    if (!behaviour_) {
      behaviour_ = b;
      // Registered once: a behaviour added after an earlier one was removed takes its place.
      if (scene_ && !behaviourRegistered_) scene_->RegisterBehaviour(this);
      behaviourRegistered_ = true;
    }
  }
  components_.push_back(std::move(c));
  components_.back()->OnAttached();
}

void SceneObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return;
  if (behaviour_ == component) behaviour_ = nullptr;
  (*it)->OnOwnerDestroyed();
  components_.erase(it);
}

void SceneObject::MarkDestroyed() {
  destroyed_ = true;
  *alive_ = nullptr;
  for (auto& c : components_) c->OnOwnerDestroyed();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  // A destroyed object keeps its links until it is freed: a live parent must not take it in,
  // or that parent would keep pointing at it afterwards.
  if (parent == parent_ || destroyed_) return;
  // An object cannot hang below itself: the parent chain would never end.
  for (const SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;
  const Vec3 worldPos = WorldPosition();
  const Quat worldRot = WorldRotation();
  const Vec3 lossy = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      localPosition_ = parent_->WorldMatrix().AffineInverse().TransformPoint(worldPos);
      localRotation_ = parent_->WorldRotation().Inverse() * worldRot;
      const Vec3 ps = parent_->LossyScale();
      auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
      localScale_ = {safeDiv(lossy.x, ps.x), safeDiv(lossy.y, ps.y), safeDiv(lossy.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = lossy;
    }
  }
  MarkWorldDirty();
  // Children go with their parent, also when they join one that is already destroyed.
  if (parent_ && parent_->destroyed_ && scene_) scene_->DestroyRecursive(this);
}

void SceneObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkWorldDirty();
}

void SceneObject::SetLocalRotation(const Quat& q) {
  localRotation_ = q;
  MarkWorldDirty();
}

void SceneObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkWorldDirty();
}

void SceneObject::MarkWorldDirty() {
  // A dirty object's subtree is dirty already: nothing below can be clean while this one is not.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto* w : watches_) w->TransformChanged();
  for (auto* c : children_) c->MarkWorldDirty();
}

void SceneObject::AddTransformWatch(TransformWatch* watch) {
  if (watch && std::find(watches_.begin(), watches_.end(), watch) == watches_.end()) watches_.push_back(watch);
}

void SceneObject::RemoveTransformWatch(TransformWatch* watch) {
  watches_.erase(std::remove(watches_.begin(), watches_.end(), watch), watches_.end());
}

const Mat4& SceneObject::WorldMatrix() const {
  if (worldDirty_) {
    const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_ && upright_) {
      const Vec3 s = parent_->LossyScale();
      world_ = Mat4::TRS(parent_->WorldMatrix().TransformPoint(localPosition_), localRotation_,
                         {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z});
      worldRotation_ = localRotation_;
    } else if (parent_) {
      world_ = parent_->WorldMatrix() * local;
      worldRotation_ = parent_->WorldRotation() * localRotation_;
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
  }
  return world_;
}

const Quat& SceneObject::WorldRotation() const {
  WorldMatrix();
  return worldRotation_;
}

void SceneObject::SetWorldPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->WorldMatrix().AffineInverse().TransformPoint(p) : p);
}

void SceneObject::SetWorldRotation(const Quat& q) {
  SetLocalRotation(parent_ && !upright_ ? parent_->WorldRotation().Inverse() * q : q);
}

void SceneObject::SetKeepUpright(bool upright) {
  if (upright_ == upright) return;
  upright_ = upright;
  MarkWorldDirty();
}

Vec3 SceneObject::LossyScale() const {
  const Mat4& w = WorldMatrix();
  const Quat inv = WorldRotation().Inverse();
  // Undo the rotation of each basis column; the axis component left is that axis's scale.
  const Vec3 cx = inv.Rotate({w.m[0][0], w.m[0][1], w.m[0][2]});
  const Vec3 cy = inv.Rotate({w.m[1][0], w.m[1][1], w.m[1][2]});
  const Vec3 cz = inv.Rotate({w.m[2][0], w.m[2][1], w.m[2][2]});
  return {cx.x, cy.y, cz.z};
}

}  // namespace platform
