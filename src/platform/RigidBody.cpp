// SPDX-License-Identifier: GPL-3.0-or-later
// Rigid bodies: a scene object's Box2D body with its mass, velocities, sleep and forces.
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

RigidBody::RigidBody() = default;

// Passing true keeps the colliders from being attached again as static obstacles while this
// component goes away.
RigidBody::~RigidBody() { Detach(true); }

void RigidBody::OnAttached() {
  world_ = PhysicsWorld::Get().Impl();
  // The owner and host_ are checked inside the callback, so the checks hold for the moment the
  // body is really made.
  world_->Mutate(alive_, [this] {
    SceneObject* o = Owner();
    if (!o || o->IsDestroyed() || host_) return;
    // Only one body per object: a second component keeps a null host_, so its getters give
    // fallback values and its setters reach no body.
    for (RigidBody* other : o->GetComponents<RigidBody>())
      if (other != this && other->host_) {
        Log("Physics: \"" + o->Name() + "\" has a rigid body already; the second one does nothing");
        return;
      }
    host_ = std::make_unique<physics::Host>();
    host_->owner = o;
    host_->rigid = this;
    host_->body = world_->CreateBodyFor(o, b2_dynamicBody);
    // The body points back at its host, so the host must outlive it; Detach destroys the body
    // first.
    host_->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(host_.get());
    host_->synced = o->WorldMatrix();
    host_->syncedValid = true;
    world_->AddHost(host_.get());
    // Colliders attached before this component move over to its body first, because ApplyMass sums
    // only those in colliders_.
    for (Collider* c : o->GetComponents<Collider>())
      if (c->attached_ && c->body_ != this) c->AttachTo(this);
    ApplyMass();
  });
}

// When only the component is removed from a live object, this passes false and the colliders stay
// on as static ones.
void RigidBody::OnOwnerDestroyed() { Detach(Owner() && Owner()->IsDestroyed()); }

void RigidBody::Detach(bool ownerGone) {
  if (!host_) return;
  world_->RemoveHost(host_.get());
  // A copy, because the member list is emptied here while the colliders are still needed, the last
  // time after the host is gone.
  const auto cols = colliders_;
  colliders_.clear();
  for (Collider* c : cols) {
    // Their shapes go with the body.
    c->body_ = nullptr;
    c->fixtures_->fixtures.clear();
    c->fixtures_->pieces.clear();
  }
  world_->DestroyBody(host_->body);
  host_.reset();
  // Colliders that stay on a live object become static obstacles.
  if (!ownerGone)
    for (Collider* c : cols)
      if (c->attached_) c->AttachTo(nullptr);
}

namespace {
b2Body* BodyOf(const std::unique_ptr<physics::Host>& h) { return h ? h->body : nullptr; }
}  // namespace

bool RigidBody::IsKinematic() const {
  const b2Body* b = BodyOf(host_);
  return b && b->GetType() == b2_kinematicBody;
}

void RigidBody::SetKinematic(bool kinematic) {
  PHYSICS_DEFER_IF_LOCKED(SetKinematic(kinematic));
  b2Body* b = BodyOf(host_);
  if (!b) return;
  const b2BodyType t = kinematic ? b2_kinematicBody : b2_dynamicBody;
  if (b->GetType() == t) return;
  b->SetType(t);
  // Box2D's SetType recomputes the mass from the fixtures, so ours has to be put back.
  ApplyMass();
}

