// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsGeometry.h"
#include "platform/PhysicsInternal.h"
#include "platform/SceneObject.h"

namespace platform {
namespace physics {
namespace {

constexpr float kPi = 3.14159265358979f;
// A kinematic body the game moved at most this far (scene units) and this much (radians) since
// the last step is swept there with a velocity; farther moves are teleports.
constexpr float kSweepDistance = 1.0f;
constexpr float kSweepAngle = 0.5f;

float WrapAngle(float a) {
  a = std::fmod(a + kPi, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a - kPi;
}

Collider* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

}  // namespace

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Frame2 WorldFrameOf(const Mat4& m) {
  Frame2 f;
  f.x = m.m[3][0];
  f.y = m.m[3][1];
  // In double: the determinant of a large scale overflows a float.
  const double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
  const double sx = std::hypot(a, b);
  f.sx = static_cast<float>(sx);
  if (sx > 0) {
    f.angle = static_cast<float>(std::atan2(b, a));
    f.sy = static_cast<float>((a * d - b * c) / sx);
  } else {
    f.angle = 0;
    f.sy = static_cast<float>(std::hypot(c, d));
  }
  return f;
}

WorldImpl::WorldImpl() : world(b2Vec2(0.0f, -9.81f)) {
  world.SetContactListener(this);
  world.SetDestructionListener(this);
  world.SetAllowSleeping(true);
  world.SetContinuousPhysics(true);
  auto define = [&](const char* name, float friction, float bounciness) {
    materials[name] = std::make_shared<PhysicsMaterial>(PhysicsMaterial{name, friction, bounciness, 1.0f});
  };
  define("Default", 0.4f, 0.0f);
  // States grip each other and the pedestal hard and hardly bounce, so towers stand.
  define("StateMaterial", 0.9f, 0.02f);
  // Capital Drop: livelier states that tumble and bounce off the walls and gears.
  define("StateMaterial2", 0.5f, 0.25f);
  // Walls that states slide down (friction mixes as the square root of the product: zero here
  // makes every contact with the wall frictionless).
  define("SlipperyMaterial", 0.0f, 0.1f);
  // Gears grip what they touch, so a turning gear carries a body round with it.
  define("GearMaterial", 1.0f, 0.0f);
  define("PedestalMaterial", 1.0f, 0.0f);
  defaultMaterial = materials["Default"];
}

WorldImpl::~WorldImpl() {
  // Components hold the world alive, so none is left here; Box2D frees its own memory.
  world.SetContactListener(nullptr);
  world.SetDestructionListener(nullptr);
}

void WorldImpl::Mutate(const std::weak_ptr<void>& alive, std::function<void()> change) {
  if (!Locked()) {
    change();
    return;
  }
  deferred.push_back([alive, change = std::move(change)] {
    if (!alive.expired()) change();
  });
}

void Host::TransformChanged() {
  if (moved || !world) return;
  moved = true;
  world->movedHosts.push_back(this);
}

void WorldImpl::AddHost(Host* h) {
  h->index = static_cast<int>(hosts.size());
  hosts.push_back(h);
  hostBodies.push_back(h->body);
  h->world = this;
  if (h->owner) h->owner->AddTransformWatch(h);
  // A new body is looked at by the next step, as if the game had just placed it.
  h->moved = false;
  h->TransformChanged();
}

void WorldImpl::RemoveHost(Host* h) {
  if (h->index < 0 || h->index >= static_cast<int>(hosts.size()) || hosts[h->index] != h) return;
  Host* last = hosts.back();
  hosts[h->index] = last;
  hostBodies[h->index] = last->body;
  last->index = h->index;
  hosts.pop_back();
  hostBodies.pop_back();
  h->index = -1;
  if (h->sweeping)
    sweepingHosts.erase(std::remove(sweepingHosts.begin(), sweepingHosts.end(), h), sweepingHosts.end());
  if (h->owner) h->owner->RemoveTransformWatch(h);
  if (h->moved) movedHosts.erase(std::remove(movedHosts.begin(), movedHosts.end(), h), movedHosts.end());
  h->moved = false;
  h->world = nullptr;
}

b2Body* WorldImpl::Ground() {
  if (!ground && !Locked()) {
    b2BodyDef def;
    ground = world.CreateBody(&def);
  }
  return ground;
}

b2Body* WorldImpl::CreateBodyFor(SceneObject* owner, b2BodyType type) {
  if (Locked()) return nullptr;
  const Frame2 f = WorldFrameOf(owner->WorldMatrix());
  b2BodyDef def;
  def.type = type;
  if (std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.angle) && std::fabs(f.x) <= kMaxCoordinate &&
      std::fabs(f.y) <= kMaxCoordinate) {
    def.position.Set(f.x, f.y);
    def.angle = f.angle;
  }
  return world.CreateBody(&def);
}

bool WorldImpl::BodyExists(const b2Body* body) const {
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b == body) return true;
  return false;
}

void WorldImpl::DestroyBody(b2Body* body) {
  if (!body) return;
  body->GetUserData().pointer = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
  if (!Locked()) {
    world.DestroyBody(body);
    return;
  }
  deferred.push_back([this, body] {
    if (BodyExists(body)) world.DestroyBody(body);
  });
}

void WorldImpl::WakeAround(b2Body* body) {
  // Sleeping bodies do not notice a static body moving into or away from them.
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  struct Waker : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody() != self && f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = body;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
    world.QueryAABB(&waker, box);
  }
}

