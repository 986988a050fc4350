// SPDX-License-Identifier: GPL-3.0-or-later
// Fifty Up: entry point. Parses the command line, builds the engine and the game, runs.
#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/Desktop.h"
#include "game/GameApp.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures are decoded on worker threads and their pixels freed once they are on the
  // renderer. glibc raises its threshold for giving a block a mapping of its own to the largest
  // block freed so far, so after the first picture every later one lands in a thread's heap,
  // which keeps the memory once the picture is freed. A fixed threshold keeps every large
  // buffer in a mapping of its own that goes back to the system when it is freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  // The fresh run that tells of a crash during start-up (see desktop::GuardStartup).
  if (args.size() >= 2 && args[0] == desktop::kStartupCrashOption)
    return desktop::ShowStartupCrash(args[1], args.size() < 3 || args[2] != "--headless");
  GameOptions options;
  std::string error;
  switch (ParseCommandLine(args, options, error)) {
    case ParseResult::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case ParseResult::Version:
      std::puts("Fifty Up " FIFTYUP_VERSION);
      return 0;
    case ParseResult::Error:
      std::fprintf(stderr, "fifty-up: %s\n", error.c_str());
      return 2;
    case ParseResult::Run:
      break;
  }
  return RunGame(options);
}