// Sums the pieces of the enabled colliders about the body's origin, then moves the inertia to the
// centre of mass. With mass 2, centre (1, 0) and inertia 5, that leaves 5 - 2 = 3; an explicit
// mass of 4 doubles it to 6. The kept values are updated even without a dynamic body, ready for a
// later switch to one.
void RigidBody::ApplyMass() {
  PHYSICS_DEFER_IF_LOCKED(ApplyMass());
  physics::MassProperties total;
  for (Collider* c : colliders_) {
    if (!c->enabled_) continue;
    const auto& mat = c->material_ ? c->material_ : world_->defaultMaterial;
    const double density = mat ? mat->density : 1.0;
    for (const Collider::Piece& p : c->fixtures_->pieces)
      total = physics::Combine(total, p.circle ? physics::CircleMass(p.center, p.radius, density)
                                               : physics::PolygonMass(p.points, density));
  }
  if (total.mass > 0) {
    const double c2 = double(total.center.x) * total.center.x + double(total.center.y) * total.center.y;
    double mass = total.mass;
    double inertia = total.inertia - mass * c2;
    if (explicitMass_ > 0) {
      inertia *= explicitMass_ / mass;
      mass = explicitMass_;
    }
    keptMass_ = static_cast<float>(mass);
    keptCenter_ = total.center;
    keptInertia_ = static_cast<float>(std::max(inertia, 0.0));
  } else if (explicitMass_ > 0 && keptMass_ > 0) {
    // No enabled collider has mass: the last known shape is rescaled. The inertia goes first, as
    // it needs the old keptMass_: 3 at mass 2 becomes 9 at mass 6.
    keptInertia_ *= explicitMass_ / keptMass_;
    keptMass_ = explicitMass_;
  }
  b2Body* b = BodyOf(host_);
  if (!b || b->GetType() != b2_dynamicBody) return;
  const double c2 = double(keptCenter_.x) * keptCenter_.x + double(keptCenter_.y) * keptCenter_.y;
  // Box2D subtracts m*|c|^2 again in float; keep enough inertia about the centre to survive it.
  const double floorI = keptMass_ * (1e-6 + 1e-5 * c2);
  // For mass 1 and a centre 10 units out, c2 is 100 and the floor about 0.001.
  const double inertia = std::max<double>(keptInertia_, floorI);
  b2MassData md;
  md.mass = keptMass_;
  md.center.Set(keptCenter_.x, keptCenter_.y);
  // SetMassData wants the inertia about the body's origin: 6 about the centre with mass 4 at
  // distance 1 gives 10.
  md.I = static_cast<float>(inertia + keptMass_ * c2);
  b->SetMassData(&md);
}

float RigidBody::Mass() const {
  const b2Body* b = BodyOf(host_);
  if (b && b->GetType() == b2_dynamicBody) return b->GetMass();
  // Box2D reports zero mass for a kinematic body, so the mass it would have as a dynamic one is
  // given.
  return explicitMass_ > 0 ? explicitMass_ : keptMass_;
}

void RigidBody::SetMass(float mass) {
  if (!FiniteF(mass) || mass <= 0) {
    Log("Physics: ignoring a mass of " + std::to_string(mass));
    return;
  }
  explicitMass_ = mass;
  ApplyMass();
}

void RigidBody::UseAutoMass() {
  // Zero marks the mass as automatic. If no collider gives any mass, the last kept mass stays.
  explicitMass_ = 0;
  ApplyMass();
}

float RigidBody::Inertia() const {
  const b2Body* b = BodyOf(host_);
  if (b && b->GetType() == b2_dynamicBody) {
    const b2Vec2 c = b->GetLocalCenter();
    // GetInertia is about the body's origin, so the centre's share is taken off again: 10 - 4 = 6.
    return b->GetInertia() - b->GetMass() * b2Dot(c, c);
  }
  return keptInertia_;
}

Vec2 RigidBody::WorldCenterOfMass() const {
  const b2Body* b = BodyOf(host_);
  if (!b) return {};
  const b2Vec2 c = b->GetWorldCenter();
  return {c.x, c.y};
}

