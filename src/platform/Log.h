// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The debug log: plain text lines to stderr, also kept in memory so tests can read them, and
// in a file when one is set.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

void Log(const std::string& line);
const std::vector<std::string>& LogLines();
void ClearLogLines();
// When false, lines are kept in memory only (tests that provoke warnings on purpose).
void SetLogToStderr(bool enabled);
bool LogContains(const std::string& fragment);

// Appends every later line to the file at `path` too (creating its folder). A file that reaches
// `maxBytes` is moved aside as PATH.1, replacing the older one, and a new file begins, so the
// log never takes more than twice that. An empty path stops writing. False when the file
// cannot be opened (the log then stays in memory and on stderr).
constexpr std::uintmax_t kLogFileMaxBytes = 1024 * 1024;
bool SetLogFile(const std::string& path, std::uintmax_t maxBytes = kLogFileMaxBytes);
// The file being written, "" when none.
const std::string& LogFilePath();
// $XDG_STATE_HOME/fifty-up/fifty-up.log, else ~/.local/state/fifty-up/fifty-up.log.
std::string DefaultLogFilePath();
// The game's folder of kept, rebuildable files: $XDG_CACHE_HOME/fifty-up, else ~/.cache/fifty-up.
std::string DefaultCacheDirectory();
// The game's folder under an XDG base folder: $VARIABLE/fifty-up when the variable holds an
// absolute path, else $HOME/UNDER_HOME/fifty-up (HOME taken from the password database when
// unset); "" when neither is known.
std::string UserFolder(const char* xdgVariable, const std::string& underHome);

}  // namespace platform
