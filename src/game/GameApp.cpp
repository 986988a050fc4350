// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameApp.h"

#include "game/FrameTimes.h"
#include <algorithm>
#include <exception>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "facts/Phrases.h"
#include "facts/StateData.h"
#include "framework/MainCamera.h"
#include "game/Desktop.h"
#include "framework/global.h"
#include "game/Report.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Web.h"
#include "promotion/AppAutomation.h"
#include "shell/Main.h"
#include "shell/QuenSplash.h"
#include "shell/Sounds.h"
#include "shell/TouchScript.h"

namespace {

// Turns the command line into a GameOptions and then does the kind of run it asks for: a phrase
// list, quiz questions, a progress report or the game itself in a window or headless.
// ParseCommandLine fills the options, and RunGame either hands them to the report or calls
// RunGameUnguarded inside a catch that reports exceptions. That function checks the folders,
// starts the engine, sets the overrides and touches, builds the scene and then runs frames. The
// order matters, because the materials and the scene need a live engine and questions need one
// frame to have run. Failed outputs are counted and turn the exit code to 1.
bool ParseCount(const std::string& text, long long& out) {
  // At most 12 digits keeps v below 10^12, so the multiply and add cannot overflow a long long.
  // Empty text, signs and spaces are refused, so a parsed count is not negative and -1 stays free
  // to mean that an option was not given.
  if (text.empty() || text.size() > 12) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Written on success alone, so a refused text leaves the caller's default in place.
  out = v;
  return true;
}

// Digits, "x" (or "X"), digits: nothing else, as strictly as --frames.
bool ParseSize(const std::string& text, int& w, int& h) {
  // The text is split at the first x: "1024x768" gives "1024" and "768". A second x would land in
  // the right half, as in "10x20x30", and ParseCount refuses it there.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseCount(text.substr(0, x), a) || !ParseCount(text.substr(x + 1), b)) return false;
  // The range is checked while the values are still long long, so the casts to int cannot cut
  // anything off. Both ends are allowed, and w and h stay as they were when either side is out of
  // range.
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// An exact comparison with the shell's own table, capitals included, so a screen added to that
// table is accepted here with no further change.
bool IsScreenName(const std::string& name) {
  for (const Main::ScreenEntry& e : Main::ScreenTable())
    if (e.screenName == name) return true;
  return false;
}

// The quoted names, parted by commas, for the message about a wrong --start-screen. It reads the
// same table as IsScreenName, so the message lists just what would have been accepted.
std::string ScreenNames() {
  std::string names;
  for (const Main::ScreenEntry& e : Main::ScreenTable()) names += (names.empty() ? "\"" : ", \"") + e.screenName + "\"";
  return names;
}

// Prints one object and then its children one level deeper, two spaces a level. An object without
// a scene object still gets its line, with its own name and position zero.
void DumpObject(std::ostream& out, TavObject* o, int depth) {
  platform::SceneObject* so = o->GameObject();
  const platform::Vec3 p = so ? so->WorldPosition() : platform::Vec3{};
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << (so ? so->Name() : o->name) << " ["
      << o->ClassName() << "]";
  // The object's own name is added where it differs from the scene object's, which has been
  // printed already.
  if (!o->name.empty() && so && o->name != so->Name()) out << " name=\"" << o->name << "\"";
  const float ptu = global::PixelsToUnits();  // world units to game pixels
  // x and y are scaled to game pixels, while z is printed as it is. The stream keeps fixed and the
  // precision after the call, so each line sets them again: one decimal for the position, two for
  // alpha.
  out << std::fixed << std::setprecision(1) << " pos=(" << p.x * ptu << ", " << p.y * ptu << ", "
      << p.z << ")" << std::setprecision(2) << " alpha=" << o->CurrAlpha
      << " visible=" << (o->CurrVisible && o->VisibleFromParent ? "yes" : "no") << "\n";
  for (TavObject* c : o->Children()) DumpObject(out, c, depth + 1);
}

}  // namespace

// The text is fixed and not built from the parser, so an option added to ParseCommandLine needs
// its lines here too, and a changed default must be changed in both.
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
                        in milliseconds when the frame was presented (headless: its
                        pixels read back) and the overdraw (screen area drawn, in screens)
  --questions N         print N quiz questions as the game makes them for the current
                        player's question choices (all kinds when no player is chosen), one
                        record per line: question|choices|answer|captions|sentence|type|abbrev;
                        with --seed the same questions every time; then exit
  --mute                start with the sound muted (M toggles it)
  --report PLAYER       write PLAYER's progress (a profile number 1-6 or a name) to the
                        files below instead of playing; the store is only read
  --report-file FILE    the report as one HTML page (with --report)
  --report-csv FILE     the player's fact memory as CSV, one row per fact (with --report)
  --promotion-url URL   the promotion feed to fetch the maker's apps and news from
                        (http:// or https://); without it nothing is fetched
  --read-aloud on|off   read the game's words aloud, or not, whatever the player's setting
  --list-phrases        print every phrase the voice can say (clip name, tab, text) and exit
  --help                show this text
  --version             print the version

Touch script: one touch per line, "FRAME TYPE X Y" with FRAME the frame number (from 0),
TYPE one of down, move, up (or 1, 2, 3) and X, Y in game pixels from the bottom-left corner
of the game area. "FRAME back" presses the back key; "FRAME key NAME" presses a key by its SDL
name (Tab, Shift+Tab, Left, Right, Up, Down, Return, Space, Q, E, PageUp, PageDown, Backspace,
a letter). Lines starting with # are comments.

Keys: Tab and Shift+Tab move the yellow focus ring in reading order, the arrow keys to the
nearest button or box in their direction; Return or Space presses what it is on (a button
for grown-ups is held down from that press to the next key). Holding a state in the stacking
game: the arrow keys move it, Q and E (or PageUp and PageDown) turn it, Return drops it. In
Pile Up and Capital Drop the ring goes over the states and capital boxes; in Puzzler Tab picks
a piece, the arrow keys carry it and Return lets go. In Map It and on the My States map the
arrow keys move a pointer, Return taps under it and Space takes hold and lets go. Escape is
the back key; F11 toggles full screen; M mutes and unmutes.

Files: the log is also written to $XDG_STATE_HOME/fifty-up/fifty-up.log (else
~/.local/state/fifty-up/fifty-up.log) in a window. The rasterised fonts are kept in
$XDG_CACHE_HOME/fifty-up (else ~/.cache/fifty-up); that folder may be deleted at any time.
)";
}

