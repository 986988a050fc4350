// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/Log.h"

// The kept lines are cleared first, so nothing logged earlier in the same process can affect the
// two checks. The match is on part of a line: "hello" is found in "hello world". Logging to stderr
// is a process-wide switch, so it is turned back on at the end.
TEST(Log, KeepsLinesForTests) {
  platform::SetLogToStderr(false);
  platform::ClearLogLines();
  platform::Log("hello world");
  EXPECT_TRUE(platform::LogContains("hello"));
  EXPECT_FALSE(platform::LogContains("absent"));
  platform::SetLogToStderr(true);
}

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with "" does not prove that
// the file exists.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds an environment variable at a value, or unset for null, until the end of the scope. The
// optional keeps a variable that was unset apart from one that was empty, so each is put back as
// it was.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned.
    if (const char* o = std::getenv(name.c_str())) old = o;
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }
  ~ScopedEnv() {
    if (old)
      ::setenv(name.c_str(), old->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
};
}  // namespace

TEST(LogFile, AppendsEveryLineAndRotatesWhenFull) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("fiftyup-logfile-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "state" / "fifty-up.log";
  platform::SetLogToStderr(false);
  // The folder is made; a line that would pass the limit starts a new file, the old one kept as .1.
  ASSERT_TRUE(platform::SetLogFile(file.string(), 100));
  EXPECT_EQ(platform::LogFilePath(), file.string());
  const std::string line(39, 'a');  // 40 bytes with its newline
  // Each line is 39 letters, a digit and a newline, 41 bytes: two make 82, within the limit of
  // 100, and a third would make 123.
  platform::Log(line + "1");
  platform::Log(line + "2");
  EXPECT_EQ(ReadAll(file), line + "1\n" + line + "2\n");
  EXPECT_FALSE(fs::exists(file.string() + ".1"));
  platform::Log(line + "3");
  EXPECT_EQ(ReadAll(file), line + "3\n");
  EXPECT_EQ(ReadAll(file.string() + ".1"), line + "1\n" + line + "2\n");
  platform::Log(line + "4");
  platform::Log(line + "5");  // the second rotation drops the oldest file
  EXPECT_EQ(ReadAll(file), line + "5\n");
  EXPECT_EQ(ReadAll(file.string() + ".1"), line + "3\n" + line + "4\n");
  // A file already full when the game starts is moved aside at once; a new run appends.
  ASSERT_TRUE(platform::SetLogFile(file.string(), 40));
  EXPECT_EQ(ReadAll(file), "");
  EXPECT_EQ(ReadAll(file.string() + ".1"), line + "5\n");
  ASSERT_TRUE(platform::SetLogFile(file.string(), 1000));
  platform::Log("next run");
  ASSERT_TRUE(platform::SetLogFile(file.string(), 1000));
  platform::Log("and the one after");
  EXPECT_EQ(ReadAll(file), "next run\nand the one after\n");
  // Stopping: later lines stay in memory only. A file that cannot be made is refused.
  ASSERT_TRUE(platform::SetLogFile(""));
  platform::Log("memory only");
  EXPECT_EQ(ReadAll(file), "next run\nand the one after\n");
  EXPECT_TRUE(platform::LogContains("memory only"));
  // A regular file standing where a folder is needed makes creating the log fail.
  std::ofstream(dir / "plain-file") << "x";
  EXPECT_FALSE(platform::SetLogFile((dir / "plain-file" / "fifty-up.log").string()));
  EXPECT_EQ(platform::LogFilePath(), "");
  platform::SetLogToStderr(true);
  fs::remove_all(dir);
}

TEST(LogFile, DefaultPlaceFollowsXdgStateHome) {
  struct Case {
    const char* state;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/tmp/st", "/home/kid", "/tmp/st/fifty-up/fifty-up.log"},
      {nullptr, "/home/kid", "/home/kid/.local/state/fifty-up/fifty-up.log"},
      {"relative/state", "/home/kid", "/home/kid/.local/state/fifty-up/fifty-up.log"},  // ignored by the XDG rules
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so both variables are restored before the next case.
    ScopedEnv state("XDG_STATE_HOME", c.state), home("HOME", c.home);
    EXPECT_EQ(platform::DefaultLogFilePath(), c.expected) << (c.state ? c.state : "(unset)");
  }
}

TEST(LogFile, TheCacheFolderFollowsXdgCacheHome) {
  struct Case {
    const char* cache;
    const char* home;
    std::string expected;
  };
  // The empty string is a non-null pointer, so ScopedEnv sets the variable to empty there instead
  // of unsetting it; both cases must fall back to HOME.
  const Case cases[] = {
      {"/tmp/ca", "/home/kid", "/tmp/ca/fifty-up"},
      {nullptr, "/home/kid", "/home/kid/.cache/fifty-up"},
      {"", "/home/kid", "/home/kid/.cache/fifty-up"},
      {"relative/cache", "/home/kid", "/home/kid/.cache/fifty-up"},  // ignored by the XDG rules
  };
  for (const Case& c : cases) {
    ScopedEnv cache("XDG_CACHE_HOME", c.cache), home("HOME", c.home);
    EXPECT_EQ(platform::DefaultCacheDirectory(), c.expected) << (c.cache ? c.cache : "(unset)");
  }
}
