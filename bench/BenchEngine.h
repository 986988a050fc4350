// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless engine on a fixed clock with a fixed seed, for benchmarks that need the game's
// objects but no window.
#include <memory>
#include <string>

#include "platform/Engine.h"

inline std::unique_ptr<platform::Engine> HeadlessEngine(const std::string& dataDirectory = "") {
  platform::EngineConfig config;
  config.headless = true;
  config.fixedClock = true;
  config.seed = 1;
  config.dataDirectory = dataDirectory;
  auto engine = std::make_unique<platform::Engine>(config);
  engine->Start();
  return engine;
}
