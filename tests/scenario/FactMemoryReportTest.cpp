// SPDX-License-Identifier: GPL-3.0-or-later
// The fact memory on disk and the grown-ups' report, with real processes: a player's memory
// survives the game being killed (SIGKILL) right after an answer, and the report written by
// the game binary holds every state and the numbers of the store, in HTML and in CSV, without
// changing the store; unknown players and unwritable files end with exit code 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "facts/FactMemory.h"
#include "facts/FactSummary.h"
#include "platform/KeyValueStore.h"

// posix_spawn takes the child's environment as an argument, so the test's own environment is
// handed on to the answering tool through this.
extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& tag) {
  std::random_device rd;
  // The random number and the process ID together keep test processes that run at the same time
  // out of each other's folders.
  fs::path p = fs::temp_directory_path() / ("fiftyup-" + tag + "-" + std::to_string(rd()) + std::to_string(::getpid()));
  fs::create_directories(p);
  return p;
}

// Runs the answering tool until its output holds `untilLine`, then kills it with SIGKILL.
// Returns what it printed.
std::string AnswerUntilKilled(const fs::path& folder, int profile, int count, const std::string& untilLine,
                              const std::string& name = "Tester") {
  int fds[2];
  // With O_CLOEXEC the child loses both pipe ends when it starts the tool; only the copy that dup2
  // puts on its standard output stays open, as dup2 clears the flag on the copy.
  if (::pipe2(fds, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string tool = std::string(FIFTYUP_TEST_TOOL_DIR) + "/fact_answerer";
  const std::string dir = folder.string(), p = std::to_string(profile), n = std::to_string(count);
  // argv takes non-const pointers into the strings above, so those must be named locals that live
  // until the spawn has returned.
  char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(dir.c_str()), const_cast<char*>(p.c_str()),
                  const_cast<char*>(n.c_str()), const_cast<char*>(name.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  if (spawned != 0) {
    ::close(fds[0]);
    ADD_FAILURE() << "cannot start " << tool;
    return out;
  }
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  char buffer[4096];
  // The newline is part of the search, so a half-read line does not count and "answered 1" is not
  // found in "answered 11".
  while (out.find(untilLine + "\n") == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
    pollfd pfd{fds[0], POLLIN, 0};
    // A silent tool makes poll time out after a second, which brings the loop back to the
    // 30-second deadline; a blocking read alone could hang the test.
    if (::poll(&pfd, 1, 1000) <= 0) continue;
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    // Zero means that the tool closed its output by itself. The loop then ends early, and the
    // check after the kill decides whether the line had come.
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  // This comes after the child is reaped and the pipe closed, so a failed check leaves no process
  // behind. It does not stop the caller, which still gets the output.
  EXPECT_NE(out.find(untilLine + "\n"), std::string::npos) << out;
  return out;
}

// Reads the memory back from the disk through a read-only store, under a key such as
// "P3-FactMemory" for profile 3. A store that does not open is recorded as a failure, and a
// default memory is returned.
FactMemory StoredMemory(const fs::path& folder, int profile) {
  auto store = platform::KeyValueStore::OpenReadOnly(folder.string());
  FactMemory m;
  std::string error;
  EXPECT_NE(store, nullptr);
  if (store) {
    EXPECT_TRUE(FactMemory::Parse(store->GetKey("P" + std::to_string(profile) + "-FactMemory"), m, error)) << error;
  }
  return m;
}

struct Outcome {
  // Stays -1 when the game could not be started or was ended by a signal, so a crash cannot pass
  // for an exit code, which is 0 to 255.
  int code = -1;
  std::string output;
};

Outcome RunGame(const std::string& args) {
  // The arguments go through the shell unquoted, so callers escape special characters themselves.
  // Standard error is merged in, so that messages can be looked up in the output.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + FIFTYUP_GAME_BINARY + "\" " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Reads in binary, so two results can be compared byte for byte; a file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of the element with this id.
std::string ById(const std::string& html, const std::string& id) {
  // Skips the element's remaining attributes and takes the text up to the next tag, with entities
  // such as &lt; left escaped. The ID goes into the pattern as it is, so it must hold no regex
  // characters.
  const std::regex re("id=\"" + id + "\"[^>]*>([^<]*)<");
  std::smatch m;
  return std::regex_search(html, m, re) ? m[1].str() : "<missing " + id + ">";
}

TEST(FactMemoryOnDisk, SurvivesAKillRightAfterAnAnswer) {
  const fs::path folder = FreshFolder("kill");
  int expected = 0;
  // Killed right after an answer's commit returned, then mid-stream, then again after the
  // last: every answer that was reported done is there, and the memory always reads.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int count = 30;
    // Rounds 0 to 2 wait for answers 4, 11 and 18, and round 3 runs through to answer 29. Answers
    // count from 0, so last + 1 of them are done by then.
    const int last = round == 3 ? count - 1 : 4 + 7 * round;
    AnswerUntilKilled(folder, 3, count, round == 3 ? "idle" : "answered " + std::to_string(last));
    const FactMemory m = StoredMemory(folder, 3);
    // Answers made between the report and the kill may be there too, never more than the run's.
    EXPECT_GE(m.QuestionCount(), expected + last + 1);
    EXPECT_LE(m.QuestionCount(), expected + count);
    // Carries on from the count really stored. If round 0 left 6 answers, round 1 must end between
    // 6 + 11 + 1 = 18 and 6 + 30 = 36.
    expected = m.QuestionCount();
    // Answer 0 is a miss about Alabama's capital, made in every round.
    ASSERT_NE(m.Find(1, 1), nullptr);
    // One more per round shows that each new process builds on the stored memory instead of
    // starting afresh.
    EXPECT_EQ(m.Find(1, 1)->asked, round + 1);
    EXPECT_TRUE(m.Find(1, 1)->InReview());
  }
  fs::remove_all(folder);
}

TEST(Report, TheHtmlPageAndTheCsvHoldWhatTheStoreHolds) {
  const fs::path folder = FreshFolder("report");
  AnswerUntilKilled(folder, 2, 75, "idle", "Ana <&> \"Lee\"");
  {
    // The block ends the life of this store handle before the file is read below.
    auto store = platform::KeyValueStore::Open(folder.string());
    store->SetKey("GAMESPLAYED-2", "7", false);
    store->SetKey("GAMESWITHNOINCORRECT-2", "3", false);
    store->SetKey("P2-StatesAchieved", "5,9,43", false);
    store->SetKey("P2-HighScoreMapIt", "150", false);
    store->SetKey("P2-HighScorePuzzler-2", "95", false);
    // 4000 seconds are 1 hour, 6 minutes and 40 seconds; the page is expected to show "1 h 06
    // min", with the seconds cut off, not rounded.
    store->SetKey("P2-TimePlayed", "4000", true);
  }
  const FactMemory memory = StoredMemory(folder, 2);
  const std::string before = ReadAll(folder / "store.sqlite3");
  const fs::path html = folder / "report.html", csv = folder / "facts.csv";
  // After the shell has removed the backslashes the game gets ana <&> "lee", in lower case, so
  // this also checks that a player is found whatever the case.
  const Outcome r = RunGame("--data-dir " + folder.string() + " --report ana\\ \\<\\&\\>\\ \\\"lee\\\" --report-file " +
                            html.string() + " --report-csv " + csv.string());
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(ReadAll(folder / "store.sqlite3"), before);

  const std::string page = ReadAll(html);
  EXPECT_EQ(ById(page, "player-name"), "Ana &lt;&amp;&gt; &quot;Lee&quot;");
  EXPECT_EQ(page.find("<&>"), std::string::npos);
  EXPECT_EQ(ById(page, "games-played"), "7");
  EXPECT_EQ(ById(page, "no-mistake-streak"), "3");
  EXPECT_EQ(ById(page, "states-earned"), "3");
  EXPECT_EQ(ById(page, "time-played"), "1 h 06 min");
  EXPECT_EQ(ById(page, "best-mapit"), "150");
  // Only the second puzzler score was set: 95 seconds read as 1:35, and the two without a score
  // show a dash.
  EXPECT_EQ(ById(page, "best-puzzler"), "- / 1:35 / -");
  EXPECT_EQ(ById(page, "questions-answered"), std::to_string(memory.QuestionCount()));
  const FactSummary::Totals totals = FactSummary::CategoryTotals(memory);
  for (int c = 0; c < FactSummary::kCategoryCount; ++c) {
    EXPECT_EQ(ById(page, "right-" + std::to_string(c)), std::to_string(totals.right[static_cast<std::size_t>(c)]));
    EXPECT_EQ(ById(page, "asked-" + std::to_string(c)), std::to_string(totals.asked[static_cast<std::size_t>(c)]));
  }
  EXPECT_EQ(ById(page, "review-count"), std::to_string(memory.ReviewList().size()));
  std::size_t items = 0;
  // Counts all list items on the page, so the review list must be the only list there.
  for (std::size_t at = page.find("<li>"); at != std::string::npos; at = page.find("<li>", at + 1)) ++items;
  EXPECT_EQ(items, memory.ReviewList().size());

  // Every state exactly once in the table of states, at the level the memory gives it.
  const auto levels = FactSummary::StateKnowledge(memory);
  int known = 0;
  for (int id = 1; id <= 50; ++id) {
    const std::regex cell("data-state-id=\"" + std::to_string(id) + "\" data-level=\"([a-z ]+)\" data-earned=\"(yes|no)\"");
    auto begin = std::sregex_iterator(page.begin(), page.end(), cell);
    // An ASSERT, because the lines below dereference the first match. The closing quote in the
    // pattern keeps state 1 from matching state 10.
    ASSERT_EQ(std::distance(begin, std::sregex_iterator()), 1) << id;
    EXPECT_EQ((*begin)[1].str(), FactSummary::KnowledgeName(levels[static_cast<std::size_t>(id)])) << id;
    EXPECT_EQ((*begin)[2].str(), id == 5 || id == 9 || id == 43 ? "yes" : "no") << id;
    known += levels[static_cast<std::size_t>(id)] == FactSummary::Knowledge::Known;
  }
  EXPECT_EQ(ById(page, "count-known"), std::to_string(known));
  // The map is an embedded PNG: nothing outside the page is needed to show it.
  const std::string png = "data:image/png;base64,iVBORw0KGgo";
  EXPECT_NE(page.find(png), std::string::npos);
  EXPECT_EQ(page.find("src=\"http"), std::string::npos);

  // CSV: a header and one row per fact, with the fact's numbers.
  std::istringstream rows(ReadAll(csv));
  std::string line;
  std::getline(rows, line);
  EXPECT_EQ(line.rfind("type,category,state_id,state,fact,asked,right,wrong,", 0), 0u);
  std::size_t count = 0;
  while (std::getline(rows, line)) {
    ++count;
    if (line.rfind("1,Capitals,1,Alabama,Capital of Alabama: Montgomery,", 0) == 0) {
      const FactMemory::Fact* f = memory.Find(1, 1);
      ASSERT_NE(f, nullptr);
      // The commas at both ends make whole fields match: 4 asked, 1 right and 3 wrong would need
      // ",4,1,3,".
      EXPECT_NE(line.find("," + std::to_string(f->asked) + "," + std::to_string(f->right) + "," +
                          std::to_string(f->wrong) + ","),
                std::string::npos)
          << line;
      EXPECT_NE(line.find(",Alaska x"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(count, memory.Facts().size());
  fs::remove_all(folder);
}

TEST(Report, UnknownPlayersMissingStoresAndUnwritableFilesEndWithCodeTwo) {
  const fs::path folder = FreshFolder("report-bad");
  AnswerUntilKilled(folder, 1, 3, "idle", "Sam");
  const std::string data = " --data-dir " + folder.string();
  const std::string file = " --report-file " + (folder / "r.html").string();
  struct Case {
    std::string args, message;
  };
  // The two unwritable targets, a file in a folder that does not exist and a path that is itself a
  // folder, fail whatever rights the test runs with.
  const std::vector<Case> cases = {
      {data + " --report Bob" + file, "no player \"Bob\" (players: 1 Sam)"},
      {data + " --report 4" + file, "no player \"4\""},
      {data + " --report 0" + file, "no player \"0\""},
      {" --data-dir " + (folder / "nothing").string() + " --report 1" + file, "no player data in"},
      {data + " --report 1 --report-file /nonexistent-folder/r.html", "cannot write /nonexistent-folder/r.html"},
      {data + " --report 1 --report-csv " + folder.string(), "cannot write " + folder.string()},
      {data + " --report 1", "--report needs --report-file FILE or --report-csv FILE"},
      {data + file, "--report-file and --report-csv need --report PLAYER"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunGame(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
  // Asking for a report from a missing folder must not create a store there.
  EXPECT_FALSE(fs::exists(folder / "nothing" / "store.sqlite3"));
  // The counterpart to the failing cases: the same store, with a CSV file alone, succeeds, so the
  // errors above come from their arguments.
  const Outcome ok = RunGame(data + " --report sam --report-csv " + (folder / "f.csv").string());
  EXPECT_EQ(ok.code, 0) << ok.output;
  fs::remove_all(folder);
}

}  // namespace
