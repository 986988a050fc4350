// SPDX-License-Identifier: GPL-3.0-or-later
// The game binary as a program: options, exit codes, screenshots and the tree dump.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "facts/Phrases.h"
#include "facts/StateData.h"
#include "framework/SuperGlobal.h"
#include "game/GameApp.h"
#include "platform/Texture.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

// The code stays -1 when popen fails or when the process it started ended by a signal, so neither
// can pass for one of the exit codes 0, 1 or 2 that the tests expect.
struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

// Runs the game through the shell and blocks until it ends. The arguments are pasted in unquoted,
// so the shell splits them at blanks, and a caller that wants to pass an empty value must write
// two single quotes.
Outcome RunGame(const std::string& args) {
  // A data folder of this process's own: tests run side by side in separate processes.
  const std::string data =
      (std::filesystem::temp_directory_path() / ("fiftyup-cli-data-" + std::to_string(::getpid()))).string();
  // The dummy driver lets SDL run without a sound device. popen hands over stdout alone, so stderr
  // is joined to it here; error messages and log lines therefore end up in the same output as the
  // answers.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + FIFTYUP_GAME_BINARY + "\" --data-dir " + data + " " +
                          args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  // pclose waits for the child, so it comes after the loop has read to the end of the output;
  // closing sooner could cut the game off in mid-write. Its result is a wait status, not an exit
  // code, and WEXITSTATUS has a meaning only when WIFEXITED holds.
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
  // One mistake of each sort: an unknown option, a size without its second number, a size with
  // trailing letters, a negative count, an option whose value is missing at the end of the line,
  // and a seed that is no number.
  for (const char* bad : {"--bogus", "--size 12", "--size 100x", "--frames -3", "--screenshot", "--seed x"}) {
    Outcome b = RunGame(std::string("--headless ") + bad);
    EXPECT_EQ(b.code, 2) << bad;
    EXPECT_NE(b.output.find("fifty-up:"), std::string::npos) << bad;
  }
}

