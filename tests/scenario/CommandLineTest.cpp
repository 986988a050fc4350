// SPDX-License-Identifier: GPL-3.0-or-later
// The game binary as a program: options, exit codes, screenshots and the tree dump.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "facts/StateData.h"
#include "framework/SuperGlobal.h"
#include "game/GameApp.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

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

std::vector<std::string> Split(const std::string& s, char delim) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(s);
  while (std::getline(in, item, delim)) out.push_back(item);
  if (!s.empty() && s.back() == delim) out.emplace_back();
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool InList(const std::string& list, const std::string& item) {
  for (const std::string& i : Split(list, ','))
    if (i == item) return true;
  return false;
}

// Whether state `id` is also a right answer to the question, told from the table alone.
bool AlsoRight(StateData& data, int type, const std::string& question, int answer, int id) {
  const std::string name = data.NameFromID(id), me = std::to_string(id);
  switch (type) {
    case 1: {
      const std::string capital = data.CapitalFromID(id);
      return question == "Which state's capital is " + capital + "?" || question == capital + " is the capital of which state?";
    }
    case 2: {
      const std::string abbrev = data.AbbrevFromID(id);
      return question == "Which state has the abbreviation " + abbrev + "?" ||
             question == abbrev + " is the abbreviation for which state?";
    }
    case 3: return question == "Which of these states is " + name + "?" || question == "Which state is " + name + "?";
    case 4: {
      const std::string nick = "\"" + data.NicknameFromID(id) + "\"";
      return question == "Which state is also known as " + nick + "?" || question == "Which state has the nickname " + nick + "?";
    }
    case 5: {
      for (int s = 1; s <= 50; ++s) {
        const std::string n = data.NameFromID(s);
        if (question == "Which state shares a border with " + n + "?" || question == n + " touches which state?")
          return s == id || InList(data.BorderStates(s), me) || InList(data.WaterBorderStates(s), me);
      }
      return true;  // no asked-about state found: count it against the generator
    }
    case 6: return data.GetData(id, "bordercanada") == "YES" || data.GetData(id, "bordercanadawater") == "YES";
    case 7: return data.GetData(id, "bordermexico") == "YES";
    case 8: {
      const std::string landmark = question.substr(0, question.find(" is a landmark of which state?"));
      return InList(data.LandmarksFromID(id), landmark) || InList(data.LandmarkStates(answer), me);
    }
    case 9: {
      const std::string city = Lower(question.substr(0, question.find(" is located in which state?")));
      return InList(Lower(data.CitiesFromID(id)), city) || InList(Lower(data.CitiesOtherFromID(id)), city);
    }
    default: return id == answer;  // flags: one flag, one state
  }
}

// A teacher's quiz and a check on the generator at once: 100,000 questions printed by the game
// for a fresh player (every kind), none offering a wrong answer that is in fact right, and the
// wrong answers to the Canada question spread evenly over the states that may be offered.
TEST(CommandLine, OneHundredThousandQuestionsNeverOfferARightAnswerAsWrong) {
  Outcome r = RunGame("--questions 100000 --seed 11");
  ASSERT_EQ(r.code, 0);
  GameHarness game;
  game.Step();
  StateData& data = *game.Driver()->mcStateData;
  std::istringstream lines(r.output);
  std::string line;
  int count = 0;
  std::map<int, int> types, canadaWrong;
  while (std::getline(lines, line)) {
    if (line.find('|') == std::string::npos) continue;  // a log line
    const std::vector<std::string> f = Split(line, '|');
    ASSERT_EQ(f.size(), 7u) << line;
    ++count;
    const int type = std::stoi(f[5]), answer = std::stoi(f[2]);
    ++types[type];
    const std::vector<std::string> choices = Split(f[1], ',');
    ASSERT_EQ(choices.size(), 4u) << line;
    std::set<int> distinct;
    for (const std::string& c : choices) {
      const int id = std::stoi(c);
      distinct.insert(id);
      ASSERT_GE(id, 1) << line;
      ASSERT_LE(id, 50) << line;
      if (id == answer) continue;
      ASSERT_FALSE(AlsoRight(data, type, f[0], answer, id)) << line << ": " << data.NameFromID(id) << " is right too";
      if (type == 6) ++canadaWrong[id];
    }
    ASSERT_EQ(distinct.size(), 4u) << line;
    ASSERT_TRUE(distinct.count(answer)) << line;
    ASSERT_TRUE(AlsoRight(data, type, f[0], answer, answer) || type == 10) << line;
  }
  EXPECT_EQ(count, 100000);
  EXPECT_EQ(types.size(), 10u);
  // 50 states, minus the 10 on land and the 3 by water: 37 to choose from, evenly.
  ASSERT_EQ(canadaWrong.size(), 37u);
  int wrong = 0;
  for (const auto& [id, n] : canadaWrong) wrong += n;
  const double expected = wrong / 37.0;
  double chi2 = 0;
  for (const auto& [id, n] : canadaWrong) chi2 += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi2, 36 + 6 * std::sqrt(72.0)) << "over " << wrong << " wrong answers";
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
  GameOptions q;
  ASSERT_EQ(ParseCommandLine({"--questions", "25"}, q, error), ParseResult::Run);
  EXPECT_EQ(q.questions, 25);
  EXPECT_EQ(ParseCommandLine({"--questions", "many"}, q, error), ParseResult::Error);
  GameOptions d;
  ASSERT_EQ(ParseCommandLine({"--headless"}, d, error), ParseResult::Run);
  EXPECT_EQ(d.frames, 600);  // a headless run always ends
}

}  // namespace
