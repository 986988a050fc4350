// SPDX-License-Identifier: GPL-3.0-or-later
// The command line (ParseCommandLine): any arguments either run with options inside their
// documented ranges (a start screen from the screen table, a size from digits x digits, no
// empty file or folder names), ask for help or the version, or fail with a reason. A run's options,
// written back as arguments, parse to the same options.
//
// Input: the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/GameApp.h"
#include "shell/Main.h"

namespace {
std::vector<std::string> Arguments(const GameOptions& o) {
  std::vector<std::string> a;
  if (o.headless) a.push_back("--headless");
  if (o.fullscreen) a.push_back("--fullscreen");
  if (o.dumpTree) a.push_back("--dump-tree");
  if (o.width > 0) a.insert(a.end(), {"--size", std::to_string(o.width) + "x" + std::to_string(o.height)});
  if (o.frames >= 0) a.insert(a.end(), {"--frames", std::to_string(o.frames)});
  for (const ScreenshotRequest& r : o.screenshots)
    a.insert(a.end(), {"--screenshot", r.frame >= 0 ? r.path + "@" + std::to_string(r.frame) : r.path});
  if (o.seed) a.insert(a.end(), {"--seed", std::to_string(*o.seed)});
  if (!o.dataDirectory.empty()) a.insert(a.end(), {"--data-dir", o.dataDirectory});
  if (!o.assetDirectory.empty()) a.insert(a.end(), {"--assets", o.assetDirectory});
  if (!o.startScreen.empty()) a.insert(a.end(), {"--start-screen", o.startScreen});
  if (!o.touchScript.empty()) a.insert(a.end(), {"--touch-script", o.touchScript});
  return a;
}

bool Same(const GameOptions& a, const GameOptions& b) {
  if (a.screenshots.size() != b.screenshots.size()) return false;
  for (std::size_t i = 0; i < a.screenshots.size(); ++i)
    if (a.screenshots[i].path != b.screenshots[i].path || a.screenshots[i].frame != b.screenshots[i].frame) return false;
  return a.headless == b.headless && a.width == b.width && a.height == b.height && a.frames == b.frames &&
         a.dumpTree == b.dumpTree && a.seed == b.seed && a.dataDirectory == b.dataDirectory &&
         a.assetDirectory == b.assetDirectory && a.startScreen == b.startScreen && a.touchScript == b.touchScript &&
         a.fullscreen == b.fullscreen;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::vector<std::string> args = size == 0 ? std::vector<std::string>{} : fuzz::SplitAt(fuzz::Text(data, size), '\0');
  GameOptions options;
  std::string error;
  const ParseResult r = ParseCommandLine(args, options, error);
  if (r == ParseResult::Error) {
    FUZZ_CHECK(!error.empty(), "an error without a reason");
    return 0;
  }
  if (r != ParseResult::Run) return 0;
  FUZZ_CHECK(error.empty(), "a run with an error: " + error);
  FUZZ_CHECK((options.width == 0 && options.height == 0) ||
                 (options.width >= 64 && options.width <= 8192 && options.height >= 64 && options.height <= 8192),
             "a screen size out of range");
  FUZZ_CHECK(options.frames >= -1, "a negative frame count");
  FUZZ_CHECK(!options.headless || options.frames >= 0, "a headless run without an end");
  if (!options.startScreen.empty()) {
    bool known = false;
    for (const Main::ScreenEntry& e : Main::ScreenTable()) known = known || e.screenName == options.startScreen;
    FUZZ_CHECK(known, "a start screen that is not in the screen table: " + options.startScreen);
  }
  // A size comes from an argument of digits, an x, digits: nothing else gets in (blanks, signs).
  if (options.width > 0) {
    bool found = false;
    for (const std::string& v : args) {
      const std::size_t x = v.find_first_of("xX");
      if (x == std::string::npos || x == 0 || x + 1 >= v.size() || v.find_first_not_of("0123456789") != x ||
          v.find_first_not_of("0123456789", x + 1) != std::string::npos || x > 12 || v.size() - x - 1 > 12)
        continue;
      found = found || (std::stoll(v.substr(0, x)) == options.width && std::stoll(v.substr(x + 1)) == options.height);
    }
    FUZZ_CHECK(found, "a size taken from an argument that is not digits x digits");
  }
  for (const ScreenshotRequest& s : options.screenshots)
    FUZZ_CHECK(!s.path.empty() && s.frame >= -1, "a screenshot without a file or with a bad frame");
  GameOptions again;
  FUZZ_CHECK(ParseCommandLine(Arguments(options), again, error) == ParseResult::Run, "written back: " + error);
  FUZZ_CHECK(Same(options, again), "written back, the options differ");
  return 0;
}
