// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the physics components' sources: value checks and the rule that defers world
// changes made while Box2D is stepping.
#include <cmath>

#include "platform/PhysicsGeometry.h"
#include "platform/PhysicsInternal.h"

// While Box2D is in the middle of a step its world is locked and changing it aborts; any such
// change is queued and applied right after the step instead.
#define PHYSICS_DEFER_IF_LOCKED(...)                                   \
  do {                                                                 \
    if (world_ && world_->Locked()) {                                  \
      world_->Mutate(alive_, [=, this] { __VA_ARGS__; });              \
      return;                                                          \
    }                                                                  \
  } while (0)

namespace platform::physics {

inline bool FiniteF(float v) { return std::isfinite(v); }
inline bool FiniteV(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool InRange(Vec2 v) {
  return FiniteV(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate;
}
inline constexpr float kDegPerRad = 57.29577951308232f;
inline const GeometryTolerance kTol{};

}  // namespace platform::physics
