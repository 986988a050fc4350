// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame time. deltaTime is scaled by timeScale (0 pauses tweening, physics and timers);
// realtime keeps running regardless.
#include <chrono>

namespace platform {

// The system's monotonic clock (CLOCK_MONOTONIC on Linux) in milliseconds: the clock frames are
// stamped with, for lining them up with measurements made outside the game.
inline double MonotonicMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Time {
  float deltaTime = 0;          // scaled seconds of the current frame
  float unscaledDeltaTime = 0;  // seconds of the current frame
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  double realtime = 0;          // seconds since start, not scaled
  long long frameCount = 0;
  float fixedDeltaTime = 0.02f;    // physics step
  float maximumDeltaTime = 0.1f;   // a stalled frame never advances the game more than this
  int targetFrameRate = 60;
};

}  // namespace platform