// Only the hosts whose objects changed placement since they were last in step (or that are
// new): every other one still matches its body, so comparing it would find nothing. They are
// synced in the order of the host list, as a sync of every host would.
void WorldImpl::SyncMoved(float dt, double now) {
  syncing.swap(movedHosts);
  movedHosts.clear();
  std::sort(syncing.begin(), syncing.end(), [](const Host* a, const Host* b) { return a->index < b->index; });
  syncedLastStep = static_cast<int>(syncing.size());
  for (Host* h : syncing) {
    h->moved = false;
    SyncIn(*h, dt, now);
  }
  syncing.clear();
}

void WorldImpl::SyncIn(Host& h, float dt, double now) {
  SceneObject* o = h.owner;
  if (!o || o->IsDestroyed() || !h.body) return;
  // A host that was in the world at the last step was in step with its body then.
  const double elapsed = h.seen ? now - lastStepTime : 0.0;
  h.seen = true;
  const Mat4& m = o->WorldMatrix();
  if (h.syncedValid && std::memcmp(&m, &h.synced, sizeof(Mat4)) == 0) return;
  h.synced = m;
  h.syncedValid = true;
  const Frame2 f = WorldFrameOf(m);

  // Scale: colliders built for another scale are rebuilt.
  const Vec2 scale{f.sx, f.sy};
  auto rebuildIfScaled = [&](Collider* c) {
    FixtureSet* fs = c->Fixtures();
    if (!fs || !c->Enabled()) return;
    const float tol = 1e-5f * std::max({1.0f, std::fabs(scale.x), std::fabs(scale.y)});
    const bool unusable = !std::isfinite(scale.x) || !std::isfinite(scale.y);
    if (unusable || std::fabs(fs->scale.x - scale.x) > tol || std::fabs(fs->scale.y - scale.y) > tol) c->Rebuild();
  };
  if (h.rigid) {
    const auto cols = h.rigid->Colliders();
    for (Collider* c : cols) rebuildIfScaled(c);
  } else if (h.obstacle) {
    rebuildIfScaled(h.obstacle);
  }

  // Pose: a difference from the body means the game moved the object. Places Box2D cannot
  // compute with are not followed.
  if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.angle) ||
      std::fabs(f.x) > kMaxCoordinate || std::fabs(f.y) > kMaxCoordinate)
    return;
  b2Body* b = h.body;
  const b2Vec2 cur = b->GetPosition();
  const float curAngle = b->GetAngle();
  const float dx = f.x - cur.x, dy = f.y - cur.y;
  const float da = WrapAngle(f.angle - curAngle);
  const float posTol = 1e-5f * std::max({1.0f, std::fabs(f.x), std::fabs(f.y)});
  if (std::fabs(dx) <= posTol && std::fabs(dy) <= posTol && std::fabs(da) <= 1e-5f) return;
  const b2Vec2 target(f.x, f.y);
  const float targetAngle = curAngle + da;  // keeps the body's angle continuous
  if (b->GetType() == b2_kinematicBody && std::hypot(dx, dy) <= kSweepDistance &&
      std::fabs(da) <= kSweepAngle && dt > 0) {
    if (!h.sweeping) sweepingHosts.push_back(&h);
    h.sweeping = true;
    h.sweepTarget = target;
    h.sweepAngle = targetAngle;
    h.savedVelocity = b->GetLinearVelocity();
    h.savedAngular = b->GetAngularVelocity();
    // The game moves it once a frame, the physics steps at its own rate: the velocity of the
    // move is the distance over the game time it took, so that a steady move gives a steady
    // velocity (what it carries rides smoothly); the body is put exactly in place after the step.
    const float span = elapsed > 1e-6 ? static_cast<float>(elapsed) : dt;
    b->SetLinearVelocity(b2Vec2(dx / span, dy / span));
    b->SetAngularVelocity(da / span);
    b->SetAwake(true);
    return;
  }
  b->SetTransform(target, targetAngle);
  if (b->GetType() == b2_staticBody) {
    WakeAround(b);
  } else {
    b->SetAwake(true);
  }
}