TEST(CommandLine, ABadTouchScriptNamesTheFileAndLine) {
  const auto path =
      std::filesystem::temp_directory_path() / ("fiftyup-bad-touches-" + std::to_string(::getpid()) + ".txt");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the game opens the file.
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
  // Both ways to ask for a picture in one run: "@5" names the frame, and a path without "@" leaves
  // the frame open.
  Outcome r = RunGame("--headless --size 480x800 --frames 20 --seed 3 --dump-tree --screenshot " + early + "@5 --screenshot " + last);
  EXPECT_EQ(r.code, 0) << r.output;
  // file_size throws when there is no such file, so a screenshot that was never written fails the
  // test here as well as one that is nearly empty.
  EXPECT_GT(std::filesystem::file_size(early), 1000u);
  EXPECT_GT(std::filesystem::file_size(last), 1000u);
  EXPECT_NE(r.output.find("Main [Main]"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Main: QuenSplash [QuenSplash]"), std::string::npos);
  EXPECT_NE(r.output.find("alpha="), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The very first frame, on the renderer warmed up at start, already shows the splash's picture,
// pixel for pixel where the screen has the picture's own size.
TEST(CommandLine, TheFirstFrameShowsTheSplashPicture) {
  const auto dir = std::filesystem::temp_directory_path() / ("fiftyup-cli-first-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string shot = (dir / "first.png").string();
  // Frames count from 0, so the single frame of this run is the one that "@0" names.
  Outcome r = RunGame("--headless --size 768x1024 --frames 1 --screenshot " + shot + "@0");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto drawn = platform::Texture::LoadPng(shot);
  const auto splash = platform::Texture::LoadPng(std::string(FIFTYUP_ASSET_DIR) + "/images/QuenSplash.png");
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(splash, nullptr);
  // The sizes must agree before the loops below, which use the splash's coordinates to read both
  // pictures.
  ASSERT_EQ(drawn->Width(), splash->Width());
  ASSERT_EQ(drawn->Height(), splash->Height());
  // Each comparison adds 0 or 1, so a mismatch is reported once with its extent and not as a
  // separate failure for each of the 768 x 1024 pixels.
  long differ = 0;
  for (int y = 0; y < splash->Height(); ++y)
    for (int x = 0; x < splash->Width(); ++x) differ += drawn->PixelRgba(x, y) != splash->PixelRgba(x, y);
  EXPECT_EQ(differ, 0) << "pixels unlike the splash picture";
  std::filesystem::remove_all(dir);
}

// A temporary folder of this test, removed afterwards.
struct Scratch {
  // Initialised before the constructor's body runs, which then creates the folder. The process
  // number keeps tests that run side by side apart.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fiftyup-cli-scratch-" + std::to_string(::getpid()));
  Scratch() { std::filesystem::create_directories(dir); }
  ~Scratch() {
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the whole test program. The destructor also runs when an
    // ASSERT leaves the test early.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Every failure a run can meet is an exit code other than 0 and one line naming the culprit;
// nothing is taken silently in its place.
TEST(CommandLine, FailuresExitNonZeroNamingTheFile) {
  Scratch s;
  // An ordinary file put where a folder is needed: nothing can be created beneath it, neither a
  // screenshot nor a data folder.
  const std::string file = (s.dir / "plain-file").string();
  std::ofstream(file) << "x";
  // Opening a pipe for reading normally waits until somebody writes to it, and nobody does here. A
  // game that opened it like a plain file would hang, and RunGame with it.
  const std::string fifo = (s.dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (s.dir / "big-script.txt").string();
  {
    // 300000 lines of 37 bytes make about 11 MB, all of it comments. The block around the stream
    // closes the file before the game is started.
    std::ofstream out(big);
    for (int i = 0; i < 300000; ++i) out << "# a comment line that is long enough\n";
  }
  // Each of the three names has 200 characters, within the usual limit of 255 for a single name,
  // so it is the path as a whole that grows past 600.
  const std::string longName = (s.dir / std::string(200, 'd') / std::string(200, 'e') / std::string(200, 'f')).string();
  struct Case {
    std::string args;
    int code;
    std::string named;  // in the output
  };
  // Code 2 goes with an option whose value is refused, code 1 with a screenshot that could not be
  // delivered. /dev/full can be opened but fails on writing, which tests the write itself. For an
  // unknown start screen the output must offer a screen that does exist, "Main Menu" in quotes.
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
    // Ten frames are fewer than the 500 that one case asks for, so its screenshot never falls due,
    // and the run has to report that.
    const Outcome r = RunGame("--headless --size 240x320 --frames 10 " + c.args);
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
  }
  EXPECT_FALSE(std::filesystem::exists(s.dir / "late.png"));
}

// The default data folder is the one place where the game keeps going in memory: a child
// cannot mend it.
TEST(CommandLine, AnUnusableDefaultDataFolderStillRuns) {
  // RunGame cannot serve here because it always passes --data-dir. The default folder is steered
  // through XDG_DATA_HOME instead, to a place under /proc where no folder can be made.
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
  // The limits are tested from both sides: 64 and 8192 are taken, 63 and 8193 are not. The rest
  // are spellings that a lenient number parser would let through, such as leading blanks, plus
  // signs, hexadecimal and exponents.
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

// Keeps empty items, because callers count them. getline yields nothing after a final delimiter,
// so that last item is added by hand: "a|" gives "a" and "", while an empty string gives no items
// at all.
std::vector<std::string> Split(const std::string& s, char delim) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(s);
  while (std::getline(in, item, delim)) out.push_back(item);
  if (!s.empty() && s.back() == delim) out.emplace_back();
  return out;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the detour through unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Compares whole items, so "1" is not found in "10,12" as a plain text search would have it.
// Blanks around an item are not trimmed.
bool InList(const std::string& list, const std::string& item) {
  for (const std::string& i : Split(list, ','))
    if (i == item) return true;
  return false;
}

// Whether state `id` is also a right answer to the question, told from the table alone.
bool AlsoRight(StateData& data, int type, const std::string& question, int answer, int id) {
  const std::string name = data.NameFromID(id), me = std::to_string(id);
  // For the first four kinds the question is worded again as it would be for state `id`; if the
  // result equals the question asked, `id` answers it too. Both wordings of a kind have to be
  // tried, and a new wording in the generator must be added here.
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
      // Finds the state asked about by trying all 50 names in both wordings. Then `id` is right if
      // it is that state itself or stands in its list of neighbours by land or by water.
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
      // The landmark is whatever precedes the fixed ending. If the ending is absent, find gives
      // npos and the whole question is taken as the landmark.
      const std::string landmark = question.substr(0, question.find(" is a landmark of which state?"));
      return InList(data.LandmarksFromID(id), landmark) || InList(data.LandmarkStates(answer), me);
    }
    case 9: {
      // Case is ignored on both sides, and a city counts if it stands in either of the state's two
      // city lists.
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
  // The fixed seed makes a failure repeatable with the same questions.
  Outcome r = RunGame("--questions 100000 --seed 11");
  ASSERT_EQ(r.code, 0);
  // A second game inside the test process, needed only for its state table; the questions
  // themselves come from the binary run above.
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
    // Of the seven fields the test reads four: 0 is the question, 1 the choices, 2 the right
    // answer and 5 the kind.
    ASSERT_EQ(f.size(), 7u) << line;
    ++count;
    const int type = std::stoi(f[5]), answer = std::stoi(f[2]);
    ++types[type];
    const std::vector<std::string> choices = Split(f[1], ',');
    ASSERT_EQ(choices.size(), 4u) << line;
    // Four choices that leave fewer than four entries in the set contain a repeated state.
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
  // The chi-square sum: each state adds its squared distance from the expected count, divided by
  // that count. With 100 expected, a state offered 110 times adds 1.
  for (const auto& [id, n] : canadaWrong) chi2 += (n - expected) * (n - expected) / expected;
  // 37 states leave 36 degrees of freedom, so an even spread gives a mean of 36 and a variance of
  // 72. Six standard deviations above that is about 86.9.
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
  // No "@" was given for the second screenshot, and -1 records that no frame was named.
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

// The voice's options: reading aloud forced on or off, and the list of every phrase with the
// clip name of its recording, which the asset pipeline renders.
TEST(CommandLineParse, ReadAloudAndThePhraseList) {
  // The third column is an optional so that "not set" differs from "off". In the row that fails to
  // parse it is left empty and not compared.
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
  // No log lines are skipped here, unlike in the question test: every line must hold a tab, with
  // the clip's name before it and the phrase after it.
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, tab), phrases::ClipName(line.substr(tab + 1)));
    texts.push_back(line.substr(tab + 1));
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Alabama");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Which state's capital is Montpelier?"), texts.end());
  // The set drops duplicates, so the sizes agree only if no phrase is listed twice.
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size()) << "each phrase once";
  Outcome h = RunGame("--help");
  for (const char* documented : {"--read-aloud", "--list-phrases", "FRAME key NAME", "Shift+Tab"})
    EXPECT_NE(h.output.find(documented), std::string::npos) << documented;
}

}  // namespace
