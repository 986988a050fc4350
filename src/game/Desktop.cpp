// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Desktop.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/SuperGlobal.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"

namespace desktop {
namespace {

// "A,B" as two whole numbers.
bool ReadPair(const std::string& text, int& a, int& b) {
  // A missing comma or a half that is no number fails the whole pair. The first number may have
  // been stored by then, so callers must not use a and b after a failure.
  const std::size_t comma = text.find(',');
  return comma != std::string::npos && SuperGlobal::TryParseInt(text.substr(0, comma), a) &&
         SuperGlobal::TryParseInt(text.substr(comma + 1), b);
}

// Everything the signal handler uses is made ready before: it may only call functions that
// are safe in a handler (write, execv, signal, raise).
struct CrashExec {
  // Fixed arrays, because the handler must not allocate memory; argv points into them and into
  // static strings.
  std::array<char, 4096> executable{};
  std::array<char, 4096> logPath{};
  std::array<char*, 5> argv{};
  bool armed = false;
};
CrashExec gCrash;
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
const char kCrashLine[] = "Fifty Up crashed while starting\n";

extern "C" void OnStartupCrash(int signal) {
  if (gCrash.armed) {
    // Disarming first means that a second fatal signal does not try the fresh run again. execv
    // returns only when it fails, and then the default action below ends the process.
    gCrash.armed = false;
    (void)!::write(STDERR_FILENO, kCrashLine, sizeof kCrashLine - 1);
    ::execv(gCrash.executable.data(), gCrash.argv.data());
  }
  // No fresh run to be had: die of the signal as the system would have it.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

bool CopyInto(std::array<char, 4096>& out, const std::string& text) {
  // The text must leave room for its terminating zero, so 4095 characters is the longest that
  // fits.
  if (text.size() >= out.size()) return false;
  std::memcpy(out.data(), text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// Only the size is required, from 64 to 16384 each way, both included. An unreadable position
// moves the window off every display, and anything but "YES" means not full screen.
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
  // With no data folder to be found there is no store to open, and the caller goes without a
  // remembered window.
  if (directory.empty()) return std::nullopt;
  return ReadWindowGeometry(*platform::KeyValueStore::Open(directory));
}

void SaveWindowGeometry(platform::Engine& engine) {
  const std::optional<platform::WindowGeometry> g = engine.GetWindowGeometry();
  Main* main = Main::Instance();
  PlayerData* data = main ? static_cast<PlayerData*>(main->oPlayerData) : nullptr;
  // This must run while Main and its player data still exist; otherwise, or when the engine
  // reports no geometry, the stored values stay as they were.
  if (!g || !data) return;
  data->SetKey(kWindowSizeKey, std::to_string(g->width) + "," + std::to_string(g->height), false);
  data->SetKey(kWindowPositionKey, std::to_string(g->x) + "," + std::to_string(g->y), false);
  data->SetKey(kWindowFullScreenKey, g->fullscreen ? "YES" : "NO", true);
}

void PauseWithWindow(platform::Engine& engine) {
  engine.SetActiveHandler([](bool active) {
    // Main is looked up at each change and not captured, since the handler can be called while
    // there is no game.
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
  // The box comes last, so the message is already on stderr and in the log whatever becomes of the
  // box.
  if (windowed) platform::Engine::ShowErrorBox("Fifty Up", message);
}

void GuardStartup(const std::string& executable, const std::string& logPath, bool windowed) {
  // execv wants writable char pointers, and the handler uses these after this function has
  // returned, hence static arrays. The text must match kStartupCrashOption.
  static char option[] = "--startup-crash";
  static char headless[] = "--headless";
  static char name[] = "fifty-up";
  // A path that is empty or too long leaves the guard off, and a crash then ends the process in
  // the usual way. "-" stands for no log.
  if (executable.empty() || !CopyInto(gCrash.executable, executable) ||
      !CopyInto(gCrash.logPath, logPath.empty() ? "-" : logPath))
    return;
  // The first null ends the list: a windowed game runs "fifty-up --startup-crash LOG", a headless
  // one adds "--headless".
  gCrash.argv = {name, option, gCrash.logPath.data(), windowed ? nullptr : headless, nullptr};
  // The handler may run as soon as it is installed, so everything it reads is complete before the
  // loop.
  gCrash.armed = true;
  for (int s : kFatalSignals) ::signal(s, OnStartupCrash);
}

void EndStartupGuard() {
  // Without an armed guard no handlers were installed, so the signals are left alone.
  if (!gCrash.armed) return;
  gCrash.armed = false;
  for (int s : kFatalSignals) ::signal(s, SIG_DFL);
}

std::string OwnExecutable() {
  std::error_code ec;
  // The link is kept by Linux. With the error code a failure gives "" instead of an exception, and
  // GuardStartup does nothing with an empty path.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : self.string();
}

int ShowStartupCrash(const std::string& logPath, bool windowed) {
  std::string message = "Fifty Up stopped while it was starting, and could not go on.";
  // "-" is what GuardStartup passes when there is no log, so no file is named then.
  if (!logPath.empty() && logPath != "-")
    message += "\n\nWhat happened is in the log: " + logPath + "\nPlease send that file with your report.";
  ShowStartupError(message, windowed);
  return 1;
}

}  // namespace desktop
