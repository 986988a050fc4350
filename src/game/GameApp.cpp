#include "game/GameApp.h"

#include "game/FrameTimes.h"
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "framework/MainCamera.h"
#include "framework/global.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "shell/Main.h"
#include "shell/QuenSplash.h"
#include "shell/TouchScript.h"

namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int a = 0, b = 0;
  if (!SuperGlobal::TryParseInt(text.substr(0, x), a) || !SuperGlobal::TryParseInt(text.substr(x + 1), b))
    return false;
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = a;
  h = b;
  return true;
}

bool ParseCount(const std::string& text, long long& out) {
  if (text.empty() || text.size() > 12) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

void DumpObject(std::ostream& out, TavObject* o, int depth) {
  platform::SceneObject* so = o->GameObject();
  const platform::Vec3 p = so ? so->WorldPosition() : platform::Vec3{};
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << (so ? so->Name() : o->name) << " ["
      << o->ClassName() << "]";
  if (!o->name.empty() && so && o->name != so->Name()) out << " name=\"" << o->name << "\"";
  const float ptu = global::PixelsToUnits();  // world units to game pixels
  out << std::fixed << std::setprecision(1) << " pos=(" << p.x * ptu << ", " << p.y * ptu << ", "
      << p.z << ")" << std::setprecision(2) << " alpha=" << o->CurrAlpha
      << " visible=" << (o->CurrVisible && o->VisibleFromParent ? "yes" : "no") << "\n";
  for (TavObject* c : o->Children()) DumpObject(out, c, depth + 1);
}

}  // namespace

std::string UsageText() {
  return R"(Usage: fifty-up [options]

  --headless            run without a window or sound device (software renderer)
  --size WxH            screen size in pixels (default: a portrait window that fits the
                        desktop; 768x1024 headless)
  --frames N            run N frames on a fixed clock of 1/60 s each, then exit
  --screenshot FILE[@FRAME]
                        write a PNG of the last frame (or of frame FRAME); repeatable
  --touch-script FILE   play timed touches from FILE (see below)
  --dump-tree           print the game's object tree at exit
  --data-dir DIR        keep the player's data in DIR (default $XDG_DATA_HOME/fifty-up,
                        else ~/.local/share/fifty-up)
  --seed N              seed the random generator (repeatable runs)
  --start-screen NAME   the screen shown after the splash instead of "Main Menu"
  --assets DIR          the folder holding images/, sounds/ and fonts/
  --fullscreen          start in full screen (F11 toggles it)
  --frame-times FILE    write what every frame cost to FILE as CSV: frame, screen,
                        simulation, prepare, submit and present/read-back milliseconds,
                        draw batches, drawables, physics bodies, the monotonic clock
                        in milliseconds and the overdraw (screen area drawn, in screens)
  --help                show this text
  --version             print the version

Touch script: one touch per line, "FRAME TYPE X Y" with FRAME the frame number (from 0),
TYPE one of down, move, up (or 1, 2, 3) and X, Y in game pixels from the bottom-left corner
of the game area. "FRAME back" presses the back key. Lines starting with # are comments.

Keys: Escape is the back key; F11 toggles full screen.
)";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, GameOptions& options, std::string& error) {
  auto value = [&](std::size_t& i, const std::string& flag, std::string& out) {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") return ParseResult::Help;
    if (a == "--version") return ParseResult::Version;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--dump-tree") {
      options.dumpTree = true;
    } else if (a == "--size") {
      if (!value(i, a, v)) return ParseResult::Error;
      if (!ParseSize(v, options.width, options.height)) {
        error = "--size wants WIDTHxHEIGHT between 64 and 8192, not \"" + v + "\"";
        return ParseResult::Error;
      }
    } else if (a == "--frames") {
      if (!value(i, a, v)) return ParseResult::Error;
      if (!ParseCount(v, options.frames)) {
        error = "--frames wants a number of frames, not \"" + v + "\"";
        return ParseResult::Error;
      }
    } else if (a == "--screenshot") {
      if (!value(i, a, v)) return ParseResult::Error;
      ScreenshotRequest r;
      const std::size_t at = v.rfind('@');
      r.path = v;
      if (at != std::string::npos) {
        long long frame = 0;
        if (!ParseCount(v.substr(at + 1), frame)) {
          error = "--screenshot FILE@FRAME wants a frame number, not \"" + v.substr(at + 1) + "\"";
          return ParseResult::Error;
        }
        r.path = v.substr(0, at);
        r.frame = frame;
      }
      if (r.path.empty()) {
        error = "--screenshot needs a file name";
        return ParseResult::Error;
      }
      options.screenshots.push_back(r);
    } else if (a == "--seed") {
      if (!value(i, a, v)) return ParseResult::Error;
      long long s = 0;
      if (!ParseCount(v, s)) {
        error = "--seed wants a whole number, not \"" + v + "\"";
        return ParseResult::Error;
      }
      options.seed = static_cast<std::uint64_t>(s);
    } else if (a == "--data-dir") {
      if (!value(i, a, options.dataDirectory)) return ParseResult::Error;
    } else if (a == "--assets") {
      if (!value(i, a, options.assetDirectory)) return ParseResult::Error;
    } else if (a == "--start-screen") {
      if (!value(i, a, options.startScreen)) return ParseResult::Error;
    } else if (a == "--frame-times") {
      if (!value(i, a, options.frameTimes)) return ParseResult::Error;
    } else if (a == "--touch-script") {
      if (!value(i, a, options.touchScript)) return ParseResult::Error;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return ParseResult::Error;
    }
  }
  if (options.frames < 0 && options.headless) options.frames = 600;
  return ParseResult::Run;
}

