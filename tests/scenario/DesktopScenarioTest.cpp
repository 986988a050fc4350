// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a desktop: it pauses with its window, M mutes it, it remembers its window in the
// store, it writes its log file, and an installed copy finds its assets from its own prefix.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/Desktop.h"
#include "game/GameApp.h"
#include "platform/Audio.h"
#include "platform/KeyValueStore.h"
#include "shell/Main.h"
#include "shell/Sounds.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;
using platform::WindowEvent;

bool MusicPlaying() {
  for (const platform::SourceState& s : platform::Audio::Get().Sources())
    if (s.playing && s.clip.find("Music") != std::string::npos) return true;
  return false;
}

void ToMainMenu(GameHarness& game) {
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
  game.Step(30);
}

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

Outcome RunCommand(const std::string& command) {
  Outcome r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("fiftyup-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The share of pixels of a PNG that are not near black.
double LitShare(const fs::path& png) {
  SDL_Surface* raw = IMG_Load(png.string().c_str());
  if (!raw) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return 0;
  long lit = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2] > 90) ++lit;
  }
  const double share = static_cast<double>(lit) / (static_cast<double>(s->w) * s->h);
  SDL_FreeSurface(s);
  return share;
}

}  // namespace

TEST(DesktopScenario, TheGamePausesWhileTheWindowIsInactive) {
  // Each row: window events one after the other, and whether the game runs after each.
  struct Case {
    std::vector<WindowEvent> events;
    std::vector<bool> runs;
  };
  const Case cases[] = {
      {{WindowEvent::FocusLost, WindowEvent::FocusGained}, {false, true}},
      {{WindowEvent::Minimised, WindowEvent::Restored}, {false, true}},
      // Minimised and unfocused: only the return of both lets the game go on.
      {{WindowEvent::FocusLost, WindowEvent::Minimised, WindowEvent::FocusGained, WindowEvent::Restored},
       {false, false, false, true}},
  };
  for (const Case& c : cases) {
    GameHarness game;
    ToMainMenu(game);
    desktop::PauseWithWindow(game.Engine());
    ASSERT_TRUE(MusicPlaying()) << "the main menu plays its music";
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      game.Engine().HandleWindowEvent(c.events[i]);
      const float before = game.Engine().GetTime().time;
      game.Step(20);
      const float after = game.Engine().GetTime().time;
      const bool runs = c.runs[i];
      SCOPED_TRACE("event " + std::to_string(i));
      EXPECT_EQ(game.Engine().WindowActive(), runs);
      EXPECT_EQ(game.Engine().GetTime().timeScale, runs ? 1.0f : 0.0f);
      EXPECT_EQ(after > before, runs) << "game time " << before << " -> " << after;
      EXPECT_EQ(platform::Audio::Get().Paused(), !runs);
      EXPECT_EQ(MusicPlaying(), runs);
      EXPECT_EQ(game.Driver()->oSounds->MusicOn, runs);
    }
  }
}

TEST(DesktopScenario, MMutesAndUnmutesExceptWhileTyping) {
  GameHarness game;
  ToMainMenu(game);
  platform::Engine& engine = game.Engine();
  bool pressM = false;
  engine.AddInputHook([&] {
    if (pressM) engine.GetInput().KeyDown("M", false);
    pressM = false;
  });
  auto press = [&] {
    pressM = true;
    game.Step();
  };
  EXPECT_FALSE(engine.Muted());
  press();
  EXPECT_TRUE(engine.Muted());
  EXPECT_TRUE(platform::Audio::Get().Muted());
  game.Step(10);
  EXPECT_TRUE(engine.Muted()) << "a key press toggles once";
  press();
  EXPECT_FALSE(engine.Muted());
  EXPECT_FALSE(platform::Audio::Get().Muted());
  // An "m" typed into a player's name is a letter, not the mute key.
  engine.GetInput().StartTextInput();
  press();
  EXPECT_FALSE(engine.Muted());
  engine.GetInput().StopTextInput();
  press();
  EXPECT_TRUE(engine.Muted());
}