void WorldImpl::FinishSweep(Host& h) {
  if (!h.sweeping) return;
  h.sweeping = false;
  if (!h.body) return;
  h.body->SetTransform(h.sweepTarget, h.sweepAngle);
  h.body->SetLinearVelocity(h.savedVelocity);
  h.body->SetAngularVelocity(h.savedAngular);
}

void WorldImpl::WriteBack(Host& h) {
  b2Body* b = h.body;
  // A sleeping body has not moved: its object is where it was left.
  if (!b || !h.rigid || !b->IsAwake() || b->GetType() == b2_staticBody) return;
  SceneObject* o = h.owner;
  if (!o || o->IsDestroyed()) return;
  const b2Vec2 p = b->GetPosition();
  const float angle = b->GetAngle();
  if (!Finite(p) || !std::isfinite(angle)) return;
  const Mat4& m = o->WorldMatrix();
  const Frame2 f = WorldFrameOf(m);
  const float z = m.m[3][2];
  // Read before the move, which does not change it: the world matrix is then made once, below.
  const Quat q = o->WorldRotation();
  // The object follows its body here, which is no move of the game's to sync at the next step.
  const bool wasMoved = h.moved;
  h.moved = true;
  o->SetWorldPosition({p.x, p.y, z});
  // Turn the object about the world z axis by the difference, which keeps any x/y rotation
  // (a mirror) and lets a z-only rotation be set exactly.
  const float delta = WrapAngle(angle - f.angle);
  if (std::fabs(delta) > 0) {
    if (q.IsAboutZOnly()) {
      const float zAngle = 2.0f * std::atan2(q.z, q.w) + delta;
      o->SetWorldRotation(Quat{0, 0, std::sin(zAngle * 0.5f), std::cos(zAngle * 0.5f)});
    } else {
      const Quat turn{0, 0, std::sin(delta * 0.5f), std::cos(delta * 0.5f)};
      o->SetWorldRotation(turn * q);
    }
  }
  h.synced = o->WorldMatrix();
  h.syncedValid = true;
  h.moved = wasMoved;
  ++writtenLastStep;
}

void WorldImpl::Step(float dt) {
  if (stepping || !(dt > 0)) return;
  stepping = true;
  lastDt = dt;
  // Game time of this frame (the pose the game wrote belongs to it); hand-stepped worlds count steps.
  const double now = Engine::Exists() ? Engine::Get().GetTime().time : static_cast<double>(steps) * dt;
  SyncMoved(dt, now);
  lastStepTime = now;
  // A copy (in storage kept from step to step), as making a joint may change the list.
  jointsToEnsure.assign(joints.begin(), joints.end());
  for (HingeJoint* j : jointsToEnsure) j->EnsureJoint();
  jointsToEnsure.clear();
  world.Step(dt, velocityIterations, positionIterations);
  ++steps;
  writtenLastStep = 0;
  // Swept bodies are put in place in the order of the host list, as a walk of every host would.
  std::sort(sweepingHosts.begin(), sweepingHosts.end(), [](const Host* a, const Host* b) { return a->index < b->index; });
  for (Host* h : sweepingHosts) FinishSweep(*h);
  sweepingHosts.clear();
  // Only awake bodies moved: the walk reads their bodies side by side and nothing else.
  for (std::size_t i = 0; i < hostBodies.size(); ++i) {
    const b2Body* b = hostBodies[i];
    if (b && b->IsAwake() && b->GetType() != b2_staticBody) WriteBack(*hosts[i]);
  }
  stepping = false;
  while (!deferred.empty()) {
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& w : work) w();
  }
  Dispatch();
}

