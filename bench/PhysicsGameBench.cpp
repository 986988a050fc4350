// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world of the game with its state characters. Two pairs that compare like with
// like: the engine's physics steps alone (EngineStep: bodies placed, Box2D stepped, poses
// written back, contacts delivered) against a bare Box2D world holding the very same pieces at
// the same places and living the same life from the moment the states are let go (BareBox2D),
// both stepped on the same clock of 0.02 s steps for a 60 Hz
// frame, for 50, 100 and 200 states resting (each row on a shelf of its own, settled until
// Box2D has put every one to sleep: the "awake" counter says how many are not) and falling.
// Beside them, the whole game frame (GameFrame: every behaviour's per-frame step - the world's
// housekeeping, the states, their eyes and mouths - plus those physics steps), which has no
// bare counterpart, and the cost of building one state with its face and body.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <ctime>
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

// One 60 Hz frame's worth of fixed steps on the engine's clock: `step` runs once per step due.
template <class Step>
void FrameOfSteps(double& accumulator, Step step) {
  accumulator += kFrame;
  while (accumulator >= kStep) {
    step();
    accumulator -= kStep;
  }
}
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

// One body of the engine's world as a bare program would tell Box2D to make it: type, place,
// velocities, damping, sleep, every fixture (shape, surface, density, sensor, filter) and the
// mass.
struct BodyRecipe {
  struct Piece {
    b2FixtureDef def;
    b2PolygonShape polygon;
    b2CircleShape circle;
    bool round = false;
  };
  b2BodyDef def;
  std::vector<Piece> pieces;
  b2MassData mass{};

  explicit BodyRecipe(const b2Body& from) {
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.allowSleep = from.IsSleepingAllowed();
    def.awake = from.IsAwake();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    def.gravityScale = from.GetGravityScale();
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    // Box2D puts each new fixture at the head of its body's list.
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
      Piece piece;
      piece.round = (*f)->GetType() == b2Shape::e_circle;
      if (piece.round)
        piece.circle = *static_cast<const b2CircleShape*>((*f)->GetShape());
      else
        piece.polygon = *static_cast<const b2PolygonShape*>((*f)->GetShape());
      piece.def.friction = (*f)->GetFriction();
      piece.def.restitution = (*f)->GetRestitution();
      piece.def.restitutionThreshold = (*f)->GetRestitutionThreshold();
      piece.def.density = (*f)->GetDensity();
      piece.def.isSensor = (*f)->IsSensor();
      piece.def.filter = (*f)->GetFilterData();
      pieces.push_back(piece);
    }
    from.GetMassData(&mass);
  }
  b2Body* Make(b2World& world) const {
    b2Body* b = world.CreateBody(&def);
    for (const Piece& piece : pieces) {
      b2FixtureDef fd = piece.def;
      fd.shape = piece.round ? static_cast<const b2Shape*>(&piece.circle) : &piece.polygon;
      b->CreateFixture(&fd);
    }
    if (def.type == b2_dynamicBody) b->SetMassData(&mass);
    b->SetAwake(def.awake);  // asleep or awake, as the engine's body
    return b;
  }
};

