// SPDX-License-Identifier: GPL-3.0-or-later
// Colliders: box, circle and polygon shapes turned into Box2D fixtures on their object's body
// (or on a static body of their own), following the object's world scale.
#include "platform/PhysicsComponents.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/PhysicsComponentsInternal.h"
#include "platform/PhysicsOutline.h"
#include "platform/PhysicsWorld.h"
#include "platform/SceneObject.h"

namespace platform {

using namespace physics;

// Settings become fixtures in two steps: MakePieces of the concrete shape gives convex pieces or
// circles in body space with the scale already applied, and BuildFixtures hands them to Box2D. The
// host body is either the attached RigidBody's or a static one owned here, and AttachTo switches
// between them. Geometry changes go through ShapeChanged to Rebuild, which drops all the fixtures
// and makes new ones, while trigger and material changes edit the existing fixtures in place.
// Teardown looks the host up through body_ and ownHost_, so fixtures have to go before either is
// cleared.
Collider::Collider() : fixtures_(std::make_unique<physics::FixtureSet>()) {}

Collider::~Collider() { OnOwnerDestroyed(); }

void Collider::OnAttached() {
  world_ = PhysicsWorld::Get().Impl();
  id_ = world_->nextColliderId++;
  world_->colliders[id_] = this;
  attached_ = true;
  // The conditions are tested inside the callback because it may run later, when the collider
  // could be detached or its owner destroyed.
  world_->Mutate(alive_, [this] {
    if (!attached_ || !Owner() || Owner()->IsDestroyed()) return;
    RigidBody* rb = Owner()->GetComponent<RigidBody>();
    // A RigidBody that has no host yet counts as none, so the collider starts as a static
    // obstacle.
    AttachTo(rb && rb->host_ ? rb : nullptr);
  });
}

void Collider::OnOwnerDestroyed() {
  if (!attached_) return;
  attached_ = false;
  // When the whole object is going, its body's mass is not worked out again; it is only when the
  // collider alone leaves.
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

// Moves the collider onto `rb`, or onto a static body of its own when `rb` is null. The old
// fixtures are destroyed first, while body_ and ownHost_ still name the body they sit on.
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
    // Attaching again to the same body must not list the collider twice.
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
    // A fixture whose removal is put off stays in Box2D for a while; with its pointer cleared it
    // no longer leads back to this collider.
    fx->GetUserData().pointer = 0;
    if (!b) continue;
    if (!world_->Locked()) {
      b->DestroyFixture(fx);
    } else {
      physics::WorldImpl* w = world_.get();
      w->deferred.push_back([w, b, fx] {
        // The body may be gone by now, and its fixtures with it. So the body is checked first,
        // then `fx` is only compared by address until it is found in the body's list.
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

// Adds to whatever fixtures exist, so callers run DestroyFixtures first. A disabled or detached
// collider gets none.
void Collider::BuildFixtures() {
  if (!enabled_ || !attached_ || !Owner() || Owner()->IsDestroyed()) return;
  physics::Host* h = HostOf(body_, ownHost_);
  if (!h || !h->body) return;
  const physics::Frame2 f = physics::WorldFrameOf(Owner()->WorldMatrix());
  fixtures_->scale = {f.sx, f.sy};
  std::vector<Piece> pieces;
  MakePieces({f.sx, f.sy}, pieces);
  const auto& mat = material_ ? material_ : world_->defaultMaterial;
  // A rejected piece enters neither list, so fixtures and pieces keep matching indices.
  for (Piece& p : pieces) {
    b2FixtureDef fd;
    fd.friction = mat->friction;
    fd.restitution = mat->bounciness;
    fd.density = 0;  // the body's mass is set by ApplyMass
    fd.isSensor = trigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Both shapes are declared outside the branches because fd.shape points at one of them until
    // CreateFixture, which copies it.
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
  // A sleeping body would not react to its new shape until something else woke it.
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
  // A disabled collider needs no rebuild: enabling it builds from the settings of that moment.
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

// An offset that is not finite is ignored and the old one stays.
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
    // The insert succeeds only the first time, so each missing name is logged once.
    if (w.reportedMissing.insert(name).second) Log("Physics: no physics material named \"" + name + "\"");
    // The typed null selects the pointer overload, which means the default material; a bare
    // nullptr would be ambiguous with the string overload.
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
      // The body's contact list also holds contacts of its other colliders; the fixture's pointer
      // picks out this one's.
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

// Counts fixtures really made: 0 while disabled, and without rejected pieces.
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
      // A circle becomes 24 points 15 degrees apart, with the first not repeated; i = 6 gives the
      // point straight above the centre.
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

// The half sizes are absolute, so a mirrored scale keeps the corners counter-clockwise. Size (2,
// 1), offset (0.5, 0) and scale (-2, 3) give centre x -1 and half sizes 2 and 1.5: x from -3 to 1,
// y from -1.5 to 1.5. A flat box keeps a half size of kTol.weld.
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
  // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at scale (2, -3)
  // gives 1.5. The lower bound keeps a zero radius from being rejected in BuildFixtures.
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
  // An index past the end grows the list with empty paths: index 3 on a single path leaves 1 and 2
  // empty.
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

// The offset is added before scaling: x 1 with offset 1 at scale 2 lands on 4. Each path is split
// by itself and its pieces are added, so a path inside another does not cut a hole.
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

}  // namespace platform
