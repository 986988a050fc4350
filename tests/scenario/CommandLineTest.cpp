// The game binary as a program: options, exit codes, screenshots and the tree dump.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "facts/Phrases.h"
#include "game/GameApp.h"

namespace {

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

Outcome RunGame(const std::string& args) {
  // A data folder of this process's own: tests run side by side in separate processes.
  const std::string data =
      (std::filesystem::temp_directory_path() / ("fiftyup-cli-data-" + std::to_string(::getpid()))).string();
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + FIFTYUP_GAME_BINARY + "\" --data-dir " + data + " " +
                          args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLine, VersionHelpAndBadOptions) {
  Outcome v = RunGame("--version");
  EXPECT_EQ(v.code, 0);
  EXPECT_NE(v.output.find("3.1.0"), std::string::npos);
  Outcome h = RunGame("--help");
  EXPECT_EQ(h.code, 0);
  EXPECT_NE(h.output.find("--touch-script"), std::string::npos);
  for (const char* bad : {"--bogus", "--size 12", "--size 100x", "--frames -3", "--screenshot", "--seed x"}) {
    Outcome b = RunGame(std::string("--headless ") + bad);
    EXPECT_EQ(b.code, 2) << bad;
    EXPECT_NE(b.output.find("fifty-up:"), std::string::npos) << bad;
  }
}

TEST(CommandLine, ABadTouchScriptNamesTheFileAndLine) {
  const auto path =
      std::filesystem::temp_directory_path() / ("fiftyup-bad-touches-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path) << "# taps\n0 down 10 10\n7 wiggle 1 2\n";
  Outcome r = RunGame("--headless --frames 5 --touch-script " + path.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find(path.string() + ": touch script line 3"), std::string::npos) << r.output;
  std::filesystem::remove(path);
}

TEST(CommandLine, HeadlessRunWritesScreenshotsAndDumpsTheTree) {
  const auto dir = std::filesystem::temp_directory_path() / ("fiftyup-cli-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string early = (dir / "early.png").string(), last = (dir / "last.png").string();
  Outcome r = RunGame("--headless --size 480x800 --frames 20 --seed 3 --dump-tree --screenshot " + early + "@5 --screenshot " + last);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_GT(std::filesystem::file_size(early), 1000u);
  EXPECT_GT(std::filesystem::file_size(last), 1000u);
  EXPECT_NE(r.output.find("Main [Main]"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Main: QuenSplash [QuenSplash]"), std::string::npos);
  EXPECT_NE(r.output.find("alpha="), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(CommandLineParse, ReadsEveryOption) {
  GameOptions o;
  std::string error;
  ASSERT_EQ(ParseCommandLine({"--headless", "--size", "1080x2340", "--frames", "90", "--screenshot", "a.png@12",
                              "--screenshot", "b.png", "--seed", "7", "--start-screen", "Test", "--dump-tree"},
                             o, error),
            ParseResult::Run)
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.height, 2340);
  EXPECT_EQ(o.frames, 90);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].path, "a.png");
  EXPECT_EQ(o.screenshots[0].frame, 12);
  EXPECT_EQ(o.screenshots[1].frame, -1);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.startScreen, "Test");
  EXPECT_TRUE(o.dumpTree);
  GameOptions d;
  ASSERT_EQ(ParseCommandLine({"--headless"}, d, error), ParseResult::Run);
  EXPECT_EQ(d.frames, 600);  // a headless run always ends
}

// The voice's options: reading aloud forced on or off, and the list of every phrase with the
// clip name of its recording, which the asset pipeline renders.
TEST(CommandLineParse, ReadAloudAndThePhraseList) {
  const struct {
    const char* value;
    ParseResult result;
    std::optional<bool> readAloud;
  } cases[] = {{"on", ParseResult::Run, true}, {"off", ParseResult::Run, false}, {"yes", ParseResult::Error, {}}};
  for (const auto& c : cases) {
    GameOptions o;
    std::string error;
    EXPECT_EQ(ParseCommandLine({"--headless", "--read-aloud", c.value}, o, error), c.result) << c.value;
    if (c.result == ParseResult::Run) EXPECT_EQ(o.readAloud, c.readAloud) << c.value;
    else EXPECT_NE(error.find("--read-aloud"), std::string::npos);
  }
  GameOptions plain;
  std::string error;
  ASSERT_EQ(ParseCommandLine({"--headless"}, plain, error), ParseResult::Run);
  EXPECT_FALSE(plain.readAloud.has_value()) << "the player's own switch decides";
}

TEST(CommandLine, ListsEveryPhraseWithItsClip) {
  Outcome r = RunGame("--list-phrases");
  EXPECT_EQ(r.code, 0);
  std::istringstream in(r.output);
  std::string line;
  std::vector<std::string> texts;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, tab), phrases::ClipName(line.substr(tab + 1)));
    texts.push_back(line.substr(tab + 1));
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Alabama");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Which state's capital is Montpelier?"), texts.end());
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size()) << "each phrase once";
  Outcome h = RunGame("--help");
  for (const char* documented : {"--read-aloud", "--list-phrases", "FRAME key NAME", "Shift+Tab"})
    EXPECT_NE(h.output.find(documented), std::string::npos) << documented;
}

}  // namespace
