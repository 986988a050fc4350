// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of everything that can be attached to a scene object: behaviours, renderers, bodies,
// colliders, audio sources. A component lives and dies with its scene object.

namespace platform {

class SceneObject;

class Component {
 public:
  virtual ~Component() = default;
  SceneObject* Owner() const { return owner_; }
  // Called when the owner is destroyed (at once, before it is freed): stop drawing, simulating
  // or playing now, even though the memory stays valid until the end of the frame.
  virtual void OnOwnerDestroyed() {}
  // Called once the component is attached and Owner() is set.
  virtual void OnAttached() {}

 private:
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
};

// The one game behaviour a scene object may carry: a start step and a per-frame step,
// run by the scene in creation order.
class Behaviour : public Component {
 public:
  virtual void Start() {}
  virtual void Update() {}

 private:
  friend class Scene;
  bool started_ = false;
};

}  // namespace platform