// Goes through the arguments from left to right and stops at the first that decides the result:
// "--frames 10 --help" gives Help, while a wrong option before --help gives Error. Options read
// before an error stay in `options`. When an option is repeated its last value counts, except for
// --screenshot, which adds one request each time.
ParseResult ParseCommandLine(const std::vector<std::string>& args, GameOptions& options, std::string& error) {
  // Takes the argument after a flag and moves i onto it, so that the loop's own step goes past the
  // value. An empty value counts as missing, which lets the empty strings in GameOptions mean that
  // the option was not given.
  auto value = [&](std::size_t& i, const std::string& flag, std::string& out) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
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
    } else if (a == "--mute") {
      options.mute = true;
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
      // The last @ parts the file from the frame, so "a@b@30" means frame 30 written to "a@b".
      // Without an @ the frame stays at -1, the picture after the last frame.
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
      // Checked after the split, because "@5" has a good frame number but leaves no file name.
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
      // Checked while parsing, so a mistyped screen is told before a window opens.
      if (!IsScreenName(options.startScreen)) {
        error = "--start-screen wants one of " + ScreenNames() + ", not \"" + options.startScreen + "\"";
        return ParseResult::Error;
      }
    } else if (a == "--frame-times") {
      if (!value(i, a, options.frameTimes)) return ParseResult::Error;
    } else if (a == "--questions") {
      if (!value(i, a, v)) return ParseResult::Error;
      // "--questions 0" is still a question run: it sets 0, not the default -1, so the program
      // prints nothing and exits instead of starting the game.
      if (!ParseCount(v, options.questions)) {
        error = "--questions wants a number of questions, not \"" + v + "\"";
        return ParseResult::Error;
      }
    } else if (a == "--promotion-url") {
      if (!value(i, a, options.promotionUrl)) return ParseResult::Error;
      if (!platform::Web::IsWebAddress(options.promotionUrl)) {
        error = "--promotion-url wants an http:// or https:// address, not \"" + options.promotionUrl + "\"";
        return ParseResult::Error;
      }
    } else if (a == "--read-aloud") {
      if (!value(i, a, v)) return ParseResult::Error;
      if (v != "on" && v != "off") {
        error = "--read-aloud wants on or off, not \"" + v + "\"";
        return ParseResult::Error;
      }
      // Giving the option sets the optional to true or false. Left out, it stays empty, which is a
      // third state: the player's own setting counts.
      options.readAloud = v == "on";
    } else if (a == "--list-phrases") {
      options.listPhrases = true;
    } else if (a == "--touch-script") {
      if (!value(i, a, options.touchScript)) return ParseResult::Error;
    } else if (a == "--report") {
      if (!value(i, a, options.reportPlayer)) return ParseResult::Error;
    } else if (a == "--report-file") {
      if (!value(i, a, options.reportFile)) return ParseResult::Error;
    } else if (a == "--report-csv") {
      if (!value(i, a, options.reportCsv)) return ParseResult::Error;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return ParseResult::Error;
    }
  }
  // True when just one side is missing. With neither a player nor a file both sides are true and
  // the game runs; with a player and a CSV file both are false and the report is written. A player
  // without a file, or a file without a player, is an error.
  if (options.reportPlayer.empty() != (options.reportFile.empty() && options.reportCsv.empty())) {
    error = options.reportPlayer.empty() ? "--report-file and --report-csv need --report PLAYER"
                                         : "--report needs --report-file FILE or --report-csv FILE";
    return ParseResult::Error;
  }
  // A headless run has no window to close, so without --frames it would have no end. 600 frames at
  // 1/60 s each are ten seconds of game time.
  if (options.frames < 0 && options.headless) options.frames = 600;
  return ParseResult::Run;
}

