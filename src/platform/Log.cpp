// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log.h"

#include <cstdio>

namespace platform {
namespace {
constexpr std::size_t kMaxKeptLines = 20000;
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
bool& ToStderr() {
  static bool enabled = true;
  return enabled;
}
}  // namespace

void Log(const std::string& line) {
  auto& lines = Lines();
  if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
  lines.push_back(line);
  if (ToStderr()) std::fprintf(stderr, "%s\n", line.c_str());
}

const std::vector<std::string>& LogLines() { return Lines(); }
void ClearLogLines() { Lines().clear(); }
void SetLogToStderr(bool enabled) { ToStderr() = enabled; }

bool LogContains(const std::string& fragment) {
  for (const auto& l : Lines())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform
