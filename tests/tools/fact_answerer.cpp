// SPDX-License-Identifier: GPL-3.0-or-later
// Answers questions as a player through the player data service until it is killed, for the
// crash-safety test of the fact memory (and to fill a store with a player's history).
//
//   fact_answerer DIR PROFILE COUNT [NAME]
//
// Opens the store in DIR, names PROFILE (NAME, else "Tester") and makes it current, then
// records COUNT answers: answer i is about state i % 50 + 1 in type i % 10 + 1, wrong (the
// next state picked) when i % 3 == 0, else right. After each answer's commit has returned it
// prints "answered I". With COUNT reached it prints "idle" and waits to be killed.
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/TavObject.h"
#include "platform/Engine.h"
#include "shell/PlayerData.h"

namespace {
void WriteLine(const std::string& line) {
  const std::string out = line + "\n";
  if (::write(STDOUT_FILENO, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::exit(3);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fact_answerer DIR PROFILE COUNT [NAME]\n");
    return 2;
  }
  platform::EngineConfig config;
  config.headless = true;
  config.fixedClock = true;
  config.dataDirectory = argv[1];
  platform::Engine engine(config);
  engine.Start();
  std::signal(SIGTERM, SIG_DFL);  // the engine catches it for a window's close
  PlayerData* data = NewObject<PlayerData>("Main: PlayerData");
  data->Set();
  const int profile = std::atoi(argv[2]);
  const long long count = std::atoll(argv[3]);
  data->SetCurrentProfile(profile);
  data->SetPlayerName(argc > 4 ? argv[4] : "Tester");
  for (long long i = 0; i < count; ++i) {
    const int state = static_cast<int>(i % 50) + 1, type = static_cast<int>(i % 10) + 1;
    const bool right = i % 3 != 0;
    data->RecordFactAnswer(type, state, right, right ? state : state % 50 + 1);
    WriteLine("answered " + std::to_string(i));
  }
  WriteLine("idle");
  for (;;) ::pause();
}
