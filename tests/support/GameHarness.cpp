// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/TavObject.h"
#include "platform/Log.h"
#include "game/GameApp.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"

// Starts a headless engine on its own data folder, optionally builds the whole game in it, and
// feeds it scripted input frame by frame. The constructor settles the folder and the config before
// the engine starts, and the start screen before the scene is built. The input helpers write a
// touch script stamped with coming frame numbers, install it, then step far enough for it to play
// out.
GameHarness::GameHarness(HarnessOptions options) {
  std::random_device rd;
  ownDataDir_ = options.dataDirectory.empty();
  // Two random numbers in the name keep harnesses in parallel test processes from sharing a
  // folder.
  dataDir_ = ownDataDir_ ? std::filesystem::temp_directory_path() /
                               ("fiftyup-test-" + std::to_string(rd()) + std::to_string(rd()))
                         : options.dataDirectory;
  std::filesystem::create_directories(dataDir_);
  platform::ClearLogLines();
  platform::EngineConfig config;
  config.headless = true;
  config.width = options.width;
  config.height = options.height;
  config.fixedClock = true;
  config.seed = options.seed;
  config.dataDirectory = dataDir_.string();
  engine_ = std::make_unique<platform::Engine>(config);
  engine_->Start();
  Main::ScreenAfterSplash() = options.startScreen.empty() ? "Main Menu" : options.startScreen;
  DefineSpriteMaterials();
  if (options.buildGame) BuildScene();
}

GameHarness::~GameHarness() {
  // The engine ends first, while its data folder still exists.
  engine_.reset();
  // The start screen is static and outlives this harness, so it goes back to the default for the
  // next one.
  Main::ScreenAfterSplash() = "Main Menu";
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code ec;
  if (ownDataDir_) std::filesystem::remove_all(dataDir_, ec);
}

Main* GameHarness::Driver() { return Main::Instance(); }

void GameHarness::Step(int n, bool render) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(render);
}

TavObject* GameHarness::Find(const std::string& sceneObjectName) {
  platform::SceneObject* so = engine_->Find(sceneObjectName);
  return so ? so->GetComponent<TavObject>() : nullptr;
}

void ScriptedTap(GameHarness& game, float x, float y) {
  const long long now = game.Engine().GetTime().frameCount;
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  std::vector<ScriptedTouch> script;
  std::string error;
  // At frame 40, a tap at (100, 200) reads "40 down 100.000000 200.000000" and "41 up 100.000000
  // 200.000000". A failed parse returns here, so nothing is installed or stepped.
  ASSERT_TRUE(TouchScript::Parse(std::to_string(now) + " down" + at + std::to_string(now + 1) + " up" + at, script, error))
      << error;
  TouchScript::Install(script);
  game.Step(3);
}

void ScriptedKeys(GameHarness& game, const std::vector<std::string>& keys, int after) {
  std::string text;
  const long long now = game.Engine().GetTime().frameCount;
  // Keys Tab and Return at frame 40 give "40 key Tab" and "41 key Return"; the step below then
  // runs 2 + after frames.
  for (std::size_t i = 0; i < keys.size(); ++i)
    text += std::to_string(now + static_cast<long long>(i)) + " key " + keys[i] + "\n";
  std::vector<ScriptedTouch> script;
  std::string error;
  ASSERT_TRUE(TouchScript::Parse(text, script, error)) << error;
  TouchScript::Install(script);
  game.Step(static_cast<int>(keys.size()) + after);
}

std::filesystem::path GalleryFolder(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / name;
  std::filesystem::create_directories(p);
  return p;
}

bool SaveShot(GameHarness& game, const std::string& gallery, const std::string& name) {
  // Step does not draw by default, so the picture needs this rendered frame; it also moves the
  // game on by one frame.
  game.Step(1, true);
  return game.Engine().SaveScreenshot((GalleryFolder(gallery) / (name + ".png")).string());
}