// The same bodies in a Box2D world of its own, copied from the engine's world just after the
// states were let go (the states, the shelves and walls, each an obstacle's static body, and the
// pool of parked stars, asleep kinematic triggers), made in the same order, so that both worlds
// walk their bodies alike. From there the copy lives the same life as the engine's world: it
// falls and settles by the same steps, and falling runs take the states out and drop them
// again into the same world. So both worlds carry a history (where Box2D's allocator put their
// bodies and contacts, the fattened boxes of their proxies); a copy made fresh from a settled
// world has neither and would step faster than any world a game plays in.
struct BareCopy {
  b2World world{b2Vec2(0, -9.81f)};
  int vi = 20, pi = 4;
  double accumulator = 0;
  std::vector<BodyRecipe> dropped;  // the states as they were let go
  std::vector<b2Body*> states;
  BareCopy() {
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
      BodyRecipe recipe(**it);
      b2Body* made = recipe.Make(world);
      if (recipe.def.type == b2_dynamicBody) {
        dropped.push_back(std::move(recipe));
        states.push_back(made);
      }
    }
  }
  // One frame's worth of fixed steps, on the same clock as the engine's.
  void Frame() {
    FrameOfSteps(accumulator, [&] { world.Step(kStep, vi, pi); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int Awake() const {
    int n = 0;
    for (const b2Body* b : states) n += b->IsAwake();
    return n;
  }
  int Settle();
  // The states out and let go again, as the engine's falling runs do.
  void DropAgain() {
    for (b2Body* b : states) world.DestroyBody(b);
    states.clear();
    for (const BodyRecipe& r : dropped) states.push_back(r.Make(world));
  }
};

int AwakeStates(TavPhysics* world) {
  int n = 0;
  for (const auto& r : world->aryStates)
    if (::State* s = r; s && !s->RigidBody2D(false)->IsSleeping()) ++n;
  return n;
}

// Lets dropped states settle until Box2D has put them all to sleep (two minutes of game time at
// most). A few states (the first three of the table among them) come to rest on a corner
// pressed a little into their shelf or a neighbour: standing still by Box2D's own measure, or
// jittering in place, but an island whose positions never solve within the tolerance is never
// put to sleep. Those are put to sleep by hand ("rested" counts them), so that the pile really
// rests; the "awake" counter says how many still move. First the ones that stand still at the
// moment; then, because two such states leaning on each other wake each other when only one is
// put to sleep, all at once those that have not moved over the last five seconds.
// `Bodies` is the engine's states or the bare copy's: Frames(n), Count(), Awake(i), Still(i)
// (by Box2D's measure), Where(i) (x, y, angle in radians) and Sleep(i).
template <class Bodies>
int SettleStates(Bodies& bodies) {
  bodies.Frames(60 * 2);
  auto awake = [&] {
    int n = 0;
    for (int i = 0; i < bodies.Count(); ++i) n += bodies.Awake(i);
    return n;
  };
  for (int i = 0; i < 120 && awake() > 0; ++i) bodies.Frames(60);
  int rested = 0;
  for (int round = 0; round < 5 && awake() > 0; ++round) {
    for (int i = 0; i < bodies.Count(); ++i)
      if (bodies.Awake(i) && bodies.Still(i)) {
        bodies.Sleep(i);
        ++rested;
      }
    bodies.Frames(60 * 5);
  }
  for (int round = 0; round < 3 && awake() > 0; ++round) {
    std::vector<b2Vec3> before;
    for (int i = 0; i < bodies.Count(); ++i) before.push_back(bodies.Where(i));
    bodies.Frames(60 * 5);
    std::vector<int> still;
    for (int i = 0; i < bodies.Count(); ++i) {
      const b2Vec3 now = bodies.Where(i), was = before[static_cast<std::size_t>(i)];
      if (bodies.Awake(i) && std::hypot(now.x - was.x, now.y - was.y) < 10 * b2_linearSlop &&
          std::abs(now.z - was.z) < 10 * b2_angularSlop)
        still.push_back(i);
    }
    for (int i : still) bodies.Sleep(i);
    rested += static_cast<int>(still.size());
    bodies.Frames(60);
  }
  return rested;
}

struct EngineStates {
  GameStage& stage;
  platform::RigidBody* Body(int i) const {
    ::State* s = stage.world->aryStates[static_cast<std::size_t>(i)];
    return s ? s->RigidBody2D(false) : nullptr;
  }
  void Frames(int n) { stage.Frames(n); }
  int Count() const { return static_cast<int>(stage.world->aryStates.size()); }
  bool Awake(int i) const { return Body(i) && !Body(i)->IsSleeping(); }
  bool Still(int i) const {
    const platform::Vec2 v = Body(i)->Velocity();
    return v.x * v.x + v.y * v.y < b2_linearSleepTolerance * b2_linearSleepTolerance &&
           std::abs(Body(i)->AngularVelocity()) < b2_angularSleepTolerance * 180.0f / b2_pi;
  }
  b2Vec3 Where(int i) const {
    if (!Body(i)) return {};
    return {Body(i)->Position().x, Body(i)->Position().y, Body(i)->Rotation() * b2_pi / 180.0f};
  }
  void Sleep(int i) { Body(i)->Sleep(); }
};

struct BareStates {
  BareCopy& bare;
  void Frames(int n) { bare.Frames(n); }
  int Count() const { return static_cast<int>(bare.states.size()); }
  b2Body* Body(int i) const { return bare.states[static_cast<std::size_t>(i)]; }
  bool Awake(int i) const { return Body(i)->IsAwake(); }
  bool Still(int i) const {
    return Body(i)->GetLinearVelocity().LengthSquared() < b2_linearSleepTolerance * b2_linearSleepTolerance &&
           std::abs(Body(i)->GetAngularVelocity()) < b2_angularSleepTolerance;
  }
  b2Vec3 Where(int i) const { return {Body(i)->GetPosition().x, Body(i)->GetPosition().y, Body(i)->GetAngle()}; }
  void Sleep(int i) { Body(i)->SetAwake(false); }
};

int BareCopy::Settle() {
  BareStates states{*this};
  return SettleStates(states);
}

int DropAndSettle(GameStage& stage) {
  stage.Drop();
  EngineStates states{stage};
  return SettleStates(states);
}

// The engine's physics for one 60 Hz frame: the fixed steps the frame needs, nothing else.
struct EngineSteps {
  double accumulator = 0;
  void Frame() {
    FrameOfSteps(accumulator, [] { platform::PhysicsWorld::Get().Step(kStep); });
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
  for (auto _ : state)
    FrameOfSteps(accumulator, [&] { impl.world.Step(kStep, impl.velocityIterations, impl.positionIterations); });
  state.counters["awake"] = AwakeStates(stage.world);
  state.counters["contacts"] = impl.world.GetContactCount();
}
BENCHMARK(BM_EngineWorldBox2DOnly_StatesResting)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D_StatesResting(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  stage.Drop();
  stage.Frames(2);  // the colliders take their scale at the first physics step
  BareCopy bare;
  state.counters["rested"] = bare.Settle();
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
  BareCopy bare;
  bool first = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (!first) bare.DropAgain();
    first = false;
    state.ResumeTiming();
    bare.Frames(kFallingFrames);
  }
  state.counters["frame"] = benchmark::Counter(kFallingFrames * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBox2D_StatesFalling)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The engine's physics and its bare copy stepped in turn in one run, each timed on its own in
// blocks of 30 frames (25 steps), the one going first changing every block: both meet the same
// machine (its load, its clock, the caches of the moment), so their ratio is what the engine's
// step costs over Box2D's even where the two separate benchmarks above scatter. The blocks are
// timed in the thread's CPU time, so that being put off the processor by other work counts for
// neither; engine_us and bare_us are per frame, ratio is engine over bare; the benchmark's own
// time is the pair's.
constexpr int kBlockFrames = 30;
static_assert(kFallingFrames % kBlockFrames == 0);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PairClock {
  double engine = 0, bare = 0;  // seconds
  long long blocks = 0;
  template <class Engine, class Bare>
  void Block(Engine&& engineBlock, Bare&& bareBlock) {
    const bool engineFirst = (blocks++ & 1) == 0;
    const double t0 = ThreadSeconds();
    if (engineFirst) engineBlock(); else bareBlock();
    const double t1 = ThreadSeconds();
    if (engineFirst) bareBlock(); else engineBlock();
    const double t2 = ThreadSeconds();
    (engineFirst ? engine : bare) += t1 - t0;
    (engineFirst ? bare : engine) += t2 - t1;
  }
  void Report(benchmark::State& state, double frames) const {
    state.counters["engine_us"] = engine / frames * 1e6;
    state.counters["bare_us"] = bare / frames * 1e6;
    state.counters["ratio"] = bare > 0 ? engine / bare : 0;
  }
};

void BM_PhysicsPair_StatesResting(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  stage.Drop();
  stage.Frames(2);  // the colliders take their scale at the first physics step
  BareCopy bare;
  EngineStates engineStates{stage};
  state.counters["rested"] = SettleStates(engineStates);
  state.counters["bare_rested"] = bare.Settle();
  EngineSteps steps;
  PairClock clock;
  for (auto _ : state)
    clock.Block([&] { for (int i = 0; i < kBlockFrames; ++i) steps.Frame(); }, [&] { bare.Frames(kBlockFrames); });
  clock.Report(state, static_cast<double>(state.iterations()) * kBlockFrames);
  state.counters["awake"] = AwakeStates(stage.world);
  state.counters["bare_awake"] = bare.Awake();
  state.counters["contacts"] = platform::PhysicsWorld::Get().Impl()->world.GetContactCount();
  state.counters["bare_contacts"] = bare.world.GetContactCount();
}
BENCHMARK(BM_PhysicsPair_StatesResting)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PhysicsPair_StatesFalling(benchmark::State& state) {
  GameStage stage(static_cast<int>(state.range(0)));
  stage.Drop();
  stage.Frames(2);  // the colliders take their scale at the first physics step
  BareCopy bare;
  PairClock clock;
  bool first = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (!first) {
      stage.Drop();
      stage.Frames(2);
      bare.DropAgain();
    }
    first = false;
    EngineSteps steps;
    bare.accumulator = 0;
    state.ResumeTiming();
    for (int b = 0; b < kFallingFrames / kBlockFrames; ++b)
      clock.Block([&] { for (int i = 0; i < kBlockFrames; ++i) steps.Frame(); }, [&] { bare.Frames(kBlockFrames); });
    state.PauseTiming();
    for (const auto& r : std::vector<Ref<::State>>(stage.world->aryStates)) stage.world->DestroyBody(r);
    stage.Frames(1);
    state.ResumeTiming();
  }
  clock.Report(state, static_cast<double>(state.iterations()) * kFallingFrames);
}
BENCHMARK(BM_PhysicsPair_StatesFalling)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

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
