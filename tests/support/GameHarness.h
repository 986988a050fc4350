// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real game, headless, on a fixed clock of 1/60 s a frame, with a temporary data folder:
// tests step frames, look objects up by name and read the log.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <utility>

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

  // The whole game on a screen of this size, opening `start` after the splash.
  static HarnessOptions Sized(int w, int h, std::string start = "Main Menu") {
    HarnessOptions o;
    o.width = w;
    o.height = h;
    o.startScreen = std::move(start);
    return o;
  }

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

// A tap the way a player makes one: a scripted finger down at (x, y) in screen pixels (the
// letterbox included) this frame and up the next, through the real input path; then three
// frames so that the screen has acted on it.
void ScriptedTap(GameHarness& game, float x, float y);

// Keys pressed the way a keyboard sends them: one a frame through the touch script's key lines
// (SDL's key names: "Tab", "Return", "Left" ...), then `after` frames more.
void ScriptedKeys(GameHarness& game, const std::vector<std::string>& keys, int after);

// A folder beside the test program for the pictures of one gallery, made if missing.
std::filesystem::path GalleryFolder(const std::string& name);
// Draws the current frame and writes it as `name`.png into that gallery; false if it failed.
bool SaveShot(GameHarness& game, const std::string& gallery, const std::string& name);
