// SPDX-License-Identifier: GPL-3.0-or-later
// Hinge joints between two rigid bodies, with an optional motor and limits.
#include "platform/PhysicsComponents.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/PhysicsComponentsInternal.h"
#include "platform/PhysicsWorld.h"
#include "platform/SceneObject.h"

namespace platform {

using namespace physics;

// Keeps a Box2D revolute joint in step with the settings stored on the component. Attaching
// registers the component with the world, and EnsureJoint builds the joint once the world is
// unlocked and the needed bodies exist. Changing the anchor or connected body drops the joint so
// that it is built anew, while motor and limit setters store their values and also update a live
// joint. Angles are degrees here and radians in Box2D.
HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() { OnOwnerDestroyed(); }

void HingeJoint::OnAttached() {
  world_ = PhysicsWorld::Get().Impl();
  world_->joints.push_back(this);
  registered_ = true;
}

void HingeJoint::OnOwnerDestroyed() {
  // The destructor calls this too, so the flag turns a second call into a no-op.
  if (!registered_) return;
  registered_ = false;
  DestroyJoint();
  auto& js = world_->joints;
  js.erase(std::remove(js.begin(), js.end(), this), js.end());
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
  // Remembered apart from the pointer: if the connected body later disappears, EnsureJoint makes
  // no joint instead of pinning this body to the ground.
  hasConnected_ = body != nullptr;
  connected_ = body && body->Owner() ? body->Owner()->AliveCell() : nullptr;
  Rebuild();
}

RigidBody* HingeJoint::ConnectedBody() const {
  SceneObject* o = connected_ ? *connected_ : nullptr;
  return o ? o->GetComponent<RigidBody>() : nullptr;
}

void HingeJoint::SetAnchor(Vec2 anchor) {
  if (!FiniteV(anchor)) return;
  anchor_ = anchor;
  Rebuild();
}

void HingeJoint::Rebuild() {
  // The joint is made again at the start of the next step, when both bodies are in place.
  DestroyJoint();
}

void HingeJoint::DestroyJoint() {
  if (!joint_) return;
  auto* j = static_cast<b2Joint*>(joint_);
  joint_ = nullptr;
  // Clears the link back to this component, since a deferred destruction can run after the
  // component is gone.
  j->GetUserData().pointer = 0;
  physics::WorldImpl* w = world_.get();
  auto destroy = [w, j] {
    // Looks the joint up by address first, because Box2D destroys a body's joints along with the
    // body and a deferred call may come after that.
    for (b2Joint* k = w->world.GetJointList(); k; k = k->GetNext())
      if (k == j) {
        w->world.DestroyJoint(j);
        return;
      }
  };
  // Box2D forbids destroying joints while the world is locked during a step.
  if (w->Locked()) {
    w->deferred.push_back(destroy);
  } else {
    destroy();
  }
}

void HingeJoint::EnsureJoint() {
  if (joint_ || !registered_ || !world_ || world_->Locked()) return;
  SceneObject* o = Owner();
  if (!o || o->IsDestroyed()) return;
  RigidBody* own = o->GetComponent<RigidBody>();
  b2Body* bodyA = own && own->GetHost() ? own->GetHost()->body : nullptr;
  b2Body* bodyB = nullptr;
  if (hasConnected_) {
    RigidBody* other = ConnectedBody();
    bodyB = other && other->GetHost() ? other->GetHost()->body : nullptr;
    if (!bodyB) return;  // the connected body is gone
    if (!bodyA) bodyA = world_->Ground();
  } else {
    if (!bodyA) return;
    // With no connected body, the ground becomes body A and this object's body becomes B; with
    // one, this object's body is A. Box2D measures angle and speed as B relative to A.
    bodyB = bodyA;
    bodyA = world_->Ground();
  }
  if (!bodyA || !bodyB || bodyA == bodyB) return;
  const Vec3 a = o->WorldMatrix().TransformPoint({anchor_.x, anchor_.y, 0});
  if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
  b2RevoluteJointDef jd;
  // Initialize takes the current relative rotation as angle zero, so a rebuild also shifts what
  // the limits are measured from.
  jd.Initialize(bodyA, bodyB, b2Vec2(a.x, a.y));
  jd.enableMotor = useMotor_;
  jd.motorSpeed = motorSpeed_ * kDegToRad;
  jd.maxMotorTorque = maxTorque_;
  jd.enableLimit = useLimits_;
  jd.lowerAngle = lower_ * kDegToRad;
  jd.upperAngle = upper_ * kDegToRad;
  jd.collideConnected = false;
  jd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = world_->world.CreateJoint(&jd);
}

void HingeJoint::SetUseMotor(bool on) {
  useMotor_ = on;
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(on);
}

void HingeJoint::SetMotorSpeed(float degreesPerSecond) {
  if (!FiniteF(degreesPerSecond)) return;
  motorSpeed_ = degreesPerSecond;
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMotorSpeed(degreesPerSecond * kDegToRad);
}

void HingeJoint::SetMaxMotorTorque(float torque) {
  if (!FiniteF(torque)) return;
  maxTorque_ = std::max(0.0f, torque);
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetMaxMotorTorque(maxTorque_);
}

void HingeJoint::SetLimits(bool on, float lowerDegrees, float upperDegrees) {
  if (!FiniteF(lowerDegrees) || !FiniteF(upperDegrees)) return;
  useLimits_ = on;
  // Box2D needs lower <= upper, so swapped arguments are sorted: 30 and -10 become -10 to 30.
  lower_ = std::min(lowerDegrees, upperDegrees);
  upper_ = std::max(lowerDegrees, upperDegrees);
  if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
    j->SetLimits(lower_ * kDegToRad, upper_ * kDegToRad);
    j->EnableLimit(on);
  }
}

float HingeJoint::JointAngle() const {
  // Reads 0 while no joint exists, for example between a rebuild and the next EnsureJoint.
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kDegPerRad : 0.0f;
}

float HingeJoint::JointSpeed() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kDegPerRad : 0.0f;
}

}  // namespace platform
