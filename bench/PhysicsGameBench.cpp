// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world of the game with its state characters. Two pairs that compare like with
// like: the engine's physics steps alone (EngineStep: bodies placed, Box2D stepped, poses
// written back, contacts delivered) against a bare Box2D world holding the very same pieces at
// the same places (BareBox2D), both stepped on the same clock of 0.02 s steps for a 60 Hz
// frame, for 50, 100 and 200 states resting (each row on a shelf of its own, settled until
// Box2D has put every one to sleep: the "awake" counter says how many are not) and falling.
// Beside them, the whole game frame (GameFrame: every behaviour's per-frame step - the world's
// housekeeping, the states, their eyes and mouths - plus those physics steps), which has no
// bare counterpart, and the cost of building one state with its face and body.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/PhysicsComponents.h"
#include "platform/PhysicsInternal.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "game/GameApp.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr int kPerRow = 4;

// Stands in for the driver: the state table and nothing else.
class TableOwner : public TavObject {
 public:
  StateData* data = nullptr;
  void Build() {
    data = NewObject<StateData>("Bench: State Data");
    data->Set(this, 3, 1, 0);
    AddChild(data, 0, true);
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string&,
                      const std::string&) override {
    if (c == "StateData") return data->GetData(p1, p2);
    if (c == "RandomState") return std::to_string(data->RandomState(p1));
    return "";
  }
};

struct GameStage {
  std::unique_ptr<platform::Engine> engine = HeadlessEngine();
  TavPhysics* world = nullptr;
  int states = 0;

  explicit GameStage(int count) : states(count) {
    DefineSpriteMaterials();
    TableOwner* owner = NewObject<TableOwner>("Bench: Main");
    owner->Build();
    world = NewObject<TavPhysics>("Main: Physics");
    world->Set(owner);
    owner->AddChild(world, 0, false);
    world->SetXY(0, 0);
    const float w = global::GameWidth(), u = global::PixelsToUnits();
    auto wall = [&](float x, float y, float sx, float sy, const char* material) {
      TavObject* o = NewObject<TavObject>("Bench: Wall");
      world->AddChild(o, 10, true);
      o->SetXY(x, y);
      o->GameObject()->AddComponent<platform::BoxCollider>(platform::Vec2{sx / u, sy / u})->SetMaterial(material);
    };
    // The floor and a shelf under every further row, walls up the sides past the top row.
    const int rows = std::max(1, (states + kPerRow - 1) / kPerRow);
    for (int r = 0; r < rows; ++r) wall(w * 0.5f, RowFloor(r) - 20, w, 40, "PedestalMaterial");
    const float top = RowFloor(rows) + 400;
    wall(-20, top * 0.5f, 40, top, "SlipperyMaterial");
    wall(w + 20, top * 0.5f, 40, top, "SlipperyMaterial");
  }
  static float RowFloor(int row) { return static_cast<float>(row) * 300 * global::ScreenScale(); }
  // The states in rows of four, each row just above its shelf, none touching: the table's
  // states in order, again and again.
  void Drop() {
    for (int i = 0; i < states; ++i) {
      const float x = global::X(12.5f + 25 * static_cast<float>(i % kPerRow));
      const float y = RowFloor(i / kPerRow) + 130 * global::ScreenScale();
      world->BuildState(i % 50 + 1, x, y, 300, false, 0, 0);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(false);
  }
};

// The same bodies in a Box2D world of its own: every body of the engine's world (the states,
// the shelves and walls, each an obstacle's static body, and the pool of parked stars, asleep
// kinematic triggers), of the same type, at the same place, with the same velocities, sleep,
// shapes, surfaces and masses, made in the same order, so that both worlds walk their bodies
// alike.
struct BareCopy {
  b2World world{b2Vec2(0, -9.81f)};
  int vi = 20, pi = 4;
  double accumulator = 0;
  explicit BareCopy(const GameStage&) {
    const auto& impl = *platform::PhysicsWorld::Get().Impl();
    vi = impl.velocityIterations;
    pi = impl.positionIterations;
    world.SetGravity(impl.world.GetGravity());
    world.SetAllowSleeping(impl.world.GetAllowSleeping());
    world.SetContinuousPhysics(impl.world.GetContinuousPhysics());
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = impl.world.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    // Box2D puts each new body at the head of its list.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
      const b2Body* from = *it;
      b2BodyDef bd;
      bd.type = from->GetType();
      bd.position = from->GetPosition();
      bd.angle = from->GetAngle();
      bd.linearVelocity = from->GetLinearVelocity();
      bd.angularVelocity = from->GetAngularVelocity();
      bd.linearDamping = from->GetLinearDamping();
      bd.angularDamping = from->GetAngularDamping();
      bd.allowSleep = from->IsSleepingAllowed();
      bd.awake = from->IsAwake();
      bd.fixedRotation = from->IsFixedRotation();
      bd.bullet = from->IsBullet();
      bd.enabled = from->IsEnabled();
      bd.gravityScale = from->GetGravityScale();
      b2Body* b = world.CreateBody(&bd);
      std::vector<const b2Fixture*> fixtures;
      for (const b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
      for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
        b2FixtureDef fd;
        fd.shape = (*f)->GetShape();
        fd.friction = (*f)->GetFriction();
        fd.restitution = (*f)->GetRestitution();
        fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
        fd.density = (*f)->GetDensity();
        fd.isSensor = (*f)->IsSensor();
        fd.filter = (*f)->GetFilterData();
        b->CreateFixture(&fd);
      }
      if (bd.type == b2_dynamicBody) {
        b2MassData md;
        from->GetMassData(&md);
        b->SetMassData(&md);
      }
      b->SetAwake(bd.awake);  // asleep or awake, as the engine's body
    }
  }
  // One frame's worth of fixed steps, on the same clock as the engine's.
  void Frame() {
    accumulator += kFrame;
    while (accumulator >= kStep) {
      world.Step(kStep, vi, pi);
      accumulator -= kStep;
    }
  }
  int Awake() {
    int n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
  }
};