void DumpTree(std::ostream& out) {
  if (!platform::Engine::Exists()) return;
  for (platform::SceneObject* so : platform::Engine::Get().GetScene().LiveObjects()) {
    // A scene object with a parent cannot start a tree.
    if (so->Parent()) continue;
    auto* o = so->GetComponent<TavObject>();
    // Objects with a Parent are left to the recursion in DumpObject, and scene objects without a
    // TavObject give no line.
    if (o && !o->Parent) DumpObject(out, o, 0);
  }
}

void DefineSpriteMaterials() {
  platform::Resources& res = platform::Engine::Get().GetResources();
  for (const char* name : {"TavSpriteMaterial", "TavSpriteMaterialFadeUp", "TavSpriteMaterialFadeDown"})
    res.DefineMaterial(name, {1, 1, 1, 1});
}

// Needs an engine that has been started. The main camera is in place before the driver's component
// is added.
void BuildScene() {
  platform::Engine& engine = platform::Engine::Get();
  platform::SceneObject* cameraObject = engine.CreateObject("Camera");
  engine.SetMainCamera(cameraObject->AddComponent<platform::Camera>());
  cameraObject->AddComponent<MainCamera>();
  engine.CreateObject("Main")->AddComponent<Main>();
  AppAutomation::Install();
}

// Needs no engine: the state data is built on the stack, so the list can be printed before a
// folder, window or log has been looked at.
void ListPhrases(std::ostream& out) {
  StateData data;
  data.Set(nullptr, global::VersionMajor(), global::VersionMinor(), global::VersionPatch());
  for (const std::string& phrase : phrases::All(data)) out << phrases::ClipName(phrase) << '\t' << phrase << '\n';
}

// Asks the driver through its text command, once a record. It must run after the first frame,
// which sets up what the driver needs, and it prints nothing when there is no "Main" object with a
// driver.
void PrintQuestions(long long count, std::ostream& out) {
  platform::SceneObject* so = platform::Engine::Get().GetScene().Find("Main");
  Main* driver = so ? so->GetComponent<Main>() : nullptr;
  if (!driver) return;
  for (long long i = 0; i < count; ++i) out << driver->Command("CreateQuestion", "", "", "", "") << "\n";
  out.flush();
}

namespace {
// Declared ahead because RunGame calls it and its body stands below. Exceptions leave it freely
// and are caught in RunGame.
int RunGameUnguarded(const GameOptions& options);
}

