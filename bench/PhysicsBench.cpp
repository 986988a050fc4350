// SPDX-License-Identifier: GPL-3.0-or-later
// The physics world with 50 state-sized polygon bodies stacked in columns over a floor: the cost
// of one fixed step (0.02 s) while they fall and settle, and once they rest, through the engine
// layer (sync from the scene, Box2D, write-back, contact delivery) and, for comparison, the
// same pieces in a bare Box2D world stepped alone with the same solver settings.
//
// The outlines are the states' own (src/data/states.txt, read at start; generated blobs when the
// table is not there), each scaled to 2 to 4 scene units across (60 to 120 pixels on a
// 1024-pixel-high screen), the size of a stacking-game state.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PhysicsComponents.h"
#include "platform/PhysicsGeometry.h"
#include "platform/PhysicsInternal.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace {

using platform::Vec2;
using Paths = std::vector<std::vector<Vec2>>;

constexpr int kBodies = 50;
constexpr float kPixelsPerUnit = 30.0f;  // the game's scale on a 1024-pixel-high screen
constexpr float kStep = 0.02f;

struct StateShape {
  Paths paths;  // in scene units, about the state's anchor
  float mass;
  float height;
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(s);
  while (std::getline(in, item, sep)) out.push_back(item);
  return out;
}

// The outline pieces of every state: "x,y-x,y-...@..." in picture pixels, placed and scaled as
// the game builds a state body at relative scale 350.
std::vector<StateShape> LoadStates() {
  std::vector<StateShape> out;
  std::ifstream f(std::string(FIFTYUP_ASSET_DIR) + "/../src/data/states.txt");
  std::string line;
  while (std::getline(f, line)) {
    const auto fields = Split(line, '|');
    if (fields.size() < 10) continue;
    const float scale = std::strtof(fields[2].c_str(), nullptr);
    if (!(scale > 0)) continue;
    const float k = 350.0f / scale;
    StateShape s;
    float lo = 1e9f, hi = -1e9f;
    for (const auto& piece : Split(fields[9], '@')) {
      std::vector<Vec2> path;
      for (const auto& pt : Split(piece, '-')) {
        const auto xy = Split(pt, ',');
        if (xy.size() != 2) continue;
        const float x = ((std::strtof(xy[0].c_str(), nullptr) - 512) * 0.5f + 64) * k / kPixelsPerUnit;
        const float y = ((std::strtof(xy[1].c_str(), nullptr) - 384) * 0.5f - 64) * k / kPixelsPerUnit;
        path.push_back({x, y});
        lo = std::min(lo, y);
        hi = std::max(hi, y);
      }
      if (path.size() >= 3) s.paths.push_back(std::move(path));
    }
    if (s.paths.empty()) continue;
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& path : s.paths)
      for (const Vec2& v : path) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
      }
    const float size = std::max(hi - lo, x1 - x0);
    const float fit = std::clamp(size, 2.0f, 4.0f) / size;
    for (auto& path : s.paths)
      for (Vec2& v : path) v = {v.x * fit, v.y * fit};
    const float a = std::clamp((scale - 350) / 1250, 0.0f, 1.0f);
    s.mass = std::max((1 - a) * 6, 0.5f);
    s.height = (hi - lo) * fit;
    out.push_back(std::move(s));
  }
  if (!out.empty()) return out;
  // No table: lumpy outlines of 2 to 4 convex pieces, 2 to 4 units across.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  for (int i = 0; i < kBodies; ++i) {
    StateShape s;
    const int pieces = 2 + i % 3;
    const float w = 2 + 2 * u(rng);
    for (int p = 0; p < pieces; ++p) {
      const float x0 = -w / 2 + w * p / pieces, x1 = x0 + w / pieces;
      const float h = 1 + 1.5f * u(rng);
      s.paths.push_back({{x0, 0}, {x1, 0}, {x1, h}, {(x0 + x1) / 2, h + 0.4f * u(rng)}, {x0, h * 0.8f}});
      s.height = std::max(s.height, h + 0.4f);
    }
    s.mass = 0.5f + 5.5f * u(rng);
    out.push_back(std::move(s));
  }
  return out;
}