TEST(DesktopScenario, MuteOptionStartsMuted) {
  GameOptions options;
  std::string error;
  ASSERT_EQ(ParseCommandLine({"--headless", "--mute"}, options, error), ParseResult::Run) << error;
  EXPECT_TRUE(options.mute);
  platform::EngineConfig config;
  config.headless = true;
  config.muted = options.mute;
  platform::Engine engine(config);
  ASSERT_TRUE(engine.Start());
  EXPECT_TRUE(engine.Muted());
  EXPECT_TRUE(engine.GetAudio().Muted());
}

TEST(DesktopWindow, ReadsTheRememberedWindowFromTheStore) {
  struct Case {
    const char* size;
    const char* position;
    const char* fullscreen;
    bool found;
    platform::WindowGeometry expected;
  };
  const Case cases[] = {
      {"600,800", "40,30", "NO", true, {40, 30, 600, 800, false}},
      {"1200,900", "0,0", "YES", true, {0, 0, 1200, 900, true}},
      {"600,800", "", "", true, {-100000, -100000, 600, 800, false}},  // no place: the game centres it
      {"", "40,30", "NO", false, {}},
      {"20,800", "40,30", "NO", false, {}},  // too small to be a window
      {"600x800", "40,30", "NO", false, {}},
      {"600,", "40,30", "NO", false, {}},
      {"99999,800", "40,30", "NO", false, {}},
  };
  for (const Case& c : cases) {
    auto store = platform::KeyValueStore::OpenInMemory();
    store->SetKey(desktop::kWindowSizeKey, c.size, false);
    store->SetKey(desktop::kWindowPositionKey, c.position, false);
    store->SetKey(desktop::kWindowFullScreenKey, c.fullscreen, false);
    const auto g = desktop::ReadWindowGeometry(*store);
    ASSERT_EQ(g.has_value(), c.found) << c.size;
    if (!g) continue;
    EXPECT_EQ(g->x, c.expected.x) << c.size;
    EXPECT_EQ(g->y, c.expected.y) << c.size;
    EXPECT_EQ(g->width, c.expected.width) << c.size;
    EXPECT_EQ(g->height, c.expected.height) << c.size;
    EXPECT_EQ(g->fullscreen, c.expected.fullscreen) << c.size;
  }
}

// A windowed run on SDL's dummy display: the window's size goes into the store at exit and
// comes back from it on the next run; the log goes to $XDG_STATE_HOME.
TEST(DesktopWindow, AWindowedRunRemembersItsSizeAndWritesItsLog) {
  const fs::path dir = TempDir("window");
  const fs::path data = dir / "data", state = dir / "state";
  const std::string game = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME=" + Quoted(state) + " " +
                           Quoted(FIFTYUP_GAME_BINARY) + " --frames 3 --data-dir " + Quoted(data);
  auto stored = [&](const char* key) { return platform::KeyValueStore::Open(data.string())->GetKey(key); };

  Outcome first = RunCommand(game + " --size 500x700");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_EQ(stored(desktop::kWindowSizeKey), "500,700");
  EXPECT_EQ(stored(desktop::kWindowFullScreenKey), "NO");
  EXPECT_GT(fs::file_size(state / "fifty-up" / "fifty-up.log"), 0u);

  // Resized by the person between runs: the next run opens at that size (the dummy display's
  // own default would be another) and keeps it.
  platform::KeyValueStore::Open(data.string())->SetKey(desktop::kWindowSizeKey, "520,760", true);
  Outcome second = RunCommand(game);
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_EQ(stored(desktop::kWindowSizeKey), "520,760");
  // Player data written by the game is still there beside it.
  EXPECT_NE(platform::KeyValueStore::Open(data.string())->Size(), 0u);
  fs::remove_all(dir);
}

