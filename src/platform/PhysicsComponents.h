#pragma once
// What the game's objects may switch on the physics components of their own scene object:
// whether a body is simulated or kinematic, and whether its colliders are enabled or triggers.
// The physics module provides the concrete bodies and colliders.
#include "platform/Component.h"

namespace platform {

class RigidBody : public Component {
 public:
  virtual bool IsKinematic() const = 0;
  virtual void SetKinematic(bool kinematic) = 0;
};

class Collider : public Component {
 public:
  enum class Shape { Circle, Box, Polygon };
  virtual Shape GetShape() const = 0;
  virtual bool Enabled() const = 0;
  // Disabling removes the shape from the world; enabling builds it again from the current
  // outline and the object's world scale.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsTrigger() const = 0;
  virtual void SetTrigger(bool trigger) = 0;
  // Debug view of the collision outline.
  virtual void SetOutlineVisible(bool visible) = 0;
};

}  // namespace platform
