// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A node of the scene: a name, a 3D transform in a parent chain, and attached components.
// Positions are in scene units; Euler angles in degrees (z, then x, then y).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Scene;

// Hears when an object's world placement changes (the physics world does, so that each step it
// looks only at the bodies the game moved). It is told when the placement changes after it was
// last read, and not again until it has been read.
class TransformWatch {
 public:
  virtual void TransformChanged() = 0;

 protected:
  ~TransformWatch() = default;
};

class SceneObject {
 public:
  SceneObject(Scene* scene, std::string name, std::uint64_t serial);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Creation order; also breaks ties when sorting by depth.
  std::uint64_t Serial() const { return serial_; }
  bool IsDestroyed() const { return destroyed_; }
  Scene* GetScene() const { return scene_; }

  // Hierarchy. keepWorld keeps the world placement by recomputing the local transform.
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  void SetParent(SceneObject* parent, bool keepWorld = true);

  // Local transform.
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalEulerAngles() const { return localRotation_.ToEulerDegrees(); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::FromEulerDegrees(degrees)); }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  // World transform, computed from the parent chain on demand and cached.
  const Mat4& WorldMatrix() const;
  Vec3 WorldPosition() const { return WorldMatrix().Translation(); }
  void SetWorldPosition(const Vec3& p);
  const Quat& WorldRotation() const;
  Vec3 WorldEulerAngles() const { return WorldRotation().ToEulerDegrees(); }
  void SetWorldRotation(const Quat& q);
  void SetWorldEulerAngles(const Vec3& degrees) { SetWorldRotation(Quat::FromEulerDegrees(degrees)); }
  // Approximate world scale (exact without shear), as a child would need it to keep its size.
  Vec3 LossyScale() const;
  // An upright object follows its parent's position and scale but not its turning: its own
  // rotation is its rotation in the world (a caption that stays level on a tumbling box).
  bool KeepsUpright() const { return upright_; }
  void SetKeepUpright(bool upright);
  // A watch stays until removed; it must be removed before it goes.
  void AddTransformWatch(TransformWatch* watch);
  void RemoveTransformWatch(TransformWatch* watch);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Destroys one component at once (the physics switches remove bodies and colliders this way).
  void RemoveComponent(Component* component);
  Behaviour* GetBehaviour() const { return behaviour_; }

  // A shared cell that points at this object while it is alive and reads null once it is
  // destroyed; weak references hold a copy of it.
  const std::shared_ptr<SceneObject*>& AliveCell() const { return alive_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  void MarkWorldDirty();
  void MarkDestroyed();

  Scene* scene_;
  std::string name_;
  std::uint64_t serial_;
  bool destroyed_ = false;
  bool upright_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_;
  mutable Quat worldRotation_;
  mutable bool worldDirty_ = true;
  std::vector<TransformWatch*> watches_;  // before the components, which remove theirs on the way out
  std::vector<std::unique_ptr<Component>> components_;
  Behaviour* behaviour_ = nullptr;
  bool behaviourRegistered_ = false;  // in the scene's list of behaviours
  std::shared_ptr<SceneObject*> alive_;
};

// A reference to a scene object that reads null once the object is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(const SceneObject* o) : cell_(o ? o->AliveCell() : nullptr) {}
  SceneObject* Get() const { return cell_ ? *cell_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  std::shared_ptr<SceneObject*> cell_;
};

}  // namespace platform