// The sound mixer and its codec libraries are loaded when a window's run opens its sound
// device, not by the dynamic linker before the game starts; a headless run never loads them.
TEST(DesktopStartup, TheMixerIsLoadedWhenTheSoundDeviceOpensAndNotBefore) {
  const fs::path dir = TempDir("mixer");
  const std::string run = "LD_DEBUG=files SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME=" +
                          Quoted(dir / "state") + " " + Quoted(FIFTYUP_GAME_BINARY) + " --frames 30 --data-dir " +
                          Quoted(dir / "data");
  const Outcome windowed = RunCommand(run + " --size 500x700");
  ASSERT_EQ(windowed.code, 0) << windowed.output;
  EXPECT_NE(windowed.output.find("file=libSDL2_mixer-2.0.so.0 [0];  dynamically loaded by"), std::string::npos)
      << windowed.output.substr(0, 4000);
  EXPECT_EQ(windowed.output.find("file=libSDL2_mixer-2.0.so.0 [0];  needed by"), std::string::npos);
  EXPECT_EQ(windowed.output.find("no mixer"), std::string::npos);
  const Outcome headless = RunCommand(run + " --headless");
  ASSERT_EQ(headless.code, 0) << headless.output;
  EXPECT_EQ(headless.output.find("libSDL2_mixer"), std::string::npos);
  fs::remove_all(dir);
}