int AwakeStates(TavPhysics* world) {
  int n = 0;
  for (const auto& r : world->aryStates)
    if (::State* s = r; s && !s->RigidBody2D(false)->IsSleeping()) ++n;
  return n;
}

// Drops the states and lets them settle until Box2D has put them all to sleep (two minutes of
// game time at most). A few states (the first three of the table among them) come to rest on a
// corner pressed a little into their shelf: standing still by Box2D's own measure, but an
// island whose positions never solve within the tolerance is never put to sleep. Those are
// put to sleep by hand once still ("rested" counts them), so that the pile really rests; the
// "awake" counter says how many still move.
int DropAndSettle(GameStage& stage) {
  stage.Drop();
  stage.Frames(60 * 2);
  for (int i = 0; i < 120 && AwakeStates(stage.world) > 0; ++i) stage.Frames(60);
  int rested = 0;
  // Rounds, because one rocking state can keep its neighbours from standing still.
  for (int round = 0; round < 5 && AwakeStates(stage.world) > 0; ++round) {
    for (const auto& r : stage.world->aryStates) {
      ::State* st = r;
      platform::RigidBody* rb = st ? st->RigidBody2D(false) : nullptr;
      if (!rb || rb->IsSleeping()) continue;
      const platform::Vec2 v = rb->Velocity();
      if (v.x * v.x + v.y * v.y < b2_linearSleepTolerance * b2_linearSleepTolerance &&
          std::abs(rb->AngularVelocity()) < b2_angularSleepTolerance * 180.0f / b2_pi) {
        rb->Sleep();
        ++rested;
      }
    }
    stage.Frames(60 * 5);
  }
  return rested;
}

// The engine's physics for one 60 Hz frame: the fixed steps the frame needs, nothing else.
struct EngineSteps {
  double accumulator = 0;
  void Frame() {
    accumulator += kFrame;
    while (accumulator >= kStep) {
      platform::PhysicsWorld::Get().Step(kStep);
      accumulator -= kStep;
    }
  }
};

