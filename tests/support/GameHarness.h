#pragma once
// The real game, headless, on a fixed clock of 1/60 s a frame, with a temporary data folder:
// tests step frames, look objects up by name and read the log.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"

class Main;
class TavObject;

struct HarnessOptions {
  int width = 768, height = 1024;
  std::uint64_t seed = 1;
  bool buildGame = true;  // false: only the engine, for tests that make their own objects
  std::string startScreen;
  // A data folder to use and keep (a second start of the game on the same player's data);
  // empty: a fresh temporary folder, removed with the harness.
  std::filesystem::path dataDirectory;

  // Only the engine, for tests that make their own objects.
  static HarnessOptions EngineOnly() {
    HarnessOptions o;
    o.buildGame = false;
    return o;
  }
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  platform::Engine& Engine() { return *engine_; }
  Main* Driver();
  // Runs n frames (not drawn unless `render`).
  void Step(int n = 1, bool render = false);
  // Runs frames until the predicate holds or `maxFrames` pass; returns whether it held.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }
  // The game object on the live scene object of that name, or null.
  TavObject* Find(const std::string& sceneObjectName);
  const std::filesystem::path& DataDirectory() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  bool ownDataDir_ = true;
  std::unique_ptr<platform::Engine> engine_;
};
