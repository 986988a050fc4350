// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The physics components of a scene object: a rigid body, colliders (box, circle, polygon),
// a hinge joint with a motor, and the contact callback behaviours may implement. They live in
// the one PhysicsWorld (PhysicsWorld.h), which the engine steps at its fixed rate.
//
// Units: positions and sizes in scene units, angles in degrees, angular velocities in degrees
// per second, counter-clockwise positive (the scene's z rotation).
//
// Colliders are sized in the object's own space and follow its world scale. A collider on an
// object without a rigid body is a static obstacle that follows the object when it is moved.
// A rigid body's object follows the simulation (x, y and z rotation; its z position stays);
// moving the object from the game teleports the body there, and a kinematic body moved a
// short way is swept there over the step, so that it carries what lies on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class SceneObject;
class Collider;
class RigidBody;

namespace physics {
struct WorldImpl;
struct Host;
struct FixtureSet;
}  // namespace physics

// A named, shared surface: colliders that use it read its values whenever they (re)build.
struct PhysicsMaterial {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0.0f;  // restitution, 0..1
  float density = 1.0f;     // mass per square scene unit, for bodies without an explicit mass
};

// One contact that began during the last physics step, as seen by one of the two objects.
struct ContactEvent {
  SceneObject* other = nullptr;        // the object touched
  Collider* collider = nullptr;        // this object's collider (null if removed meanwhile)
  Collider* otherCollider = nullptr;   // the other's collider (null if removed meanwhile)
  bool trigger = false;                // one of the two is a trigger: an overlap, no response
  Vec2 point;                          // world contact point (the other's centre for triggers)
  Vec2 normal;                         // unit, pointing from this object towards the other
  Vec2 relativeVelocity;               // the other's velocity minus this one's, at the point
};

// Components (usually the game behaviour) that want to hear when their object begins to touch
// another implement this. Events are delivered after the physics step, never inside it, one
// per pair of objects per step, so the handler may change the world or destroy objects.
class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void OnContactBegin(const ContactEvent& event) = 0;
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;
  void OnAttached() override;
  void OnOwnerDestroyed() override;

  // Kinematic bodies move only by their velocity or by the game; dynamic ones are simulated.
  bool IsKinematic() const;
  void SetKinematic(bool kinematic);

  // Mass. Until SetMass is called the mass follows the colliders' areas and densities.
  float Mass() const;
  void SetMass(float mass);
  void UseAutoMass();
  bool HasExplicitMass() const { return explicitMass_ > 0; }
  // Rotational inertia about the centre of mass.
  float Inertia() const;
  Vec2 WorldCenterOfMass() const;

  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  float Speed() const;  // length of the velocity

  bool IsSleeping() const;
  void Sleep();  // also stops it
  void WakeUp();
  void SetSleepingAllowed(bool allowed);

  float GravityScale() const;
  void SetGravityScale(float scale);
  void SetLinearDamping(float d);
  void SetAngularDamping(float d);
  void SetFixedRotation(bool fixed);
  bool FixedRotation() const;

  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);
  void AddImpulseAt(Vec2 impulse, Vec2 worldPoint);
  void AddTorque(float torque);

  // The body's pose in the world as last simulated.
  Vec2 Position() const;
  float Rotation() const;  // degrees

  // The colliders whose shapes are part of this body.
  const std::vector<Collider*>& Colliders() const { return colliders_; }

  // Engine internals.
  physics::Host* GetHost() const { return host_.get(); }
  void ApplyMass();

 private:
  friend class Collider;
  friend struct physics::WorldImpl;
  void Detach(bool ownerGone);
  std::shared_ptr<physics::WorldImpl> world_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::unique_ptr<physics::Host> host_;
  std::vector<Collider*> colliders_;
  float explicitMass_ = 0;
  // Mass data kept while the body has no shapes, so that a body whose colliders are all off
  // (a ghost) keeps its weight and still spins.
  float keptMass_ = 1, keptInertia_ = 0.5f;
  Vec2 keptCenter_;
};

class Collider : public Component {
 public:
  enum class Shape { Circle, Box, Polygon };
  Collider();
  ~Collider() override;
  void OnAttached() override;
  void OnOwnerDestroyed() override;

  virtual Shape GetShape() const = 0;

  bool Enabled() const { return enabled_; }
  // Disabling removes the shape from the world; enabling builds it again from the current
  // outline and the object's world scale.
  void SetEnabled(bool enabled);
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  const std::shared_ptr<PhysicsMaterial>& Material() const { return material_; }
  // Null means the world's default material.
  void SetMaterial(std::shared_ptr<PhysicsMaterial> material);
  // By name from the world's materials; an unknown name keeps the default and logs once.
  void SetMaterial(const std::string& name);
  // Re-reads the material's values into the live shapes (after the material was changed).
  void RefreshMaterial();

  // Debug view of the collision outline.
  void SetOutlineVisible(bool visible);
  bool OutlineVisible() const { return outlineVisible_; }

