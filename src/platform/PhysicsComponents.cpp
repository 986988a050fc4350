// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PhysicsComponents.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/PhysicsGeometry.h"
#include "platform/PhysicsInternal.h"
#include "platform/PhysicsOutline.h"
#include "platform/PhysicsWorld.h"
#include "platform/SceneObject.h"

// While Box2D is in the middle of a step its world is locked and changing it aborts; any such
// change is queued and applied right after the step instead.
#define PHYSICS_DEFER_IF_LOCKED(...)                                   \
  do {                                                                 \
    if (world_ && world_->Locked()) {                                  \
      world_->Mutate(alive_, [=, this] { __VA_ARGS__; });              \
      return;                                                          \
    }                                                                  \
  } while (0)

namespace platform {
namespace {

bool FiniteF(float v) { return std::isfinite(v); }
bool FiniteV(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool InRange(Vec2 v) {
  return FiniteV(v) && std::fabs(v.x) <= physics::kMaxCoordinate && std::fabs(v.y) <= physics::kMaxCoordinate;
}
constexpr float kDegPerRad = 57.29577951308232f;

const physics::GeometryTolerance kTol{};

}  // namespace

// ---------------------------------------------------------------- rigid body

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() { Detach(true); }

void RigidBody::OnAttached() {
  world_ = PhysicsWorld::Get().Impl();
  world_->Mutate(alive_, [this] {
    SceneObject* o = Owner();
    if (!o || o->IsDestroyed() || host_) return;
    for (RigidBody* other : o->GetComponents<RigidBody>())
      if (other != this && other->host_) {
        Log("Physics: \"" + o->Name() + "\" has a rigid body already; the second one does nothing");
        return;
      }
    host_ = std::make_unique<physics::Host>();
    host_->owner = o;
    host_->rigid = this;
    host_->body = world_->CreateBodyFor(o, b2_dynamicBody);
    host_->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(host_.get());
    host_->synced = o->WorldMatrix();
    host_->syncedValid = true;
    world_->AddHost(host_.get());
    for (Collider* c : o->GetComponents<Collider>())
      if (c->attached_ && c->body_ != this) c->AttachTo(this);
    ApplyMass();
  });
}

void RigidBody::OnOwnerDestroyed() { Detach(Owner() && Owner()->IsDestroyed()); }

void RigidBody::Detach(bool ownerGone) {
  if (!host_) return;
  world_->RemoveHost(host_.get());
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
  ApplyMass();
}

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
    keptInertia_ *= explicitMass_ / keptMass_;
    keptMass_ = explicitMass_;
  }
  b2Body* b = BodyOf(host_);
  if (!b || b->GetType() != b2_dynamicBody) return;
  const double c2 = double(keptCenter_.x) * keptCenter_.x + double(keptCenter_.y) * keptCenter_.y;
  // Box2D subtracts m*|c|^2 again in float; keep enough inertia about the centre to survive it.
  const double floorI = keptMass_ * (1e-6 + 1e-5 * c2);
  const double inertia = std::max<double>(keptInertia_, floorI);
  b2MassData md;
  md.mass = keptMass_;
  md.center.Set(keptCenter_.x, keptCenter_.y);
  md.I = static_cast<float>(inertia + keptMass_ * c2);
  b->SetMassData(&md);
}

float RigidBody::Mass() const {
  const b2Body* b = BodyOf(host_);
  if (b && b->GetType() == b2_dynamicBody) return b->GetMass();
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
  explicitMass_ = 0;
  ApplyMass();
}