const std::vector<StateShape>& States() {
  static const std::vector<StateShape> s = LoadStates();
  return s;
}

// Where body i starts: five columns, ten high, none touching another.
Vec2 StartOf(int i) {
  const int column = i % 5, row = i / 5;
  return {-10.0f + 5.0f * column, 3.0f + row * 5.0f};
}

// ---------------------------------------------------------------- through the engine layer

struct EngineScene {
  platform::Scene scene;
  std::vector<platform::SceneObject*> bodies;
  EngineScene() {
    auto* floor = scene.CreateObject("floor");
    floor->SetLocalPosition({0, -0.5f, 0});
    floor->AddComponent<platform::BoxCollider>(Vec2{36, 1})->SetMaterial("PedestalMaterial");
    for (float x : {-14.4f, 14.4f}) {
      auto* wall = scene.CreateObject("wall");
      wall->SetLocalPosition({x, 25, 0});
      wall->AddComponent<platform::BoxCollider>(Vec2{1, 50})->SetMaterial("SlipperyMaterial");
    }
    for (int i = 0; i < kBodies; ++i) {
      const StateShape& s = States()[static_cast<std::size_t>(i) % States().size()];
      auto* o = scene.CreateObject("state");
      const Vec2 p = StartOf(i);
      o->SetLocalPosition({p.x, p.y, 0});
      auto* rb = o->AddComponent<platform::RigidBody>();
      rb->SetMass(s.mass);
      auto* poly = o->AddComponent<platform::PolygonCollider>(s.paths);
      poly->SetMaterial("StateMaterial");
      bodies.push_back(o);
    }
  }
  ~EngineScene() { scene.Clear(); }
};