// The size of a PNG, {0, 0} when it cannot be read.
std::pair<int, int> PictureSize(const fs::path& png) {
  SDL_Surface* s = IMG_Load(png.string().c_str());
  if (!s) return {0, 0};
  const std::pair<int, int> size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

// F11 in a real X window on a display with no window manager (Xvfb): nobody carries out a
// full-screen request there, so the game covers the display with its window itself, draws its
// frame into the size the window really has, and a second F11 gives the window back its size.
TEST(DesktopWindow, F11WithoutAWindowManagerFillsTheDisplayAndASecondF11RestoresTheWindow) {
  if (RunCommand("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = TempDir("fullscreen");
  const fs::path data = dir / "data", state = dir / "state", script = dir / "keys.txt";
  {
    std::FILE* f = std::fopen(script.string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("60 key F11\n120 key F11\n", f);
    std::fclose(f);
  }
  const fs::path before = dir / "before.png", full = dir / "full.png", after = dir / "after.png";
  // In a sanitizer build the leak check stays off for this run: a real X window brings in
  // D-Bus and the OpenGL driver, which leave a few allocations at exit (in libdbus and in the
  // unloaded driver, not in the game). Address and undefined-behaviour checks stay on.
  Outcome run = RunCommand("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
                           "XDG_STATE_HOME=" + Quoted(state) +
                           " xvfb-run -a -s \"-screen 0 1366x768x24\" " + Quoted(FIFTYUP_GAME_BINARY) +
                           " --size 600x700 --frames 180 --touch-script " + Quoted(script) + " --data-dir " +
                           Quoted(data) + " --screenshot " + Quoted(before) + "@50 --screenshot " + Quoted(full) +
                           "@100 --screenshot " + Quoted(after) + "@170");
  ASSERT_EQ(run.code, 0) << run.output;
  // The window system's own word on the window's size after each F11.
  EXPECT_NE(run.output.find("Engine: full screen on, the window is 1366x768"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Engine: full screen off, the window is 600x700"), std::string::npos) << run.output;
  // What the screen showed: the window, the whole display, the window again.
  EXPECT_EQ(PictureSize(before), std::make_pair(600, 700));
  EXPECT_EQ(PictureSize(full), std::make_pair(1366, 768));
  EXPECT_EQ(PictureSize(after), std::make_pair(600, 700));
  EXPECT_GT(LitShare(full), 0.9);
  // The window to come back to next time is the window, not the display.
  auto stored = [&](const char* key) { return platform::KeyValueStore::Open(data.string())->GetKey(key); };
  EXPECT_EQ(stored(desktop::kWindowSizeKey), "600,700");
  EXPECT_EQ(stored(desktop::kWindowFullScreenKey), "NO");
  fs::remove_all(dir);
}

// Installed into a staging folder as a package would be, the game runs from any folder and
// draws the main menu from its installed assets; without them it says where it looked.
TEST(Install, TheInstalledGameFindsItsAssetsFromItsPrefix) {
  const fs::path dir = TempDir("install");
  const fs::path stage = dir / "stage";
  Outcome install = RunCommand("DESTDIR=" + Quoted(stage) + " " + Quoted(FIFTYUP_CMAKE_COMMAND) + " --install " +
                        Quoted(FIFTYUP_BUILD_DIR) + " --prefix /usr");
  ASSERT_EQ(install.code, 0) << install.output;
  const fs::path usr = stage / "usr";
  for (const char* file : {"bin/fifty-up", "share/fifty-up/images/QuenSplash.png", "share/fifty-up/sounds",
                           "share/fifty-up/fonts/Arialdata.ttf", "share/applications/fifty-up.desktop",
                           "share/icons/hicolor/48x48/apps/fifty-up.png",
                           "share/icons/hicolor/scalable/apps/fifty-up.svg", "share/man/man6/fifty-up.6",
                           "share/doc/fifty-up/COPYING", "share/doc/fifty-up/SOURCES.md",
                           "share/doc/fifty-up/copyright", "share/doc/fifty-up/licenses/CC-BY-SA-4.0.txt"})
    EXPECT_TRUE(fs::exists(usr / file)) << file;

  // From another folder, with no source tree in reach of the binary.
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string env = "cd " + Quoted(elsewhere) + " && SDL_AUDIODRIVER=dummy ";
  Outcome menu = RunCommand(env + Quoted(usr / "bin/fifty-up") + " --headless --frames 400 --data-dir " +
                     Quoted(dir / "data") + " --screenshot menu.png");
  ASSERT_EQ(menu.code, 0) << menu.output;
  EXPECT_GT(LitShare(elsewhere / "menu.png"), 0.5) << "the main menu, not a black screen";

  // The binary without its assets, and a wrong --assets: exit 1 naming the places looked in.
  fs::create_directories(dir / "lonely/bin");
  fs::create_directories(dir / "empty/images");
  fs::copy_file(usr / "bin/fifty-up", dir / "lonely/bin/fifty-up");
  struct Case {
    std::string command, place;
  };
  const Case cases[] = {
      {Quoted(dir / "lonely/bin/fifty-up") + " --headless --frames 5", (dir / "lonely/share/fifty-up").string()},
      {Quoted(usr / "bin/fifty-up") + " --headless --frames 5 --assets " + Quoted(dir / "nowhere"),
       (dir / "nowhere").string()},
      {Quoted(usr / "bin/fifty-up") + " --headless --frames 5 --assets " + Quoted(dir / "empty"),
       (dir / "empty").string()},  // an images/ folder without the pictures
  };
  for (const Case& c : cases) {
    Outcome r = RunCommand(env + c.command + " --data-dir " + Quoted(dir / "data"));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("cannot find its pictures"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.place), std::string::npos) << r.output;
  }
  fs::remove_all(dir);
}

namespace {
// Runs `body` in a child process with its stdout and stderr caught; the child's wait status.
int InChild(void (*body)(), std::string& output) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    body();
    ::_exit(99);
  }
  ::close(fds[1]);
  std::array<char, 4096> buf{};
  for (ssize_t n; (n = ::read(fds[0], buf.data(), buf.size())) > 0;) output.append(buf.data(), static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}
}  // namespace

TEST(DesktopStartup, ACrashWhileStartingIsToldWithTheLogsPlace) {
  // Armed as the game arms it, a crash turns the process into a fresh run of the game that
  // says what happened and where the log is, and exits 1.
  std::string told;
  const int crashed = InChild(
      [] {
        desktop::GuardStartup(FIFTYUP_GAME_BINARY, "/var/tmp/kid/state/fifty-up/fifty-up.log", false);
        ::raise(SIGSEGV);
      },
      told);
  ASSERT_TRUE(WIFEXITED(crashed)) << told;
  EXPECT_EQ(WEXITSTATUS(crashed), 1) << told;
  EXPECT_NE(told.find("crashed while starting"), std::string::npos) << told;
  EXPECT_NE(told.find("stopped while it was starting"), std::string::npos) << told;
  EXPECT_NE(told.find("/var/tmp/kid/state/fifty-up/fifty-up.log"), std::string::npos) << told;

  // Once the game has started, a crash is an ordinary one again.
  std::string quiet;
  const int later = InChild(
      [] {
        desktop::GuardStartup(FIFTYUP_GAME_BINARY, "/var/tmp/kid/fifty-up.log", false);
        desktop::EndStartupGuard();
        ::raise(SIGSEGV);
      },
      quiet);
  ASSERT_TRUE(WIFSIGNALED(later)) << quiet;
  EXPECT_EQ(WTERMSIG(later), SIGSEGV);
  EXPECT_EQ(quiet.find("starting"), std::string::npos) << quiet;
}