float RigidBody::Inertia() const {
  const b2Body* b = BodyOf(host_);
  if (b && b->GetType() == b2_dynamicBody) {
    const b2Vec2 c = b->GetLocalCenter();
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
  if (!FiniteV(v)) return;
  PHYSICS_DEFER_IF_LOCKED(SetVelocity(v));
  if (b2Body* b = BodyOf(host_)) b->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody::AngularVelocity() const {
  const b2Body* b = BodyOf(host_);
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
  if (b2Body* b = BodyOf(host_)) b->SetAwake(false);
}

void RigidBody::WakeUp() {
  PHYSICS_DEFER_IF_LOCKED(WakeUp());
  if (b2Body* b = BodyOf(host_)) b->SetAwake(true);
}

void RigidBody::SetSleepingAllowed(bool allowed) {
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
  ApplyMass();
}

bool RigidBody::FixedRotation() const {
  const b2Body* b = BodyOf(host_);
  return b && b->IsFixedRotation();
}

void RigidBody::AddForce(Vec2 f) {
  if (!FiniteV(f)) return;
  if (b2Body* b = BodyOf(host_)) b->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

void RigidBody::AddImpulse(Vec2 i) {
  if (!FiniteV(i)) return;
  if (b2Body* b = BodyOf(host_)) b->ApplyLinearImpulseToCenter(b2Vec2(i.x, i.y), true);
}

void RigidBody::AddImpulseAt(Vec2 i, Vec2 p) {
  if (!FiniteV(i) || !FiniteV(p)) return;
  if (b2Body* b = BodyOf(host_)) b->ApplyLinearImpulse(b2Vec2(i.x, i.y), b2Vec2(p.x, p.y), true);
}

void RigidBody::AddTorque(float t) {
  if (!FiniteF(t)) return;
  if (b2Body* b = BodyOf(host_)) b->ApplyTorque(t, true);
}

Vec2 RigidBody::Position() const {
  const b2Body* b = BodyOf(host_);
  if (!b) return {};
  return {b->GetPosition().x, b->GetPosition().y};
}

float RigidBody::Rotation() const {
  const b2Body* b = BodyOf(host_);
  return b ? b->GetAngle() * kDegPerRad : 0.0f;
}

// ---------------------------------------------------------------- colliders

Collider::Collider() : fixtures_(std::make_unique<physics::FixtureSet>()) {}

Collider::~Collider() { OnOwnerDestroyed(); }

void Collider::OnAttached() {
  world_ = PhysicsWorld::Get().Impl();
  id_ = world_->nextColliderId++;
  world_->colliders[id_] = this;
  attached_ = true;
  world_->Mutate(alive_, [this] {
    if (!attached_ || !Owner() || Owner()->IsDestroyed()) return;
    RigidBody* rb = Owner()->GetComponent<RigidBody>();
    AttachTo(rb && rb->host_ ? rb : nullptr);
  });
}

void Collider::OnOwnerDestroyed() {
  if (!attached_) return;
  attached_ = false;
  const bool ownerGone = Owner() && Owner()->IsDestroyed();
  world_->colliders.erase(id_);
  DestroyFixtures();
  if (body_) {
    auto& list = body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (!ownerGone) body_->ApplyMass();
    body_ = nullptr;
  }
  if (ownHost_) {
    world_->RemoveHost(ownHost_.get());
    world_->DestroyBody(ownHost_->body);
    ownHost_.reset();
  }
}

RigidBody* Collider::AttachedBody() const { return body_; }

void Collider::AttachTo(RigidBody* rb) {
  if (world_->Locked()) {
    // Only reached with rb null (a body removed while Box2D steps): become an obstacle after it.
    if (!rb) world_->Mutate(alive_, [this] {
      if (attached_ && !body_) AttachTo(nullptr);
    });
    return;
  }
  DestroyFixtures();
  if (ownHost_ && rb) {
    world_->RemoveHost(ownHost_.get());
    world_->DestroyBody(ownHost_->body);
    ownHost_.reset();
  }
  if (body_ && body_ != rb) {
    auto& list = body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    body_->ApplyMass();
  }
  body_ = rb;
  if (rb) {
    auto& list = rb->colliders_;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  } else if (!ownHost_) {
    ownHost_ = std::make_unique<physics::Host>();
    ownHost_->owner = Owner();
    ownHost_->obstacle = this;
    ownHost_->body = world_->CreateBodyFor(Owner(), b2_staticBody);
    ownHost_->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(ownHost_.get());
    ownHost_->synced = Owner()->WorldMatrix();
    ownHost_->syncedValid = true;
    world_->AddHost(ownHost_.get());
  }
  BuildFixtures();
  if (rb) rb->ApplyMass();
}

namespace {
physics::Host* HostOf(RigidBody* body, const std::unique_ptr<physics::Host>& own) {
  return body ? body->GetHost() : own.get();
}
}  // namespace

void Collider::DestroyFixtures() {
  physics::Host* h = HostOf(body_, ownHost_);
  b2Body* b = h ? h->body : nullptr;
  for (b2Fixture* fx : fixtures_->fixtures) {
    fx->GetUserData().pointer = 0;
    if (!b) continue;
    if (!world_->Locked()) {
      b->DestroyFixture(fx);
    } else {
      physics::WorldImpl* w = world_.get();
      w->deferred.push_back([w, b, fx] {
        if (!w->BodyExists(b)) return;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
          if (f == fx) {
            b->DestroyFixture(fx);
            return;
          }
      });
    }
  }
  fixtures_->fixtures.clear();
  fixtures_->pieces.clear();
}

void Collider::BuildFixtures() {
  if (!enabled_ || !attached_ || !Owner() || Owner()->IsDestroyed()) return;
  physics::Host* h = HostOf(body_, ownHost_);
  if (!h || !h->body) return;
  const physics::Frame2 f = physics::WorldFrameOf(Owner()->WorldMatrix());
  fixtures_->scale = {f.sx, f.sy};
  std::vector<Piece> pieces;
  MakePieces({f.sx, f.sy}, pieces);
  const auto& mat = material_ ? material_ : world_->defaultMaterial;
  for (Piece& p : pieces) {
    b2FixtureDef fd;
    fd.friction = mat->friction;
    fd.restitution = mat->bounciness;
    fd.density = 0;  // the body's mass is set by ApplyMass
    fd.isSensor = trigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2PolygonShape poly;
    b2CircleShape circle;
    if (p.circle) {
      if (!InRange(p.center) || !FiniteF(p.radius) || p.radius < kTol.weld || p.radius > physics::kMaxCoordinate)
        continue;
      circle.m_p.Set(p.center.x, p.center.y);
      circle.m_radius = p.radius;
      fd.shape = &circle;
    } else {
      // The last gate: nothing reaches Box2D's polygon set-up that it would abort on.
      if (!physics::IsSafeConvexPiece(p.points, kTol)) continue;
      b2Vec2 vs[physics::kMaxPolygonPoints];
      for (std::size_t i = 0; i < p.points.size(); ++i) vs[i].Set(p.points[i].x, p.points[i].y);
      poly.Set(vs, static_cast<int32>(p.points.size()));
      fd.shape = &poly;
    }
    fixtures_->fixtures.push_back(h->body->CreateFixture(&fd));
    fixtures_->pieces.push_back(std::move(p));
  }
  if (h->body->GetType() != b2_staticBody) h->body->SetAwake(true);
}

void Collider::Rebuild() {
  PHYSICS_DEFER_IF_LOCKED(Rebuild());
  if (!attached_) return;
  DestroyFixtures();
  BuildFixtures();
  if (body_) body_->ApplyMass();
}

void Collider::ShapeChanged() {
  if (attached_ && enabled_) Rebuild();
}

void Collider::SetEnabled(bool enabled) {
  PHYSICS_DEFER_IF_LOCKED(SetEnabled(enabled));
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!attached_) return;
  if (enabled) {
    DestroyFixtures();
    BuildFixtures();
  } else {
    DestroyFixtures();
  }
  if (body_) body_->ApplyMass();
}

void Collider::SetTrigger(bool trigger) {
  trigger_ = trigger;
  for (b2Fixture* f : fixtures_->fixtures) f->SetSensor(trigger);
}

void Collider::SetOffset(Vec2 offset) {
  if (!FiniteV(offset)) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> material) {
  material_ = std::move(material);
  RefreshMaterial();
}

void Collider::SetMaterial(const std::string& name) {
  physics::WorldImpl& w = *(world_ ? world_ : PhysicsWorld::Get().Impl());
  auto it = w.materials.find(name);
  if (it == w.materials.end()) {
    if (w.reportedMissing.insert(name).second) Log("Physics: no physics material named \"" + name + "\"");
    SetMaterial(std::shared_ptr<PhysicsMaterial>());
    return;
  }
  SetMaterial(it->second);
}

void Collider::RefreshMaterial() {
  if (!world_) return;
  const auto& mat = material_ ? material_ : world_->defaultMaterial;
  physics::Host* h = HostOf(body_, ownHost_);
  for (b2Fixture* f : fixtures_->fixtures) {
    f->SetFriction(mat->friction);
    f->SetRestitution(mat->bounciness);
  }
  // Contacts mixed their surface values when they began.
  if (h && h->body)
    for (b2ContactEdge* ce = h->body->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      const auto mine = reinterpret_cast<uintptr_t>(this);
      if (c->GetFixtureA()->GetUserData().pointer == mine || c->GetFixtureB()->GetUserData().pointer == mine) {
        c->ResetFriction();
        c->ResetRestitution();
      }
    }
  if (body_ && !body_->HasExplicitMass()) body_->ApplyMass();
}

void Collider::SetOutlineVisible(bool visible) {
  outlineVisible_ = visible;
  if (visible && Owner() && !Owner()->IsDestroyed()) PhysicsOutline::EnsureFor(Owner());
}

int Collider::PieceCount() const { return static_cast<int>(fixtures_->fixtures.size()); }

std::vector<std::vector<Vec2>> Collider::WorldOutline() const {
  std::vector<std::vector<Vec2>> out;
  const physics::Host* h = body_ ? body_->GetHost() : ownHost_.get();
  if (!h || !h->body) return out;
  const b2Transform xf = h->body->GetTransform();
  for (const b2Fixture* f : fixtures_->fixtures) {
    std::vector<Vec2> ring;
    if (f->GetType() == b2Shape::e_polygon) {
      const auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
      for (int i = 0; i < s->m_count; ++i) {
        const b2Vec2 p = b2Mul(xf, s->m_vertices[i]);
        ring.push_back({p.x, p.y});
      }
    } else if (f->GetType() == b2Shape::e_circle) {
      const auto* s = static_cast<const b2CircleShape*>(f->GetShape());
      const b2Vec2 c = b2Mul(xf, s->m_p);
      for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * (2.0f * 3.14159265f / 24.0f);
        ring.push_back({c.x + s->m_radius * std::cos(a), c.y + s->m_radius * std::sin(a)});
      }
    }
    out.push_back(std::move(ring));
  }
  return out;
}

void BoxCollider::SetSize(Vec2 size) {
  if (!FiniteV(size)) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::MakePieces(Vec2 s, std::vector<Piece>& out) const {
  const float cx = Offset().x * s.x, cy = Offset().y * s.y;
  const float hx = std::max(std::fabs(size_.x * s.x) * 0.5f, kTol.weld);
  const float hy = std::max(std::fabs(size_.y * s.y) * 0.5f, kTol.weld);
  if (!InRange({cx - hx, cy - hy}) || !InRange({cx + hx, cy + hy})) return;
  Piece p;
  p.points = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
  out.push_back(std::move(p));
}

void CircleCollider::SetRadius(float radius) {
  if (!FiniteF(radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider::MakePieces(Vec2 s, std::vector<Piece>& out) const {
  Piece p;
  p.circle = true;
  p.center = {Offset().x * s.x, Offset().y * s.y};
  p.radius = std::max(std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.y)), kTol.weld);
  if (!FiniteV(p.center) || !FiniteF(p.radius)) return;
  out.push_back(std::move(p));
}

void PolygonCollider::SetPathCount(int count) {
  paths_.resize(static_cast<std::size_t>(std::max(0, count)));
  ShapeChanged();
}

void PolygonCollider::SetPath(int index, std::vector<Vec2> points) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= paths_.size()) paths_.resize(static_cast<std::size_t>(index) + 1);
  paths_[static_cast<std::size_t>(index)] = std::move(points);
  ShapeChanged();
}

void PolygonCollider::AddPath(std::vector<Vec2> points) {
  paths_.push_back(std::move(points));
  ShapeChanged();
}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
  paths_.clear();
  paths_.push_back(std::move(points));
  ShapeChanged();
}