void BM_EngineWorld_FallingAndSettling(benchmark::State& state) {
  auto& world = platform::PhysicsWorld::Get();
  for (auto _ : state) {
    state.PauseTiming();
    auto* scene = new EngineScene();
    state.ResumeTiming();
    for (int k = 0; k < 150; ++k) world.Step(kStep);
    state.PauseTiming();
    delete scene;
    state.ResumeTiming();
  }
  state.counters["step"] = benchmark::Counter(150.0 * state.iterations(), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineWorld_FallingAndSettling)->Unit(benchmark::kMillisecond);

void BM_EngineWorld_Resting(benchmark::State& state) {
  auto& world = platform::PhysicsWorld::Get();
  EngineScene scene;
  for (int k = 0; k < 1500; ++k) world.Step(kStep);
  const auto stats = world.Stats();
  for (auto _ : state) world.Step(kStep);
  state.counters["awake"] = world.Stats().awakeBodies;
  state.counters["awake_before"] = stats.awakeBodies;
  state.counters["pieces"] = stats.pieces;
}
BENCHMARK(BM_EngineWorld_Resting)->Unit(benchmark::kMicrosecond);

void BM_EngineWorld_RestingKeptAwake(benchmark::State& state) {
  // The stacking game wakes every state each frame while it measures the tower. Arguments:
  // the solver's velocity and position iterations (the engine's default first).
  auto& world = platform::PhysicsWorld::Get();
  const int vi = world.Impl()->velocityIterations, pi = world.Impl()->positionIterations;
  if (state.range(0) > 0) world.SetIterations(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  {
    EngineScene scene;
    for (int k = 0; k < 1500; ++k) world.Step(kStep);
    for (auto _ : state) {
      for (auto* o : scene.bodies) o->GetComponent<platform::RigidBody>()->WakeUp();
      world.Step(kStep);
    }
  }
  world.SetIterations(vi, pi);
}
BENCHMARK(BM_EngineWorld_RestingKeptAwake)->Args({0, 0})->Args({8, 3})->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- bare Box2D, same pieces

struct BareWorld {
  b2World world{b2Vec2(0, -9.81f)};
  int vi, pi;
  BareWorld() {
    const auto& impl = *platform::PhysicsWorld::Get().Impl();
    vi = impl.velocityIterations;
    pi = impl.positionIterations;
    b2BodyDef sd;
    b2Body* ground = world.CreateBody(&sd);
    auto box = [&](float cx, float cy, float hx, float hy, float friction) {
      b2PolygonShape s;
      s.SetAsBox(hx, hy, b2Vec2(cx, cy), 0);
      b2FixtureDef fd;
      fd.shape = &s;
      fd.friction = friction;
      ground->CreateFixture(&fd);
    };
    box(0, -0.5f, 18, 0.5f, 1.0f);
    box(-14.4f, 25, 0.5f, 25, 0.0f);
    box(14.4f, 25, 0.5f, 25, 0.0f);
    for (int i = 0; i < kBodies; ++i) {
      const StateShape& st = States()[static_cast<std::size_t>(i) % States().size()];
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      const Vec2 p = StartOf(i);
      bd.position.Set(p.x, p.y);
      b2Body* b = world.CreateBody(&bd);
      platform::physics::MassProperties mass;
      for (const auto& path : st.paths)
        for (const auto& piece : platform::physics::ConvexPieces(path)) {
          b2Vec2 vs[8];
          for (std::size_t k = 0; k < piece.size(); ++k) vs[k].Set(piece[k].x, piece[k].y);
          b2PolygonShape s;
          s.Set(vs, static_cast<int32>(piece.size()));
          b2FixtureDef fd;
          fd.shape = &s;
          fd.friction = 0.9f;
          fd.restitution = 0.02f;
          b->CreateFixture(&fd);
          mass = platform::physics::Combine(mass, platform::physics::PolygonMass(piece, 1.0));
        }
      if (mass.mass > 0) {
        const double c2 = double(mass.center.x) * mass.center.x + double(mass.center.y) * mass.center.y;
        const double k = st.mass / mass.mass;
        b2MassData md;
        md.mass = st.mass;
        md.center.Set(mass.center.x, mass.center.y);
        md.I = static_cast<float>((mass.inertia - mass.mass * c2) * k + st.mass * c2);
        b->SetMassData(&md);
      }
    }
  }
};

void BM_BareBox2D_FallingAndSettling(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* w = new BareWorld();
    state.ResumeTiming();
    for (int k = 0; k < 150; ++k) w->world.Step(kStep, w->vi, w->pi);
    state.PauseTiming();
    delete w;
    state.ResumeTiming();
  }
  state.counters["step"] = benchmark::Counter(150.0 * state.iterations(), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBox2D_FallingAndSettling)->Unit(benchmark::kMillisecond);

void BM_BareBox2D_Resting(benchmark::State& state) {
  BareWorld w;
  for (int k = 0; k < 1500; ++k) w.world.Step(kStep, w.vi, w.pi);
  int awake = 0;
  for (b2Body* b = w.world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
  for (auto _ : state) w.world.Step(kStep, w.vi, w.pi);
  state.counters["awake_before"] = awake;
}
BENCHMARK(BM_BareBox2D_Resting)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D_RestingKeptAwake(benchmark::State& state) {
  BareWorld w;
  for (int k = 0; k < 1500; ++k) w.world.Step(kStep, w.vi, w.pi);
  for (auto _ : state) {
    for (b2Body* b = w.world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
    w.world.Step(kStep, w.vi, w.pi);
  }
}
BENCHMARK(BM_BareBox2D_RestingKeptAwake)->Unit(benchmark::kMicrosecond);

// Building one state-sized body with its pieces (cleaning and splitting included).
void BM_EngineWorld_BuildStateBody(benchmark::State& state) {
  platform::Scene scene;
  std::size_t i = 0;
  for (auto _ : state) {
    const StateShape& s = States()[i++ % States().size()];
    auto* o = scene.CreateObject("state");
    o->AddComponent<platform::RigidBody>()->SetMass(s.mass);
    o->AddComponent<platform::PolygonCollider>(s.paths)->SetMaterial("StateMaterial");
    scene.Destroy(o);
    if (i % 8 == 0) {
      // A frame: the step flushes Box2D's list of moved shapes, which otherwise grows.
      platform::PhysicsWorld::Get().Step(kStep);
      scene.FreeDestroyed();
    }
  }
  scene.Clear();
}
BENCHMARK(BM_EngineWorld_BuildStateBody)->Unit(benchmark::kMicrosecond);

}  // namespace
