// The game binary as a program: options, exit codes, screenshots and the tree dump.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A temporary folder of this test, removed afterwards.
struct Scratch {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fiftyup-cli-scratch-" + std::to_string(::getpid()));
  Scratch() { std::filesystem::create_directories(dir); }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Every failure a run can meet is an exit code other than 0 and one line naming the culprit;
// nothing is taken silently in its place.
TEST(CommandLine, FailuresExitNonZeroNamingTheFile) {
  Scratch s;
  const std::string file = (s.dir / "plain-file").string();
  std::ofstream(file) << "x";
  const std::string fifo = (s.dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (s.dir / "big-script.txt").string();
  {
    std::ofstream out(big);
    for (int i = 0; i < 300000; ++i) out << "# a comment line that is long enough\n";
  }
  const std::string longName = (s.dir / std::string(200, 'd') / std::string(200, 'e') / std::string(200, 'f')).string();
  struct Case {
    std::string args;
    int code;
    std::string named;  // in the output
  };
  const std::vector<Case> cases = {
      {"--screenshot /dev/full", 1, "/dev/full"},
      {"--screenshot " + file + "/shot.png", 1, file + "/shot.png"},
      {"--screenshot " + (s.dir / "missing" / "shot.png").string(), 1, "missing/shot.png"},
      {"--screenshot " + (s.dir / "late.png").string() + "@500", 1, "late.png"},
      {"--data-dir " + file, 2, file},
      {"--data-dir " + file + "/under", 2, file + "/under"},
      {"--data-dir /proc/self", 2, "/proc/self"},
      {"--data-dir /proc/self/fifty-up", 2, "/proc/self/fifty-up"},
      {"--data-dir " + longName, 2, "too long"},
      {"--data-dir ''", 2, "--data-dir needs a value"},
      {"--start-screen Nowhere", 2, "\"Main Menu\""},
      {"--start-screen ''", 2, "--start-screen needs a value"},
      {"--touch-script " + s.dir.string(), 2, s.dir.string()},
      {"--touch-script /dev/zero", 2, "/dev/zero"},
      {"--touch-script " + fifo, 2, fifo},
      {"--touch-script " + big, 2, big},
      {"--touch-script ''", 2, "--touch-script needs a value"},
      {"--touch-script " + (s.dir / "no-such-script").string(), 2, "no-such-script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = RunGame("--headless --size 240x320 --frames 10 " + c.args);
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
  }
  EXPECT_FALSE(std::filesystem::exists(s.dir / "late.png"));
}

// The default data folder is the one place where the game keeps going in memory: a child
// cannot mend it.
TEST(CommandLine, AnUnusableDefaultDataFolderStillRuns) {
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy XDG_DATA_HOME=/proc/self/none \"") + FIFTYUP_GAME_BINARY +
                          "\" --headless --size 240x320 --frames 5 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("in memory for this run only"), std::string::npos) << output;
}

TEST(CommandLineParse, TakesSizesAsStrictlyAsFrameCounts) {
  struct Case {
    const char* text;
    bool taken;
  };
  for (const Case& c : {Case{"100x200", true}, Case{"100X200", true}, Case{"8192x64", true}, Case{" 100x200", false},
                        Case{"100x200 ", false}, Case{"+100x+200", false}, Case{"100 x 200", false},
                        Case{"100x-200", false}, Case{"0x100x200", false}, Case{"x200", false}, Case{"100x", false},
                        Case{"1e2x200", false}, Case{"63x200", false}, Case{"100x8193", false}}) {
    GameOptions o;
    std::string error;
    EXPECT_EQ(ParseCommandLine({"--size", c.text}, o, error) == ParseResult::Run, c.taken) << c.text;
    if (!c.taken) {
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
    }
  }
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

}  // namespace