void DumpTree(std::ostream& out) {
  if (!platform::Engine::Exists()) return;
  for (platform::SceneObject* so : platform::Engine::Get().GetScene().LiveObjects()) {
    if (so->Parent()) continue;
    auto* o = so->GetComponent<TavObject>();
    if (o && !o->Parent) DumpObject(out, o, 0);
  }
}

void DefineSpriteMaterials() {
  platform::Resources& res = platform::Engine::Get().GetResources();
  for (const char* name : {"TavSpriteMaterial", "TavSpriteMaterialFadeUp", "TavSpriteMaterialFadeDown"})
    res.DefineMaterial(name, {1, 1, 1, 1});
}

void BuildScene() {
  platform::Engine& engine = platform::Engine::Get();
  platform::SceneObject* cameraObject = engine.CreateObject("Camera");
  engine.SetMainCamera(cameraObject->AddComponent<platform::Camera>());
  cameraObject->AddComponent<MainCamera>();
  engine.CreateObject("Main")->AddComponent<Main>();
}

int RunGame(const GameOptions& options) {
  platform::EngineConfig config;
  config.headless = options.headless;
  // Headless runs draw with offscreen OpenGL where it works (fast frames), else in software.
  config.headlessRenderer = platform::HeadlessRenderer::Auto;
  config.width = options.width;
  config.height = options.height;
  config.fixedClock = options.frames >= 0;
  config.fullscreen = options.fullscreen;
  config.seed = options.seed;
  config.assetDirectory = options.assetDirectory;
  config.dataDirectory = options.dataDirectory;
  platform::SetLogToStderr(true);
  platform::Engine engine(config);
  // The splash's picture decodes while the window and the renderer are made.
  engine.GetResources().Prefetch(QuenSplash::FirstPictures());
  if (!engine.Start()) {
    std::fprintf(stderr, "Fifty Up could not start: %s\n",
                 platform::LogLines().empty() ? "no display" : platform::LogLines().back().c_str());
    return 1;
  }
  if (!options.startScreen.empty()) Main::ScreenAfterSplash() = options.startScreen;

  if (!options.touchScript.empty()) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    if (!TouchScript::Load(options.touchScript, touches, error)) {
      std::fprintf(stderr, "fifty-up: %s\n", error.c_str());
      return 2;
    }
    TouchScript::Install(std::move(touches));
  }
  FrameTimes frameTimes;
  if (!options.frameTimes.empty() && !frameTimes.Open(options.frameTimes)) {
    std::fprintf(stderr, "fifty-up: could not write the frame times to %s\n", options.frameTimes.c_str());
    return 2;
  }
  DefineSpriteMaterials();
  BuildScene();

  int failures = 0;
  auto shoot = [&](const std::string& path) {
    if (!engine.SaveScreenshot(path)) {
      std::fprintf(stderr, "Fifty Up: could not write the screenshot %s\n", path.c_str());
      ++failures;
    }
  };
  for (long long frame = 0; !engine.QuitRequested() && (options.frames < 0 || frame < options.frames); ++frame) {
    bool wanted = false;
    for (const ScreenshotRequest& r : options.screenshots) wanted = wanted || r.frame == frame;
    engine.RunFrame(!options.headless || wanted);
    for (const ScreenshotRequest& r : options.screenshots)
      if (r.frame == frame) shoot(r.path);
    if (frameTimes.IsOpen()) {
      const Main* main = Main::Instance();
      frameTimes.Write(engine.LastFrameTiming(), main ? main->CurrentScreenName : "",
                       platform::PhysicsWorld::Get().Stats().bodies);
    }
  }
  for (const ScreenshotRequest& r : options.screenshots)
    if (r.frame < 0 || (options.frames >= 0 && r.frame >= options.frames)) shoot(r.path);
  if (options.dumpTree) DumpTree(std::cout);
  if (!frameTimes.Close()) {
    std::fprintf(stderr, "fifty-up: could not write the frame times to %s\n", options.frameTimes.c_str());
    ++failures;
  }
  return failures ? 1 : 0;
}