void BM_GameFrame_StatesResting(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  state.counters["rested"] = DropAndSettle(stage);
  const int awake = AwakeStates(stage.world);
  for (auto _ : state) stage.Frames(1);
  state.counters["awake"] = awake;
  state.counters["states"] = static_cast<double>(stage.world->aryStates.size());
}
BENCHMARK(BM_GameFrame_StatesResting)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_EngineStep_StatesResting(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  state.counters["rested"] = DropAndSettle(stage);
  EngineSteps steps;
  for (auto _ : state) steps.Frame();
  state.counters["awake"] = AwakeStates(stage.world);
  const platform::PhysicsStats stats = platform::PhysicsWorld::Get().Stats();
  state.counters["synced"] = stats.syncedLastStep;    // bodies compared with their objects
  state.counters["written"] = stats.writtenLastStep;  // objects moved to their bodies
  state.counters["bodies"] = platform::PhysicsWorld::Get().Impl()->world.GetBodyCount();
  state.counters["contacts"] = platform::PhysicsWorld::Get().Impl()->world.GetContactCount();
}
BENCHMARK(BM_EngineStep_StatesResting)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// Box2D alone stepping the engine's own world (no sync, no write-back, no contact delivery):
// what the engine's step costs beyond Box2D is EngineStep minus this; what this costs beyond
// BareBox2D is the world's history (where its bodies and contacts lie in memory, and the pairs
// its proxies' fattened boxes still overlap) and not the engine's work.
void BM_EngineWorldBox2DOnly_StatesResting(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  state.counters["rested"] = DropAndSettle(stage);
  auto& impl = *platform::PhysicsWorld::Get().Impl();
  double accumulator = 0;
  for (auto _ : state) {
    accumulator += kFrame;
    while (accumulator >= kStep) {
      impl.world.Step(kStep, impl.velocityIterations, impl.positionIterations);
      accumulator -= kStep;
    }
  }
  state.counters["awake"] = AwakeStates(stage.world);
  state.counters["contacts"] = impl.world.GetContactCount();
}
BENCHMARK(BM_EngineWorldBox2DOnly_StatesResting)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D_StatesResting(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  state.counters["rested"] = DropAndSettle(stage);
  BareCopy bare(stage);
  for (int i = 0; i < 120; ++i) bare.Frame();
  for (auto _ : state) bare.Frame();
  state.counters["awake"] = bare.Awake();
  state.counters["bodies"] = bare.world.GetBodyCount();
  state.counters["contacts"] = bare.world.GetContactCount();
}
BENCHMARK(BM_BareBox2D_StatesResting)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The first second and a half after the states are let go: they fall, land and tumble.
constexpr int kFallingFrames = 90;

void BM_GameFrame_StatesFalling(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    stage.Drop();
    state.ResumeTiming();
    stage.Frames(kFallingFrames);
    state.PauseTiming();
    for (const auto& r : std::vector<Ref<::State>>(stage.world->aryStates)) stage.world->DestroyBody(r);
    stage.Frames(1);
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(kFallingFrames * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameFrame_StatesFalling)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EngineStep_StatesFalling(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    stage.Drop();
    stage.Frames(2);  // as the bare copy: colliders have taken their scale
    EngineSteps steps;
    state.ResumeTiming();
    for (int i = 0; i < kFallingFrames; ++i) steps.Frame();
    state.PauseTiming();
    for (const auto& r : std::vector<Ref<::State>>(stage.world->aryStates)) stage.world->DestroyBody(r);
    stage.Frames(1);
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(kFallingFrames * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineStep_StatesFalling)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_BareBox2D_StatesFalling(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  stage.Drop();
  stage.Frames(2);  // the colliders take their scale at the first physics step
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<BareCopy>(stage);
    state.ResumeTiming();
    for (int i = 0; i < kFallingFrames; ++i) bare->Frame();
    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(kFallingFrames * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBox2D_StatesFalling)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// One state with its picture, face and body, as the main menu's rain builds them.
void BM_BuildState(benchmark::State& state) {
  GameStage stage(0);
  int id = 0;
  for (auto _ : state) {
    ::State* s = stage.world->BuildState(id++ % 50 + 1, global::X(50), global::Y(50), 350, true, 0, 0);
    state.PauseTiming();
    stage.world->DestroyBody(s);
    if (id % 16 == 0) stage.Frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildState)->Unit(benchmark::kMicrosecond);

}  // namespace
