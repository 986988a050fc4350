// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the physics module: the Box2D side of the world and its components.
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"

namespace platform {
class Texture;
}

namespace platform::physics {

struct WorldImpl;

// A Box2D body and the scene object it belongs to: a rigid body's, or an obstacle's own
// static body. It watches its object's placement, so that a step syncs only the bodies whose
// objects the game moved (or that are new) instead of comparing every one.
struct Host final : TransformWatch {
  // What every step reads of every host comes first, in one cache line with the vtable.
  b2Body* body = nullptr;
  RigidBody* rigid = nullptr;        // null for an obstacle
  SceneObject* owner = nullptr;
  bool sweeping = false;             // see the sweep below
  bool moved = false;                // in the world's list of hosts to sync at the next step
  bool seen = false;                 // synced by an earlier step
  bool syncedValid = false;
  int index = -1;                    // position in WorldImpl::hosts
  WorldImpl* world = nullptr;        // while in its list
  Collider* obstacle = nullptr;      // the collider owning this static body
  Mat4 synced;                       // the object's world matrix when last in step with the body
  void TransformChanged() override;
  // Sweep of a kinematic body moved by the game: where it must end the step, and the velocity
  // to restore afterwards.
  b2Vec2 sweepTarget;
  float sweepAngle = 0;
  b2Vec2 savedVelocity;
  float savedAngular = 0;
};

struct FixtureSet {
  std::vector<b2Fixture*> fixtures;
  Vec2 scale{1, 1};                     // world scale the shapes were built for
  std::vector<Collider::Piece> pieces;  // what the fixtures were built from (mass, outline)
};

struct PendingContact {
  std::shared_ptr<SceneObject*> a, b;  // alive cells
  std::uint64_t colliderA = 0, colliderB = 0;
  bool trigger = false;
  Vec2 point, normal;  // normal from a to b
  Vec2 relativeVelocity;  // b minus a
};

struct WorldImpl : public b2ContactListener, public b2DestructionListener {
  WorldImpl();
  ~WorldImpl() override;

  b2World world;
  int velocityIterations = 20;
  int positionIterations = 4;
  long long steps = 0;
  bool stepping = false;
  float lastDt = 0.02f;

  std::vector<Host*> hosts;
  std::vector<b2Body*> hostBodies;  // hosts[i]->body, side by side for the walk after a step
  std::vector<Host*> sweepingHosts;  // hosts swept by this step
  std::vector<Host*> movedHosts;  // hosts whose objects changed placement since the last sync
  std::vector<Host*> syncing;     // the list being synced (kept for its storage)
  double lastStepTime = 0;        // game time of the last step
  int syncedLastStep = 0, writtenLastStep = 0;
  std::vector<HingeJoint*> joints;
  std::vector<HingeJoint*> jointsToEnsure;  // the step's copy of `joints`
  std::unordered_map<std::uint64_t, Collider*> colliders;
  std::uint64_t nextColliderId = 1;
  std::map<std::string, std::shared_ptr<PhysicsMaterial>> materials;
  std::shared_ptr<PhysicsMaterial> defaultMaterial;
  std::set<std::string> reportedMissing;  // unknown material names already logged
  std::vector<PendingContact> pending;
  std::vector<PendingContact> spareEvents;  // storage for the next dispatch
  std::vector<std::function<void()>> deferred;
  b2Body* ground = nullptr;
  std::shared_ptr<Texture> outlineTexture;

  bool Locked() const { return world.IsLocked(); }
  // Runs `change` now, or after the step when Box2D is in the middle of one. `alive` guards
  // a deferred change against its component being gone by then.
  void Mutate(const std::weak_ptr<void>& alive, std::function<void()> change);

  void AddHost(Host* h);
  void RemoveHost(Host* h);
  b2Body* Ground();
  b2Body* CreateBodyFor(SceneObject* owner, b2BodyType type);
  void DestroyBody(b2Body* body);

  void Step(float dt);
  void SyncIn(Host& h, float dt, double now);
  void SyncMoved(float dt, double now);
  void WakeAround(b2Body* body);
  bool BodyExists(const b2Body* body) const;
  void RefreshMaterialUsers(const PhysicsMaterial* m);
  void FinishSweep(Host& h);
  void WriteBack(Host& h);
  void Dispatch();

  // Test seam: called from inside Box2D's contact callback while the world is locked.
  std::function<void()> insideStepProbe;

  void BeginContact(b2Contact* contact) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}
};

// The object's placement in the world as the plane sees it, read from its world matrix: x, y,
// the angle of its x axis (radians) and the scale along its own axes (y negative when mirrored).
struct Frame2 {
  float x = 0, y = 0, angle = 0, sx = 1, sy = 1;
};
Frame2 WorldFrameOf(const Mat4& m);

bool Finite(b2Vec2 v);

}  // namespace platform::physics