void WorldImpl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* ca = ColliderOf(fa);
  Collider* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  SceneObject* oa = ca->Owner();
  SceneObject* ob = cb->Owner();
  if (!oa || !ob || oa == ob || oa->IsDestroyed() || ob->IsDestroyed()) return;
  if (insideStepProbe) insideStepProbe();
  // One event per pair of objects per step.
  for (const PendingContact& p : pending) {
    const SceneObject* pa = *p.a;
    const SceneObject* pb = *p.b;
    if ((pa == oa && pb == ob) || (pa == ob && pb == oa)) return;
  }
  PendingContact e;
  e.a = oa->AliveCell();
  e.b = ob->AliveCell();
  e.colliderA = ca->Id();
  e.colliderB = cb->Id();
  e.trigger = fa->IsSensor() || fb->IsSensor();
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  b2Vec2 point = bb->GetWorldCenter();
  b2Vec2 normal = bb->GetWorldCenter() - ba->GetWorldCenter();
  if (!e.trigger && contact->GetManifold()->pointCount > 0) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    point = n == 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    normal = wm.normal;
  }
  if (normal.Normalize() == 0.0f) normal.Set(0, 1);
  const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(point) - ba->GetLinearVelocityFromWorldPoint(point);
  e.point = {point.x, point.y};
  e.normal = {normal.x, normal.y};
  e.relativeVelocity = {rel.x, rel.y};
  pending.push_back(std::move(e));
}

void WorldImpl::SayGoodbye(b2Joint* joint) {
  if (auto* h = reinterpret_cast<HingeJoint*>(joint->GetUserData().pointer)) h->JointDestroyedByWorld();
}

namespace {
Collider* Lookup(const WorldImpl& w, std::uint64_t id) {
  auto it = w.colliders.find(id);
  return it == w.colliders.end() ? nullptr : it->second;
}

void Deliver(SceneObject* to, const std::shared_ptr<SceneObject*>& toCell, const ContactEvent& ev) {
  const auto listeners = to->GetComponents<ContactListener>();
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    ContactListener* l = listeners[i];
    if (!*toCell) return;  // destroyed by an earlier handler
    if (i > 0) {           // an earlier handler may have removed this one
      const auto now = to->GetComponents<ContactListener>();
      if (std::find(now.begin(), now.end(), l) == now.end()) continue;
    }
    l->OnContactBegin(ev);
  }
}
}  // namespace

void WorldImpl::Dispatch() {
  if (pending.empty()) return;
  // The events go out of the list first (a handler's changes may add more for the next step);
  // both lists keep their storage from step to step. A dispatch from inside a handler finds
  // the spare storage taken and makes its own.
  std::vector<PendingContact> events = std::move(spareEvents);
  spareEvents = {};
  events.swap(pending);
  for (const PendingContact& p : events) {
    SceneObject* a = *p.a;
    SceneObject* b = *p.b;
    if (!a || !b) continue;
    ContactEvent ea;
    ea.other = b;
    ea.collider = Lookup(*this, p.colliderA);
    ea.otherCollider = Lookup(*this, p.colliderB);
    ea.trigger = p.trigger;
    ea.point = p.point;
    ea.normal = p.normal;
    ea.relativeVelocity = p.relativeVelocity;
    Deliver(a, p.a, ea);
    a = *p.a;
    b = *p.b;
    if (!a || !b) continue;
    ContactEvent eb;
    eb.other = a;
    eb.collider = Lookup(*this, p.colliderB);
    eb.otherCollider = Lookup(*this, p.colliderA);
    eb.trigger = p.trigger;
    eb.point = p.point;
    eb.normal = {-p.normal.x, -p.normal.y};
    eb.relativeVelocity = {-p.relativeVelocity.x, -p.relativeVelocity.y};
    Deliver(b, p.b, eb);
  }
  events.clear();
  if (events.capacity() > spareEvents.capacity()) spareEvents = std::move(events);
}

void WorldImpl::RefreshMaterialUsers(const PhysicsMaterial* m) {
  std::vector<Collider*> users;
  for (auto& [id, c] : colliders)
    if (c->Material().get() == m || (!c->Material() && defaultMaterial.get() == m)) users.push_back(c);
  for (Collider* c : users) c->RefreshMaterial();
}

}  // namespace physics

// ---------------------------------------------------------------- the world

