// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Desktop.h"

#include <cstdio>

#include "framework/SuperGlobal.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"

namespace desktop {
namespace {

// "A,B" as two whole numbers.
bool ReadPair(const std::string& text, int& a, int& b) {
  const std::size_t comma = text.find(',');
  return comma != std::string::npos && SuperGlobal::TryParseInt(text.substr(0, comma), a) &&
         SuperGlobal::TryParseInt(text.substr(comma + 1), b);
}

}  // namespace

std::optional<platform::WindowGeometry> ReadWindowGeometry(const platform::KeyValueStore& store) {
  platform::WindowGeometry g;
  // A size the window could not sensibly have (a damaged or hand-edited store) is ignored.
  if (!ReadPair(store.GetKey(kWindowSizeKey), g.width, g.height) || g.width < 64 || g.height < 64 ||
      g.width > 16384 || g.height > 16384)
    return std::nullopt;
  if (!ReadPair(store.GetKey(kWindowPositionKey), g.x, g.y)) g.x = g.y = -100000;  // not on any display
  g.fullscreen = store.GetKey(kWindowFullScreenKey) == "YES";
  return g;
}

std::optional<platform::WindowGeometry> LoadWindowGeometry(const std::string& dataDirectory) {
  const std::string directory = dataDirectory.empty() ? platform::DefaultDataDirectory() : dataDirectory;
  if (directory.empty()) return std::nullopt;
  return ReadWindowGeometry(*platform::KeyValueStore::Open(directory));
}

void SaveWindowGeometry(platform::Engine& engine) {
  const std::optional<platform::WindowGeometry> g = engine.GetWindowGeometry();
  Main* main = Main::Instance();
  PlayerData* data = main ? static_cast<PlayerData*>(main->oPlayerData) : nullptr;
  if (!g || !data) return;
  data->SetKey(kWindowSizeKey, std::to_string(g->width) + "," + std::to_string(g->height), false);
  data->SetKey(kWindowPositionKey, std::to_string(g->x) + "," + std::to_string(g->y), false);
  data->SetKey(kWindowFullScreenKey, g->fullscreen ? "YES" : "NO", true);
}

void PauseWithWindow(platform::Engine& engine) {
  engine.SetActiveHandler([](bool active) {
    Main* main = Main::Instance();
    if (!main) return;
    platform::Log(active ? "Desktop: window active again, game goes on" : "Desktop: window inactive, game paused");
    if (active) {
      main->UnPauseGame();
    } else {
      main->PauseGame();
    }
  });
}

void ShowStartupError(const std::string& message, bool windowed) {
  std::fprintf(stderr, "%s\n", message.c_str());
  platform::Log(message);
  if (windowed) platform::Engine::ShowErrorBox("Fifty Up", message);
}

}  // namespace desktop
