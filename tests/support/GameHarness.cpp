#include "support/GameHarness.h"

#include <random>

#include "framework/TavObject.h"
#include "platform/Log.h"
#include "game/GameApp.h"
#include "shell/Main.h"

GameHarness::GameHarness(HarnessOptions options) {
  std::random_device rd;
  ownDataDir_ = options.dataDirectory.empty();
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
  engine_.reset();
  Main::ScreenAfterSplash() = "Main Menu";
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