void PolygonCollider::MakePieces(Vec2 s, std::vector<Piece>& out) const {
  const Vec2 o = Offset();
  for (const auto& path : paths_) {
    physics::Ring ring;
    ring.reserve(path.size());
    for (const Vec2& p : path) ring.push_back({(p.x + o.x) * s.x, (p.y + o.y) * s.y});
    for (auto& piece : physics::ConvexPieces(ring, kTol)) {
      Piece p;
      p.points = std::move(piece);
      out.push_back(std::move(p));
    }
  }
}

// ---------------------------------------------------------------- hinge joint

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() { OnOwnerDestroyed(); }

void HingeJoint::OnAttached() {
  world_ = PhysicsWorld::Get().Impl();
  world_->joints.push_back(this);
  registered_ = true;
}

void HingeJoint::OnOwnerDestroyed() {
  if (!registered_) return;
  registered_ = false;
  DestroyJoint();
  auto& js = world_->joints;
  js.erase(std::remove(js.begin(), js.end(), this), js.end());
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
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
  j->GetUserData().pointer = 0;
  physics::WorldImpl* w = world_.get();
  auto destroy = [w, j] {
    for (b2Joint* k = w->world.GetJointList(); k; k = k->GetNext())
      if (k == j) {
        w->world.DestroyJoint(j);
        return;
      }
  };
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
    bodyB = bodyA;
    bodyA = world_->Ground();
  }
  if (!bodyA || !bodyB || bodyA == bodyB) return;
  const Vec3 a = o->WorldMatrix().TransformPoint({anchor_.x, anchor_.y, 0});
  if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
  b2RevoluteJointDef jd;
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
  lower_ = std::min(lowerDegrees, upperDegrees);
  upper_ = std::max(lowerDegrees, upperDegrees);
  if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
    j->SetLimits(lower_ * kDegToRad, upper_ * kDegToRad);
    j->EnableLimit(on);
  }
}

float HingeJoint::JointAngle() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kDegPerRad : 0.0f;
}

float HingeJoint::JointSpeed() const {
  return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kDegPerRad : 0.0f;
}

}  // namespace platform