int RunGame(const GameOptions& options) {
  // A report goes its own way with its own exit code: it tells its errors on std::cerr and opens
  // no box.
  if (!options.reportPlayer.empty())
    return RunReport({options.reportPlayer, options.reportFile, options.reportCsv, options.dataDirectory,
                      options.assetDirectory},
                     std::cerr);
  // A failure while starting is told in a box with the log's place: a child's parent who
  // started the game from a menu sees no terminal.
  try {
    const int code = RunGameUnguarded(options);
    // Also called after the first frame of the loop. This call covers the returns that come before
    // any frame, such as missing pictures or a bad touch script, so the guard has to bear being
    // ended twice.
    desktop::EndStartupGuard();
    return code;
  } catch (const std::exception& e) {
    desktop::EndStartupGuard();
    // The place of the log is added when there is one. Headless and question runs set no log file
    // here.
    const std::string& log = platform::LogFilePath();
    desktop::ShowStartupError(std::string("Fifty Up stopped with an error: ") + e.what() +
                                  (log.empty() ? "" : "\n\nThe log is " + log),
                              !options.headless);
    return 1;
  }
}

namespace {
// Returns 0 when all went well, 1 when the start failed or an output could not be written, and 2
// when something named on the command line cannot be used: the data folder, the touch script or
// the frame times file.
int RunGameUnguarded(const GameOptions& options) {
  if (options.listPhrases) {
    ListPhrases(std::cout);
    return 0;
  }
  Sounds::ReadAloudOverride() = options.readAloud;
  const bool printQuestions = options.questions >= 0;
  // A question run counts as headless even without --headless. The log file, the icon and the
  // stored window place hang on this flag, not on options.headless alone.
  const bool windowed = !options.headless && !printQuestions;
  platform::SetLogToStderr(true);
  if (windowed) platform::SetLogFile(platform::DefaultLogFilePath());
  // A folder named on the command line must keep the progress on disk; only the default one
  // falls back to memory, where a child could not do anything about it.
  if (!options.dataDirectory.empty()) {
    const std::string problem = platform::KeyValueStore::DirectoryProblem(options.dataDirectory);
    if (!problem.empty()) {
      std::fprintf(stderr, "fifty-up: --data-dir %s: %s\n", options.dataDirectory.c_str(), problem.c_str());
      return 2;
    }
  }
  const std::string assets = platform::Resources::FindAssetDirectory(options.assetDirectory);
  // Checked before the engine is made, so the message can list the places searched.
  if (assets.empty()) {
    std::string message = "Fifty Up cannot find its pictures (images/QuenSplash.png and the rest). It looked in:";
    for (const std::string& place : platform::Resources::AssetDirectoryCandidates(options.assetDirectory))
      message += "\n  " + place;
    desktop::ShowStartupError(message, !options.headless);
    return 1;
  }
  platform::EngineConfig config;
  config.headless = options.headless || printQuestions;
  // Headless runs draw with offscreen OpenGL where it works (fast frames), else in software.
  config.headlessRenderer = platform::HeadlessRenderer::Auto;
  config.width = options.width;
  config.height = options.height;
  // Also true for a windowed run with --frames, and for a plain headless run, whose frame count
  // ParseCommandLine has set to 600.
  config.fixedClock = options.frames >= 0;
  config.fullscreen = options.fullscreen;
  config.seed = options.seed;
  config.assetDirectory = assets;
  config.dataDirectory = options.dataDirectory;
  config.muted = options.mute;
  config.cacheDirectory = platform::DefaultCacheDirectory();
  if (windowed) {
    config.windowIcon = assets + "/icons/fifty-up-128.png";
    config.window = desktop::LoadWindowGeometry(options.dataDirectory);
  }
  // Lives on the stack until this function returns. What is declared below it, such as frameTimes,
  // is destroyed first.
  platform::Engine engine(config);
  // The splash's picture decodes while the window and the renderer are made.
  engine.GetResources().Prefetch(QuenSplash::FirstPictures());
  // The last log line is taken as the reason. With an empty log the message falls back to "no
  // display".
  if (!engine.Start()) {
    const std::string& log = platform::LogFilePath();
    desktop::ShowStartupError(std::string("Fifty Up could not start: ") +
                                  (platform::LogLines().empty() ? "no display" : platform::LogLines().back()) +
                                  (log.empty() ? "" : "\n\nThe log is " + log),
                              !options.headless);
    return 1;
  }
  // A headless run that takes pictures makes its renderer now, as a window does in Start, so
  // that starting OpenGL overlaps the splash picture's decoding instead of following it.
  if (options.headless && !options.screenshots.empty()) engine.EnsureRenderer();
  // These two replace a default through a reference and are set before the first frame runs. Left
  // out, the default stays.
  if (!options.startScreen.empty()) Main::ScreenAfterSplash() = options.startScreen;
  if (!options.promotionUrl.empty()) AppAutomation::ServiceAddress() = options.promotionUrl;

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
  // Opened before any frame runs, so a path that cannot be written ends the program now and not
  // after a long run.
  if (!options.frameTimes.empty() && !frameTimes.Open(options.frameTimes)) {
    std::fprintf(stderr, "fifty-up: could not write the frame times to %s\n", options.frameTimes.c_str());
    return 2;
  }
  // The materials come before the scene, since the driver loads them by name when it starts.
  DefineSpriteMaterials();
  BuildScene();
  if (printQuestions) {
    // One frame builds the driver's services and reads the current player's choices.
    engine.RunFrame(false);
    PrintQuestions(options.questions, std::cout);
    // Leaves before the main loop, so a question run takes no screenshots, prints no tree and
    // stores no window place.
    return 0;
  }
  desktop::PauseWithWindow(engine);

  // A failed output does not stop the run: the others are still tried, and the exit code is 1 at
  // the end.
  int failures = 0;
  auto shoot = [&](const std::string& path) {
    std::string error;
    if (!engine.SaveScreenshot(path, &error)) {
      std::fprintf(stderr, "Fifty Up: could not write the screenshot %s (%s)\n", path.c_str(), error.c_str());
      ++failures;
    }
  };
  long long frame = 0;
  // Frames count from 0, so --frames 10 runs frames 0 to 9 and --frames 0 runs none. A negative
  // count sets no limit and the loop ends when quitting is asked for.
  for (; !engine.QuitRequested() && (options.frames < 0 || frame < options.frames); ++frame) {
    // Headless frames are drawn only for pictures, once, by the screenshot itself.
    engine.RunFrame(!options.headless);
    if (frame == 0) desktop::EndStartupGuard();  // started: a later crash is an ordinary one
    // Several requests may name the same frame, and each gets its own file.
    for (const ScreenshotRequest& r : options.screenshots)
      if (r.frame == frame) shoot(r.path);
    // Written after the screenshots, because a headless frame is drawn by the screenshot and its
    // cost would otherwise be missing from the row. The screen name is empty while there is no
    // driver.
    if (frameTimes.IsOpen()) {
      const Main* main = Main::Instance();
      frameTimes.Write(engine.LastFrameTiming(), main ? main->CurrentScreenName : "",
                       platform::PhysicsWorld::Get().Stats().bodies);
    }
  }
  // Can be lower than options.frames when the player quits early.
  const long long framesRun = frame;
  // Requests without a frame number are taken now, of the state after the last frame. One whose
  // frame was not reached counts as a failure: in a run of 600 frames the last is 599, so "@600"
  // is reported here.
  for (const ScreenshotRequest& r : options.screenshots) {
    if (r.frame < 0) {
      shoot(r.path);
    } else if (r.frame >= framesRun) {
      std::fprintf(stderr, "Fifty Up: did not write the screenshot %s: the run ended after %lld frames, before frame %lld\n",
                   r.path.c_str(), framesRun, r.frame);
      ++failures;
    }
  }
  if (options.dumpTree) DumpTree(std::cout);
  // Closing flushes, so a full disk may show up only here. It also runs when no file was opened,
  // and must then return true for the exit code to stay 0.
  if (!frameTimes.Close()) {
    std::fprintf(stderr, "fifty-up: could not write the frame times to %s\n", options.frameTimes.c_str());
    ++failures;
  }
  // Has to come before the return, while the engine is still alive.
  desktop::SaveWindowGeometry(engine);
  return failures ? 1 : 0;
}
}  // namespace