Vec2 RigidBody::Velocity() const {
  const b2Body* b = BodyOf(host_);
  if (!b) return {};
  const b2Vec2 v = b->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody::SetVelocity(Vec2 v) {
  // A NaN or infinity would spread into the body's position at the next step.
  if (!FiniteV(v)) return;
  PHYSICS_DEFER_IF_LOCKED(SetVelocity(v));
  if (b2Body* b = BodyOf(host_)) b->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody::AngularVelocity() const {
  const b2Body* b = BodyOf(host_);
  // Box2D works in radians, this interface in degrees.
  return b ? b->GetAngularVelocity() * kDegPerRad : 0.0f;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
  if (!FiniteF(degreesPerSecond)) return;
  PHYSICS_DEFER_IF_LOCKED(SetAngularVelocity(degreesPerSecond));
  if (b2Body* b = BodyOf(host_)) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

float RigidBody::Speed() const {
  const Vec2 v = Velocity();
  return std::hypot(v.x, v.y);
}

bool RigidBody::IsSleeping() const {
  const b2Body* b = BodyOf(host_);
  return b && !b->IsAwake();
}

void RigidBody::Sleep() {
  PHYSICS_DEFER_IF_LOCKED(Sleep());
  // Putting a body to sleep also zeroes its velocities and pending forces.
  if (b2Body* b = BodyOf(host_)) b->SetAwake(false);
}

void RigidBody::WakeUp() {
  PHYSICS_DEFER_IF_LOCKED(WakeUp());
  if (b2Body* b = BodyOf(host_)) b->SetAwake(true);
}

void RigidBody::SetSleepingAllowed(bool allowed) {
  // Disallowing sleep also wakes the body.
  if (b2Body* b = BodyOf(host_)) b->SetSleepingAllowed(allowed);
}

float RigidBody::GravityScale() const {
  const b2Body* b = BodyOf(host_);
  return b ? b->GetGravityScale() : 1.0f;
}

void RigidBody::SetGravityScale(float scale) {
  if (!FiniteF(scale)) return;
  if (b2Body* b = BodyOf(host_)) b->SetGravityScale(scale);
}

void RigidBody::SetLinearDamping(float d) {
  // Box2D divides the velocity by 1 + step × damping, so a negative value could speed the body up.
  if (!FiniteF(d) || d < 0) return;
  if (b2Body* b = BodyOf(host_)) b->SetLinearDamping(d);
}

void RigidBody::SetAngularDamping(float d) {
  if (!FiniteF(d) || d < 0) return;
  if (b2Body* b = BodyOf(host_)) b->SetAngularDamping(d);
}

void RigidBody::SetFixedRotation(bool fixed) {
  PHYSICS_DEFER_IF_LOCKED(SetFixedRotation(fixed));
  b2Body* b = BodyOf(host_);
  if (!b || b->IsFixedRotation() == fixed) return;
  b->SetFixedRotation(fixed);
  // Box2D's SetFixedRotation resets the mass from the fixtures, as SetType does.
  ApplyMass();
}

bool RigidBody::FixedRotation() const {
  const b2Body* b = BodyOf(host_);
  return b && b->IsFixedRotation();
}

void RigidBody::AddForce(Vec2 f) {
  if (!FiniteV(f)) return;
  // Acts over the next step, and wakes a sleeping body.
  if (b2Body* b = BodyOf(host_)) b->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

void RigidBody::AddImpulse(Vec2 i) {
  if (!FiniteV(i)) return;
  // Changes the velocity at once: an impulse of 6 on a mass of 2 adds 3.
  if (b2Body* b = BodyOf(host_)) b->ApplyLinearImpulseToCenter(b2Vec2(i.x, i.y), true);
}

void RigidBody::AddImpulseAt(Vec2 i, Vec2 p) {
  if (!FiniteV(i) || !FiniteV(p)) return;
  // The point is in world coordinates; off the centre of mass, the impulse also adds spin.
  if (b2Body* b = BodyOf(host_)) b->ApplyLinearImpulse(b2Vec2(i.x, i.y), b2Vec2(p.x, p.y), true);
}

void RigidBody::AddTorque(float t) {
  if (!FiniteF(t)) return;
  if (b2Body* b = BodyOf(host_)) b->ApplyTorque(t, true);
}

Vec2 RigidBody::Position() const {
  const b2Body* b = BodyOf(host_);
  if (!b) return {};
  // The body's origin, which differs from WorldCenterOfMass when the colliders sit off centre.
  return {b->GetPosition().x, b->GetPosition().y};
}

float RigidBody::Rotation() const {
  const b2Body* b = BodyOf(host_);
  // The angle is not wrapped: two full turns read as 720.
  return b ? b->GetAngle() * kDegPerRad : 0.0f;
}

}  // namespace platform
