// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {
namespace {
namespace fs = std::filesystem;
// At 20000 kept lines the next Log call first drops the oldest 10000, leaving 10001 with its own,
// so the costly shift happens once per 10000 lines.
constexpr std::size_t kMaxKeptLines = 20000;
std::vector<std::string>& Lines() {
  // Built on first use, so a Log call made while other globals are still being initialised finds
  // it ready.
  static std::vector<std::string> lines;
  return lines;
}
bool& ToStderr() {
  static bool enabled = true;
  return enabled;
}

struct LogFile {
  std::string path;
  std::uintmax_t maxBytes = 0;
  std::uintmax_t written = 0;  // bytes in the current file
  std::FILE* file = nullptr;
  ~LogFile() { Close(); }
  void Close() {
    if (file) std::fclose(file);
    file = nullptr;
  }
  // Opens the file to append; a full one (or any, with `rotate`) is first moved aside as
  // NAME.1, dropping the one before.
  bool Open(bool rotate = false) {
    Close();
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::uintmax_t size = fs::file_size(path, ec);
    // A file whose size can't be read, such as one that doesn't exist yet, counts as empty.
    written = ec ? 0 : size;
    if (written >= maxBytes || (rotate && written > 0)) {
      fs::rename(path, path + ".1", ec);
      written = 0;
    }
    file = std::fopen(path.c_str(), "a");
    return file != nullptr;
  }
  void Write(const std::string& line) {
    if (!file) return;
    // The 1 is the newline: with a limit of 100 and 90 bytes written, a 10-byte line would make
    // 101, so it starts a new file. A line longer than the limit still goes whole into an empty
    // file.
    if (written + line.size() + 1 > maxBytes && written > 0 && !Open(true)) return;
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
    // Flushed per line, so lines already logged reach the system even if the process then crashes.
    std::fflush(file);
    written += line.size() + 1;
  }
};
LogFile& File() {
  static LogFile file;
  return file;
}
}  // namespace

void Log(const std::string& line) {
  // Fonts and pictures load on worker threads too.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  auto& lines = Lines();
  if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
  lines.push_back(line);
  if (ToStderr()) std::fprintf(stderr, "%s\n", line.c_str());
  File().Write(line);
}

const std::vector<std::string>& LogLines() { return Lines(); }
void ClearLogLines() { Lines().clear(); }
void SetLogToStderr(bool enabled) { ToStderr() = enabled; }

bool LogContains(const std::string& fragment) {
  for (const auto& l : Lines())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

bool SetLogFile(const std::string& path, std::uintmax_t maxBytes) {
  LogFile& f = File();
  f.Close();
  f.path = path;
  // With 0 even an empty file would count as full, and Open would move it aside.
  f.maxBytes = std::max<std::uintmax_t>(maxBytes, 1);
  if (path.empty()) return true;
  if (f.Open()) return true;
  // Keeps LogFilePath() at "" when nothing is being written.
  f.path.clear();
  return false;
}

const std::string& LogFilePath() { return File().path; }

std::string UserFolder(const char* xdgVariable, const std::string& underHome) {
  const char* xdg = std::getenv(xdgVariable);
  // Relative values are invalid by the XDG rules and must be ignored.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "fifty-up").string();
  std::string home;
  // An empty HOME is treated like an unset one.
  if (const char* env = std::getenv("HOME"); env && env[0]) {
    home = env;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
    home = entry->pw_dir;
  }
  if (home.empty()) return "";
  return (fs::path(home) / underHome / "fifty-up").string();
}

std::string DefaultLogFilePath() {
  const std::string folder = UserFolder("XDG_STATE_HOME", ".local/state");
  // Without this test an unknown folder would yield the relative path "fifty-up.log", in whatever
  // directory the game was started from.
  return folder.empty() ? "" : (fs::path(folder) / "fifty-up.log").string();
}

std::string DefaultCacheDirectory() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

}  // namespace platform