namespace {
std::weak_ptr<PhysicsWorld>& EngineWorld() {
  static std::weak_ptr<PhysicsWorld> w;
  return w;
}
std::shared_ptr<PhysicsWorld>& StandaloneWorld() {
  static std::shared_ptr<PhysicsWorld> w;
  return w;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_shared<physics::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  if (Engine::Exists()) {
    if (auto w = EngineWorld().lock()) return *w;
    // The engine's fixed-step hook owns the world, so it goes with the engine.
    std::shared_ptr<PhysicsWorld> w(new PhysicsWorld());
    Engine::Get().AddFixedStepHook([w](float dt) { w->Step(dt); });
    EngineWorld() = w;
    StandaloneWorld().reset();
    return *w;
  }
  if (!StandaloneWorld()) StandaloneWorld().reset(new PhysicsWorld());
  return *StandaloneWorld();
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::Create() { return std::shared_ptr<PhysicsWorld>(new PhysicsWorld()); }

void PhysicsWorld::SetGravity(Vec2 g) {
  if (std::isfinite(g.x) && std::isfinite(g.y)) impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

Vec2 PhysicsWorld::Gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetIterations(int velocity, int position) {
  impl_->velocityIterations = std::clamp(velocity, 1, 100);
  impl_->positionIterations = std::clamp(position, 1, 100);
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
long long PhysicsWorld::StepCount() const { return impl_->steps; }

std::shared_ptr<PhysicsMaterial> PhysicsWorld::FindMaterial(const std::string& name) const {
  auto it = impl_->materials.find(name);
  return it == impl_->materials.end() ? nullptr : it->second;
}

std::shared_ptr<PhysicsMaterial> PhysicsWorld::DefineMaterial(const std::string& name, float friction,
                                                              float bounciness, float density) {
  auto& slot = impl_->materials[name];
  if (!slot) slot = std::make_shared<PhysicsMaterial>();
  slot->name = name;
  slot->friction = std::isfinite(friction) ? std::max(0.0f, friction) : 0.4f;
  slot->bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
  slot->density = std::isfinite(density) && density > 0 ? density : 1.0f;
  impl_->RefreshMaterialUsers(slot.get());
  return slot;
}

const std::shared_ptr<PhysicsMaterial>& PhysicsWorld::DefaultMaterial() const { return impl_->defaultMaterial; }

namespace {
std::vector<SceneObject*> Query(const physics::WorldImpl& w, const b2Shape& shape, const b2Transform& xf,
                                OverlapOptions o) {
  struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } collect;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  w.world.QueryAABB(&collect, box);
  std::vector<SceneObject*> out;
  for (b2Fixture* f : collect.found) {
    if (!o.includeTriggers && f->IsSensor()) continue;
    auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
    if (!c || !c->Owner() || c->Owner()->IsDestroyed()) continue;
    SceneObject* owner = c->Owner();
    if (std::find(out.begin(), out.end(), owner) != out.end()) continue;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.push_back(owner);
  }
  return out;
}
bool FiniteV(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

std::vector<SceneObject*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                   OverlapOptions o) const {
  if (!FiniteV(center) || !FiniteV(size) || !std::isfinite(angleDegrees)) return {};
  b2PolygonShape box;
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
  box.m_radius = 0;
  b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angleDegrees * kDegToRad));
  return Query(*impl_, box, xf, o);
}

std::vector<SceneObject*> PhysicsWorld::OverlapArea(Vec2 a, Vec2 b, OverlapOptions o) const {
  return OverlapBox({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, {b.x - a.x, b.y - a.y}, 0, o);
}

std::vector<SceneObject*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, OverlapOptions o) const {
  if (!FiniteV(center) || !std::isfinite(radius)) return {};
  b2CircleShape circle;
  circle.m_radius = std::max(std::fabs(radius), 1e-4f);
  b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
  return Query(*impl_, circle, xf, o);
}

std::vector<SceneObject*> PhysicsWorld::OverlapPoint(Vec2 p, OverlapOptions o) const {
  if (!FiniteV(p)) return {};
  struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } collect;
  b2AABB box;
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  impl_->world.QueryAABB(&collect, box);
  std::vector<SceneObject*> out;
  for (b2Fixture* f : collect.found) {
    if (!o.includeTriggers && f->IsSensor()) continue;
    auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
    if (!c || !c->Owner() || c->Owner()->IsDestroyed()) continue;
    if (std::find(out.begin(), out.end(), c->Owner()) != out.end()) continue;
    if (f->TestPoint(b2Vec2(p.x, p.y))) out.push_back(c->Owner());
  }
  return out;
}

PhysicsStats PhysicsWorld::Stats() const {
  PhysicsStats s;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    if (b == impl_->ground) continue;
    ++s.bodies;
    if (b->IsAwake() && b->GetType() != b2_staticBody) ++s.awakeBodies;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++s.pieces;
  }
  s.joints = impl_->world.GetJointCount();
  s.syncedLastStep = impl_->syncedLastStep;
  s.writtenLastStep = impl_->writtenLastStep;
  for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) ++s.contacts;
  return s;
}

}  // namespace platform
