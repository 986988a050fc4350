// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small conversions every part of the physics world uses: game pixels to scene units, the screen
// scale, random numbers, and velocities given in game pixels per second.
#include <string>

#include "framework/global.h"
#include "platform/PhysicsComponents.h"

namespace tavphysics {
inline std::string Num(float v) { return global::FloatToString(v); }
inline float S() { return global::ScreenScale(); }
inline float Ptu() { return global::PixelsToUnits(); }
inline float Rand(float low, float high) { return global::RandomNumber(low, high, false); }

// Velocities are worked out in game pixels per second; the engine takes scene units.
inline void SetVelocityPixels(platform::RigidBody* body, float vx, float vy) {
  if (body) body->SetVelocity({vx / Ptu(), vy / Ptu()});
}

inline void Stop(platform::RigidBody* body) {
  if (!body) return;
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(0);
}
}  // namespace tavphysics
