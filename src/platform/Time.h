// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame time. deltaTime is scaled by timeScale (0 pauses tweening, physics and timers);
// realtime keeps running regardless.

namespace platform {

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