  // How many convex pieces of this collider are in the world now.
  int PieceCount() const;
  // The pieces in world coordinates (circles as 24-gons), for drawing and tests.
  std::vector<std::vector<Vec2>> WorldOutline() const;
  // The rigid body this collider's shapes belong to; null for a static obstacle.
  RigidBody* AttachedBody() const;

  // One convex piece in the object's frame, already scaled.
  struct Piece {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;  // convex, counter-clockwise, 3..8
  };

  // Engine internals.
  std::uint64_t Id() const { return id_; }
  physics::FixtureSet* Fixtures() const { return fixtures_.get(); }
  void Rebuild();

 protected:
  // The convex pieces of the shape at this world scale.
  virtual void MakePieces(Vec2 scale, std::vector<Piece>& out) const = 0;
  // Shape parameters changed: rebuild when the shape is in the world.
  void ShapeChanged();

 private:
  friend class RigidBody;
  friend struct physics::WorldImpl;
  void AttachTo(RigidBody* body);  // null: own static body
  void DestroyFixtures();
  void BuildFixtures();
  std::shared_ptr<physics::WorldImpl> world_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  std::unique_ptr<physics::FixtureSet> fixtures_;
  std::unique_ptr<physics::Host> ownHost_;  // static body of an obstacle
  RigidBody* body_ = nullptr;
  std::shared_ptr<PhysicsMaterial> material_;
  Vec2 offset_;
  bool enabled_ = true;
  bool trigger_ = false;
  bool outlineVisible_ = false;
  bool attached_ = false;
  std::uint64_t id_ = 0;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vec2 size = {1, 1}) : size_(size) {}
  Shape GetShape() const override { return Shape::Box; }
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void MakePieces(Vec2 scale, std::vector<Piece>& out) const override;

 private:
  Vec2 size_;
};

class CircleCollider : public Collider {
 public:
  explicit CircleCollider(float radius = 0.5f) : radius_(radius) {}
  Shape GetShape() const override { return Shape::Circle; }
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void MakePieces(Vec2 scale, std::vector<Piece>& out) const override;

 private:
  float radius_;
};

// One or more closed paths, each any simple outline (concave ones are split into convex
// pieces, anything degenerate is cleaned or dropped).
class PolygonCollider : public Collider {
 public:
  PolygonCollider() = default;
  explicit PolygonCollider(std::vector<std::vector<Vec2>> paths) : paths_(std::move(paths)) {}
  Shape GetShape() const override { return Shape::Polygon; }
  int PathCount() const { return static_cast<int>(paths_.size()); }
  const std::vector<Vec2>& Path(int index) const { return paths_.at(index); }
  void SetPathCount(int count);
  void SetPath(int index, std::vector<Vec2> points);
  void AddPath(std::vector<Vec2> points);
  // A single path.
  void SetPoints(std::vector<Vec2> points);

 protected:
  void MakePieces(Vec2 scale, std::vector<Piece>& out) const override;

 private:
  std::vector<std::vector<Vec2>> paths_;
};

// Pins a body to this object's body (or to the world when this object has none) at an anchor
// and lets it turn about it, optionally driven by a motor.
class HingeJoint : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;
  void OnAttached() override;
  void OnOwnerDestroyed() override;

  // The body pinned to this object; null pins this object's body to the world.
  void SetConnectedBody(RigidBody* body);
  RigidBody* ConnectedBody() const;
  // Anchor in this object's space (scaled with it).
  void SetAnchor(Vec2 anchor);
  Vec2 Anchor() const { return anchor_; }

  // Motor: the connected body turns relative to this one at `speed` degrees per second
  // (counter-clockwise positive), with at most `maxTorque`.
  void SetUseMotor(bool on);
  bool UseMotor() const { return useMotor_; }
  void SetMotorSpeed(float degreesPerSecond);
  float MotorSpeed() const { return motorSpeed_; }
  void SetMaxMotorTorque(float torque);
  float MaxMotorTorque() const { return maxTorque_; }
  void SetLimits(bool on, float lowerDegrees = 0, float upperDegrees = 0);

  // Current angle and speed of the connected body relative to this one (degrees, degrees/s).
  float JointAngle() const;
  float JointSpeed() const;
  bool IsConnected() const { return joint_ != nullptr; }

  // Engine internals: (re)creates the Box2D joint when both ends exist.
  void EnsureJoint();
  void JointDestroyedByWorld() { joint_ = nullptr; }

 private:
  void DestroyJoint();
  void Rebuild();
  std::shared_ptr<physics::WorldImpl> world_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  void* joint_ = nullptr;  // b2RevoluteJoint, kept opaque here
  std::shared_ptr<SceneObject*> connected_;  // alive cell of the connected body's object
  bool hasConnected_ = false;
  Vec2 anchor_;
  bool useMotor_ = false;
  float motorSpeed_ = 0;
  float maxTorque_ = 0;
  bool useLimits_ = false;
  float lower_ = 0, upper_ = 0;
  bool registered_ = false;
};

}  // namespace platform
